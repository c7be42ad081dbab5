// Looking back through the view: each key's jump (10000 ms back and forward, the walk-on,
// live, the moments 3000 ms before, the last goal 6000 ms before at half speed until 2000 ms
// after it), the past playing forward and turning live once it catches up, the live match
// standing meanwhile, and the match afterwards tick for tick the one played without looking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tick_log.h"
#include "watched_match.h"

namespace kestrava::testing {
namespace {

using view::WatchAction;

// The tick log of everything the live match does.
struct TickLines : FlowObserver {
    std::vector<std::string> lines;
    long ticks = 0;
    void TickMoved(Match& m) override {
        std::string line;
        AppendTickLogLine(line, m, ++ticks);
        lines.push_back(line);
    }
};

TEST(LookingBack, EachKeyJumpsWhereItShouldAndTheLiveMatchStands) {
    WatchedMatch w;
    w.PlayTo(90'000);
    const Millis live = w.m.Time.Now();
    const std::vector<MatchMoment> moments = TimeMachine::Moments(w.m);
    ASSERT_GE(moments.size(), 2u);

    EXPECT_TRUE(w.watching.Apply(WatchAction::StepBack));
    EXPECT_TRUE(w.watching.LookingBack());
    EXPECT_EQ(w.watching.ViewTime(), live - view::kStepBackMs);
    EXPECT_EQ(w.face.Take(), (std::vector<std::string>{"looking back", "show past"}));
    EXPECT_EQ(w.face.shownTimes.back(), live - view::kStepBackMs);
    EXPECT_EQ(w.face.replayCaption.rfind("Повтор", 0), 0u);
    w.watching.Apply(WatchAction::StepBack);
    EXPECT_EQ(w.watching.ViewTime(), live - 2 * view::kStepBackMs);
    w.watching.Apply(WatchAction::StepForward);
    EXPECT_EQ(w.watching.ViewTime(), live - view::kStepBackMs);
    w.watching.Apply(WatchAction::ToWalkOn);
    EXPECT_EQ(w.watching.ViewTime(), 0);

    // PageDown from the walk-on: 3000 ms before the first moment; PageUp from there: 3000 ms
    // before the one before it, or nothing when there is none.
    w.watching.Apply(WatchAction::NextMoment);
    EXPECT_EQ(w.watching.ViewTime(), moments[0].time - view::kBeforeMomentMs);
    w.watching.Apply(WatchAction::NextMoment);
    EXPECT_EQ(w.watching.ViewTime(), moments[1].time - view::kBeforeMomentMs);
    w.watching.Apply(WatchAction::PreviousMoment);
    EXPECT_EQ(w.watching.ViewTime(), moments[0].time - view::kBeforeMomentMs);

    w.face.Take();
    w.watching.Apply(WatchAction::ToLive);
    EXPECT_FALSE(w.watching.LookingBack());
    EXPECT_EQ(w.face.Take(), (std::vector<std::string>{"live again", "show live"}));
    EXPECT_EQ(w.m.Time.Now(), live);  // none of it moved the live match
    // Right is no jump ahead of live.
    w.watching.Apply(WatchAction::StepForward);
    EXPECT_FALSE(w.watching.LookingBack());
    // A seek to or past live is live.
    w.watching.SeekTo(live + 5'000);
    EXPECT_FALSE(w.watching.LookingBack());
}

// The past plays forward a tick's worth each pace step while the live match stands, and is
// live again once it catches up; a goal seen again is heard again.
TEST(LookingBack, ThePastPlaysOnAndTurnsLiveWhenItCatchesUp) {
    WatchedMatch w;
    w.PlayTo(120'000);
    const Millis live = w.m.Time.Now();
    w.watching.SeekTo(live - 1'000);
    for (int step = 1; step < 1'000 / TickMs; ++step) {
        ASSERT_TRUE(w.watching.PaceStep(w.quiet));
        ASSERT_TRUE(w.watching.LookingBack());
        ASSERT_EQ(w.watching.ViewTime(), live - 1'000 + step * TickMs);
    }
    EXPECT_EQ(w.m.Time.Now(), live);
    w.face.Take();
    ASSERT_TRUE(w.watching.PaceStep(w.quiet));
    EXPECT_FALSE(w.watching.LookingBack());
    EXPECT_EQ(w.face.Take(), (std::vector<std::string>{"live again", "show live"}));
    EXPECT_EQ(w.m.Time.Now(), live);  // the step that caught up moved only the past
}

// R: from 6000 ms before the last goal so far, at half speed, back to live 2000 ms after it
// (with the goal's sound on the way); with no goal yet it does nothing.
TEST(LookingBack, ReplayGoalShowsTheLastGoalAtHalfSpeed) {
    WatchedMatch w;
    w.PlayTo(20'000);
    const auto goals = [&] {
        std::vector<Millis> times;
        for (const MatchMoment& moment : TimeMachine::Moments(w.m))
            if (moment.kind == MatchEventKind::Goal) times.push_back(moment.time);
        return times;
    };
    ASSERT_TRUE(goals().empty()) << "seed 7 scores later";
    EXPECT_TRUE(w.watching.Apply(WatchAction::ReplayGoal));
    EXPECT_FALSE(w.watching.LookingBack());
    EXPECT_TRUE(w.face.Take().empty());

    while (goals().empty()) w.PlayTo(w.m.Time.Now() + 10'000);
    w.PlayTo(w.m.Time.Now() + 10'000);
    const Millis goal = goals().back();
    w.watching.Apply(WatchAction::ReplayGoal);
    EXPECT_EQ(w.watching.ViewTime(), goal - view::kBeforeGoalMs);
    int steps = 0;
    bool heard = false;
    while (w.watching.LookingBack()) {
        ASSERT_TRUE(w.watching.PaceStep(w.quiet));
        for (const std::string& line : w.face.Take()) heard = heard || line == "replay sound Goal";
        ++steps;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(steps, (view::kBeforeGoalMs + view::kGoalBannerMs) / (TickMs / 2));
}

// The keys are the lists' on a side screen, and a match that is not watched has nothing to
// look back at: not taken, nothing shown.
TEST(LookingBack, NotOnASideScreenNorInAMatchNotWatched) {
    WatchedMatch w;
    w.PlayTo(30'000);
    w.face.side = view::SideScreen::Substitution;
    for (WatchAction a : {WatchAction::StepBack, WatchAction::ToWalkOn, WatchAction::ReplayGoal})
        EXPECT_FALSE(w.watching.Apply(a));
    EXPECT_FALSE(w.watching.LookingBack());

    WatchedMatch unwatched(7, false);
    unwatched.PlayTo(30'000);
    EXPECT_FALSE(unwatched.watching.Apply(WatchAction::StepBack));
    EXPECT_FALSE(unwatched.watching.LookingBack());
    EXPECT_TRUE(unwatched.face.Take().empty());
}

// Looking back, pausing and stepping the pace change nothing of the match: its tick log is
// the one of the same seed played straight through.
TEST(LookingBack, TheMatchIsTickForTickTheOnePlayedWithoutLooking) {
    const auto play = [](bool look) {
        TickLines ticks;
        WatchedMatch w(23);
        int step = 0;
        while (w.watching.PaceStep(ticks)) {
            ++step;
            if (!look) continue;
            if (step % 700 == 0) w.watching.Apply(WatchAction::StepBack);
            if (step % 1100 == 0) w.watching.Apply(WatchAction::ReplayGoal);
            if (step % 1300 == 0) w.watching.Apply(WatchAction::ToWalkOn);
            if (step % 1500 == 0) w.watching.Apply(WatchAction::ToLive);
        }
        return ticks.lines;
    };
    const std::vector<std::string> straight = play(false);
    ASSERT_GT(straight.size(), 1'500u);
    EXPECT_EQ(play(true), straight);
}

}  // namespace
}  // namespace kestrava::testing
