// Stopping the program from outside (Ctrl-C, a host's SIGTERM, a hang-up) closes the match as
// the user would: the result is handed back and every output file is finished. In the program
// flow (a recorded stop) and in the real program, headless and in a window, stopped by a
// signal halfway through its match.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "../common/run_line.h"
#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "platform/stop_signals.h"
#include "widgets/timeline.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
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
    app::SessionOptions options;
    options.seed = 7;
    options.headless = true;
    options.tracePath = dir.filePath(QStringLiteral("m.csv"));
    options.onWindowsCreated = [] { widgets::RunAt(40'000, [] { app::RequestStop(SIGINT); }); };
    Match match;
    options.finalMatch = &match;
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    app::ClearStopRequest();
    SetResultProvider({});

    EXPECT_FALSE(report.result.walkedOff);
    EXPECT_GT(match.MatchMinute, 10);
    EXPECT_LT(match.MatchMinute, 90);
    EXPECT_EQ(requests, 1);  // a league match closed early asks the provider once
    EXPECT_EQ(report.result.finalGoals1, 4);
    EXPECT_EQ(WholeTraceLines(options.tracePath), report.ticks);
}

#ifdef Q_OS_UNIX
// The tick log's minute column of one line (the fifth).
int TraceMinute(const QByteArray& line) { return line.split(',').value(4).toInt(); }

// The real program, stopped by a signal while its match runs: it ends as the signal ends a
// program, after finishing its trace and its GIF. The moment is the program's own: its tick
// log goes into a pipe that the test reads up to minute 20 and then leaves, so the program
// cannot play on past what the pipe holds (a few match minutes) until the signal has been
// sent, however fast the machine.
TEST(StopSignalTest, TheProgramStoppedBySignalFinishesItsOutputs) {
    struct Case {
        const char* name;
        QStringList arguments;
        int signal;
    };
    const Case cases[] = {
        {"headless, Ctrl-C", {"--headless", "--seed", "7"}, SIGINT},
        {"window, SIGTERM", {"--seed", "7", "--speed", "16"}, SIGTERM},
        {"window, Ctrl-C", {"--seed", "8", "--speed", "16"}, SIGINT},
        {"window, hang-up", {"--seed", "9", "--speed", "16"}, SIGHUP},
    };
    constexpr int kStopMinute = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString trace = dir.filePath(QStringLiteral("m.csv"));
        const QString gif = dir.filePath(QStringLiteral("m.gif"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(trace).constData(), 0600), 0);
        // Opened for reading and writing, so that opening never waits for the program and the
        // end of the program's writing shows as the program's end, not as an end of file.
        const int fd = ::open(QFile::encodeName(trace).constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The window reads the settings (sound on or off): ours, never the user's.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KESTRAVA_PROGRAM), c.arguments + QStringList{"--trace", trace, "--record", gif});
        ASSERT_TRUE(program.waitForStarted());

        QByteArray log;
        const auto readSome = [&](int waitMs) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0) return;
            char buffer[65536];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) log.append(buffer, qsizetype(n));
        };
        const auto lastMinute = [&] {
            const qsizetype end = log.lastIndexOf('\n');
            if (end <= 0) return -1;
            return TraceMinute(log.mid(log.lastIndexOf('\n', end - 1) + 1, end));
        };
        QElapsedTimer waited;
        waited.start();
        while (lastMinute() < kStopMinute && program.state() == QProcess::Running && waited.elapsed() < 60'000)
            readSome(100);
        ASSERT_GE(lastMinute(), kStopMinute) << "the match did not reach minute " << kStopMinute;
        ASSERT_EQ(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), c.signal);
        while (!program.waitForFinished(10) && waited.elapsed() < 90'000) readSome(10);
        ASSERT_EQ(program.state(), QProcess::NotRunning);
        for (int rounds = 0; rounds < 100; ++rounds) readSome(0);  // what it wrote last
        ::close(fd);

        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);  // ended by the signal
        EXPECT_EQ(program.exitCode(), c.signal);
        const QByteArray said = program.readAllStandardError();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        int images = 0;
        EXPECT_TRUE(WholeGif(gif, &images));
        EXPECT_GT(images, 10);
        // The log is whole, and its match was stopped on the way, not played out.
        ASSERT_TRUE(log.endsWith('\n'));
        const QList<QByteArray> lines = log.trimmed().split('\n');
        EXPECT_GT(lines.size(), kStopMinute * 20);
        EXPECT_LT(TraceMinute(lines.last()), 90);
        EXPECT_GE(TraceMinute(lines.last()), kStopMinute);
    }
}

// A match that is not watched waits in the window until it is closed; stopped from outside
// after its first ticks, it is saved where it stopped, and that file plays again headless to
// the same tick log. So does a file of such a match as an earlier build saved it, with its
// stop after a tick at that moment.
TEST(StopSignalTest, AMatchNotWatchedStoppedInTheWindowPlaysAgainFromItsFile) {
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("window.csv"));
    const QString saved = dir.filePath(QStringLiteral("nw.kmatch"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(trace).constData(), 0600), 0);
    const int fd = ::open(QFile::encodeName(trace).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRAVA_PROGRAM),
                  {"--not-watched", "--seed", "7", "--provider", "random", "--save-match", saved, "--trace", trace});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray log;
    const auto readSome = [&](int waitMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) log.append(buffer, qsizetype(n));
    };
    QElapsedTimer waited;
    waited.start();
    // Two and a half seconds of the window, started and showing its match meanwhile (its two
    // lines of the tick log stay in the writer's buffer until it closes).
    while (waited.elapsed() < 2'500 && program.state() == QProcess::Running) readSome(50);
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGTERM);
    while (!program.waitForFinished(10) && waited.elapsed() < 90'000) readSome(10);
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    for (int rounds = 0; rounds < 100; ++rounds) readSome(0);
    ::close(fd);
    // The header and the first two ticks (the players go into the tunnel, the ball alone shows).
    EXPECT_EQ(log.count('\n'), 3);

    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\nwatched no\n") && text.contains("\nstop ")) << text.toStdString();
    const QString again = dir.filePath(QStringLiteral("again.csv"));
    const LineRun replay = RunLine({"--headless", saved, "--trace", again, "--json"});
    ASSERT_EQ(replay.code, app::kExitOk) << replay.err.toStdString();
    QFile replayed(again);
    ASSERT_TRUE(replayed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replayed.readAll() == log);
    EXPECT_TRUE(replay.out.contains(QStringLiteral("\"ended_by\":\"closed_early\""))) << replay.out.toStdString();

    // As an earlier build wrote it.
    QByteArray earlier = text;
    const qsizetype stop = earlier.indexOf("\nstop ");
    earlier.replace(stop, earlier.indexOf('\n', stop + 1) - stop, "\nstop 2950 2");
    const QString earlierPath = dir.filePath(QStringLiteral("earlier.kmatch"));
    QFile earlierFile(earlierPath);
    ASSERT_TRUE(earlierFile.open(QIODevice::WriteOnly));
    earlierFile.write(earlier);
    earlierFile.close();
    const LineRun old = RunLine({"--headless", earlierPath, "--json"});
    ASSERT_EQ(old.code, app::kExitOk) << old.err.toStdString();
    EXPECT_TRUE(old.out.contains(QStringLiteral("\"provider_requests\":1"))) << old.out.toStdString();
}
#endif

}  // namespace
}  // namespace kestrava::testing
