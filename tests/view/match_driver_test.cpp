// The one driver of a match: the phase every face shows, and how a match nobody watches live
// is closed (after the walk-off, at a minute asked for, at once when not watched, a cup match's
// extra time at 120, and a match file's close where the file says, also past 120).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../common/started_match.h"
#include "engine/closing_rule.h"
#include "view/match_driver.h"

namespace kestrava::testing {
namespace {

HostValues Values(Competition competition, bool watched = true) {
    HostValues host;
    host.competition = competition;
    host.watched = watched;
    return host;
}

// Seed 3 is a cup match still level when extra time has run to 120.
constexpr std::uint64_t LevelCupSeed = 3;

TEST(MatchDriver, ThePhaseThroughAMatchsLife) {
    struct Case {
        const char* name;
        HostValues host;
        std::uint64_t seed;
        std::function<void(view::MatchDriver&, Match&)> play;
        Phase phase;
    };
    const Case cases[] = {
        {"watched, just shown", Values(Competition::League), 7, [](view::MatchDriver&, Match&) {}, Phase::WalkOn},
        {"watched, minute 10", Values(Competition::League), 7,
         [](view::MatchDriver& d, Match& m) { d.AdvanceToMinute(m, 10); }, Phase::Play},
        {"level cup match, minute 100", Values(Competition::Cup), LevelCupSeed,
         [](view::MatchDriver& d, Match& m) { d.AdvanceToMinute(m, 100); }, Phase::ExtraTime},
        {"league match after its walk-off", Values(Competition::League), 7,
         [](view::MatchDriver& d, Match& m) { d.AdvanceToMinute(m, 91); }, Phase::WalkedOff},
        {"closed by the user", Values(Competition::League), 7,
         [](view::MatchDriver& d, Match& m) {
             d.AdvanceToMinute(m, 30);
             d.ClickClose(m);
         },
         Phase::Closed},
        // Nobody walks on in a match that is not watched: it is in play until it is closed.
        {"not watched, just shown", Values(Competition::League, false), 7, [](view::MatchDriver&, Match&) {},
         Phase::Play},
        {"not watched, run to its end", Values(Competition::Cup, false), 7,
         [](view::MatchDriver& d, Match& m) { d.RunToEnd(m); }, Phase::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m;
        view::MatchDriver driver;
        driver.Start(m, {c.seed, c.host, {}});
        c.play(driver, m);
        EXPECT_EQ(view::PhaseOf(m), c.phase);
    }
}

// The match file of a level cup match its user closed at minute 125, long after a headless
// run's closing minute.
std::vector<UserAction> ClosedAt125() {
    Match m;
    view::MatchDriver driver;
    driver.Start(m, {LevelCupSeed, Values(Competition::Cup), {}});
    driver.AdvanceToMinute(m, 125);
    driver.ClickClose(m);
    return m.Actions.done;
}

TEST(MatchDriver, TheClosingRuleClosesAMatchNobodyWatchesLive) {
    struct Case {
        const char* name;
        HostValues host;
        std::uint64_t seed;
        std::vector<UserAction> script;
        int closeAt;
        int minute;           // the clock when it closed
        bool walkedOff;       // closed after the walk-off
        bool closedByDriver;  // by the rule or the file, not on standing idle after the walk-off
    };
    const std::vector<UserAction> file = ClosedAt125();
    const Case cases[] = {
        {"league match: after its walk-off", Values(Competition::League), 7, {}, 0, 90, true, false},
        {"league match closed at 30", Values(Competition::League), 7, {}, 30, 30, false, true},
        {"level cup match: in extra time at 120",
         Values(Competition::Cup),
         LevelCupSeed,
         {},
         0,
         CupCloseMinute,
         false,
         true},
        {"a match file closes where it says, past 120", Values(Competition::Cup), LevelCupSeed, file, 0, 125, false,
         true},
        {"a minute asked for closes before the file", Values(Competition::Cup), LevelCupSeed, file, 100, 100, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m;
        view::MatchDriver driver;
        driver.Start(m, {c.seed, c.host, c.script});
        driver.RunToEnd(m, c.closeAt);
        const MatchResult r = view::ResultOf(m);
        ASSERT_TRUE(r.closed);
        EXPECT_EQ(r.minute, c.minute);
        EXPECT_EQ(r.walkedOff, c.walkedOff);
        EXPECT_EQ(driver.ClosedByDriver(), c.closedByDriver);
    }
}

TEST(MatchDriver, AMatchNotWatchedClosesAfterItsFirstTickWithTheProvidersResult) {
    Match m;
    view::MatchDriver driver([](int, int, int& g1, int& g2) { g1 = 2, g2 = 1; });
    driver.Start(m, {7, Values(Competition::League, false), {}});
    driver.RunToEnd(m);
    const MatchResult r = view::ResultOf(m);
    ASSERT_TRUE(r.closed);
    EXPECT_EQ(m.Flow.ticks, 1);
    EXPECT_EQ(r.finalGoals1, 2);
    EXPECT_EQ(r.finalGoals2, 1);
    EXPECT_EQ(r.endedBy, MatchEnd::ClosedEarly);
    EXPECT_EQ(r.providerRequests, 1);
}

}  // namespace
}  // namespace kestrava::testing
