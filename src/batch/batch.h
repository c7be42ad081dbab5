// Headless runs of one or many matches: the outputs written as each match ends (text lines,
// one JSON document, JSON lines) with the summary built on the way, in memory independent
// of the number of matches; and the worker processes that play a batch on every core. A
// worker is this same program started with a private option; it reads the matches to play
// on its standard input, one a line, answers each with the played match on its standard
// output, and ends when its input closes, so it never outlives the run that started it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli.h"
#include "cli/session.h"

namespace kestrava::app {

// Plays the headless matches the line asks for (`options` holds what every match shares)
// and prints them to `out`; messages go to `err`, prefixed with `program`. Workers are
// started with `arguments` (the run's own, without the program name) and the private
// option, so they play the same kind of match. A stop signal ends the run after the match
// in play, with the finished matches printed. Returns the exit code.
int RunHeadless(const TCommandLine& line, const TSessionOptions& options, const QStringList& arguments,
                const QString& program, QTextStream& out, QTextStream& err);

// The worker's side: plays the matches named on standard input, with `options`, until it
// closes (or a stop signal comes) and writes each result to `out` (standard output).
// Returns the exit code.
int RunBatchWorker(TSessionOptions options, QTextStream& out);

// A played match in full (its seed and every field of its report) as bytes and back, the
// one form in which matches cross between processes. Decoding refuses other versions and
// damaged data.
QByteArray EncodePlayedMatch(const TPlayedMatch& match);
bool DecodePlayedMatch(const QByteArray& data, TPlayedMatch* match);

// The program a batch starts its workers from (by default this program's own file). Tests
// running in another executable point it at the program.
void SetWorkerProgram(const QString& path);

}  // namespace kestrava::app
