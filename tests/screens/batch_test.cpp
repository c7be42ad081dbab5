// Batches of headless matches: the same output whatever the number of worker processes, in
// every format; a played match crossing between processes whole; and the program itself
// run as a user runs it: output to a full disk or a closed pipe, a count too large to keep,
// a worker killed in the middle, and seed-range shards spread with GNU parallel and merged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>

#include "../common/run_line.h"
#include "batch/batch.h"
#include "cli/cli.h"
#include "cli/result_json.h"
#include "cli/session.h"
#include "engine/match.h"
#include "host/host_values.h"

namespace kestrava::testing {
namespace {

// ---- Options -----------------------------------------------------------------------------------

TEST(Batch, ItsOptionsAreCheckedAndListed) {
    const struct {
        QStringList options;
        const char* says;
    } bad[] = {
        {{"--jsonl"}, "--jsonl needs --headless"},
        {{"--headless", "--json", "--jsonl"}, "pick one"},
        {{"--headless", "--jobs", "0"}, "Invalid value for --jobs: '0'"},
        {{"--headless", "--jobs", "257"}, "Invalid value for --jobs: '257'"},
        {{"--headless", "--jobs", "two"}, "Invalid value for --jobs"},
        {{"--jobs", "2"}, "--jobs needs --headless"},
        {{"--headless", "--highlights", ""}, "--highlights needs a file name"},
        {{"--headless", "--matches", "2", "--highlights", "h.gif"}, "cannot be used with --matches above 1"},
        {{"--headless", "--record", "m.gif", "--highlights", "m.gif"}, "--record and --highlights name the same file"},
        {{"--headless", "--trace", "t", "--highlights", "t"}, "--trace and --highlights name the same file"},
    };
    for (const auto& c : bad) {
        const TRun run = RunLine(c.options);
        EXPECT_EQ(run.code, app::kExitUsage) << c.options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
    }
    const app::TCommandLine line =
        app::ParseCommandLine({"kestrava", "--headless", "--matches", "5", "--jsonl", "--jobs", "256"});
    EXPECT_EQ(line.action, app::TCommandLine::TAction::Run);
    EXPECT_TRUE(line.jsonLines);
    EXPECT_EQ(line.jobs, 256);
    EXPECT_EQ(app::ParseCommandLine({"kestrava", "--headless"}).jobs, 0) << "one per core unless told";

    const TRun help = RunLine({"--help"});
    for (const char* option : {"--jobs", "--jsonl", "--highlights"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option)));
    EXPECT_FALSE(help.out.contains(QLatin1String(app::kWorkerOption))) << "the workers' option is private";

    // One match as JSON lines is one line.
    const TRun one = RunLine({"--headless", "--seed", "4", "--jsonl"});
    EXPECT_EQ(one.out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(one.out.startsWith(QLatin1String("{\"schema\":1,\"seed\":4,")));
}

// ---- Same output with any number of jobs --------------------------------------------------------

TEST(Batch, EveryFormatPrintsTheSameWithOneJobAndWithTwo) {
    const QStringList batch{"--headless", "--seed", "300", "--matches", "30"};
    // The workers play the run's kind of match too: a host's cup ties with our provider.
    const QStringList cup{"--cup", "--round", "16", "--team1-id", "3", "--team2-id", "5", "--provider", "random"};
    for (const QStringList& format :
         {QStringList{}, QStringList{"--json"}, QStringList{"--jsonl"}, cup + QStringList{"--jsonl"}}) {
        const TRun one = RunLine(batch + format + QStringList{"--jobs", "1"});
        const TRun two = RunLine(batch + format + QStringList{"--jobs", "2"});
        const std::string name = format.join(' ').toStdString();
        ASSERT_EQ(one.code, 0) << name << one.err.toStdString();
        ASSERT_EQ(two.code, 0) << name << two.err.toStdString();
        EXPECT_TRUE(one.err.isEmpty() && two.err.isEmpty()) << name;
        EXPECT_EQ(one.out, two.out) << name;
    }

    // --jsonl holds the --json document's matches, one object a line in seed order, and
    // nothing else.
    const TRun lines = RunLine(batch + QStringList{"--jsonl", "--jobs", "2"});
    const TRun document = RunLine(batch + QStringList{"--json", "--jobs", "1"});
    const QStringList objects = lines.out.split(QLatin1Char('\n'));
    ASSERT_EQ(objects.size(), 31);
    EXPECT_TRUE(objects.last().isEmpty());
    for (int k = 0; k < 30; ++k) {
        const QJsonObject match = QJsonDocument::fromJson(objects[k].toUtf8()).object();
        EXPECT_EQ(match[QStringLiteral("seed")].toInteger(), 300 + k);
        EXPECT_TRUE(document.out.contains(QStringLiteral("\n  ") + objects[k] + (k < 29 ? "," : "\n]")));
    }
}

TEST(Batch, APlayedMatchCrossesBetweenProcessesWhole) {
    app::TPlayedMatch played;
    played.seed = 9223372036854775807ULL;
    app::TSessionOptions options;
    options.seed = 42;
    options.headless = true;
    // A host's cup match, so that the host's fields are not their defaults.
    THostValues host;
    host.competitionMode = cmCup;
    host.roundCode = 16;
    host.team1Id = 3;
    host.team2Id = 5;
    host.userClubId = 5;
    options.host = host;
    options.provider = app::TProviderKind::Random;
    ASSERT_TRUE(app::RunMatchSession(options, &played.report, nullptr));
    const QByteArray data = app::EncodePlayedMatch(played);

    app::TPlayedMatch back;
    ASSERT_TRUE(app::DecodePlayedMatch(data, &back));
    EXPECT_EQ(back.seed, played.seed);
    EXPECT_EQ(back.report.ended, played.report.ended);
    EXPECT_EQ(back.report.ticks, played.report.ticks);
    EXPECT_EQ(back.report.time, played.report.time);
    EXPECT_EQ(back.report.complete, played.report.complete);
    EXPECT_EQ(back.report.competitionHeader, played.report.competitionHeader);
    // Every other field shows in the printed forms.
    EXPECT_EQ(app::FormatMatchText(back), app::FormatMatchText(played));
    EXPECT_EQ(app::FormatMatchJsonLine(back), app::FormatMatchJsonLine(played));
    EXPECT_EQ(app::FormatMatchLine(1, back, 22), app::FormatMatchLine(1, played, 22));
    app::TPlayedMatch clockSeeded = played;
    clockSeeded.seed.reset();
    ASSERT_TRUE(app::DecodePlayedMatch(app::EncodePlayedMatch(clockSeeded), &back));
    EXPECT_FALSE(back.seed.has_value());

    // Damaged or foreign data is refused, and the target is left alone.
    QByteArray otherVersion = data;
    otherVersion[3] = char(otherVersion[3] + 1);
    for (const QByteArray& bad : {data.left(data.size() - 3), data + "x", otherVersion, QByteArray()}) {
        app::TPlayedMatch target;
        target.report.ticks = -7;
        EXPECT_FALSE(app::DecodePlayedMatch(bad, &target));
        EXPECT_EQ(target.report.ticks, -7);
    }
}

// ---- The program as a user runs it --------------------------------------------------------------

const QString kProgram = QStringLiteral(KESTRAVA_PROGRAM);

struct TShellRun {
    int code = -1;
    QByteArray out, err;
};

// Runs a bash script with the program as $P, in a temporary folder that is also $HOME.
TShellRun Shell(const QString& script, const QTemporaryDir& dir) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("P"), kProgram);
    env.insert(QStringLiteral("HOME"), dir.path());
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("set -o pipefail; ") + script});
    EXPECT_TRUE(shell.waitForFinished(300000)) << script.toStdString();
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1, shell.readAllStandardOutput(),
            shell.readAllStandardError()};
}

TEST(ProgramOutput, AFullDiskFailsWithAMessageAndAClosedPipeEndsQuietly) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    for (const char* jobs : {"1", "2"}) {
        for (const char* form : {"--seed 3", "--seed 3 --matches 4 --jsonl", "--matches 4 --json"}) {
            const QString line = QStringLiteral("--headless --jobs %1 %2").arg(jobs, form);
            const TShellRun full = Shell(QStringLiteral("\"$P\" %1 > /dev/full").arg(line), dir);
            EXPECT_EQ(full.code, 1) << line.toStdString();
            EXPECT_TRUE(full.err.contains("writing the results to standard output failed: No space left on device"))
                << line.toStdString() << ": " << full.err.toStdString();
        }
        // The reader takes three lines of a long batch and goes: no message, no failure.
        const QString line = QStringLiteral("--headless --jobs %1 --seed 1 --matches 400").arg(jobs);
        const TShellRun piped = Shell(QStringLiteral("\"$P\" %1 | head -3").arg(line), dir);
        EXPECT_EQ(piped.code, 0) << line.toStdString();
        EXPECT_EQ(piped.out.count('\n'), 3) << line.toStdString();
        EXPECT_TRUE(piped.err.isEmpty()) << line.toStdString() << ": " << piped.err.toStdString();
    }
}

TEST(ProgramOutput, TheLargestCountStreamsItsMatches) {
    // Nothing of a printed match is kept, so the count does not decide the memory: the run
    // starts printing at once. It is stopped after a few matches.
    for (const QStringList& form : {QStringList{"--jsonl"}, QStringList{}}) {
        QProcess run;
        run.start(kProgram, QStringList{"--headless", "--seed", "1", "--matches", "2147483647", "--jobs", "1"} + form);
        ASSERT_TRUE(run.waitForStarted());
        QByteArray out;
        while (out.count('\n') < 3 && run.state() == QProcess::Running && run.waitForReadyRead(60000))
            out += run.readAllStandardOutput();
        EXPECT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
        run.kill();
        run.waitForFinished();
        EXPECT_GE(out.count('\n'), 3);
        EXPECT_TRUE(out.startsWith(form.isEmpty() ? "#" : "{\"schema\":1,\"seed\":1,")) << out.left(80).toStdString();
        EXPECT_TRUE(run.readAllStandardError().isEmpty());
    }
}

#ifdef Q_OS_LINUX
QList<qint64> Children(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> pids;
    if (!file.open(QIODevice::ReadOnly)) return pids;
    for (const QByteArray& p : file.readAll().simplified().split(' '))
        if (!p.isEmpty()) pids << p.toLongLong();
    return pids;
}

TEST(ProgramOutput, AKilledWorkerFailsTheRunAndNamesTheSeedsItLost) {
    QProcess run;
    run.start(kProgram, {"--headless", "--seed", "500", "--matches", "400", "--jobs", "2", "--jsonl"});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray out;
    while (out.isEmpty() && run.waitForReadyRead(60000)) out += run.readAllStandardOutput();
    const QList<qint64> workers = Children(run.processId());
    ASSERT_EQ(workers.size(), 2);
    ::kill(pid_t(workers[0]), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(60000));
    out += run.readAllStandardOutput();
    const QString err = QString::fromUtf8(run.readAllStandardError());

    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("a worker process crashed or was killed; lost the matches? with seeds? "
                                          "([0-9, ]+)\\. Stopped after ([0-9]+) of 400 matches"))
            .match(err);
    ASSERT_TRUE(said.hasMatch()) << err.toStdString();
    // The printed matches are a prefix in seed order; the lost seeds come after it.
    const QList<QByteArray> printed = out.trimmed().split('\n');
    EXPECT_EQ(printed.size(), said.captured(2).toInt());
    for (int k = 0; k < printed.size(); ++k)
        EXPECT_TRUE(printed[k].startsWith("{\"schema\":1,\"seed\":" + QByteArray::number(500 + k) + ",")) << k;
    for (const QString& seed : said.captured(1).split(QStringLiteral(", "))) {
        EXPECT_GE(seed.toInt(), 500 + int(printed.size())) << seed.toStdString();
        EXPECT_LT(seed.toInt(), 900) << seed.toStdString();
    }
    // The other worker went with the run: ended and reaped before the run exited.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(workers[1])));
}
#endif

TEST(ProgramOutput, SeedRangeShardsSpreadWithGnuParallelMergeIntoOneRun) {
    QTemporaryDir dir;
    // The README's recipe on this machine: two shards of six matches as two local jobs
    // (":" is the local machine in an --sshlogin list), merged by seed.
    const TShellRun shards = Shell(
        QStringLiteral(
            "parallel --will-cite --sshlogin 2/: \"$P\" --headless --jobs 1 --seed {} --matches 6 --jsonl ::: 1 7 "
            "> shards.jsonl && sort -t: -k3,3n -s shards.jsonl"),
        dir);
    ASSERT_EQ(shards.code, 0) << shards.err.toStdString();
    const TShellRun one = Shell(QStringLiteral("\"$P\" --headless --jobs 1 --seed 1 --matches 12 --jsonl"), dir);
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(one.out.count('\n'), 12);
    EXPECT_EQ(shards.out, one.out);
}

}  // namespace
}  // namespace kestrava::testing
