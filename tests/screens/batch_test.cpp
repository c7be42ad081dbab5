// Batches of headless matches, from both programs that play them (the desktop program with
// --headless and kestrava-cli): the same output whatever the number of threads, in every
// format, and the same figures as the program has always printed for 200 seeds; and each
// program run as a user runs it: output to a full disk or a closed pipe, a count too large to
// keep, a stop signal in the middle, and seed-range shards spread with GNU parallel and merged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>

#include "../common/programs.h"
#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"

namespace kestrava::testing {
namespace {

class Batch : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, Batch, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

// ---- Options -----------------------------------------------------------------------------------

TEST_P(Batch, ItsOptionsAreCheckedAndListed) {
    const struct {
        QStringList options;
        const char* says;
    } bad[] = {
        {{"--headless", "--json", "--jsonl"}, "pick one"},
        {{"--headless", "--jobs", "0"}, "Invalid value for --jobs: '0'"},
        {{"--headless", "--jobs", "257"}, "Invalid value for --jobs: '257'"},
        {{"--headless", "--jobs", "two"}, "Invalid value for --jobs"},
        {{"--headless", "--highlights", ""}, "--highlights needs a file name"},
        {{"--headless", "--matches", "2", "--highlights", "h.gif"}, "cannot be used with --matches above 1"},
        {{"--headless", "--record", "m.gif", "--highlights", "m.gif"}, "--record and --highlights name the same file"},
        {{"--headless", "--trace", "t", "--highlights", "t"}, "--trace and --highlights name the same file"},
    };
    for (const auto& c : bad) {
        const LineRun run = Run(c.options);
        EXPECT_EQ(run.code, app::kExitUsage) << c.options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
    }
    const app::ProgramKind program =
        Program().name == QLatin1String("kestrava") ? app::ProgramKind::Desktop : app::ProgramKind::CommandLine;
    const app::CommandLine line =
        app::ParseCommandLine({Program().name, "--headless", "--matches", "5", "--jsonl", "--jobs", "256"}, program);
    EXPECT_EQ(line.action, app::CommandLine::Action::Run);
    EXPECT_TRUE(line.jsonLines);
    EXPECT_EQ(line.jobs, 256);
    EXPECT_EQ(app::ParseCommandLine({Program().name, "--headless"}, program).jobs, 0) << "one per core unless told";

    const LineRun help = Run({"--help"});
    for (const char* option : {"--jobs", "--jsonl", "--highlights"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option)));

    // One match as JSON lines is one line.
    const LineRun one = Run({"--headless", "--seed", "4", "--jsonl"});
    EXPECT_EQ(one.out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(one.out.startsWith(QLatin1String("{\"schema\":1,\"seed\":4,")));
}

// The options that need --headless say so in the desktop program only: the command line
// program's every run is headless.
TEST(Batch, OptionsForHeadlessRunsNeedHeadlessInTheDesktopProgram) {
    for (const auto& [options, says] : {std::pair{QStringList{"--jsonl"}, "--jsonl needs --headless"},
                                        std::pair{QStringList{"--jobs", "2"}, "--jobs needs --headless"}}) {
        const LineRun run = RunLine(options);
        EXPECT_EQ(run.code, app::kExitUsage) << options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(says))) << run.err.toStdString();
    }
}

// ---- Same output with any number of jobs --------------------------------------------------------

TEST_P(Batch, EveryFormatPrintsTheSameWithAnyNumberOfJobs) {
    const QStringList batch{"--headless", "--seed", "300", "--matches", "30"};
    // Every thread plays the run's kind of match: a host's cup ties with our provider.
    const QStringList cup{"--cup", "--round", "16", "--team1-id", "3", "--team2-id", "5", "--provider", "random"};
    for (const QStringList& format :
         {QStringList{}, QStringList{"--json"}, QStringList{"--jsonl"}, cup, cup + QStringList{"--jsonl"}}) {
        const std::string name = format.join(' ').toStdString();
        const LineRun one = Run(batch + format + QStringList{"--jobs", "1"});
        ASSERT_EQ(one.code, 0) << name << one.err.toStdString();
        EXPECT_TRUE(one.err.isEmpty()) << name;
        // Two threads on two cores; seven, more than there are matches to hold at once
        // for the slowest, so the printing waits for them in turn.
        for (const char* jobs : {"2", "7"}) {
            const LineRun many = Run(batch + format + QStringList{"--jobs", jobs});
            ASSERT_EQ(many.code, 0) << name << " --jobs " << jobs << many.err.toStdString();
            EXPECT_TRUE(many.err.isEmpty()) << name << " --jobs " << jobs;
            EXPECT_EQ(one.out, many.out) << name << " --jobs " << jobs;
        }
    }

    // --jsonl holds the --json document's matches, one object a line in seed order, and
    // nothing else.
    const LineRun lines = Run(batch + QStringList{"--jsonl", "--jobs", "2"});
    const LineRun document = Run(batch + QStringList{"--json", "--jobs", "1"});
    const QStringList objects = lines.out.split(QLatin1Char('\n'));
    ASSERT_EQ(objects.size(), 31);
    EXPECT_TRUE(objects.last().isEmpty());
    for (int k = 0; k < 30; ++k) {
        const QJsonObject match = QJsonDocument::fromJson(objects[k].toUtf8()).object();
        EXPECT_EQ(match[QStringLiteral("seed")].toInteger(), 300 + k);
        EXPECT_TRUE(document.out.contains(QStringLiteral("\n  ") + objects[k] + (k < 29 ? "," : "\n]")));
    }
}

// The figures every match has always printed, as one number per run: the values of the
// JSON keys known today, in their order, over seeds 1..200 of a league run and of a host's cup
// ties decided by the random provider (a key added later changes nothing here). Taken from
// the program before its matches were spread over threads and its simulation made faster.
TEST_P(Batch, TwoHundredSeedsPrintWhatTheyAlwaysHave) {
    const char* keys[] = {"schema",        "seed",       "competition", "round",      "team1_id",
                          "team2_id",      "user_club",  "user_team",   "watched",    "final_score",
                          "decided_score", "winner",     "ended_by",    "provider",   "provider_requests",
                          "minute",        "walked_off", "goals",       "penalties",  "penalty_goals",
                          "shots",         "free_kicks", "corners",     "possession", "tactics",
                          "ticks"};
    const auto digest = [&](const QString& lines) {
        std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QJsonObject match = QJsonDocument::fromJson(line.toUtf8()).object();
            for (const char* key : keys) {
                EXPECT_TRUE(match.contains(QLatin1String(key))) << key;
                const QByteArray text =
                    key + QJsonDocument(QJsonArray{match[QLatin1String(key)]}).toJson(QJsonDocument::Compact);
                for (const char c : text) hash = (hash ^ std::uint8_t(c)) * 1099511628211ULL;
            }
        }
        return hash;
    };
#if defined(__SANITIZE_ADDRESS__)
    const bool all = false;  // the first 40 seeds, each run's own number
#else
    const bool all = true;
#endif
    const struct {
        const char* name;
        QStringList options;
        std::uint64_t first40, all200;
    } runs[] = {
        {"league", {}, 0x75d9a2f9aab22896ULL, 0xa6dcc4fb33f45724ULL},
        {"cup",
         {"--cup", "--round", "16", "--team1-id", "3", "--team2-id", "5", "--provider", "random"},
         0x68feb5d709d0aa9cULL,
         0x20daf00d750d4e30ULL},
    };
    for (const auto& r : runs) {
        const LineRun run =
            Run(QStringList{"--headless", "--seed", "1", "--matches", all ? "200" : "40", "--jobs", "2", "--jsonl"} +
                r.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const std::uint64_t first40 = digest(run.out.section(QLatin1Char('\n'), 0, 39));
        EXPECT_EQ(first40, r.first40) << r.name << std::hex << " 0x" << first40;
        if (all) {
            const std::uint64_t all200 = digest(run.out);
            EXPECT_EQ(all200, r.all200) << r.name << std::hex << " 0x" << all200;
        }
    }
}

// ---- The program as a user runs it --------------------------------------------------------------

class ProgramOutput : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, ProgramOutput, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

struct TShellRun {
    int code = -1;
    QByteArray out, err;
};

// Runs a bash script with the program as $P, in a temporary folder that is also $HOME.
TShellRun Shell(const QString& program, const QString& script, const QTemporaryDir& dir) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("P"), program);
    env.insert(QStringLiteral("HOME"), dir.path());
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("set -o pipefail; ") + script});
    EXPECT_TRUE(shell.waitForFinished(300000)) << script.toStdString();
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1, shell.readAllStandardOutput(),
            shell.readAllStandardError()};
}

TEST_P(ProgramOutput, AFullDiskFailsWithAMessageAndAClosedPipeEndsQuietly) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    for (const char* jobs : {"1", "2"}) {
        for (const char* form : {"--seed 3", "--seed 3 --matches 4 --jsonl", "--matches 4 --json"}) {
            const QString line = QStringLiteral("--headless --jobs %1 %2").arg(jobs, form);
            const TShellRun full = Shell(Program().path, QStringLiteral("\"$P\" %1 > /dev/full").arg(line), dir);
            EXPECT_EQ(full.code, 1) << line.toStdString();
            EXPECT_TRUE(full.err.contains("writing the results to standard output failed: No space left on device"))
                << line.toStdString() << ": " << full.err.toStdString();
        }
        // The reader takes three lines of a long batch and goes: no message, no failure.
        const QString line = QStringLiteral("--headless --jobs %1 --seed 1 --matches 400").arg(jobs);
        const TShellRun piped = Shell(Program().path, QStringLiteral("\"$P\" %1 | head -3").arg(line), dir);
        EXPECT_EQ(piped.code, 0) << line.toStdString();
        EXPECT_EQ(piped.out.count('\n'), 3) << line.toStdString();
        EXPECT_TRUE(piped.err.isEmpty()) << line.toStdString() << ": " << piped.err.toStdString();
    }
}

TEST_P(ProgramOutput, TheLargestCountStreamsItsMatches) {
    // Nothing of a printed match is kept, so the count does not decide the memory: the run
    // starts printing at once. It is stopped after a few matches.
    for (const QStringList& form :
         {QStringList{"--jsonl", "--jobs", "1"}, QStringList{"--jobs", "1"}, QStringList{"--jsonl", "--jobs", "2"}}) {
        QProcess run;
        run.start(Program().path, QStringList{"--headless", "--seed", "1", "--matches", "2147483647"} + form);
        ASSERT_TRUE(run.waitForStarted());
        QByteArray out;
        while (out.count('\n') < 3 && run.state() == QProcess::Running && run.waitForReadyRead(60000))
            out += run.readAllStandardOutput();
        EXPECT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
        run.kill();
        run.waitForFinished();
        EXPECT_GE(out.count('\n'), 3);
        EXPECT_TRUE(out.startsWith(form.contains(QLatin1String("--jsonl")) ? "{\"schema\":1,\"seed\":1," : "#"))
            << out.left(80).toStdString();
        EXPECT_TRUE(run.readAllStandardError().isEmpty());
    }
}

#ifdef Q_OS_UNIX
// Ctrl-C, a host's SIGTERM or a hang-up (a dropped ssh session) in the middle of a long batch
// on two threads: the run ends as the signal ends a program, after the matches printed so
// far, in seed order and each whole, and with its closing (the JSON document's summary)
// written.
TEST_P(ProgramOutput, AStopSignalEndsABatchAfterTheMatchesPrinted) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        for (const QStringList& form : {QStringList{"--jsonl"}, QStringList{"--json"}}) {
            SCOPED_TRACE(form.join(' ').toStdString() + " signal " + std::to_string(signal));
            QProcess run;
            run.start(Program().path,
                      QStringList{"--headless", "--seed", "500", "--matches", "1000000", "--jobs", "2"} + form);
            ASSERT_TRUE(run.waitForStarted());
            QByteArray out;
            while (out.count('\n') < 8 && run.waitForReadyRead(60000)) out += run.readAllStandardOutput();
            ::kill(pid_t(run.processId()), signal);
            ASSERT_TRUE(run.waitForFinished(60000));
            out += run.readAllStandardOutput();

            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);  // ended by the signal, once all was written
            EXPECT_EQ(run.exitCode(), signal);
            EXPECT_TRUE(run.readAllStandardError().isEmpty());
            QList<qint64> seeds;
            if (form.first() == QLatin1String("--json")) {
                const QJsonObject document = QJsonDocument::fromJson(out).object();
                ASSERT_FALSE(document.isEmpty()) << out.right(200).toStdString();
                for (const QJsonValue m : document[QStringLiteral("matches")].toArray())
                    seeds << m[QStringLiteral("seed")].toInteger();
                EXPECT_EQ(document[QStringLiteral("summary")][QStringLiteral("matches")].toInt(), seeds.size());
            } else {
                ASSERT_TRUE(out.endsWith('\n'));
                for (const QByteArray& line : out.trimmed().split('\n'))
                    seeds << QJsonDocument::fromJson(line).object()[QStringLiteral("seed")].toInteger(-1);
            }
            ASSERT_GE(seeds.size(), 6);
            EXPECT_LT(seeds.size(), 1000000);
            for (int k = 0; k < seeds.size(); ++k) EXPECT_EQ(seeds[k], 500 + k);
        }
}
#endif

TEST_P(ProgramOutput, SeedRangeShardsSpreadWithGnuParallelMergeIntoOneRun) {
    QTemporaryDir dir;
    // The recipe of docs/hosts.md on this machine: two shards of six matches as two local jobs
    // (":" is the local machine in an --sshlogin list), merged by seed.
    const TShellRun shards = Shell(
        Program().path,
        QStringLiteral(
            "parallel --will-cite --sshlogin 2/: \"$P\" --headless --jobs 1 --seed {} --matches 6 --jsonl ::: 1 7 "
            "> shards.jsonl && sort -t: -k3,3n -s shards.jsonl"),
        dir);
    ASSERT_EQ(shards.code, 0) << shards.err.toStdString();
    const TShellRun one =
        Shell(Program().path, QStringLiteral("\"$P\" --headless --jobs 1 --seed 1 --matches 12 --jsonl"), dir);
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(one.out.count('\n'), 12);
    EXPECT_EQ(shards.out, one.out);
}

}  // namespace
}  // namespace kestrava::testing
