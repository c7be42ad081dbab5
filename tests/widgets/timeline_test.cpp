// The virtual timeline: order of ticks, enabling rules, changes made from inside handlers,
// re-entrant runs, the idle handler, and paced mode giving the same order as drained mode.
#include "widgets/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kestrava::widgets {
namespace {

struct TTick {
    Millis at;
    std::string what;
    bool operator==(const TTick&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TTick& t) { return os << t.what << "@" << t.at; }

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockMode(TimelineMode::Drained);
        SetIdleHandler(nullptr);
        ResetTimeline();
    }
    void TearDown() override {
        SetClockMode(TimelineMode::Drained);
        SetIdleHandler(nullptr);
        ResetTimeline();
    }

    std::function<void()> Log(std::string what) {
        return [this, what] { log.push_back({Now(), what}); };
    }
    // Runs until a stop action planned at `at` (planned now, so it runs after every event of
    // that instant that was enabled before it).
    void RunTill(Millis at) {
        bool stop = false;
        RunAt(at, [&stop] { stop = true; });
        RunUntil([&stop] { return stop; });
    }

    std::vector<TTick> log;
};

TEST_F(TimelineTest, TicksFollowDueTimeThenEnableOrderWithDefaultInterval) {
    Timer a(Log("A"), 300);
    Timer b(Log("B"), 200);
    Timer c(Log("C"));  // no interval given: 1000 ms
    a.SetEnabled(true);
    b.SetEnabled(true);
    c.SetEnabled(true);
    RunTill(1200);
    std::vector<TTick> expected = {{200, "B"}, {300, "A"},  {400, "B"},  {600, "A"},  {600, "B"}, {800, "B"},
                                   {900, "A"}, {1000, "B"}, {1000, "C"}, {1200, "A"}, {1200, "B"}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Now(), 1200);
}

TEST_F(TimelineTest, EnablingAnEnabledTimerKeepsItsPlaceButReEnablingTakesANewOne) {
    Timer a(Log("A"), 100, true);
    Timer b(Log("B"), 100, true);
    RunAt(50, [&] { a.SetEnabled(true); });  // no restart: A still ticks at 100, before B
    RunAt(100, [&] {                         // after both ticks of 100
        a.SetEnabled(false);
        a.SetEnabled(true);  // restarted: due 200, but enabled after B now
    });
    RunTill(250);
    std::vector<TTick> expected = {{100, "A"}, {100, "B"}, {200, "B"}, {200, "A"}};
    EXPECT_EQ(log, expected);
}

TEST_F(TimelineTest, HandlersMayEnableDisableAndDestroyTimersIncludingThemselves) {
    Timer b(nullptr, 150);
    auto c = std::make_unique<Timer>(Log("C"), 450, true);
    std::unique_ptr<Timer> d;
    d = std::make_unique<Timer>(
        [&] {
            log.push_back({Now(), "D"});
            d.reset();  // destroys the timer whose handler is running
        },
        300, true);
    int aTicks = 0;
    Timer a(
        [&] {
            log.push_back({Now(), "A"});
            if (++aTicks == 1) b.SetEnabled(true);  // B: 100 + 150
            if (aTicks == 2) a.SetEnabled(false);   // itself: no more A
        },
        100, true);
    int bTicks = 0;
    b.SetOnTimer([&] {
        log.push_back({Now(), "B"});
        b.SetEnabled(true);            // already enabled: keeps its rhythm
        if (++bTicks == 1) c.reset();  // C would have ticked at 450
    });
    RunTill(1000);
    std::vector<TTick> expected = {{100, "A"}, {200, "A"}, {250, "B"}, {300, "D"},
                                   {400, "B"}, {550, "B"}, {700, "B"}, {850, "B"}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(a.Enabled());
    EXPECT_EQ(d, nullptr);
}

TEST_F(TimelineTest, SetIntervalRestartsAnEnabledTimerOnlyWhenItChanges) {
    Timer a(Log("A"), 100, true);
    Timer idle(Log("idle"), 100);
    RunAt(250, [&] { a.SetInterval(100); });  // same value: keeps ticking at 300
    RunAt(350, [&] {
        a.SetInterval(200);  // restarts from 350
        idle.SetInterval(50);
    });
    RunTill(800);
    std::vector<TTick> expected = {{100, "A"}, {200, "A"}, {300, "A"}, {550, "A"}, {750, "A"}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(idle.Enabled());  // a new interval does not enable a timer

    a.SetInterval(0);  // never ticks, yet stays enabled, and the run does not spin
    EXPECT_TRUE(a.Enabled());
    log.clear();
    RunUntil([] { return false; });
    EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, RunAtInThePastRunsNowAfterWhatIsAlreadyDue) {
    Timer a(Log("A"), 100, true);
    RunAt(100, [&] { RunAt(-5, Log("late")); });
    RunTill(150);
    std::vector<TTick> expected = {{100, "A"}, {100, "late"}};
    EXPECT_EQ(log, expected);
}

TEST_F(TimelineTest, DrainedRunCallsIdleOnceWhenEmptyAndGivesUpInsteadOfHanging) {
    int idleCalls = 0;
    SetIdleHandler([&] { ++idleCalls; });
    RunUntil([] { return false; });
    EXPECT_EQ(idleCalls, 1);

    // An idle handler that plans something keeps the run going until done.
    idleCalls = 0;
    bool done = false;
    SetIdleHandler([&] {
        ++idleCalls;
        RunAt(Now() + 500, [&] { done = true; });
    });
    RunUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(idleCalls, 1);
    EXPECT_EQ(Now(), 500);
}

TEST_F(TimelineTest, ResetForgetsTimersAndLeavesThemDisabled) {
    Timer a(Log("A"), 100, true);
    RunTill(150);
    ResetTimeline();
    EXPECT_EQ(Now(), 0);
    EXPECT_FALSE(a.Enabled());
    a.SetEnabled(true);
    log.clear();
    RunTill(100);
    std::vector<TTick> expected = {{100, "A"}};
    EXPECT_EQ(log, expected);
}

// One scenario, run flat or with a handler that runs the timeline inside itself (as a modal
// window opened from a tick does): the ticks must come in the same order at the same times.
std::vector<TTick> NestedScenario(bool nested, Millis end) {
    std::vector<TTick> log;
    Timer b([&] { log.push_back({Now(), "B"}); }, 50, true);
    int aTicks = 0;
    Timer a(
        [&] {
            log.push_back({Now(), "A"});
            if (nested && ++aTicks == 1) {
                RunUntil([] { return Now() >= 350; });
                log.push_back({Now(), "back"});
            }
        },
        100, true);
    bool stop = false;
    RunAt(end, [&] { stop = true; });
    RunUntil([&] { return stop; });
    return log;
}

TEST_F(TimelineTest, NestedRunKeepsTheQueueConsistent) {
    std::vector<TTick> flat = NestedScenario(false, 600);
    ResetTimeline();
    std::vector<TTick> nested = NestedScenario(true, 600);
    ASSERT_EQ(nested.size(), flat.size() + 1);
    // The nested run returns once it has run the tick of 350; the rest is the flat order.
    auto back = std::find(nested.begin(), nested.end(), TTick{350, "back"});
    ASSERT_NE(back, nested.end());
    nested.erase(back);
    EXPECT_EQ(nested, flat);
}

TEST_F(TimelineTest, PacedModeTicksInTheSameOrderAsDrained) {
    auto scenario = [] {
        std::vector<std::string> order;
        Timer fast([&] { order.push_back("fast"); }, 50);
        Timer slow([&] { order.push_back("slow"); }, 120);
        Timer once(nullptr, 300);
        once.SetOnTimer([&] {
            order.push_back("once");
            once.SetEnabled(false);
            fast.SetInterval(70);
        });
        bool stop = false;
        // Everything starts inside one event, so both modes start from the same instant.
        RunAt(0, [&] {
            fast.SetEnabled(true);
            slow.SetEnabled(true);
            once.SetEnabled(true);
            RunAt(Now() + 1000, [&] { stop = true; });
        });
        RunUntil([&] { return stop; });
        return order;
    };
    std::vector<std::string> drained = scenario();
    SetClockMode(TimelineMode::Paced, 50.0);
    ResetTimeline();
    std::vector<std::string> paced = scenario();
    EXPECT_EQ(paced, drained);
    EXPECT_GE(Now(), 1000);
}

// A hold stops every timer where it stands while actions still run at their times; after
// the release the timers go on at the same distances as before, nested holds release only
// at the last, a timer enabled during a hold counts from the hold's start, and a timer that
// runs while held keeps ticking through it.
TEST_F(TimelineTest, HoldStopsTimersButNotActionsAndReleasesWithTheSameSpacing) {
    Timer a(Log("A"), 300);
    Timer b(Log("B"), 200);
    Timer late(Log("L"), 100);
    Timer cosmetic(Log("c"), 250);
    cosmetic.SetRunsWhileHeld(true);
    a.SetEnabled(true);
    b.SetEnabled(true);
    RunAt(450, [this] {
        log.push_back({Now(), "hold"});
        HoldTimeline();
    });
    RunAt(500, [&] {
        HoldTimeline();  // a second hold inside the first (a side screen during a pause)
        late.SetEnabled(true);
        cosmetic.SetEnabled(true);
        EXPECT_TRUE(TimelineHeld());
    });
    RunAt(1000, [] { ReleaseTimeline(); });
    RunAt(2450, [this] {
        EXPECT_TRUE(TimelineHeld());
        ReleaseTimeline();
        log.push_back({Now(), "release"});
        EXPECT_FALSE(TimelineHeld());
        ReleaseTimeline();  // one too many: ignored
    });
    RunAt(2450, [&] { cosmetic.SetEnabled(false); });
    RunTill(2450 + 300);
    // Shifted by 2000: A 600->2600, B 600->2600, L (as if enabled at 450) 550->2550.
    std::vector<TTick> expected = {{200, "B"},  {300, "A"},  {400, "B"},  {450, "hold"}, {750, "c"},  {1000, "c"},
                                   {1250, "c"}, {1500, "c"}, {1750, "c"}, {2000, "c"},   {2250, "c"}, {2450, "release"},
                                   {2550, "L"}, {2600, "A"}, {2600, "B"}, {2650, "L"}};
    EXPECT_EQ(log, expected);
}

// A timer disabled or destroyed while held never comes back; ResetTimeline drops holds.
TEST_F(TimelineTest, TimersLeftDuringAHoldAndResetDropTheHold) {
    auto a = std::make_unique<Timer>(Log("A"), 100, true);
    Timer b(Log("B"), 100, true);
    Timer c(Log("C"), 100, true);
    RunAt(150, [&] {
        HoldTimeline();
        a.reset();
        b.SetEnabled(false);
    });
    RunAt(400, [] { ReleaseTimeline(); });
    RunTill(500);
    std::vector<TTick> expected = {{100, "A"}, {100, "B"}, {100, "C"}, {450, "C"}};
    EXPECT_EQ(log, expected);
    HoldTimeline();
    ResetTimeline();
    EXPECT_FALSE(TimelineHeld());
    c.SetEnabled(true);
    log.clear();
    RunTill(100);
    EXPECT_EQ(log, (std::vector<TTick>{{100, "C"}}));
}

}  // namespace
}  // namespace kestrava::widgets
