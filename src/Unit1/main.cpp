// Kestrava: the program's main block. Picks the window platform from the command line (a
// headless run, the help text and a bad option need no display), creates the application
// and hands the arguments to the command line module, which plays and prints.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QIcon>
#include <QTextStream>

#include "app/cli.h"
#include "app/runtime_dir.h"
#include "app/session.h"
#include "app/stop_signals.h"

namespace {

bool PlatformRequested() { return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"); }

// Suggests the same command line inside a virtual X server.
void PrintNoDisplay(int argc, char** argv) {
    QByteArray line = argv[0];
    for (int i = 1; i < argc; ++i) line += ' ' + QByteArray(argv[i]);
    std::fprintf(stderr,
                 "%s: no display found. Kestrava shows its match in a window; without a display, run it\n"
                 "inside a virtual X server:  xvfb-run -a %s\n"
                 "or play with no window:     %s --headless\n",
                 argv[0], line.constData(), argv[0]);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrava::app;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool needsDisplay = NeedsDisplay(ParseCommandLine(arguments));
    if (!needsDisplay) {
        if (!PlatformRequested()) qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!PlatformRequested() && qEnvironmentVariableIsEmpty("DISPLAY") &&
               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Without a display and without an explicit platform, Qt would stop with a terse error.
        PrintNoDisplay(argc, argv);
        return EXIT_FAILURE;
    }
    EnsurePrivateRuntimeDir();
    QApplication app(argc, argv);
    if (needsDisplay && QGuiApplication::platformName() == QLatin1String("offscreen") && !PlatformRequested()) {
        PrintNoDisplay(argc, argv);
        return EXIT_FAILURE;
    }
    if (needsDisplay) {
        // Ties the window to the installed menu entry (Wayland matches them by this name) and
        // shows the installed icon on the window and in the task bar.
        QGuiApplication::setDesktopFileName(QStringLiteral("kestrava"));
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kestrava")));
    }
    InstallStopSignals([] { CloseMatchFromOutside(); });
    int status = kExitOk;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        status = RunCommandLine(arguments, out, err);
    }
    if (StopRequested()) {
        RemovePrivateRuntimeDir();
        ExitForStopSignal();
    }
    return status;
}
