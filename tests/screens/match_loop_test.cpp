// The match tick and its dispatcher, the clock and the score call-outs, driven tick by tick
// on the drained timeline: the first tick, the start banner, goals with their call-outs,
// every set-piece banner, the substitution, the finish and the walk-off, and the codes that
// must survive an event raised by the tick after them.
#include "program_fixture.h"

#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/steering.h"
#include "engine/tick.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

// Notes every banner word once, while the banner is up, from a probe on the same timeline.
class TBannerLog {
public:
    TBannerLog()
        : probe_(
              [this] {
                  const bool up = eventBanner->Showing();
                  if (up && !up_) words << eventBanner->word->Caption();
                  up_ = up;
              },
              10, true) {}
    QStringList words;

private:
    widgets::Timer probe_;
    bool up_ = false;
};

class MatchLoopTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetRandomSeed(match.Rng, 11);
        ResetMatch(match);
        match.WatchMatch = true;
    }
    void TearDown() override {
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
        match.Time.SetEnabled(CallOutTimer, false);
        ProgramTest::TearDown();
    }
    // Open play with every entity where it stands and nothing pending.
    void OpenPlay() {
        match.MatchEvent = mePlay;
        match.PlayPhase = ppOpen;
        match.BallHolder = 0;
        match.MatchMinute = 30;
    }
    // A ball far out over the right goal line on a wide row: the ball's next step raises a
    // corner (nobody has touched it), whatever the players do.
    static void BallOutRight() {
        match.Entities[BallIndex].X = 460;
        match.Entities[BallIndex].Y = 20;
        match.Entities[BallIndex].VX = 0;
        match.Entities[BallIndex].VY = 0;
        for (int i = 1; i <= 22; ++i) match.Entities[i].HasBall = false;
    }
    // The score the match shows, passed to the screen as a goal passes it.
    static void ShowScore(const char* goals1, const char* goals2) {
        match.ShownGoals1 = QString::fromLatin1(goals1).toInt();
        match.ShownGoals2 = QString::fromLatin1(goals2).toInt();
        match.OnScoreShown(1);
        match.OnScoreShown(2);
    }
    static bool Ended() { return match.MatchEvent == meEnded && !match.Time.Enabled(TickTimer); }
};

TEST_F(MatchLoopTest, FirstTickStepsOnceThenStartsTheWalkOnFromTheTunnel) {
    // What one ordinary step from the kick-off formation gives, with the same draws. (The
    // keepers keep their velocities through a reset, so start each run from a clean table.)
    match.Entities = {};
    SetRandomSeed(match.Rng, 11);
    ResetMatch(match);
    StepAll(match);
    const auto stepped = match.Entities;
    match.Entities = {};
    SetRandomSeed(match.Rng, 11);
    ResetMatch(match);
    const auto ballBefore = match.Entities[BallIndex];

    Tick(match, *matchScreen);
    EXPECT_EQ(match.MatchEvent, meWaitWalk);
    EXPECT_EQ(match.PlayPhase, ppWalkOn);
    EXPECT_EQ(match.AnimFrame, 2);
    for (int i = 1; i <= 22; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(match.Entities[i].X, TunnelX);
        EXPECT_EQ(match.Entities[i].Y, TunnelY);
        EXPECT_EQ(match.WalkState[i], wsWalkOn);
        EXPECT_EQ(match.Entities[i].SavedX, stepped[i].X);
        EXPECT_EQ(match.Entities[i].SavedY, stepped[i].Y);
    }
    EXPECT_EQ(match.Entities[BallIndex].X, stepped[BallIndex].X);  // the ball took its step too...
    EXPECT_NE(match.Entities[BallIndex].X, ballBefore.X);          // ...and nothing else moves it
    for (int t = 0; t < 6; ++t) Tick(match, *matchScreen);
    EXPECT_EQ(match.AnimFrame, 2);  // six ticks later the cycle is where it was
}

TEST_F(MatchLoopTest, LastArrivalStartsTheMatchWithOneStartBannerAndTheClockAtZero) {
    TBannerLog log;
    Tick(match, *matchScreen);  // the walk-on begins
    int ticks = 0;
    while (match.MatchEvent == meWaitWalk && ticks++ < 500) {
        EXPECT_TRUE(log.words.isEmpty());
        Tick(match, *matchScreen);
    }
    EXPECT_EQ(log.words, QStringList{"Старт"});
    EXPECT_EQ(matchScreen->walkCounter->Caption(), QStringLiteral("0"));
    EXPECT_EQ(match.MatchEvent, mePlay);
    EXPECT_EQ(match.PlayPhase, ppOpen);
    EXPECT_EQ(match.BallHolder, 0);
    EXPECT_EQ(match.MatchMinute, 0);
    EXPECT_TRUE(match.Time.Enabled(TickTimer));
    EXPECT_TRUE(match.Time.Enabled(ClockTimer));
    EXPECT_TRUE(matchScreen->statisticsLink->Visible());
    EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
    for (int i = 2; i <= 22; ++i)
        if (i != Keeper2) {
            EXPECT_NE(match.Entities[i].VY, 0.0) << i;  // fresh velocities
        }
}

TEST_F(MatchLoopTest, GoalCallsOutTeamOneAfterTheBannerAndTeamTwoLater) {
    struct Case {
        const char* d1;
        const char* d2;
        QStringList effects;
    };
    const Case cases[] = {
        {"3", "1", {"Goal", "3", "1"}},
        {"1", "9", {"Goal", "1"}},
        {"12", "0", {"Goal", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d1 + std::string(":") + c.d2);
        OpenPlay();
        ShowScore(c.d1, c.d2);
        effects.clear();
        std::vector<widgets::Millis> when;
        SetEffectHook([&](const QString& name, bool) {
            effects << name;
            when.push_back(widgets::Now());
        });
        TBannerLog log;
        const widgets::Millis start = widgets::Now();
        matchScreen->DispatchEvent(meGoal, mePlay);
        EXPECT_EQ(log.words, QStringList{"Гол"});
        EXPECT_TRUE(match.Time.Enabled(CallOutTimer));
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
        widgets::RunUntil([] { return !match.Time.Enabled(CallOutTimer); });
        EXPECT_EQ(effects, c.effects);
        EXPECT_EQ(when.front(), start);  // "Goal" before the banner
        if (c.effects.size() == 3) {
            EXPECT_EQ(when[1], start + 2000);  // team 1 when the banner has closed
            EXPECT_EQ(when[2], start + 2800);  // team 2 800 ms later
        }
        EXPECT_EQ(match.MatchEvent, mePlay);
    }
}

TEST_F(MatchLoopTest, EverySetPieceShowsItsBannerPlacesThePlayersAndResumes) {
    struct Case {
        int event;
        int phase;
        QString word;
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
        SCOPED_TRACE(c.word.toStdString() + " " + std::to_string(c.event) + "/" + std::to_string(c.phase));
        SetRandomSeed(match.Rng, 3);
        ResetMatch(match);
        OpenPlay();
        match.PlayPhase = c.phase;
        match.BallHolder = c.event == meFreeKickTo2 || c.event == mePenaltyTo2 ? 16 : 5;
        match.Entities[match.BallHolder].X = 100;
        match.Entities[match.BallHolder].Y = 60;
        // What the set-up alone does from the same state and draws.
        const auto entities = match.Entities;
        const int phase = match.PlayPhase, holder = match.BallHolder;
        SetRandomSeed(match.Rng, 99);
        SetupForEvent(match, c.event);
        const auto expected = match.Entities;
        match.Entities = entities;
        match.PlayPhase = phase;
        match.BallHolder = holder;
        SetRandomSeed(match.Rng, 99);

        TBannerLog log;
        matchScreen->DispatchEvent(c.event, mePlay);
        EXPECT_EQ(log.words, QStringList{c.word});
        for (int i = 1; i <= EntityCount; ++i) {
            EXPECT_EQ(match.Entities[i].X, expected[i].X) << i;
            EXPECT_EQ(match.Entities[i].Y, expected[i].Y) << i;
        }
        EXPECT_EQ(match.MatchEvent, mePlay);
        EXPECT_EQ(match.PlayPhase, c.phase);  // the set-ups leave the phase to the steps
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        EXPECT_TRUE(match.Time.Enabled(ClockTimer));
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
    }
}

TEST_F(MatchLoopTest, SubstitutionWalksTheUsersPlayerAndKeepsTheClockStopped) {
    struct Case {
        int team2Id, userClubId, entity;
    };
    for (const Case c : {Case{0, 0, 15}, Case{5, 7, 4}}) {
        SCOPED_TRACE(c.entity);
        OpenPlay();
        match.Team2Id = c.team2Id;
        match.UserClubId = static_cast<std::uint8_t>(c.userClubId);
        match.SubOutIndex = 4;
        match.Entities[c.entity].X = 150;
        match.Entities[c.entity].Y = 70;
        match.Time.SetEnabled(ClockTimer, true);
        TBannerLog log;
        matchScreen->DispatchEvent(meSubstitution, mePlay);
        EXPECT_EQ(log.words, QStringList{"Замена"});
        EXPECT_EQ(match.PlayPhase, ppSubWalkOut);
        EXPECT_EQ(match.BallHolder, c.entity);
        EXPECT_EQ(match.Entities[c.entity].SavedX, 150);
        EXPECT_EQ(match.Entities[c.entity].SavedY, 70);
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        EXPECT_EQ(match.MatchEvent, mePlay);
        // He walks out and back; then the link returns and the clock runs again.
        matchScreen->substitutionsLink->SetVisible(false);
        widgets::RunUntil([] { return match.PlayPhase == ppOpen; });
        EXPECT_EQ(match.Entities[c.entity].X, 150);
        EXPECT_EQ(match.Entities[c.entity].Y, 70);
        EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
        EXPECT_TRUE(match.Time.Enabled(ClockTimer));
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
    }
}

TEST_F(MatchLoopTest, ClockShowsMinutesAndDecidesAtNinety) {
    struct Case {
        int mode;
        const char* d1;
        const char* d2;
        int event, modeAfter, minuteAfter;
        const char* text;
        bool running;
    };
    const Case cases[] = {
        {cmLeague, "2", "2", meFinish, cmLeague, 90, "90:00", false},
        {cmCup, "2", "1", meFinish, cmCupDecided, 90, "90:00", false},
        {cmCup, "1", "1", meExtraTime, cmCupExtra, 91, "91:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenPlay();
        match.CompetitionMode = c.mode;
        ShowScore(c.d1, c.d2);
        match.MatchMinute = 89;
        match.Time.SetEnabled(ClockTimer, true);
        ClockTick(match, *matchScreen);
        EXPECT_EQ(match.MatchEvent, c.event);
        EXPECT_EQ(match.CompetitionMode, c.modeAfter);
        EXPECT_EQ(match.MatchMinute, c.minuteAfter);
        EXPECT_EQ(matchScreen->clock->Caption(), QString(c.text));
        EXPECT_EQ(match.Time.Enabled(ClockTimer), c.running);
        if (c.running) {
            match.MatchEvent = mePlay;
            ClockTick(match, *matchScreen);
            EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("92:00"));
            EXPECT_EQ(match.MatchEvent, mePlay);  // no second finish
        }
        match.Time.SetEnabled(ClockTimer, false);
    }
    match.MatchMinute = 8;
    ClockTick(match, *matchScreen);
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("09:00"));
    ClockTick(match, *matchScreen);
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("10:00"));
}

TEST_F(MatchLoopTest, ClockSamplesPossessionOfWhoeverTouchedLast) {
    OpenPlay();
    for (int i = 1; i <= 22; ++i) match.Entities[i].HasBall = false;
    ClockTick(match, *matchScreen);
    EXPECT_EQ(match.Possession1 + match.Possession2, 0);
    match.Entities[14].HasBall = true;
    ClockTick(match, *matchScreen);
    EXPECT_EQ(match.Possession1, 0);
    EXPECT_EQ(match.Possession2, 1);
}

TEST_F(MatchLoopTest, PlayAndWaitCodesDoNothing) {
    for (int code : {mePlay, meWaitWalk}) {
        match.MatchEvent = code;
        match.Time.SetEnabled(TickTimer, true);
        match.Time.SetEnabled(ClockTimer, false);
        TBannerLog log;
        matchScreen->DispatchEvent(code, mePlay);
        EXPECT_EQ(match.MatchEvent, code);
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        EXPECT_TRUE(log.words.isEmpty());
    }
}

TEST_F(MatchLoopTest, FinishLeadsToTheWalkOffAndTheEnd) {
    for (int mode : {cmLeague, cmCup, cmCupExtra}) {
        SCOPED_TRACE(mode);
        SetRandomSeed(match.Rng, 5);
        ResetMatch(match);
        OpenPlay();
        for (int i = 1; i <= 22; ++i) match.WalkState[i] = wsIdle;
        match.MatchMinute = 90;
        match.CompetitionMode = mode;
        match.MatchEvent = meFinish;
        ShowScore("2", "1");  // a cup match level here goes into extra time (below)
        matchScreen->statisticsLink->SetVisible(true);
        matchScreen->substitutionsLink->SetVisible(true);
        TBannerLog log;
        // Keep the ball out of every goal so that this tick raises nothing.
        match.Entities[BallIndex] = {.X = 232, .Y = 5};
        Tick(match, *matchScreen);
        EXPECT_EQ(log.words, QStringList{"Финиш"});
        EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
        EXPECT_TRUE(matchScreen->statisticsLink->Visible());
        EXPECT_EQ(match.MatchEvent, meWalkOff);
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        Tick(match, *matchScreen);
        EXPECT_EQ(match.MatchEvent, meWaitWalk);
        EXPECT_EQ(match.PlayPhase, ppWalkOff);
        widgets::RunUntil(Ended);
        ASSERT_TRUE(Ended());
        EXPECT_EQ(matchScreen->walkCounter->Caption(), QStringLiteral("0"));
        EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
        EXPECT_EQ(match.CompetitionMode, mode == cmLeague ? cmLeague : cmCupDecided);
        EXPECT_EQ(match.MatchMinute, 90);
        for (int i = 1; i <= 22; ++i) EXPECT_EQ(match.Entities[i].Y, TunnelY) << i;
    }
}

// The clock found a cup match decided at 90 and raised the finish, but a goal handled before
// it (the finish is held behind it) has levelled the score: the finish becomes extra time, as
// for a match level at 90, and the clock goes on. A level league match still finishes.
TEST_F(MatchLoopTest, FinishOfACupMatchLevelByThenGoesIntoExtraTime) {
    for (int mode : {cmLeague, cmCupDecided, cmCup}) {
        SCOPED_TRACE(mode);
        SetRandomSeed(match.Rng, 5);
        ResetMatch(match);
        OpenPlay();
        for (int i = 1; i <= 22; ++i) match.WalkState[i] = wsIdle;
        match.MatchMinute = 90;
        matchScreen->clock->SetCaption(QStringLiteral("90:00"));
        match.CompetitionMode = mode;
        match.MatchEvent = meFinish;
        ShowScore("1", "1");
        matchScreen->substitutionsLink->SetVisible(true);
        match.Time.SetEnabled(ClockTimer, false);  // the clock stopped itself when it raised the finish
        TBannerLog log;
        match.Entities[BallIndex] = {.X = 232, .Y = 5};  // this tick raises nothing
        Tick(match, *matchScreen);
        if (mode == cmLeague) {
            EXPECT_EQ(log.words, QStringList{"Финиш"});
            EXPECT_EQ(match.MatchEvent, meWalkOff);
            EXPECT_EQ(match.MatchMinute, 90);
            EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        } else {
            EXPECT_EQ(log.words, QStringList{"Дополнительно"});
            EXPECT_EQ(match.MatchEvent, mePlay);
            EXPECT_EQ(match.CompetitionMode, cmCupExtra);
            EXPECT_EQ(match.MatchMinute, 91);
            EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("91:00"));
            EXPECT_TRUE(match.Time.Enabled(ClockTimer));
            EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
            ClockTick(match, *matchScreen);
            EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("92:00"));
            EXPECT_EQ(match.MatchEvent, mePlay);  // no finish after it
        }
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
        widgets::ResetTimeline();
    }
}

// A code left for the next tick (walk-on, substitution, extra time, finish, walk-off) is
// displaced when that tick's own step raises an event. The event is handled, and the held
// code still is.
TEST_F(MatchLoopTest, HeldCodesSurviveAnEventRaisedInTheNextTick) {
    struct Case {
        int held;
        QStringList banners;  // up to the point checked below
    };
    const Case cases[] = {
        {meWalkOn, {"Угловой", "Старт"}},
        {meSubstitution, {"Угловой", "Замена"}},
        {meExtraTime, {"Угловой", "Дополнительно"}},
        {meFinish, {"Угловой", "Финиш"}},
        {meWalkOff, {"Угловой"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        SetRandomSeed(match.Rng, 21);
        ResetMatch(match);
        if (c.held != meWalkOn) {
            OpenPlay();
            for (int i = 1; i <= 22; ++i) match.WalkState[i] = wsIdle;
        }
        if (c.held == meFinish || c.held == meWalkOff) match.MatchMinute = 90;
        match.CompetitionMode = cmLeague;
        if (c.held == meExtraTime) {  // as the clock leaves a cup match level at 90
            match.CompetitionMode = cmCupExtra;
            match.MatchMinute = 91;
            match.Time.SetEnabled(ClockTimer, true);
        }
        match.SubOutIndex = 6;
        match.MatchEvent = c.held;
        BallOutRight();
        TBannerLog log;
        Tick(match, *matchScreen);
        EXPECT_EQ(log.words, QStringList{"Угловой"});
        EXPECT_EQ(match.MatchEvent, c.held);
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));  // not started by the corner's banner

        switch (c.held) {
        case meWalkOn:
            widgets::RunUntil([] { return match.Time.Enabled(ClockTimer); });
            EXPECT_EQ(match.MatchEvent, mePlay);
            EXPECT_EQ(match.MatchMinute, 0);
            break;
        case meSubstitution:
            widgets::RunUntil([] { return match.PlayPhase == ppSubWalkOut; });
            EXPECT_EQ(match.BallHolder, 17);  // the user's team is team 2 here
            break;
        case meExtraTime:
            widgets::RunUntil([] { return match.Time.Enabled(ClockTimer); });  // started by its banner
            EXPECT_EQ(match.MatchEvent, mePlay);
            EXPECT_EQ(match.MatchMinute, 91);
            EXPECT_EQ(match.CompetitionMode, cmCupExtra);
            break;
        case meFinish:
        case meWalkOff:
            widgets::RunUntil(Ended);
            EXPECT_TRUE(Ended());
            EXPECT_EQ(match.MatchMinute, 90);  // the clock never ran again
            EXPECT_EQ(match.PlayPhase, ppOpen);
            break;
        }
        EXPECT_EQ(log.words.mid(0, c.banners.size()), c.banners);
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
    }
}

// The user confirms a substitution between two ticks. While another code is pending for the
// next tick it must not replace it: behind the walk-on, extra time or another substitution
// it waits until play is open again; once the finish is raised it is dropped.
TEST_F(MatchLoopTest, ConfirmedSubstitutionNeverReplacesAPendingCode) {
    struct Case {
        int pending;
        QStringList banners;  // up to the end of the run below
        int walker;           // who walks off for the confirmed substitution (0: nobody)
    };
    const Case cases[] = {
        {meWalkOn, {"Старт", "Замена"}, 6 + 11},
        {meExtraTime, {"Дополнительно", "Замена"}, 6 + 11},
        {meSubstitution, {"Замена", "Замена"}, 6 + 11},
        {meFinish, {"Финиш"}, 0},
        {meWalkOff, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        SetRandomSeed(match.Rng, 21);
        ResetMatch(match);
        if (c.pending != meWalkOn) {
            OpenPlay();
            for (int i = 1; i <= 22; ++i) match.WalkState[i] = wsIdle;
        }
        if (c.pending == meFinish || c.pending == meWalkOff) match.MatchMinute = 90;
        match.CompetitionMode = cmLeague;  // a level cup match's finish would be extra time
        if (c.pending == meExtraTime) {
            match.CompetitionMode = cmCupExtra;
            match.MatchMinute = 91;
        }
        match.SubOutIndex = c.pending == meSubstitution ? 3 : 0;  // 3: an earlier one, still to be handled
        match.MatchEvent = c.pending;
        substitutionScreen->fieldPlayers->SetItemIndex(5);
        substitutionScreen->bench->SetItemIndex(0);
        substitutionScreen->SubstituteClicked();
        EXPECT_EQ(match.MatchEvent, c.pending);
        EXPECT_EQ(match.SubOutIndex, c.pending == meSubstitution ? 3 : 0);

        TBannerLog log;
        int firstWalker = 0;
        matchScreen->OnTickMoved = [&] {
            if (match.PlayPhase == ppSubWalkOut && firstWalker == 0) firstWalker = match.BallHolder;
        };
        const auto done = [&] {
            return Ended() || (c.walker != 0 && match.PlayPhase == ppSubWalkOut &&
                               match.BallHolder == c.walker && !eventBanner->Showing());
        };
        match.Time.SetEnabled(TickTimer, true);
        widgets::RunAt(widgets::Now() + 10 * 60 * 1000, [] {});  // a bound: ten minutes of match time at most
        widgets::RunUntil([&] { return done() || widgets::Now() >= 10 * 60 * 1000; });
        ASSERT_TRUE(done());
        EXPECT_EQ(log.words, c.banners);
        if (c.pending == meSubstitution) {
            EXPECT_EQ(firstWalker, 3 + 11);  // the earlier one went first
        }
        if (c.walker == 0) {
            EXPECT_EQ(match.MatchMinute, 90);
            EXPECT_FALSE(matchScreen->SubstitutionWaiting());
        }
        matchScreen->OnTickMoved = {};
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
        match.Time.SetEnabled(CallOutTimer, false);
        widgets::ResetTimeline();
    }
}

}  // namespace
}  // namespace kestrava::testing
