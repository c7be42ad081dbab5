// kestrava-cli: the command line program's main block. Every run is headless, so nothing of
// a GUI is linked or loaded: the line is read, the stop signals are installed and the command
// line run (program/headless_run.h) plays and prints. No Qt application object is made either:
// a headless run waits in no event loop (it looks for a stop signal once a tick).
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/options.h"
#include "platform/stop_signals.h"
#include "program/headless_run.h"

int main(int argc, char** argv) {
    using namespace kestrava::app;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments, ProgramKind::CommandLine);
    InstallStopSignals({});
    int status = kExitOk;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        status = RunHeadlessCommandLine(line, arguments, out, err);
    }
    if (StopRequested()) ExitForStopSignal();
    return status;
}
