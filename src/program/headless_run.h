// The command line run both programs share: the help and the version printed, an error told
// with its hint, and headless matches handed to the batch. The desktop program's run
// (program/run.h) adds the watched match in its window; the command line program
// (kestrava-cli) has only this. Qt Core only.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/options.h"
#include "cli/session_options.h"

namespace kestrava::app {

// The program's name in its messages: the file name it was started as.
QString ProgramName(const QStringList& arguments);

// What every match of a headless line shares: the seed of none yet, the outputs, the host's
// values, the closing, the provider, a match file's script.
SessionOptions SessionOptionsOf(const CommandLine& line);

// Does what a line that needs no window asks for: the help, the version, an error, or
// headless matches. Results go to `out`, messages to `err`. Returns the exit code. A line that
// asks for the window is not for this run (NeedsDisplay): it is told as an error.
int RunHeadlessCommandLine(const CommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err);

// Whether standard output took what was written; a message and exit code 1 when it did not.
int PrintedTo(QTextStream& out, QTextStream& err, const QString& program, const char* what);

}  // namespace kestrava::app
