// Kestrava: the program's main block. Reads the command line first: a headless run, the help
// text and a bad option never need a display, and get only Qt Core's application (no window
// platform, no fonts); the window gets the GUI application. Then it hands the arguments to the
// command line run (program/run.h), which plays and prints.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QTextStream>
#include <memory>

#include "cli/options.h"
#include "cli/session.h"
#include "platform/runtime_dir.h"
#include "platform/stop_signals.h"
#include "program/run.h"

namespace {

bool PlatformRequested() { return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"); }

QByteArray CommandText(int argc, char** argv) {
    QByteArray line = argv[0];
    for (int i = 1; i < argc; ++i) line += ' ' + QByteArray(argv[i]);
    return line;
}

// Suggests the same command line inside a virtual X server, or with no window.
void PrintNoDisplay(int argc, char** argv, const QByteArray& problem) {
    // Named as every other message names the program; the suggestions keep the path as typed.
    QByteArray name = argv[0];
    name = name.mid(name.lastIndexOf('/') + 1);
    std::fprintf(stderr,
                 "%s: %s. Kestrava shows its match in a window; without a display, run it\n"
                 "inside a virtual X server:  xvfb-run -a %s\n"
                 "or play with no window:     %s --headless\n",
                 name.constData(), problem.constData(), CommandText(argc, argv).constData(), argv[0]);
}

// Qt has no way to report a window platform that cannot start (a DISPLAY whose server is
// gone, a platform named in QT_QPA_PLATFORM that cannot load): it says so in a few lines and
// aborts. While the application is being created, Qt's messages are held; a fatal one is
// turned into the program's own message and exit code 1, the others are passed on once the
// application exists. Of what Qt said, the first warning is the reason ("could not connect to
// display :7"); what follows it is Qt's general advice (reinstall) and its plugin list, which
// would bury our suggestions, so only the reason is kept, in one bracket.
struct StartupMessages {
    static inline int argc = 0;
    static inline char** argv = nullptr;
    static inline QtMessageHandler previous = nullptr;
    static inline QList<std::pair<QtMsgType, QString>> held;

    static void Hold(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtFatalMsg) {
            held.append({type, text});
            return;
        }
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        QByteArray problem = "cannot open a window";
        if (!platform.isEmpty())
            problem += ": the window platform '" + platform + "' could not start";
        else if (!display.isEmpty())
            problem += ": the display '" + display + "' cannot be reached";
        PrintNoDisplay(argc, argv, problem);
        // What Qt itself gave as the reason, for whoever has to find out why.
        QString reason = text;
        for (const auto& [heldType, heldText] : std::exchange(held, {}))
            if (heldType == QtWarningMsg || heldType == QtCriticalMsg) {
                reason = heldText;
                break;
            }
        reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (const qsizetype end = reason.indexOf(QLatin1String(". ")); end > 0) reason.truncate(end + 1);
        std::fprintf(stderr, "  (Qt: %s)\n", reason.toLocal8Bit().constData());
        std::fflush(stderr);
        kestrava::app::RemovePrivateRuntimeDir();
        std::_Exit(kestrava::app::kExitFailure);
    }
    static void Release() {
        qInstallMessageHandler(previous);
        for (const auto& [type, text] : std::exchange(held, {})) qt_message_output(type, QMessageLogContext(), text);
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrava::app;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Parsed once: a match file named on the line is read here, and a pipe can be read only once.
    const CommandLine line = ParseCommandLine(arguments);
    const bool needsDisplay = NeedsDisplay(line);
    // Qt reads options of its own from the line it is given (-platform, -display, ...), which
    // would override the platform chosen below; the command line module refuses them anyway.
    static int qtArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    if (!needsDisplay) {
        // Nothing is drawn on a screen: no window platform to load, no fonts to read, and
        // whatever the environment names, no display to open or to miss.
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    } else {
        if (!PlatformRequested() && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            PrintNoDisplay(argc, argv, "no display found");
            return kExitFailure;
        }
        EnsurePrivateRuntimeDir();
        StartupMessages::argc = argc;
        StartupMessages::argv = argv;
        StartupMessages::previous = qInstallMessageHandler(StartupMessages::Hold);
        app = std::make_unique<QApplication>(qtArgc, argv);
        StartupMessages::Release();
        if (QGuiApplication::platformName() == QLatin1String("offscreen") && !PlatformRequested()) {
            PrintNoDisplay(argc, argv, "no display found");
            return kExitFailure;
        }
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
        status = RunCommandLine(line, arguments, out, err);
    }
    if (StopRequested()) {
        RemovePrivateRuntimeDir();
        ExitForStopSignal();
    }
    return status;
}
