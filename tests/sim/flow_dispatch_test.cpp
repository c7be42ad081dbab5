// The dispatcher's events one by one on the engine: the first tick and the walk-on, the start
// banner and the clock at zero, a goal with its two call-outs, every set piece's banner and
// places, the substitution walk, the clock at 90 and its possession sample, the finish, the
// walk-off and the end. Each banner stands for its 2000 ms and its rest runs when it closes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/steering.h"
#include "engine/tick.h"

namespace kestrava::testing {
namespace {

// What the match told, with the match time of every effect.
class TTold : public FlowObserver {
public:
    explicit TTold(const Match& m) : m_(m) {}
    std::vector<std::string> words;
    std::vector<std::string> effects;
    std::vector<Millis> effectTimes;
    std::vector<int> clock;
    int ended = 0;
    void BannerShown(const std::string& word) override { words.push_back(word); }
    void Effect(const std::string& name) override {
        effects.push_back(name);
        effectTimes.push_back(m_.Time.Now());
    }
    void ClockShown(int minute) override { clock.push_back(minute); }
    void MatchEnded() override { ++ended; }

private:
    const Match& m_;
};

class FlowDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(11); }
    // A fresh watched match, shown, nothing run yet (time 0, the banner's first tick still due).
    void Reset(std::uint64_t seed) {
        m = Match{};
        SetRandomSeed(m.Rng, seed);
        CreateFlow(m);
        ResetMatch(m);
        m.WatchMatch = true;
        m.Flow.shown = true;
    }
    // Open play with every entity where it stands and nothing pending.
    void OpenPlay() {
        m.MatchEvent = mePlay;
        m.PlayPhase = ppOpen;
        m.BallHolder = 0;
        m.MatchMinute = 30;
        for (int i = 1; i <= 22; ++i) m.WalkState[i] = wsIdle;
    }
    // Handles `event` as the tick's pending code without the tick's movement: an unwatched
    // tick takes no step, so what follows is the dispatcher's work alone.
    void Dispatch(int event, FlowObserver& o) {
        m.MatchEvent = event;
        m.WatchMatch = false;
        Tick(m, o);
        m.WatchMatch = true;
    }
    // Runs the timeline until `done`, ten minutes of match time at most.
    void RunUntil(FlowObserver& o, const std::function<bool()>& done) {
        while (!done() && !m.Time.Empty() && m.Time.NextDue() <= 10 * 60 * 1000) RunNext(m, o);
    }
    void CloseTheBanner(FlowObserver& o) {
        RunUntil(o, [&] { return !m.Flow.bannerUp; });
        ASSERT_FALSE(m.Flow.bannerUp);
    }
    bool Ended() const { return m.MatchEvent == meEnded && !m.Time.Enabled(TickTimer); }

    Match m;
};

TEST_F(FlowDispatchTest, FirstTickStepsOnceThenStartsTheWalkOnFromTheTunnel) {
    // What one ordinary step from the kick-off formation gives, with the same draws. (The
    // keepers keep their velocities through a reset, so start each run from a clean table.)
    m.Entities = {};
    SetRandomSeed(m.Rng, 11);
    ResetMatch(m);
    StepAll(m);
    const auto stepped = m.Entities;
    m.Entities = {};
    SetRandomSeed(m.Rng, 11);
    ResetMatch(m);
    const auto ballBefore = m.Entities[BallIndex];

    FlowObserver o;
    Tick(m, o);
    EXPECT_EQ(m.MatchEvent, meWaitWalk);
    EXPECT_EQ(m.PlayPhase, ppWalkOn);
    EXPECT_EQ(m.AnimFrame, 2);
    for (int i = 1; i <= 22; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Entities[i].X, TunnelX);
        EXPECT_EQ(m.Entities[i].Y, TunnelY);
        EXPECT_EQ(m.WalkState[i], wsWalkOn);
        EXPECT_EQ(m.Entities[i].SavedX, stepped[i].X);
        EXPECT_EQ(m.Entities[i].SavedY, stepped[i].Y);
    }
    EXPECT_EQ(m.Entities[BallIndex].X, stepped[BallIndex].X);  // the ball took its step too...
    EXPECT_NE(m.Entities[BallIndex].X, ballBefore.X);          // ...and nothing else moves it
    for (int t = 0; t < 6; ++t) Tick(m, o);
    EXPECT_EQ(m.AnimFrame, 2);  // six ticks later the cycle is where it was
}

TEST_F(FlowDispatchTest, LastArrivalStartsTheMatchWithOneStartBannerAndTheClockAtZero) {
    TTold o(m);
    Tick(m, o);  // the walk-on begins
    int ticks = 0;
    while (m.MatchEvent == meWaitWalk && ticks++ < 500) {
        EXPECT_TRUE(o.words.empty());
        Tick(m, o);
    }
    EXPECT_EQ(o.words, std::vector<std::string>{"Старт"});
    EXPECT_EQ(m.Flow.walking, 0);
    EXPECT_TRUE(m.Flow.bannerUp);
    EXPECT_FALSE(m.Time.Enabled(TickTimer));  // the match stands while the word shows
    for (int i = 2; i <= 22; ++i)
        if (i != Keeper2) {
            EXPECT_NE(m.Entities[i].VY, 0.0) << i;  // fresh velocities
        }
    CloseTheBanner(o);
    EXPECT_EQ(m.MatchEvent, mePlay);
    EXPECT_EQ(m.PlayPhase, ppOpen);
    EXPECT_EQ(m.BallHolder, 0);
    EXPECT_EQ(m.MatchMinute, 0);
    EXPECT_TRUE(m.Time.Enabled(TickTimer));
    EXPECT_TRUE(m.Time.Enabled(ClockTimer));
    EXPECT_TRUE(m.Flow.statisticsLink);
    EXPECT_TRUE(m.Flow.substitutionsLink);
}

TEST_F(FlowDispatchTest, GoalCallsOutTeamOneAfterTheBannerAndTeamTwoLater) {
    struct Case {
        int goals1, goals2;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {3, 1, {"Goal", "3", "1"}},
        {1, 9, {"Goal", "1"}},
        {12, 0, {"Goal", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goals1) + ":" + std::to_string(c.goals2));
        Reset(11);
        OpenPlay();
        m.ShownGoals1 = c.goals1;
        m.ShownGoals2 = c.goals2;
        TTold o(m);
        Dispatch(meGoal, o);  // at time 0; the banner closes with its timer's first tick at 2000
        EXPECT_EQ(o.words, std::vector<std::string>{"Гол"});
        EXPECT_EQ(m.Flow.bannerUntil, 2000);
        CloseTheBanner(o);
        EXPECT_TRUE(m.Time.Enabled(CallOutTimer));
        m.Time.SetEnabled(TickTimer, false);
        m.Time.SetEnabled(ClockTimer, false);
        RunUntil(o, [&] { return !m.Time.Enabled(CallOutTimer); });
        EXPECT_EQ(o.effects, c.effects);
        EXPECT_EQ(o.effectTimes.front(), 0);  // "Goal" before the banner
        if (c.effects.size() == 3) {
            EXPECT_EQ(o.effectTimes[1], 2000);  // team 1 when the banner has closed
            EXPECT_EQ(o.effectTimes[2], 2800);  // team 2 800 ms later
        }
        EXPECT_EQ(m.MatchEvent, mePlay);
    }
}

TEST_F(FlowDispatchTest, EverySetPieceShowsItsBannerPlacesThePlayersAndResumes) {
    struct Case {
        int event;
        int phase;
        std::string word;
    };
    const Case cases[] = {
        {meFreeKickTo2, ppFreeKick2Near, "Штрафной"},
        {meFreeKickTo2, ppFreeKick2, "Штрафной"},
        {meFreeKickTo1, ppFreeKick1Near, "Штрафной"},
        {meFreeKickTo1, ppFreeKick1, "Штрафной"},
        {mePenaltyTo2, ppPenalty2, "Пенальти"},
        {mePenaltyTo1, ppPenalty1, "Пенальти"},
        {meCornerTo1, ppOpen, "Угловой"},
        {meCornerTo2, ppOpen, "Угловой"},
        {meGoalKickTo2, ppOpen, "От ворот"},
        {meGoalKickTo1, ppOpen, "От ворот"},
        {meExtraTime, ppOpen, "Дополнительно"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + " " + std::to_string(c.event) + "/" + std::to_string(c.phase));
        Reset(3);
        OpenPlay();
        m.PlayPhase = c.phase;
        m.BallHolder = c.event == meFreeKickTo2 || c.event == mePenaltyTo2 ? 16 : 5;
        m.Entities[m.BallHolder].X = 100;
        m.Entities[m.BallHolder].Y = 60;
        // What the set-up alone does from the same state and draws.
        const auto entities = m.Entities;
        const int phase = m.PlayPhase, holder = m.BallHolder;
        SetRandomSeed(m.Rng, 99);
        SetupForEvent(m, c.event);
        const auto expected = m.Entities;
        m.Entities = entities;
        m.PlayPhase = phase;
        m.BallHolder = holder;
        SetRandomSeed(m.Rng, 99);

        TTold o(m);
        m.Time.SetEnabled(ClockTimer, true);
        Dispatch(c.event, o);
        EXPECT_EQ(o.words, std::vector<std::string>{c.word});
        EXPECT_FALSE(m.Time.Enabled(ClockTimer));  // the clock stands with the tick
        for (int i = 1; i <= EntityCount; ++i) {
            EXPECT_EQ(m.Entities[i].X, expected[i].X) << i;
            EXPECT_EQ(m.Entities[i].Y, expected[i].Y) << i;
        }
        CloseTheBanner(o);
        EXPECT_EQ(m.MatchEvent, mePlay);
        EXPECT_EQ(m.PlayPhase, c.phase);  // the set-ups leave the phase to the steps
        EXPECT_TRUE(m.Time.Enabled(TickTimer));
        EXPECT_TRUE(m.Time.Enabled(ClockTimer));
    }
}

TEST_F(FlowDispatchTest, SubstitutionWalksTheUsersPlayerAndKeepsTheClockStopped) {
    struct Case {
        int team2Id, userClubId, entity;
    };
    for (const Case c : {Case{0, 0, 15}, Case{5, 7, 4}}) {
        SCOPED_TRACE(c.entity);
        Reset(11);
        OpenPlay();
        m.Team2Id = c.team2Id;
        m.UserClubId = static_cast<std::uint8_t>(c.userClubId);
        m.SubOutIndex = 4;
        m.Entities[c.entity].X = 150;
        m.Entities[c.entity].Y = 70;
        m.Time.SetEnabled(ClockTimer, true);
        TTold o(m);
        Dispatch(meSubstitution, o);
        EXPECT_EQ(o.words, std::vector<std::string>{"Замена"});
        CloseTheBanner(o);
        EXPECT_EQ(m.PlayPhase, ppSubWalkOut);
        EXPECT_EQ(m.BallHolder, c.entity);
        EXPECT_EQ(m.Entities[c.entity].SavedX, 150);
        EXPECT_EQ(m.Entities[c.entity].SavedY, 70);
        EXPECT_TRUE(m.Time.Enabled(TickTimer));
        EXPECT_FALSE(m.Time.Enabled(ClockTimer));
        EXPECT_EQ(m.MatchEvent, mePlay);
        // He walks out and back; then the link returns and the clock runs again.
        m.Flow.substitutionsLink = false;
        RunUntil(o, [&] { return m.PlayPhase == ppOpen; });
        EXPECT_EQ(m.Entities[c.entity].X, 150);
        EXPECT_EQ(m.Entities[c.entity].Y, 70);
        EXPECT_TRUE(m.Flow.substitutionsLink);
        EXPECT_TRUE(m.Time.Enabled(ClockTimer));
    }
}

TEST_F(FlowDispatchTest, ClockShowsMinutesAndDecidesAtNinety) {
    struct Case {
        int mode, goals1, goals2;
        int event, modeAfter, minuteAfter;
        bool running;
    };
    const Case cases[] = {
        {cmLeague, 2, 2, meFinish, cmLeague, 90, false},
        {cmCup, 2, 1, meFinish, cmCupDecided, 90, false},
        {cmCup, 1, 1, meExtraTime, cmCupExtra, 91, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenPlay();
        m.CompetitionMode = c.mode;
        m.ShownGoals1 = c.goals1;
        m.ShownGoals2 = c.goals2;
        m.MatchMinute = 89;
        m.Time.SetEnabled(ClockTimer, true);
        TTold o(m);
        ClockTick(m, o);
        EXPECT_EQ(m.MatchEvent, c.event);
        EXPECT_EQ(m.CompetitionMode, c.modeAfter);
        EXPECT_EQ(m.MatchMinute, c.minuteAfter);
        EXPECT_EQ(m.Flow.shownMinute, c.minuteAfter);
        EXPECT_EQ(o.clock.back(), c.minuteAfter);
        EXPECT_EQ(m.Time.Enabled(ClockTimer), c.running);
        if (c.running) {
            m.MatchEvent = mePlay;
            ClockTick(m, o);
            EXPECT_EQ(m.Flow.shownMinute, 92);
            EXPECT_EQ(m.MatchEvent, mePlay);  // no second finish
        }
        m.Time.SetEnabled(ClockTimer, false);
    }
    EXPECT_EQ(ClockCaption(9), "09:00");
    EXPECT_EQ(ClockCaption(90), "90:00");
    EXPECT_EQ(ClockCaption(105), "105:00");
}

TEST_F(FlowDispatchTest, ClockSamplesPossessionOfWhoeverTouchedLast) {
    OpenPlay();
    for (int i = 1; i <= 22; ++i) m.Entities[i].HasBall = false;
    FlowObserver o;
    ClockTick(m, o);
    EXPECT_EQ(m.Possession1 + m.Possession2, 0);
    m.Entities[14].HasBall = true;
    ClockTick(m, o);
    EXPECT_EQ(m.Possession1, 0);
    EXPECT_EQ(m.Possession2, 1);
}

TEST_F(FlowDispatchTest, PlayAndWaitCodesDoNothing) {
    for (int code : {mePlay, meWaitWalk}) {
        m.Time.SetEnabled(TickTimer, true);
        m.Time.SetEnabled(ClockTimer, false);
        TTold o(m);
        Dispatch(code, o);
        EXPECT_EQ(m.MatchEvent, code);
        EXPECT_TRUE(m.Time.Enabled(TickTimer));
        EXPECT_FALSE(m.Time.Enabled(ClockTimer));
        EXPECT_FALSE(m.Flow.bannerUp);
        EXPECT_TRUE(o.words.empty());
    }
}

TEST_F(FlowDispatchTest, FinishLeadsToTheWalkOffAndTheEnd) {
    for (int mode : {cmLeague, cmCup, cmCupExtra}) {
        SCOPED_TRACE(mode);
        Reset(5);
        OpenPlay();
        m.MatchMinute = 90;
        m.CompetitionMode = mode;
        m.MatchEvent = meFinish;
        m.ShownGoals1 = 2;  // a cup match level here goes into extra time (flow_rules_test)
        m.ShownGoals2 = 1;
        m.Flow.statisticsLink = true;
        m.Flow.substitutionsLink = true;
        TTold o(m);
        // Keep the ball out of every goal so that this tick raises nothing.
        m.Entities[BallIndex] = {.X = 232, .Y = 5};
        m.Time.SetEnabled(TickTimer, true);
        RunNext(m, o);
        EXPECT_EQ(o.words, std::vector<std::string>{"Финиш"});
        CloseTheBanner(o);
        EXPECT_FALSE(m.Flow.substitutionsLink);
        EXPECT_TRUE(m.Flow.statisticsLink);
        EXPECT_EQ(m.MatchEvent, meWalkOff);
        EXPECT_FALSE(m.Time.Enabled(ClockTimer));
        Tick(m, o);
        EXPECT_EQ(m.MatchEvent, meWaitWalk);
        EXPECT_EQ(m.PlayPhase, ppWalkOff);
        RunUntil(o, [&] { return Ended(); });
        ASSERT_TRUE(Ended());
        EXPECT_EQ(o.ended, 1);
        EXPECT_EQ(m.Flow.walking, 0);
        EXPECT_FALSE(m.Flow.substitutionsLink);
        EXPECT_EQ(m.CompetitionMode, mode == cmLeague ? cmLeague : cmCupDecided);
        EXPECT_EQ(m.MatchMinute, 90);
        for (int i = 1; i <= 22; ++i) EXPECT_EQ(m.Entities[i].Y, TunnelY) << i;
    }
}

}  // namespace
}  // namespace kestrava::testing
