// The real program under environments that name a window platform or a display: a headless
// run and every batch play with no display whatever the environment says, Qt's own options
// on the line are refused, and a window that cannot open gets the program's own message and
// exit code 1 instead of Qt's abort.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace kestrava::testing {
namespace {

struct TProgramRun {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out, err;
};

// `set` names variables to set (the rest of the test's environment is kept, minus `unset`).
TProgramRun RunProgram(const QStringList& arguments, const QList<std::pair<QString, QString>>& set,
                       const QStringList& unset) {
    QTemporaryDir config;  // settings: ours, never the user's
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    for (const QString& name : unset) env.remove(name);
    for (const auto& [name, value] : set) env.insert(name, value);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRAVA_PROGRAM), arguments);
    TProgramRun run;
    if (!program.waitForFinished(120'000)) return run;
    run.code = program.exitCode();
    run.status = program.exitStatus();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A display number no X server here uses (xvfb-run -a counts up from 99).
const QString kDeadDisplay = QStringLiteral(":7919");

TEST(ProgramEnvironment, HeadlessRunsAndBatchesNeverDependOnADisplay) {
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/.X11-unix/X7919")));
    const struct {
        const char* name;
        QStringList arguments;
        QList<std::pair<QString, QString>> set;
    } cases[] = {
        {"xcb named, no display", {"--headless", "--seed", "1"}, {{"QT_QPA_PLATFORM", "xcb"}}},
        {"xcb named, a display that is gone",
         {"--headless", "--seed", "1"},
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", kDeadDisplay}}},
        {"a display that is gone", {"--headless", "--seed", "1"}, {{"DISPLAY", kDeadDisplay}}},
        {"a platform that does not exist", {"--headless", "--seed", "1"}, {{"QT_QPA_PLATFORM", "nonesuch"}}},
        {"a batch on two threads, xcb named",
         {"--headless", "--seed", "1", "--matches", "3", "--jobs", "2", "--jsonl"},
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", kDeadDisplay}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TProgramRun run = RunProgram(c.arguments, c.set, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("\"seed\":3")) || run.out.contains(QLatin1String("seed: 1")))
            << run.out.toStdString();
    }
}

TEST(ProgramEnvironment, AWindowThatCannotOpenSaysSoAndExitsWithOne) {
    const struct {
        const char* name;
        QList<std::pair<QString, QString>> set;
        const char* says;
        const char* qtSays;  // Qt's reason, the last line in brackets (none: no line)
    } cases[] = {
        {"a display that is gone",
         {{"DISPLAY", kDeadDisplay}},
         "the display ':7919' cannot be reached",
         "could not connect to display :7919"},
        {"xcb named, no display",
         {{"QT_QPA_PLATFORM", "xcb"}},
         "the window platform 'xcb' could not start",
         "could not connect to display"},
        {"a platform that does not exist",
         {{"QT_QPA_PLATFORM", "nonesuch"}},
         "the window platform 'nonesuch' could not start",
         "Could not find the Qt platform plugin \"nonesuch\" in \"\""},
        {"no display at all", {}, "no display found", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TProgramRun run = RunProgram({"--seed", "1"}, c.set, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        EXPECT_EQ(run.status, QProcess::NormalExit);  // not Qt's abort
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kestrava: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("--headless"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("qt.qpa"))) << "one message, the program's own";
        // Our line and the two suggestions, then Qt's reason alone: not its advice to reinstall
        // nor its list of plugins.
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.qtSays ? 4 : 3) << run.err.toStdString();
        EXPECT_TRUE(lines[2].startsWith(QLatin1String("or play with no window:"))) << run.err.toStdString();
        if (c.qtSays) {
            EXPECT_EQ(lines[3], QStringLiteral("  (Qt: %1)").arg(QLatin1String(c.qtSays)));
        }
    }
}

// Qt reads -platform, -display and the like from the line it is given; the program's line
// refuses them as it refuses any unknown option, before any window platform is started.
TEST(ProgramEnvironment, QtsOwnOptionsAreRefusedLikeAnyOther) {
    for (const QStringList& arguments :
         {QStringList{"--headless", "-platform", "xcb"}, QStringList{"-display", ":7919", "--headless"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TProgramRun run = RunProgram(arguments, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("Unknown option"))) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace kestrava::testing
