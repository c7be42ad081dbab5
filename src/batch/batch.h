// Headless runs of one or many matches: the outputs written as each match ends (text lines,
// one JSON document, JSON lines) with the summary built on the way, and the matches played on
// several threads of this one process, each match its own engine object. The output is the
// same whatever the number of threads, and the memory does not grow with the number of
// matches.
#pragma once

#include <QString>
#include <QTextStream>

#include "cli/options.h"
#include "cli/session_options.h"

namespace kestrava::app {

// Plays the headless matches the line asks for (`options` holds what every match shares)
// and prints them to `out` in seed order; messages go to `err`, prefixed with `program`.
// With more than one job the matches are played on that many threads and silently (live
// sound belongs to a single match). A stop signal ends the run after the matches printed
// so far (one match alone is closed as by the user and still printed). Returns the exit code.
int RunHeadless(const CommandLine& line, const SessionOptions& options, const QString& program, QTextStream& out,
                QTextStream& err);

}  // namespace kestrava::app
