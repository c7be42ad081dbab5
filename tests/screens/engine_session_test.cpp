// A headless match runs on the engine alone: it creates no widget, and it plays, logs,
// records and reports exactly what the whole window program plays on the drained timeline
// (league, cup, closing at a minute with our provider, unwatched, with a substitution, other
// tactics, and the cup matches whose finish a goal levels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "../common/read_file.h"
#include "cli/session.h"
#include "program_fixture.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

struct TFlowCase {
    const char* name;
    std::uint64_t seed;
    std::optional<HostValues> host;
    int closeAt;
    app::ProviderKind provider;
    std::vector<std::pair<int, int>> substitutions;
};

class EngineSession : public ProgramTest {
protected:
    EngineSession() { createWindows = false; }
};

// The same options through the engine alone and through the window program (a probe on
// the windows makes the session build them): every output file and report field agrees.
TEST_F(EngineSession, PlaysWhatTheWindowProgramPlays) {
    HostValues cup;
    cup.team1Id = 3;
    cup.team2Id = 5;
    cup.round = 16;
    cup.competition = Competition::Cup;
    HostValues plainCup;  // as --cup plays it
    plainCup.competition = Competition::Cup;
    HostValues unwatched;
    unwatched.watched = false;
    HostValues tactics;  // as --tactic1 storm --tactic2 fortress play it
    tactics.tactic1 = Tactic(tcStorm);
    tactics.tactic2 = Tactic(tcFortress);
    const TFlowCase cases[] = {
        {"league", 7, std::nullopt, 0, app::ProviderKind::Zero, {}},
        {"cup", 41, cup, 0, app::ProviderKind::Random, {}},
        {"close30", 120, std::nullopt, 30, app::ProviderKind::Random, {}},
        {"unwatched", 1, unwatched, 0, app::ProviderKind::Zero, {}},
        {"tactics", 7, tactics, 0, app::ProviderKind::Zero, {}},
        // A goal levels the finish: extra time; the first tick of extra time raises an event;
        // closed at 90 behind the levelling goal.
        {"cup levelled finish", 3189, plainCup, 0, app::ProviderKind::Zero, {}},
        {"cup displaced extra time", 337, plainCup, 0, app::ProviderKind::Random, {}},
        {"cup closed at 90", 13402, plainCup, 90, app::ProviderKind::Zero, {}},
        {"substitution", 333, std::nullopt, 0, app::ProviderKind::Zero, {{20000, 4}, {20000, 7}, {95000, 2}}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        app::MatchReport reports[2];
        QByteArray files[2][4];
        for (int path = 0; path < 2; ++path) {
            app::SessionOptions options;
            options.headless = true;
            options.seed = c.seed;
            options.host = c.host;
            options.closeAt = c.closeAt;
            options.provider = c.provider;
            options.substitutions = c.substitutions;
            const QString base = dir.filePath(QStringLiteral("%1-%2").arg(QString::fromLatin1(c.name)).arg(path));
            options.tracePath = base + QStringLiteral(".csv");
            options.recordPath = base + QStringLiteral(".gif");
            options.highlightsPath = base + QStringLiteral("-h.gif");
            options.soundtrackPath = base + QStringLiteral(".wav");
            if (path == 1) options.onWindowsCreated = [] {};
            QString error;
            ASSERT_TRUE(app::RunMatchSession(options, &reports[path], &error)) << error.toStdString();
            int i = 0;
            for (const QString& file :
                 {options.tracePath, options.recordPath, options.highlightsPath, options.soundtrackPath})
                files[path][i++] = ReadAll(file);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(files[0][i].isEmpty()) << i;
            EXPECT_TRUE(files[0][i] == files[1][i]) << "output " << i << " differs";
        }
        const app::MatchReport& e = reports[0];
        const app::MatchReport& w = reports[1];
        EXPECT_EQ(e.result.walkedOff, w.result.walkedOff);
        EXPECT_EQ(e.complete, w.complete);
        EXPECT_EQ(e.ticks, w.ticks);
        EXPECT_EQ(e.result.finalGoals1, w.result.finalGoals1);
        EXPECT_EQ(e.result.finalGoals2, w.result.finalGoals2);
        EXPECT_EQ(e.result.decidedGoals1, w.result.decidedGoals1);
        EXPECT_EQ(e.result.decidedGoals2, w.result.decidedGoals2);
        EXPECT_EQ(e.competitionHeader, w.competitionHeader);
        EXPECT_EQ(e.competitionMode, w.competitionMode);
        EXPECT_EQ(e.result.endedBy, w.result.endedBy);
        EXPECT_EQ(e.result.providerRequests, w.result.providerRequests);
        EXPECT_EQ(e.result.minute, w.result.minute);
        EXPECT_EQ(e.time, w.time);
        ASSERT_EQ(e.figures.size(), w.figures.size());
        for (std::size_t i = 0; i < e.figures.size(); ++i) {
            EXPECT_EQ(e.figures[i].title, w.figures[i].title);
            EXPECT_EQ(e.figures[i].team1, w.figures[i].team1);
            EXPECT_EQ(e.figures[i].team2, w.figures[i].team2);
        }
        EXPECT_EQ(e.header.title, w.header.title);
        EXPECT_EQ(e.numbers, w.numbers);
    }
}

TEST_F(EngineSession, AHeadlessMatchCreatesNoWindow) {
    // Counted rather than required empty: an earlier test's windows may linger, deleted later.
    const auto widgetsBefore = QApplication::allWidgets().size();
    const auto windowsBefore = QGuiApplication::allWindows().size();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    app::SessionOptions options;
    options.headless = true;
    options.seed = 7;
    options.recordPath = dir.filePath(QStringLiteral("a.gif"));
    options.highlightsPath = dir.filePath(QStringLiteral("h.gif"));
    options.soundtrackPath = dir.filePath(QStringLiteral("s.wav"));
    options.tracePath = dir.filePath(QStringLiteral("t.csv"));
    // Looked at while the match runs too: at every goal, call-out and the final click.
    int effects = 0;
    bool windowSeen = false;
    SetEffectHook([&](const std::string&) {
        ++effects;
        windowSeen |= matchScreen != nullptr || QApplication::allWidgets().size() != widgetsBefore;
    });
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    EXPECT_TRUE(report.result.walkedOff);
    EXPECT_GT(effects, 0);
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
}

}  // namespace
}  // namespace kestrava::testing
