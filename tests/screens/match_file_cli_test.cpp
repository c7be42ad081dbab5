// Match files from the command line: a headless match with substitutions saved and played
// again gives the same tick log, GIF, highlights, soundtrack and result; a match stopped from
// outside is saved where it stopped and replays to the same point; a file that cannot be
// played gets one line and exit code 2; no output overwrites another or the match file; a
// file that cannot be saved is told before the match; a match file comes through a pipe, a
// FIFO or standard input; every output goes into a FIFO, a device or standard output as it
// is, and a reader of standard output that stops ends the run quietly; and the events of seed
// 7 in the JSON and the text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include "../common/json_matches.h"
#include "../common/read_file.h"
#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/session.h"
#include "host/host_hooks.h"
#include "platform/stop_signals.h"
#include "screens/match_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/timeline.h"

namespace kestrava::testing {
namespace {

TEST(MatchFileCommandLine, ASavedMatchWithSubstitutionsPlaysAgainByteForByte) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // Substitutions as the headless session raises them: on the timeline, the second at a
    // tick's own instant, in a cup match closed in extra time.
    app::SessionOptions options;
    options.headless = true;
    options.seed = 3;
    options.host = HostValues{};
    options.host->competition = Competition::Cup;
    options.host->team2Id = 5;
    options.host->userClub = 5;
    options.provider = app::ProviderKind::Random;
    options.substitutions = {{30'000, 3}, {61'250, 8}};
    options.tracePath = path("a.csv");
    options.recordPath = path("a.gif");
    options.highlightsPath = path("a-h.gif");
    options.soundtrackPath = path("a.wav");
    options.saveMatchPath = path("m.kmatch");
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    const QString file = QString::fromUtf8(ReadAll(path("m.kmatch")));
    EXPECT_TRUE(file.startsWith(QStringLiteral("kestrava-match 1\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("\nsubstitution 30000 "))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("\nprovider random\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("\nclose "))) << "closed at minute 120 by the headless rule";

    const LineRun run =
        RunLine({"--headless", path("m.kmatch"), "--trace", path("b.csv"), "--record", path("b.gif"), "--highlights",
                 path("b-h.gif"), "--soundtrack", path("b.wav"), "--json", "--save-match", path("again.kmatch")});
    ASSERT_EQ(run.code, app::kExitOk) << run.err.toStdString();
    for (const auto& [a, b] :
         {std::pair{"a.csv", "b.csv"}, std::pair{"a.gif", "b.gif"}, std::pair{"a-h.gif", "b-h.gif"},
          std::pair{"a.wav", "b.wav"}, std::pair{"m.kmatch", "again.kmatch"}}) {
        EXPECT_FALSE(ReadAll(path(a)).isEmpty()) << a;
        EXPECT_TRUE(ReadAll(path(a)) == ReadAll(path(b))) << a << " and " << b << " differ";
    }
    const QJsonObject match = FirstMatch(run.out);
    EXPECT_EQ(match.value(QStringLiteral("seed")).toInteger(), 3);
    EXPECT_EQ(match.value(QStringLiteral("competition")).toString(), QStringLiteral("cup"));
    EXPECT_EQ(match.value(QStringLiteral("final_score")).toArray(),
              (QJsonArray{report.result.finalGoals1, report.result.finalGoals2}));
    EXPECT_EQ(match.value(QStringLiteral("decided_score")).toArray(),
              (QJsonArray{report.result.decidedGoals1, report.result.decidedGoals2}));
    EXPECT_EQ(match.value(QStringLiteral("provider_requests")).toInt(), report.result.providerRequests);
    // The two substitutions as they took effect: team 2 (the user's), who went off and came on.
    QJsonArray substitutions;
    for (const QJsonValue& e : match.value(QStringLiteral("events")).toArray())
        if (e.toObject().value(QStringLiteral("kind")) == QStringLiteral("substitution")) substitutions.append(e);
    ASSERT_EQ(substitutions.size(), 2);
    const QJsonObject first = substitutions[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("team")).toInt(), 2);
    EXPECT_EQ(first.value(QStringLiteral("player")).toInt(), 14);  // pitch row 3 of team 2
    EXPECT_EQ(first.value(QStringLiteral("off")).toInt(), 3);
    EXPECT_EQ(first.value(QStringLiteral("on")).toInt(), 12);
    EXPECT_EQ(substitutions[1].toObject().value(QStringLiteral("off")).toInt(), 8);
    EXPECT_EQ(substitutions[1].toObject().value(QStringLiteral("on")).toInt(), 3);  // back on from bench row 1
}

// In the window program, paced by its own timer: the user opens "Замены" twice, picks a player
// and a bench row and confirms; the match is saved when the window closes, and played
// headless from the file it is the same match.
TEST(MatchFileCommandLine, AMatchSavedFromTheWindowWithTwoSubstitutionsReplaysHeadless) {
    QTemporaryDir dir;
    app::SessionOptions options;
    options.headless = true;  // the windows' clock drained: the same match, faster
    options.seed = 41;
    options.tracePath = dir.filePath(QStringLiteral("window.csv"));
    options.saveMatchPath = dir.filePath(QStringLiteral("window.kmatch"));
    int confirmed = 0;
    // Opens the substitution screen at the first moment of open play from `at` on, and
    // confirms pitch row `row` for bench row `bench` half a second later.
    std::function<void(widgets::Millis, int, int)> substitute = [&](widgets::Millis at, int row, int bench) {
        widgets::RunAt(at, [&, row, bench] {
            if (!matchScreen->substitutionsLink->Visible() || matchScreen->SubstitutionWaiting()) {
                substitute(widgets::Now() + 100, row, bench);
                return;
            }
            widgets::RunAt(widgets::Now() + 500, [&, row, bench] {
                if (!substitutionScreen->Showing()) {  // not open play after all: later
                    substitute(widgets::Now() + 100, row, bench);
                    return;
                }
                substitutionScreen->fieldPlayers->SetItemIndex(row - 1);
                substitutionScreen->bench->SetItemIndex(bench - 1);
                substitutionScreen->SubstituteClicked();
                ++confirmed;
            });
            matchScreen->SubstitutionsLinkClicked();
        });
    };
    options.onWindowsCreated = [&] {
        substitute(25'000, 4, 2);
        substitute(70'000, 9, 4);
    };
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    ASSERT_EQ(confirmed, 2);
    const QString file = QString::fromUtf8(ReadAll(options.saveMatchPath));
    EXPECT_EQ(file.count(QStringLiteral("\nsubstitution ")), 2) << file.toStdString();

    const LineRun again =
        RunLine({"--headless", options.saveMatchPath, "--trace", dir.filePath("again.csv"), "--json"});
    ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
    EXPECT_FALSE(ReadAll(options.tracePath).isEmpty());
    EXPECT_TRUE(ReadAll(options.tracePath) == ReadAll(dir.filePath(QStringLiteral("again.csv"))));
    QList<int> on;
    for (const QJsonValue& e : FirstMatch(again.out).value(QStringLiteral("events")).toArray())
        if (e.toObject().value(QStringLiteral("kind")) == QStringLiteral("substitution"))
            on.append(e.toObject().value(QStringLiteral("on")).toInt());
    EXPECT_EQ(on, (QList<int>{13, 15}));  // bench rows 2 and 4
}

TEST(MatchFileCommandLine, AMatchStoppedFromOutsideIsSavedWhereItStopped) {
    QTemporaryDir dir;
    app::ClearStopRequest();
    // The stop comes as the first goal is shown; the run sees it at the next tick.
    SetEffectHook([](const std::string& name) {
        if (name == "Goal") app::RequestStop(SIGINT);
    });
    const LineRun stopped = RunLine({"--headless", "--seed", "7", "--trace", dir.filePath(QStringLiteral("a.csv")),
                                     "--save-match", dir.filePath(QStringLiteral("m.kmatch"))});
    SetEffectHook({});
    app::ClearStopRequest();
    ASSERT_EQ(stopped.code, app::kExitOk) << stopped.err.toStdString();
    const QString file = QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("m.kmatch"))));
    EXPECT_TRUE(file.contains(QStringLiteral("\nstop "))) << file.toStdString();
    EXPECT_TRUE(stopped.out.contains(QStringLiteral("ended: closed early at minute 21"))) << stopped.out.toStdString();

    const LineRun again =
        RunLine({"--headless", "--replay", dir.filePath(QStringLiteral("m.kmatch")), "--trace", dir.filePath("b.csv")});
    ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
    EXPECT_EQ(again.out, stopped.out);
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("a.csv"))) == ReadAll(dir.filePath(QStringLiteral("b.csv"))));
}

TEST(MatchFileCommandLine, AFileThatCannotBePlayedGetsOneLineAndExitCodeTwo) {
    QTemporaryDir dir;
    const QString bad = QStringLiteral(KESTRAVA_SOURCE_DIR "/tests/match_files/bad/");
    const QString good = QStringLiteral(KESTRAVA_SOURCE_DIR "/tests/match_files/good/two_substitutions.kmatch");
    const struct {
        QStringList line;
        const char* says;
        bool hint;  // the fault is in the line, so --help is pointed to
    } cases[] = {
        {{"--headless", bad + "truncated.kmatch"}, "truncated.kmatch: the file is cut short", false},
        {{"--headless", "--replay", bad + "other_version.kmatch"},
         "format version 3; this program plays versions 1 to 2",
         false},
        {{"--headless", bad + "not_on_the_pitch.kmatch"}, "line 12: the pitch row must be 1 to 11", false},
        {{"--headless", bad + "huge_time.kmatch"}, "the time must be a whole number of ms", false},
        {{"--headless", bad + "out_of_order.kmatch"}, "out of order", false},
        {{"--headless", bad + "not_a_match.kmatch"}, "not a Kestrava match file", false},
        {{"--headless", bad + "cr_line_ends.kmatch"}, "cr_line_ends.kmatch: the file's lines end in CR alone", false},
        {{"--headless", bad + "utf16_with_bom.kmatch"}, "utf16_with_bom.kmatch: the file is UTF-16 text", false},
        {{"--headless", "--replay", dir.path()}, "cannot read it: it is a folder", false},
        {{"--headless", "--replay", dir.filePath("none.kmatch")}, "none.kmatch: cannot read it", false},
        {{"--headless", "--replay", ""}, "--replay needs a file name", true},
        {{"--headless", good, "--seed", "7"}, "--seed cannot be used with a match file", true},
        {{"--headless", good, "--cup"}, "--cup cannot be used with a match file", true},
        {{"--headless", good, "--close-at", "30"}, "--close-at cannot be used with a match file", true},
        {{"--headless", good, "--matches", "2"}, "holds one match", true},
        {{"--headless", good, good}, "one match file is played at a time", true},
        {{"--headless", "--matches", "2", "--save-match", "m.kmatch"}, "holds one match", true},
        // A word that looks like a file's name is read, to say why it cannot be; another word
        // is more likely a mistyped option.
        {{"--headless", "nosuch.kmatch"}, "nosuch.kmatch: cannot read it: No such file or directory", false},
        {{"--headless", dir.filePath("none")}, "none: cannot read it: No such file or directory", false},
        {{"--headless", "nosuch"}, "Unexpected argument 'nosuch': neither an option nor a match file", true},
    };
    for (const auto& c : cases) {
        const std::string line = c.line.join(' ').toStdString();
        const LineRun run = RunLine(c.line);
        EXPECT_EQ(run.code, app::kExitUsage) << line;
        EXPECT_TRUE(run.out.isEmpty()) << line;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kestrava: "))) << line << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << line << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), c.hint ? 2 : 1) << line << ": " << run.err.toStdString();
    }
}

TEST(MatchFileCommandLine, SeedSevenTellsItsTwoGoalsWithMinuteAndScorer) {
    const LineRun json = RunLine({"--headless", "--seed", "7", "--json"});
    ASSERT_EQ(json.code, app::kExitOk);
    QList<QJsonObject> goals;
    for (const QJsonValue& e : FirstMatch(json.out).value(QStringLiteral("events")).toArray())
        if (e.toObject().value(QStringLiteral("kind")) == QStringLiteral("goal")) goals.append(e.toObject());
    ASSERT_EQ(goals.size(), 2);
    const int minutes[] = {21, 78};
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(goals[g].value(QStringLiteral("minute")).toInt(), minutes[g]);
        EXPECT_EQ(goals[g].value(QStringLiteral("team")).toInt(), 1);
        EXPECT_EQ(goals[g].value(QStringLiteral("player")).toInt(), 10);
        EXPECT_FALSE(goals[g].value(QStringLiteral("own_goal")).toBool());
        EXPECT_EQ(goals[g].value(QStringLiteral("score")).toArray(), (QJsonArray{g + 1, 0}));
    }
    const LineRun text = RunLine({"--headless", "--seed", "7"});
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("\nХод матча:\n"
                                         "  21'  Гол: 1-я команда, Игрок 10, 1:0\n"
                                         "  78'  Гол: 1-я команда, Игрок 10, 2:0\n")))
        << text.out.toStdString();
}

TEST(MatchFileCommandLine, AMatchSavedWithoutASeedGetsOneAndPlaysAgain) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.kmatch"));
    const LineRun first = RunLine({"--headless", "--close-at", "20", "--jsonl", "--save-match", file});
    ASSERT_EQ(first.code, app::kExitOk) << first.err.toStdString();
    const LineRun again = RunLine({"--headless", file, "--jsonl"});
    ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
    EXPECT_FALSE(QJsonDocument::fromJson(first.out.toUtf8()).object().value(QStringLiteral("seed")).isNull());
    EXPECT_EQ(again.out, first.out);
}

TEST(MatchFileCommandLine, NoOutputOverwritesAnotherOrTheMatchFileHoweverItIsNamed) {
    QTemporaryDir dir;
    const auto path = [&](const QString& name) { return dir.filePath(name); };
    ASSERT_EQ(RunLine({"--headless", "--seed", "7", "--close-at", "5", "--save-match", path("m.kmatch")}).code,
              app::kExitOk);
    const QByteArray match = ReadAll(path("m.kmatch"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(path("m.kmatch"), path("link.kmatch")));
    std::filesystem::create_hard_link(path("m.kmatch").toStdString(), path("hard.kmatch").toStdString());
    // Links to a file that does not exist yet, which writing them would create: one beside
    // it, and a chain through another folder whose link counts from its own folder.
    std::filesystem::create_symlink("nf.csv", path("nf_link.gif").toStdString());
    std::filesystem::create_symlink("../nf.csv", path("sub/nf_up").toStdString());
    std::filesystem::create_symlink("sub/nf_up", path("nf_chain.gif").toStdString());
    const struct {
        QStringList line;
        const char* says;
    } cases[] = {
        {{"--headless", "--seed", "1", "--trace", path("same.out"), "--save-match", path("same.out")},
         "--trace and --save-match name the same file"},
        {{"--headless", "--seed", "1", "--record", path("a.gif"), "--highlights", path("sub/../a.gif")},
         "--record and --highlights name the same file"},
        {{"--headless", path("m.kmatch"), "--trace", path("m.kmatch")}, "--trace names the match file being played"},
        {{"--headless", path("m.kmatch"), "--save-match", path("sub/../m.kmatch")},
         "--save-match names the match file being played"},
        {{"--headless", path("link.kmatch"), "--soundtrack", path("m.kmatch")},
         "--soundtrack names the match file being played"},
        {{"--headless", "--replay", path("m.kmatch"), "--highlights", path("hard.kmatch")},
         "--highlights names the match file being played"},
        {{"--headless", "--seed", "1", "--trace", path("nf.csv"), "--record", path("nf_link.gif")},
         "--trace and --record name the same file"},
        {{"--headless", "--seed", "1", "--highlights", path("nf_chain.gif"), "--soundtrack", path("nf.csv")},
         "--soundtrack and --highlights name the same file"},
        {{"--headless", "--seed", "1", "--record", path("nf_chain.gif"), "--save-match", path("sub/nf_up")},
         "--record and --save-match name the same file"},
        // Standard output, however it is named.
        {{"--headless", "--seed", "1", "--trace", "-", "--record", "/dev/stdout"},
         "--trace and --record name the same file"},
        {{"--headless", "--seed", "1", "--save-match", "/proc/self/fd/1", "--soundtrack", "-"},
         "--soundtrack and --save-match name the same file"},
    };
    for (const auto& c : cases) {
        const std::string line = c.line.join(' ').toStdString();
        const LineRun run = RunLine(c.line);
        EXPECT_EQ(run.code, app::kExitUsage) << line;
        EXPECT_TRUE(run.out.isEmpty()) << line;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << line << ": " << run.err.toStdString();
        EXPECT_TRUE(ReadAll(path("m.kmatch")) == match) << line << ": the match file was changed";
        EXPECT_FALSE(QFileInfo::exists(path("same.out"))) << line;
        EXPECT_FALSE(QFileInfo::exists(path("a.gif"))) << line;
        EXPECT_FALSE(QFileInfo::exists(path("nf.csv"))) << line;
    }
}

TEST(MatchFileCommandLine, AMatchFileThatCannotBeSavedIsToldBeforeTheMatchAndNoHalfFileIsLeft) {
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("t.csv"));
    for (const QString& target : {dir.filePath(QStringLiteral("no/such/folder/m.kmatch")), dir.path()}) {
        const LineRun run = RunLine({"--headless", "--seed", "7", "--trace", trace, "--json", "--save-match", target});
        EXPECT_EQ(run.code, app::kExitFailure) << target.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kestrava: --save-match: writing "))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(trace)) << "the match was played before the match file was checked";
    }
    // Another output that fails ends the run before the match: the match file is not left
    // half written, nor a temporary file beside it.
    const LineRun run = RunLine({"--headless", "--seed", "7", "--trace", dir.filePath("no/t.csv"), "--save-match",
                                 dir.filePath(QStringLiteral("m.kmatch"))});
    EXPECT_EQ(run.code, app::kExitFailure);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

#ifdef Q_OS_UNIX
// The program itself, as a shell runs it: a match file read once, from a pipe, a FIFO or
// standard input ("-"), plays as the file does.
TEST(MatchFileCommandLine, AMatchFileComesThroughAPipeAFifoOrStandardInput) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.kmatch"));
    ASSERT_EQ(RunLine({"--headless", "--seed", "7", "--close-at", "20", "--save-match", file}).code, app::kExitOk);
    const QString program = QStringLiteral(KESTRAVA_PROGRAM);
    const auto shell = [&](const QString& command) {
        QProcess sh;
        sh.setWorkingDirectory(dir.path());
        sh.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("K"), program);
        sh.setProcessEnvironment(environment);
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        if (!sh.waitForFinished(60'000)) {
            sh.kill();
            sh.waitForFinished();
            return QStringLiteral("timed out");
        }
        return QString::fromUtf8(sh.readAllStandardOutput() + sh.readAllStandardError()) +
               QStringLiteral("exit %1").arg(sh.exitCode());
    };
    const QString expected = shell(QStringLiteral("\"$K\" --headless m.kmatch --jsonl"));
    ASSERT_TRUE(expected.endsWith(QStringLiteral("exit 0"))) << expected.toStdString();
    for (const char* command : {
             "cat m.kmatch | \"$K\" --headless - --jsonl",
             "cat m.kmatch | \"$K\" --headless /dev/stdin --jsonl",
             "cat m.kmatch | \"$K\" --headless --replay - --jsonl",
             "mkfifo f && (cat m.kmatch > f &) && \"$K\" --headless f --jsonl",
         }) {
        EXPECT_EQ(shell(QString::fromLatin1(command)), expected) << command;
    }
    EXPECT_TRUE(shell(QStringLiteral("\"$K\" --headless - --jsonl < /dev/null"))
                    .contains(QStringLiteral("standard input: the file is empty")));
}

// A command run by bash in `dir`, with the program as $K: its exit code and what it printed.
struct TShellRun {
    int code = -1;
    QByteArray out, err;
};
TShellRun Bash(const QTemporaryDir& dir, const QString& command) {
    QProcess sh;
    sh.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("K"), QStringLiteral(KESTRAVA_PROGRAM));
    sh.setProcessEnvironment(environment);
    sh.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    if (!sh.waitForFinished(120'000)) {
        sh.kill();
        sh.waitForFinished();
        return {};
    }
    return {sh.exitCode(), sh.readAllStandardOutput(), sh.readAllStandardError()};
}

// Every output goes into a FIFO, a device or standard output as it is, never replacing it
// with a file of its own: the reader of a FIFO gets the whole file and the FIFO stays one;
// "-", /dev/stdout, /proc/self/fd/1 and the file standard output was sent to (> FILE) all
// carry the output before the results, and no file named "-" is made.
TEST(MatchFileCommandLine, OutputsGoIntoAFifoADeviceOrStandardOutputAsTheyAre) {
    QTemporaryDir dir;
    const QString match = QStringLiteral("\"$K\" --headless --seed 7 --close-at 20 --jsonl");
    const struct {
        const char* option;
        const char* file;  // as written into a regular file, the bytes every other way must give
    } outputs[] = {{"--save-match", "m.kmatch"},
                   {"--trace", "t.csv"},
                   {"--record", "m.gif"},
                   {"--soundtrack", "m.wav"},
                   {"--highlights", "h.gif"}};
    for (const auto& o : outputs) {
        const QString option = QLatin1String(o.option), file = QLatin1String(o.file);
        SCOPED_TRACE(o.option);
        const TShellRun regular = Bash(dir, match + QStringLiteral(" %1 %2").arg(option, file));
        ASSERT_EQ(regular.code, 0) << regular.err.toStdString();
        const QByteArray bytes = ReadAll(dir.filePath(file));
        ASSERT_FALSE(bytes.isEmpty());

        const TShellRun fifo = Bash(dir, QStringLiteral("rm -f f got && mkfifo f && { cat f > got & } && %1 %2 f "
                                                        "> /dev/null; s=$?; wait; test -p f || echo 'f is no FIFO'; "
                                                        "exit $s")
                                             .arg(match, option));
        EXPECT_EQ(fifo.code, 0) << fifo.err.toStdString();
        EXPECT_EQ(fifo.out + fifo.err, QByteArray());
        EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("got"))) == bytes) << "the FIFO's reader did not get the file";

        for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1", "got"}) {
            SCOPED_TRACE(name);
            const TShellRun out =
                Bash(dir, QStringLiteral("rm -f got && %1 %2 %3 > got").arg(match, option, QLatin1String(name)));
            EXPECT_EQ(out.code, 0) << out.err.toStdString();
            EXPECT_TRUE(out.err.isEmpty()) << out.err.toStdString();
            const QByteArray got = ReadAll(dir.filePath(QStringLiteral("got")));
            EXPECT_TRUE(got.startsWith(bytes)) << "standard output does not begin with the output";
            EXPECT_TRUE(got.mid(bytes.size()).startsWith("{\"schema\":1,\"seed\":7,")) << "the results do not follow";
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("-"))));
        }
    }
}

// A device that takes the file open and refuses its writes (/dev/full, as a full disk does) is
// told with the system's reason and exit code 1, and stays the device it was. Where the test
// may make device nodes (as root), a node of its own stands in for /dev/full.
TEST(MatchFileCommandLine, AMatchFileThatADeviceRefusesIsToldAndTheDeviceStays) {
    QTemporaryDir dir;
    QString full = dir.filePath(QStringLiteral("full"));
    struct stat real {};
    ASSERT_EQ(::stat("/dev/full", &real), 0);
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, real.st_rdev) != 0)
        full = QStringLiteral("/dev/full");
    const LineRun run = RunLine({"--headless", "--seed", "7", "--close-at", "20", "--save-match", full});
    EXPECT_EQ(run.code, app::kExitFailure);
    EXPECT_EQ(run.err.trimmed(), "kestrava: --save-match: writing " + full + " failed: No space left on device");
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(full).constData(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the device was replaced";
    EXPECT_EQ(after.st_rdev, real.st_rdev);
}

// A reader of standard output that stops reading (| head) ends a headless run quietly with
// exit code 0, whichever output goes there and however standard output is named.
TEST(MatchFileCommandLine, AReaderOfStandardOutputThatStopsEndsTheRunQuietly) {
    QTemporaryDir dir;
    for (const char* option : {"--trace", "--record", "--soundtrack"})
        for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
            const QString command = QStringLiteral(
                                        "\"$K\" --headless --seed 7 %1 %2 | head -c 100 > /dev/null; "
                                        "exit ${PIPESTATUS[0]}")
                                        .arg(QLatin1String(option), QLatin1String(name));
            SCOPED_TRACE(command.toStdString());
            const TShellRun run = Bash(dir, command);
            EXPECT_EQ(run.code, 0);
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    // A watched match plays on for the user when the reader of its tick log has gone, until
    // the user (here a SIGTERM) closes it.
    const TShellRun watched =
        Bash(dir, QStringLiteral("export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=\"$PWD/config\"; "
                                 "\"$K\" --seed 7 --speed 16 --trace /dev/stdout > >(head -c 100 > /dev/null) & "
                                 "p=$!; sleep 3; kill -0 $p || echo 'the window has gone'; "
                                 "kill -TERM $p; wait $p; echo \"status $?\""));
    EXPECT_EQ(watched.out, "status 143\n");
    EXPECT_TRUE(watched.err.isEmpty()) << watched.err.toStdString();
}
#endif

}  // namespace
}  // namespace kestrava::testing
