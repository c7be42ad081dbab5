// Looking back at a match: the state a seek reaches is the live match's state at that time,
// whole (entities, values, flow, events, actions), also across pauses and substitutions, and
// seeking never changes the live match; the moments lead to the goals as they happened; a
// match left running for hours keeps its copies within their budget and is still reached
// at every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../common/match_state_text.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/time_machine.h"

namespace kestrava::testing {
namespace {

class TTickCount : public FlowObserver {
public:
    std::vector<std::string> ticks;  // each tick's state, as the live match went through it
    bool keep = true;
    void TickMoved(Match& m) override {
        if (keep)
            ticks.push_back(std::to_string(m.Flow.ticks) + " " + std::to_string(m.Entities[BallIndex].X) + "," +
                            std::to_string(m.Entities[BallIndex].Y) + " " + std::to_string(m.MatchEvent));
    }
};

void Start(Match& m, FlowObserver& o, std::uint64_t seed) { StartSeededMatch(m, o, seed); }

// A window's run of seed 1000: paced in 50 ms steps, two substitutions; `step` is called
// after every pacing step with the live match.
template <class Step>
void PlayLive(Match& m, TTickCount& o, Step step) {
    Start(m, o, 1000);
    for (Millis t = 50; FlowRunning(m) && t < 300'000; t += 50) {
        AdvanceTo(m, o, t);
        if (m.Time.Now() == 30'000) RaiseSubstitution(m, 6, 2);
        if (m.Time.Now() == 70'000) RaiseSubstitution(m, 9, 1);
        if (m.MatchEvent == meEnded) ClickClose(m, o, {});
        step(m);
    }
}

TEST(TimeMachine, ASeekReachesTheLiveStateOfThatTimeAndLeavesTheLiveMatchAsItWas) {
    std::map<Millis, std::string> seen;  // the live match's state at times of its own
    TimeMachine machine;
    Match live;
    TTickCount o;
    int looks = 0;
    PlayLive(live, o, [&](Match& m) {
        machine.Follow(m);
        if (m.Time.Now() % 650 == 0) seen[m.Time.Now()] = StateText(m);
        // Halfway, the viewer looks back a few times, far and near, then goes on watching.
        if (m.Time.Now() == 80'000) {
            for (const Millis back : {650LL * 10, 650LL * 61, 650LL * 118, 650LL * 3}) {
                EXPECT_EQ(StateText(machine.At(m, back)), seen.at(back)) << back;
                ++looks;
            }
            EXPECT_EQ(StateText(machine.At(m, m.Time.Now())), StateText(m));
        }
    });
    ASSERT_EQ(looks, 4);
    ASSERT_TRUE(live.Flow.closed);
    ASSERT_GE(live.Events.size(), 10u);

    // The live match went on exactly as the same run that never looked back.
    Match twin;
    TTickCount twinLog;
    PlayLive(twin, twinLog, [](Match&) {});
    EXPECT_EQ(o.ticks, twinLog.ticks);
    EXPECT_EQ(StateText(live), StateText(twin));

    // Afterwards, every remembered state again, out of order and in order.
    const std::string liveAfter = StateText(live);
    std::vector<Millis> times;
    for (const auto& [t, text] : seen) times.push_back(t);
    for (std::size_t i = 0; i < times.size(); i += 7) EXPECT_EQ(StateText(machine.At(live, times[i])), seen[times[i]]);
    for (std::size_t i = times.size(); i-- > 0; i -= std::min<std::size_t>(i, 11))
        EXPECT_EQ(StateText(machine.At(live, times[i])), seen[times[i]]) << times[i];
    EXPECT_EQ(StateText(live), liveAfter);
    EXPECT_GT(machine.Snapshots(), 50u);
}

// A level cup match (seed 3) left running: its extra time goes on until it is closed. Three
// hours of its own time would be 5400 copies; the budget keeps MaxSnapshots without their
// lists, dense for the last minute, and a look at any time is still the live match as it
// was, including the user's actions of the first and of the third hour.
TEST(TimeMachine, AMatchLeftRunningForHoursStaysWithinTheBudgetAndIsReachedAtEveryTime) {
    constexpr Millis kHours = 3 * 3600 * 1000;
    constexpr Millis kEvery = 419'950;  // the live match's state is noted at these times
    TimeMachine machine;
    Match live;
    FlowObserver o;
    StartSeededMatch(live, o, 3, cmCup);
    machine.Follow(live);
    std::map<Millis, std::string> seen;
    for (Millis t = 50; t <= kHours; t += 50) {
        AdvanceTo(live, o, t);
        if (t == 1'800'000) RaiseSubstitution(live, 4, 2);
        if (t == 9'000'000) {
            ASSERT_TRUE(ChangeTactic(live, UserTeam(live), 2));
        }
        machine.Follow(live);
        if (t % kEvery == 0 || t == kHours - 2950) seen[t] = StateText(live);
    }
    ASSERT_TRUE(FlowRunning(live));
    ASSERT_EQ(live.Time.Now(), kHours);
    ASSERT_GT(live.MatchMinute, 120);
    ASSERT_EQ(live.Actions.done.size(), 2u);

    EXPECT_LE(machine.Snapshots(), TimeMachine::MaxSnapshots);
    EXPECT_LE(machine.SnapshotBytes(), TimeMachine::MaxSnapshots * (sizeof(Match) + 1024));
    const std::vector<Millis> times = machine.SnapshotTimes();
    ASSERT_GE(times.size(), 31u);
    EXPECT_EQ(times.front(), 0);
    for (std::size_t i = times.size() - 30; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], TimeMachine::SnapshotEvery) << i;
    Millis widest = 0;
    for (std::size_t i = 1; i < times.size(); ++i) widest = std::max(widest, times[i] - times[i - 1]);
    EXPECT_LE(widest, 10 * 60 * 1000);  // a look plays at most ten minutes forward

    // Every noted state, from the newest back to the oldest and then on again.
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        EXPECT_EQ(StateText(machine.At(live, it->first)), it->second) << it->first;
    for (const auto& [t, text] : seen) EXPECT_EQ(StateText(machine.At(live, t)), text) << t;
}

TEST(TimeMachine, MomentsLeadToTheGoalsAsTheyHappened) {
    TimeMachine machine;
    Match live;
    TTickCount o;
    Start(live, o, 7);
    machine.Follow(live);
    for (Millis t = 50; FlowRunning(live); t += 50) {
        AdvanceTo(live, o, t);
        if (live.MatchEvent == meEnded) ClickClose(live, o, {});
        machine.Follow(live);
    }
    const std::vector<MatchMoment> moments = TimeMachine::Moments(live);
    std::vector<MatchMoment> goals;
    for (const MatchMoment& m : moments)
        if (m.kind == MatchEventKind::Goal) goals.push_back(m);
    ASSERT_EQ(goals.size(), 2u);  // seed 7: 2:0
    EXPECT_GT(moments.size(), goals.size());

    // Seen at its moment, a goal has just been scored: its banner is up and the score shows it.
    for (std::size_t g = 0; g < goals.size(); ++g) {
        const Match& then = machine.At(live, goals[g].time);
        EXPECT_TRUE(then.Flow.bannerUp);
        EXPECT_EQ(then.Flow.bannerWord, "Гол");
        EXPECT_EQ(then.ShownGoals1, int(g) + 1);
        EXPECT_EQ(then.Flow.ticks, goals[g].tick);
        EXPECT_EQ(machine.At(live, goals[g].time - 50).ShownGoals1, int(g));
    }

    // Stepping through the moments: back from the end reaches the last, on from the start the first.
    const MatchMoment* last = TimeMachine::MomentBefore(moments, live.Time.Now() + 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last, &moments.back());
    EXPECT_EQ(TimeMachine::MomentAfter(moments, 0), &moments.front());
    EXPECT_EQ(TimeMachine::MomentBefore(moments, moments.front().time), nullptr);
    EXPECT_EQ(TimeMachine::MomentAfter(moments, moments.back().time), nullptr);
    const MatchMoment* next = TimeMachine::MomentAfter(moments, goals[0].time);
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->time, goals[0].time);

    // Before the first copy: the first copy; past the live time: the live match.
    EXPECT_EQ(machine.At(live, -500).Flow.ticks, 0);
    EXPECT_EQ(&machine.At(live, live.Time.Now() + 1), &live);
}

}  // namespace
}  // namespace kestrava::testing
