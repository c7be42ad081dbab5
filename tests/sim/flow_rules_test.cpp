// The flow's delicate rules, tick by tick on the match's own timeline: a code left for the
// next tick survives an event that tick raises, and a substitution the user confirms never
// replaces a pending code (it waits behind the walk-on, extra time or another substitution,
// and is dropped once the finish is raised).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"

namespace kestrava::testing {
namespace {

class TWords : public FlowObserver {
public:
    std::vector<std::string> words;
    std::function<void(Match&)> onTickMoved;
    void BannerShown(const std::string& word) override { words.push_back(word); }
    void TickMoved(Match& m) override {
        if (onTickMoved) onTickMoved(m);
    }
};

// A watched match at open play with nothing pending, or just reset for the walk-on.
Match Prepared(bool walkOn) {
    Match m;
    SetRandomSeed(m.Rng, 21);
    CreateFlow(m);
    ResetMatch(m);
    m.WatchMatch = true;
    m.Flow.shown = true;
    if (!walkOn) {
        m.MatchEvent = mePlay;
        m.PlayPhase = ppOpen;
        m.BallHolder = 0;
        m.MatchMinute = 30;
        for (int i = 1; i <= 22; ++i) m.WalkState[i] = wsIdle;
    }
    return m;
}

// A ball far out over the right goal line on a wide row: its next step raises a corner
// (nobody has touched it), whatever the players do.
void BallOutRight(Match& m) {
    Entity& ball = m.Entities[BallIndex];
    ball.X = 460;
    ball.Y = 20;
    ball.VX = 0;
    ball.VY = 0;
    for (int i = 1; i <= 22; ++i) m.Entities[i].HasBall = false;
}

bool Ended(const Match& m) { return m.MatchEvent == meEnded && !m.Time.Enabled(TickTimer); }

// Runs the timeline until `done` or ten minutes of match time.
void RunUntil(Match& m, FlowObserver& o, const std::function<bool()>& done) {
    while (!done() && !m.Time.Empty() && m.Time.NextDue() <= 10 * 60 * 1000) RunNext(m, o);
}

TEST(MatchFlowRules, HeldCodesSurviveAnEventRaisedInTheNextTick) {
    struct Case {
        int held;
        std::vector<std::string> banners;  // up to the point checked below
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
        Match m = Prepared(c.held == meWalkOn);
        if (c.held == meFinish || c.held == meWalkOff) m.MatchMinute = 90;
        if (c.held == meExtraTime) {  // as the clock leaves a cup match level at 90
            m.CompetitionMode = cmCupExtra;
            m.MatchMinute = 91;
            m.Time.SetEnabled(ClockTimer, true);
        }
        m.SubOutIndex = 6;
        m.MatchEvent = c.held;
        BallOutRight(m);
        TWords o;
        m.Time.SetEnabled(TickTimer, true);
        RunNext(m, o);  // the first tick: the corner's banner
        RunUntil(m, o, [&] { return !m.Flow.bannerUp; });
        EXPECT_EQ(o.words, std::vector<std::string>{"Угловой"});
        EXPECT_EQ(m.MatchEvent, c.held);
        EXPECT_FALSE(m.Time.Enabled(ClockTimer));  // not started by the corner's banner

        switch (c.held) {
        case meWalkOn:
            RunUntil(m, o, [&] { return m.Time.Enabled(ClockTimer); });
            EXPECT_EQ(m.MatchEvent, mePlay);
            EXPECT_EQ(m.MatchMinute, 0);
            break;
        case meSubstitution:
            RunUntil(m, o, [&] { return m.PlayPhase == ppSubWalkOut; });
            EXPECT_EQ(m.BallHolder, 17);  // the user's team is team 2 here
            break;
        case meExtraTime:
            RunUntil(m, o, [&] { return m.Time.Enabled(ClockTimer); });  // started by its banner
            EXPECT_EQ(m.MatchEvent, mePlay);
            EXPECT_EQ(m.MatchMinute, 91);
            EXPECT_EQ(m.CompetitionMode, cmCupExtra);
            break;
        default:
            RunUntil(m, o, [&] { return Ended(m); });
            EXPECT_TRUE(Ended(m));
            EXPECT_EQ(m.MatchMinute, 90);  // the clock never ran again
            EXPECT_EQ(m.PlayPhase, ppOpen);
            break;
        }
        o.words.resize(std::min(o.words.size(), c.banners.size()));
        EXPECT_EQ(o.words, c.banners);
    }
}

// A cup match the clock found decided at 90 (or still open) whose score a goal handled before
// the finish has levelled: the finish becomes extra time, as for a match level at 90, and the
// clock goes on. A level league match still finishes.
TEST(MatchFlowRules, FinishOfACupMatchLevelByThenGoesIntoExtraTime) {
    for (int mode : {cmLeague, cmCupDecided, cmCup}) {
        SCOPED_TRACE(mode);
        Match m = Prepared(false);
        m.MatchMinute = 90;
        m.CompetitionMode = mode;
        m.MatchEvent = meFinish;
        m.ShownGoals1 = 1;
        m.ShownGoals2 = 1;
        m.Flow.substitutionsLink = true;
        m.Entities[BallIndex] = {.X = 232, .Y = 5};  // this tick raises nothing
        std::vector<int> clock;
        struct TClock : TWords {
            std::vector<int>* shown = nullptr;
            void ClockShown(int minute) override { shown->push_back(minute); }
        } co;
        co.shown = &clock;
        m.Time.SetEnabled(TickTimer, true);
        RunNext(m, co);
        RunUntil(m, co, [&] { return !m.Flow.bannerUp; });
        if (mode == cmLeague) {
            EXPECT_EQ(co.words, std::vector<std::string>{"Финиш"});
            EXPECT_EQ(m.MatchEvent, meWalkOff);
            EXPECT_EQ(m.MatchMinute, 90);
            EXPECT_FALSE(m.Time.Enabled(ClockTimer));
        } else {
            EXPECT_EQ(co.words, std::vector<std::string>{"Дополнительно"});
            EXPECT_EQ(m.MatchEvent, mePlay);
            EXPECT_EQ(m.CompetitionMode, cmCupExtra);
            EXPECT_EQ(m.MatchMinute, 91);
            EXPECT_EQ(clock, std::vector<int>{91});
            EXPECT_TRUE(m.Time.Enabled(ClockTimer));
            EXPECT_TRUE(m.Flow.substitutionsLink);
            RunUntil(m, co, [&] { return m.MatchMinute == 92; });
            EXPECT_EQ(clock.back(), 92);
            EXPECT_EQ(m.MatchEvent, mePlay);  // no finish after it
        }
    }
}

// Closed while level although the clock found it decided at 90: still decided, never a draw.
TEST(MatchFlowRules, ACupMatchClosedLevelIsNeverHandedBackAsADraw) {
    for (int mode : {cmCup, cmCupExtra, cmCupDecided}) {
        SCOPED_TRACE(mode);
        Match m = Prepared(false);
        m.CompetitionMode = mode;
        m.MatchMinute = 90;
        m.ShownGoals1 = 2;
        m.ShownGoals2 = 2;
        FlowObserver o;
        CloseMatch(m, o, [](int, int, int& g1, int& g2) { g1 = 1, g2 = 3; });
        EXPECT_EQ(m.CompetitionMode, cmCupDecided);
        EXPECT_EQ(m.Goals1, 2);
        EXPECT_EQ(m.Goals2, 3);
        EXPECT_EQ(m.Flow.providerRequests, 1);
    }
}

TEST(MatchFlowRules, ConfirmedSubstitutionNeverReplacesAPendingCode) {
    struct Case {
        int pending;
        std::vector<std::string> banners;  // up to the end of the run below
        int walker;                        // who walks off for the confirmed substitution (0: nobody)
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
        Match m = Prepared(c.pending == meWalkOn);
        if (c.pending == meFinish || c.pending == meWalkOff) m.MatchMinute = 90;
        if (c.pending == meExtraTime) {
            m.CompetitionMode = cmCupExtra;
            m.MatchMinute = 91;
        }
        m.SubOutIndex = c.pending == meSubstitution ? 3 : 0;  // 3: an earlier one, still to be handled
        m.MatchEvent = c.pending;
        RaiseSubstitution(m, 6);
        EXPECT_EQ(m.MatchEvent, c.pending);
        EXPECT_EQ(m.SubOutIndex, c.pending == meSubstitution ? 3 : 0);

        TWords o;
        int firstWalker = 0;
        o.onTickMoved = [&](Match& mm) {
            if (mm.PlayPhase == ppSubWalkOut && firstWalker == 0) firstWalker = mm.BallHolder;
        };
        const auto done = [&] {
            return Ended(m) ||
                   (c.walker != 0 && m.PlayPhase == ppSubWalkOut && m.BallHolder == c.walker && !m.Flow.bannerUp);
        };
        m.Time.SetEnabled(TickTimer, true);
        RunUntil(m, o, done);
        ASSERT_TRUE(done());
        EXPECT_EQ(o.words, c.banners);
        if (c.pending == meSubstitution) {
            EXPECT_EQ(firstWalker, 3 + 11);  // the earlier one went first
        }
        if (c.walker == 0) {
            EXPECT_EQ(m.MatchMinute, 90);
            EXPECT_FALSE(SubstitutionWaiting(m));
        }
    }
}

// Several substitutions confirmed while one is pending or walking are each made in turn: a
// walk ends before the next "Замена", the link is back once none is left, and the walker is
// each one's own player.
TEST(MatchFlowRules, SubstitutionsConfirmedAtOnceAreMadeOneAfterAnother) {
    const struct {
        const char* name;
        bool walkOn;
        std::vector<int> rows;
    } cases[] = {
        {"four behind the walk-on", true, {2, 3, 4, 5}},
        {"three in open play", false, {6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Match m = Prepared(c.walkOn);
        for (std::size_t k = 0; k < c.rows.size(); ++k) RaiseSubstitution(m, c.rows[k], int(k % 4) + 1);
        struct TSequence : TWords {
            std::vector<std::string> seen;
            std::vector<int> walkers;
            void BannerShown(const std::string& word) override {
                if (word == "Замена") seen.push_back(word);
            }
            void SubstitutionWalkEnded() override { seen.push_back("back"); }
        } o;
        o.onTickMoved = [&](Match& mm) {
            if (mm.PlayPhase == ppSubWalkOut && (o.walkers.empty() || o.walkers.back() != mm.BallHolder))
                o.walkers.push_back(mm.BallHolder);
        };
        m.Time.SetEnabled(TickTimer, true);
        RunUntil(m, o, [&] { return std::count(o.seen.begin(), o.seen.end(), "back") == long(c.rows.size()); });
        std::vector<std::string> expected;
        std::vector<int> walkers;
        for (int row : c.rows) {
            expected.insert(expected.end(), {"Замена", "back"});
            walkers.push_back(SubstitutedEntity(m, row));
        }
        EXPECT_EQ(o.seen, expected);
        EXPECT_EQ(o.walkers, walkers);
        EXPECT_FALSE(SubstitutionWaiting(m));
        EXPECT_TRUE(m.Flow.substitutionsLink);
        int made = 0;
        for (const MatchEventRecord& e : m.Events) made += e.kind == MatchEventKind::Substitution;
        EXPECT_EQ(made, int(c.rows.size()));
    }
}

// What follows a banner runs the moment its timer closes it, before anything else due then:
// a driver's action at that very instant sees the tick already running again.
TEST(MatchFlowRules, ABannersRestRunsAsItsTimerClosesIt) {
    Match m = Prepared(false);
    BallOutRight(m);
    m.Time.SetEnabled(BannerTimer, false);  // its first tick has been and gone
    TWords o;
    m.Time.SetEnabled(TickTimer, true);
    RunNext(m, o);  // the corner's banner goes up at 50
    ASSERT_TRUE(m.Flow.bannerUp);
    EXPECT_EQ(m.Flow.bannerUntil, 2050);
    EXPECT_FALSE(m.Time.Enabled(TickTimer));

    struct TProbe : TWords {
        bool tickRunning = false;
        bool bannerUp = true;
        void DriverAction(Match& mm, int) override {
            tickRunning = mm.Time.Enabled(TickTimer);
            bannerUp = mm.Flow.bannerUp;
        }
    } probe;
    m.Time.RunAt(2050, 1);  // scheduled after the banner's timer was armed: runs after it
    AdvanceTo(m, probe, 2050);
    EXPECT_FALSE(probe.bannerUp);
    EXPECT_TRUE(probe.tickRunning);
    EXPECT_EQ(m.Time.Due(TickTimer), 2100);
    EXPECT_EQ(m.MatchEvent, mePlay);
}

}  // namespace
}  // namespace kestrava::testing
