// A saved match played again ends where its file says and hands back the same result, events
// and statistics, and the same tick log, whatever way it was played and closed: a league
// match, a cup match decided at 90, a cup match closed in extra time before, at and long after
// the headless closing minute, a match closed early, one not watched, one with substitutions
// and tactic changes, and one stopped from outside.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "../common/cup_values.h"
#include "../common/read_file.h"
#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/session.h"
#include "host/host_hooks.h"
#include "platform/stop_signals.h"
#include "screens/match_screen.h"
#include "widgets/timeline.h"

namespace kestrava::testing {
namespace {

TEST(ReplayedFlows, EndWhereTheFileSaysWithTheSameResultEventsAndTicks) {
    // Seed 3189 is level after 90 minutes in the cup and scores in extra time after 120.
    const struct {
        const char* name;
        std::uint64_t seed;
        std::function<void(app::SessionOptions&)> set;
        MatchEnd endedBy;
        int minute;
    } flows[] = {
        {"league", 7, [](app::SessionOptions&) {}, MatchEnd::Finished, 90},
        {"cup decided at 90", 7, [](app::SessionOptions& o) { o.host = Cup(); }, MatchEnd::Finished, 90},
        {"cup closed in extra time before 120", 3189,
         [](app::SessionOptions& o) {
             o.host = Cup();
             o.provider = app::ProviderKind::Random;
             o.closeAt = 100;
         },
         MatchEnd::DecidedOnClosing, 100},
        {"cup closed at 120 by the rule", 3189,
         [](app::SessionOptions& o) {
             o.host = Cup();
             o.provider = app::ProviderKind::Random;
         },
         MatchEnd::DecidedOnClosing, 120},
        {"cup closed in extra time after 120", 3189,
         [](app::SessionOptions& o) {
             o.host = Cup();
             o.provider = app::ProviderKind::Random;
             o.closeAt = 200;
         },
         MatchEnd::DecidedOnClosing, 200},
        {"closed early", 7,
         [](app::SessionOptions& o) {
             o.provider = app::ProviderKind::Random;
             o.closeAt = 30;
         },
         MatchEnd::ClosedEarly, 30},
        {"not watched", 7,
         [](app::SessionOptions& o) {
             o.host = HostValues{};
             o.host->watched = false;
             o.provider = app::ProviderKind::Random;
         },
         MatchEnd::ClosedEarly, 0},
        {"substitutions and tactics", 41,
         [](app::SessionOptions& o) {
             o.host = Cup();
             o.provider = app::ProviderKind::Random;
             o.closeAt = 150;
             o.substitutions = {{30'000, 3}, {61'250, 8}};
             o.onWindowsCreated = [] {
                 widgets::RunAt(40'000, [] { matchScreen->WatchKey(Qt::Key_1, Qt::NoModifier); });
                 widgets::RunAt(90'000, [] { matchScreen->WatchKey(Qt::Key_4, Qt::NoModifier); });
             };
         },
         MatchEnd::Finished, 90},
    };
    QTemporaryDir dir;
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        app::SessionOptions options;
        options.headless = true;
        options.seed = flow.seed;
        flow.set(options);
        options.tracePath = dir.filePath(QStringLiteral("played.csv"));
        options.saveMatchPath = dir.filePath(QStringLiteral("m.kmatch"));
        app::PlayedMatch played;
        played.seed = flow.seed;
        QString error;
        ASSERT_TRUE(app::RunMatchSession(options, &played.report, &error)) << error.toStdString();
        EXPECT_EQ(played.report.result.endedBy, flow.endedBy);
        EXPECT_EQ(played.report.result.minute, flow.minute);
        if (!options.substitutions.empty()) {
            const QByteArray file = ReadAll(options.saveMatchPath);
            EXPECT_EQ(file.count("\nsubstitution "), 2) << file.toStdString();
            EXPECT_EQ(file.count("\ntactic "), 2) << file.toStdString();
        }

        const LineRun again =
            RunLine({"--headless", options.saveMatchPath, "--json", "--trace", dir.filePath("again.csv")});
        ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
        EXPECT_EQ(again.out.toStdString(), app::FormatJson({played}).toStdString());
        EXPECT_FALSE(ReadAll(options.tracePath).isEmpty());
        EXPECT_TRUE(ReadAll(options.tracePath) == ReadAll(dir.filePath(QStringLiteral("again.csv"))));
    }
}

TEST(ReplayedFlows, AStoppedRunReplaysToWhereItStopped) {
    QTemporaryDir dir;
    app::ClearStopRequest();
    // Stopped in extra time, after the headless closing minute would have closed it.
    int goals = 0;
    SetEffectHook([&](const std::string& name) {
        if (name == "Goal" && ++goals == 3) app::RequestStop(SIGTERM);
    });
    const LineRun stopped =
        RunLine({"--headless", "--seed", "3189", "--cup", "--team2-id", "5", "--user-club", "5", "--provider",
                 "random", "--close-at", "999", "--json", "--save-match", dir.filePath(QStringLiteral("m.kmatch"))});
    SetEffectHook({});
    app::ClearStopRequest();
    ASSERT_EQ(stopped.code, app::kExitOk) << stopped.err.toStdString();
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("m.kmatch"))).contains("\nstop "));
    EXPECT_FALSE(stopped.out.contains(QStringLiteral("\"minute\":120,"))) << stopped.out.toStdString();

    const LineRun again = RunLine({"--headless", dir.filePath(QStringLiteral("m.kmatch")), "--json"});
    ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
    EXPECT_EQ(again.out.toStdString(), stopped.out.toStdString());
}

}  // namespace
}  // namespace kestrava::testing
