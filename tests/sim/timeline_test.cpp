// The match's timeline: order by due time then by enabling order, re-enabling that does not
// restart, holds that park timers and put them back shifted, one-shot actions, and a copy
// that goes on alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/timeline.h"

namespace kestrava::testing {
namespace {

// Pops until `until` (inclusive) and writes "id@time" for each entry ("a" for actions).
std::vector<std::string> Drain(Timeline& t, Millis until) {
    std::vector<std::string> out;
    while (!t.Empty() && t.NextDue() <= until) {
        const Timeline::Entry e = t.PopNext();
        out.push_back((e.timer ? "t" : "a") + std::to_string(e.id) + "@" + std::to_string(t.Now()));
    }
    return out;
}

TEST(MatchTimeline, TiesGoByEnablingOrderAndTimersKeepTheirPlace) {
    Timeline t;
    t.AddTimer(0, 50);
    t.AddTimer(1, 100);
    t.AddTimer(2, 50);
    t.RunAt(0, 7);          // before anything was enabled: first at 0
    t.SetEnabled(2, true);  // enabled before timer 0: runs first at each shared instant
    t.SetEnabled(0, true);
    t.SetEnabled(1, true);
    t.SetEnabled(0, true);  // enabling an enabled timer does not restart it
    EXPECT_EQ(Drain(t, 100), (std::vector<std::string>{"a7@0", "t2@50", "t0@50", "t2@100", "t0@100", "t1@100"}));
    // Re-armed now, timer 2 goes behind the others at the instants it shares with them.
    t.SetEnabled(2, false);
    t.SetEnabled(2, true);
    EXPECT_EQ(Drain(t, 200), (std::vector<std::string>{"t0@150", "t2@150", "t0@200", "t1@200", "t2@200"}));
}

TEST(MatchTimeline, IntervalChangeRestartsOnlyWhenItChanges) {
    Timeline t;
    t.AddTimer(0, 100);
    t.SetEnabled(0, true);
    t.RunAt(60, 1);
    Drain(t, 60);
    t.SetInterval(0, 100);  // the same: still due at 100
    EXPECT_EQ(t.Due(0), 100);
    t.SetInterval(0, 30);  // new: restarted from now
    EXPECT_EQ(t.Due(0), 90);
    t.SetInterval(0, 0);  // never ticks, yet reports enabled
    EXPECT_TRUE(t.Empty());
    EXPECT_TRUE(t.Enabled(0));
}

TEST(MatchTimeline, ActionsInThePastRunNowAndTheTimeNeverGoesBack) {
    Timeline t;
    t.MoveTo(500);
    t.MoveTo(100);
    EXPECT_EQ(t.Now(), 500);
    t.RunAt(20, 3);
    EXPECT_EQ(t.NextDue(), 500);
    EXPECT_EQ(Drain(t, 500), (std::vector<std::string>{"a3@500"}));
}

TEST(MatchTimeline, ACopyGoesOnAlone) {
    Timeline a;
    a.AddTimer(0, 50);
    a.SetEnabled(0, true);
    Timeline b = a;
    a.SetEnabled(0, false);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(Drain(b, 100), (std::vector<std::string>{"t0@50", "t0@100"}));
}

}  // namespace
}  // namespace kestrava::testing
