// Stopping the program from outside (Ctrl-C, a host's SIGTERM) closes the match as the user
// would: the result is handed back and every output file is finished. In the program flow
// (a recorded stop) and in the real program, headless and in a window, stopped by a signal
// halfway through its match.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "app/current_match.h"
#include "app/session.h"
#include "app/stop_signals.h"
#include "engine/match.h"
#include "uDolmar/main_menu.h"
#include "ui/timeline.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/types.h>
#endif

namespace kestrava::testing {
namespace {

// A GIF is whole when giflib reads every image of it and it ends with its trailer.
bool WholeGif(const QString& path, int* images) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || bytes.back() != ';') return false;
    int err = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
    if (!gif) return false;
    const bool ok = DGifSlurp(gif) == GIF_OK;
    *images = gif->ImageCount;
    DGifCloseFile(gif, &err);
    return ok;
}

// Tick lines of a trace, each ending with its newline (the header not counted).
int WholeTraceLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n')) return -1;
    return int(bytes.count('\n')) - 1;
}

TEST(StopSignalTest, AStopDuringAHeadlessMatchClosesItAsTheUserWould) {
    app::ClearStopRequest();
    int requests = 0;
    SetResultProvider([&](int, int, int& g1, int& g2) {
        ++requests;
        g1 = 4;
        g2 = 0;
    });
    QTemporaryDir dir;
    app::TSessionOptions options;
    options.seed = 7;
    options.headless = true;
    options.tracePath = dir.filePath(QStringLiteral("m.csv"));
    options.onWindowsCreated = [] { ui::RunAt(40'000, [] { app::RequestStop(SIGINT); }); };
    app::TMatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    app::ClearStopRequest();
    SetResultProvider({});

    EXPECT_FALSE(report.ended);
    EXPECT_GT(CurrentMatch().MatchMinute, 10);
    EXPECT_LT(CurrentMatch().MatchMinute, 90);
    EXPECT_EQ(requests, 1);  // a league match closed early asks the provider once
    EXPECT_EQ(report.finalGoals1, 4);
    EXPECT_EQ(WholeTraceLines(options.tracePath), report.ticks);
}

#ifdef Q_OS_UNIX
// The real program, stopped by a signal while its match runs: it ends as the signal ends a
// program, after finishing its trace and its GIF.
TEST(StopSignalTest, TheProgramStoppedBySignalFinishesItsOutputs) {
    struct Case {
        const char* name;
        QStringList arguments;
        int signal;
        int afterMs;
    };
    const Case cases[] = {
        {"headless, Ctrl-C", {"--headless", "--seed", "7"}, SIGINT, 700},
        {"window, SIGTERM", {"--seed", "7", "--speed", "16"}, SIGTERM, 2500},
        {"window, Ctrl-C", {"--seed", "8", "--speed", "16"}, SIGINT, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString trace = dir.filePath(QStringLiteral("m.csv"));
        const QString gif = dir.filePath(QStringLiteral("m.gif"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KESTRAVA_PROGRAM), c.arguments + QStringList{"--trace", trace, "--record", gif});
        ASSERT_TRUE(program.waitForStarted());
        QThread::msleep(c.afterMs);
        ASSERT_EQ(program.state(), QProcess::Running) << "the match ended before the signal";
        ::kill(pid_t(program.processId()), c.signal);
        ASSERT_TRUE(program.waitForFinished(30'000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);  // ended by the signal
        EXPECT_TRUE(program.readAllStandardError().isEmpty());
        int images = 0;
        EXPECT_TRUE(WholeGif(gif, &images));
        EXPECT_GT(images, 10);
        EXPECT_GT(WholeTraceLines(trace), 10);
    }
}
#endif

}  // namespace
}  // namespace kestrava::testing
