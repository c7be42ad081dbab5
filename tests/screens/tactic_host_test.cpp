// The teams' tactics as a host sets them: the command line's --tactic1 and --tactic2 played,
// shown in the statistics rows and carried in the JSON result, also by a batch's threads; and
// host values whose tactic code is not 0..3 refused before anything of the match starts.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../common/json_matches.h"
#include "../common/run_line.h"
#include "cli/session.h"
#include "engine/tactics.h"
#include "engine/host_values.h"
#include "program_fixture.h"

namespace kestrava::testing {
namespace {

TEST(TacticHostValues, TheTacticsGivenArePlayedShownAndCarriedInJsonAlsoByABatch) {
    const QStringList tactics = {"--tactic1", "storm", "--tactic2", "fortress"};
    const LineRun text = RunLine(QStringList{"--headless", "--seed", "7"} + tactics);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList row = text.out.split(QLatin1Char('\n')).filter(QStringLiteral("Тактика"));
    ASSERT_EQ(row.size(), 1) << text.out.toStdString();
    EXPECT_EQ(row[0].simplified(), QStringLiteral("Тактика Штурм Крепость"));

    const LineRun json = RunLine(QStringList{"--headless", "--seed", "7", "--json"} + tactics);
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject played = FirstMatch(json.out);
    EXPECT_EQ(played[QStringLiteral("tactics")].toArray(), (QJsonArray{"storm", "fortress"}));
    // The same seed with the default tactics is another match.
    const QJsonObject plain = FirstMatch(RunLine({"--headless", "--seed", "7", "--json"}).out);
    EXPECT_EQ(plain[QStringLiteral("tactics")].toArray(), (QJsonArray{"defence", "defence"}));
    EXPECT_NE(played[QStringLiteral("shots")], plain[QStringLiteral("shots")]);

    // Every thread of a batch plays the run's options: each plays the tactics, and seed 7 of the
    // batch is the match played alone.
    const LineRun batch =
        RunLine(QStringList{"--headless", "--seed", "7", "--matches", "2", "--jobs", "2", "--jsonl"} + tactics);
    ASSERT_EQ(batch.code, 0) << batch.err.toStdString();
    const QStringList lines = batch.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_EQ(QJsonDocument::fromJson(line.toUtf8())[QStringLiteral("tactics")].toArray(),
                  (QJsonArray{"storm", "fortress"}));
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8()).object(), played);
}

class TacticCodes : public ProgramTest {
protected:
    TacticCodes() { createWindows = false; }
};

// A host filling HostValues in itself can hand over any number; the session says which
// value is wrong and what its range is, and plays nothing (no window, no output file).
TEST_F(TacticCodes, ACodeOutsideZeroToThreeIsRefusedBeforeTheMatchStarts) {
    const struct {
        int tactic1, tactic2;
        std::vector<const char*> says;
    } cases[] = {
        {4, tcDefence, {"host value tactic1 is 4, not 0..3"}},
        {tcStorm, -1, {"host value tactic2 is -1, not 0..3"}},
        {7, 2147483647, {"host value tactic1 is 7,", "host value tactic2 is 2147483647,"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases)
        for (const bool windowProgram : {false, true}) {
            SCOPED_TRACE(std::to_string(c.tactic1) + " " + std::to_string(c.tactic2) +
                         (windowProgram ? " window program" : " engine"));
            HostValues host;
            host.tactic1 = Tactic(c.tactic1);
            host.tactic2 = Tactic(c.tactic2);
            app::SessionOptions options;
            options.headless = true;
            options.seed = 7;
            options.host = host;
            options.tracePath = dir.filePath(QStringLiteral("t.csv"));
            bool windowsCreated = false;
            if (windowProgram) options.onWindowsCreated = [&] { windowsCreated = true; };
            app::MatchReport report;
            QString error;
            EXPECT_FALSE(app::RunMatchSession(options, &report, &error));
            for (const char* text : c.says) EXPECT_TRUE(error.contains(QString::fromUtf8(text))) << error.toStdString();
            EXPECT_EQ(error.count(QLatin1Char('\n')), int(c.says.size()) - 1) << "one line per wrong value";
            EXPECT_FALSE(windowsCreated);
            EXPECT_FALSE(QFile::exists(options.tracePath));
            EXPECT_EQ(report.ticks, 0);

            // Declared for a match all the same, such a code leaves the reset's tactic.
            Match m;
            DeclareMatch(m, host);
            EXPECT_EQ(m.Tactic1, IsTactic(c.tactic1) ? c.tactic1 : tcDefence);
            EXPECT_EQ(m.Tactic2, IsTactic(c.tactic2) ? c.tactic2 : tcDefence);
        }
}

}  // namespace
}  // namespace kestrava::testing
