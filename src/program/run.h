// The desktop program's command line run: what a line asks for (the help, an error, the match
// in its window, or headless matches) done, with results to one stream and messages to
// another. It stands above the options (cli/options.h) and the run without a window
// (program/headless_run.h) and joins them; main() only creates the application and calls it,
// so all of this runs in tests with captured output.
#pragma once

#include <QStringList>
#include <QTextStream>

#include "cli/options.h"

namespace kestrava::app {

// Does everything the line asks for: help, an error, the window, or headless matches.
// Results go to `out`, messages to `err`. The window needs a QApplication, a headless run a
// QCoreApplication at most. Returns the exit code.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same for a line already parsed from `arguments`: a match file is read once, so a pipe
// or FIFO plays like a file.
int RunCommandLine(const CommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace kestrava::app
