// A match's futures (engine/futures.h; MatchEngine::Chances and WhatIf): asking for them
// never changes the match, the same match, moment and count give the same figures however
// they are played (threads, a copy, the match replayed from its file), a future that stops
// at the walk-off ends as the whole run to the close would, every kind of match counts its
// futures by how it is decided, a what-if's difference is the move's, and bad requests get a
// clear message. That the chances are honest is tests/sim/chance_calibration_test.cpp's.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/futures.h"
#include "engine/host_values.h"
#include "engine/match.h"

namespace {

using namespace kestrava;

HostValues Cup() {
    HostValues v;
    v.competition = Competition::Cup;
    return v;
}

// Every figure, the scores included, compared exactly: shares are counts over the same count.
void ExpectSame(const FutureChances& a, const FutureChances& b, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.futures, b.futures);
    EXPECT_EQ(a.timeMs, b.timeMs);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.goals1, b.goals1);
    EXPECT_EQ(a.goals2, b.goals2);
    EXPECT_EQ(a.cup, b.cup);
    EXPECT_EQ(a.team1Wins, b.team1Wins);
    EXPECT_EQ(a.draw, b.draw);
    EXPECT_EQ(a.team2Wins, b.team2Wins);
    EXPECT_EQ(a.team1Through, b.team1Through);
    EXPECT_EQ(a.team2Through, b.team2Through);
    EXPECT_EQ(a.decidedOnClosing, b.decidedOnClosing);
    EXPECT_EQ(a.extraTime, b.extraTime);
    EXPECT_EQ(a.expectedGoals1, b.expectedGoals1);
    EXPECT_EQ(a.expectedGoals2, b.expectedGoals2);
    ASSERT_EQ(a.scores.size(), b.scores.size());
    for (std::size_t i = 0; i < a.scores.size(); ++i) {
        EXPECT_EQ(a.scores[i].goals1, b.scores[i].goals1) << "score " << i;
        EXPECT_EQ(a.scores[i].goals2, b.scores[i].goals2) << "score " << i;
        EXPECT_EQ(a.scores[i].futures, b.scores[i].futures) << "score " << i;
    }
}

// What a host hears and reads of a whole match.
struct THeard {
    std::vector<std::string> ticks, effects;
    int providerAsked = 0;
    MatchResult result;
    std::vector<Event> events;
};

THeard PlayAndHear(const HostValues& values, std::uint64_t seed, bool askChances) {
    THeard h;
    MatchEngine m(values, seed);
    m.SetTickHook([&](std::int64_t, const std::string& line) { h.ticks.push_back(line); });
    m.SetEffectHook([&](const std::string& name) { h.effects.push_back(name); });
    m.SetResultProvider([&](int, int, int& g1, int& g2) {
        ++h.providerAsked;
        g1 = 1;
        g2 = 0;
    });
    const auto ask = [&] {
        if (!askChances) return;
        m.Chances(40);
        m.WhatIf(Input::Play(Tactic::Storm), 20, 3);
        m.WhatIf(Input::Substitute(4, 2), 20, 1);
    };
    ask();  // the match as it is shown
    for (int minute : {20, 45, 80, 95, 110}) {
        m.AdvanceToMinute(minute);
        ask();
    }
    h.result = m.RunToEnd();
    ask();  // and once it is closed
    h.events = m.Events();
    return h;
}

TEST(Futures, AskingForChancesLeavesTheMatchAsItWas) {
    // A league match with goals, and a cup tie that goes into extra time and is decided on
    // closing by the provider (which the futures must never ask).
    const struct {
        const char* what;
        HostValues values;
        std::uint64_t seed;
    } cases[] = {{"league, seed 7", HostValues{}, 7}, {"cup into extra time, seed 9", Cup(), 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const THeard plain = PlayAndHear(c.values, c.seed, false);
        const THeard asked = PlayAndHear(c.values, c.seed, true);
        EXPECT_EQ(asked.ticks, plain.ticks) << "the tick log, line for line";
        EXPECT_EQ(asked.effects, plain.effects);
        EXPECT_EQ(asked.providerAsked, plain.providerAsked);
        EXPECT_EQ(asked.result.finalGoals1, plain.result.finalGoals1);
        EXPECT_EQ(asked.result.finalGoals2, plain.result.finalGoals2);
        EXPECT_EQ(asked.result.decidedGoals1, plain.result.decidedGoals1);
        EXPECT_EQ(asked.result.decidedGoals2, plain.result.decidedGoals2);
        ASSERT_EQ(asked.events.size(), plain.events.size());
        for (std::size_t i = 0; i < plain.events.size(); ++i) {
            EXPECT_EQ(asked.events[i].kind, plain.events[i].kind) << "event " << i;
            EXPECT_EQ(asked.events[i].tick, plain.events[i].tick) << "event " << i;
        }
        EXPECT_GT(plain.ticks.size(), 1900u);
    }
}

TEST(Futures, TheSameMatchMomentAndCountGiveTheSameFigures) {
    constexpr int kFutures = 150;
    // A match with the user's moves before and after the moment: a tactic at 30, a substitution at 50.
    MatchEngine live(HostValues{}, 11);
    live.AdvanceToMinute(30);
    ASSERT_EQ(live.Apply(Input::Play(Tactic::Attack)), InputOutcome::Taken);
    live.AdvanceToMinute(45);
    const FutureChances at45 = live.Chances(kFutures, 1);
    EXPECT_EQ(at45.futures, kFutures);
    EXPECT_EQ(at45.minute, 45);

    for (int threads : {2, 3, 8, 0})
        ExpectSame(live.Chances(kFutures, threads), at45, std::to_string(threads) + " threads");
    const MatchEngine copy(live);
    ExpectSame(copy.Chances(kFutures, 4), at45, "a copy");
    ExpectSame(live.At(live.Now()).Chances(kFutures), at45, "the match looked back at, at this moment");

    // Replayed from its file, the substitution still to come at minute 45 is not part of its
    // futures, as it was no part of the live match's then.
    live.AdvanceToMinute(50);
    ASSERT_EQ(live.Apply(Input::Substitute(7, 1)), InputOutcome::Taken);
    live.RunToEnd();
    MatchEngine replay = MatchEngine::FromMatchFile(live.ToMatchFile());
    replay.AdvanceToMinute(45);
    ExpectSame(replay.Chances(kFutures), at45, "the match replayed from its file");

    // A match seeded from the clock keeps a seed for its futures: its copies foretell alike.
    MatchEngine clock{HostValues{}};
    clock.AdvanceToMinute(20);
    ExpectSame(MatchEngine(clock).Chances(60, 2), clock.Chances(60, 5), "a copy of a match seeded from the clock");
}

// RunToEnd's closing on the engine alone, played through the walk-off to the close.
class TRunToEnd : public FlowObserver {
public:
    void TickMoved(Match& m) override {
        if (!closing_ && CloseDue(m, 0)) {
            closing_ = true;
            m.Time.RunAt(m.Time.Now(), FirstDriverTimer);
        }
    }
    void DriverAction(Match& m, int) override {
        if (m.Flow.closed) return;
        if (m.Flow.bannerUp) {
            m.Time.RunAt(m.Time.Now() + TickMs, FirstDriverTimer);
            return;
        }
        ClickClose(m, *this, {});
    }
    void Idle(Match& m) override { ClickClose(m, *this, {}); }

private:
    bool closing_ = false;
};

TEST(Futures, AFutureEndsAsTheWholeRunToTheCloseWouldEnd) {
    // A future stops once the walk-off begins; played on through it to the close instead, it
    // must end with the same score, the same decision on closing and the same team through.
    HostValues storming;
    storming.tactic1 = storming.tactic2 = Tactic::Storm;
    const struct {
        const char* what;
        HostValues values;
        std::uint64_t seed;
        int minute;
        int futures;
    } cases[] = {
        {"league at 45", HostValues{}, 7, 45, 24},
        // Futures 49, 64 and 68 score after the final whistle: in the tick between the
        // finish's banner and the walk-off.
        {"league at 88, both storming", storming, 12, 88, 72},
        {"cup, level at 85", Cup(), 9, 85, 24},
        {"cup, level at 85, another", Cup(), 5, 85, 24},
        {"cup in extra time", Cup(), 3, 100, 24},
    };
    int extraTime = 0, decided = 0, through = 0, walkedOff = 0;
    for (const auto& c : cases) {
        Match m;
        SetRandomSeed(m.Rng, c.seed);
        CreateFlow(m);
        DeclareMatch(m, c.values);
        TRunToEnd live;
        ShowMatch(m, live);
        while (m.Flow.shownMinute < c.minute) RunNext(m, live);
        const Match start = FutureStart(m);
        for (std::uint64_t k = 0; k < std::uint64_t(c.futures); ++k) {
            SCOPED_TRACE(std::string(c.what) + ", future " + std::to_string(k));
            const FutureOutcome stopped = PlayFuture(start, c.seed, k);
            Match whole = start;
            SetRandomSeed(whole.Rng, FutureSeed(c.seed, start.Time.Now(), k));
            TRunToEnd closer;
            RunUntilIdle(whole, closer);
            ASSERT_TRUE(whole.Flow.closed);
            EXPECT_EQ(stopped.goals1, whole.FinalGoals1);
            EXPECT_EQ(stopped.goals2, whole.FinalGoals2);
            EXPECT_EQ(stopped.decidedOnClosing, whole.Flow.providerRequests > 0);
            EXPECT_EQ(stopped.extraTime, whole.CompetitionMode != cmLeague && whole.MatchMinute > 90);
            if (c.values.competition == Competition::Cup && !stopped.decidedOnClosing)
                EXPECT_EQ(stopped.through, whole.Goals1 > whole.Goals2 ? 1 : 2);
            else
                EXPECT_EQ(stopped.through, 0);
            extraTime += stopped.extraTime;
            decided += stopped.decidedOnClosing;
            through += stopped.through != 0;
            walkedOff += whole.MatchEvent == meEnded;
        }
    }
    // The cases reach every ending.
    EXPECT_GT(extraTime, 0);
    EXPECT_GT(decided, 0);
    EXPECT_GT(through, 0);
    EXPECT_GT(walkedOff, 0);
}

TEST(Futures, EachKindOfMatchCountsItsFuturesByHowItIsDecided) {
    constexpr int kFutures = 60;
    const auto sum = [](const FutureChances& c) {
        int n = 0;
        for (const ScoreChance& s : c.scores) n += s.futures;
        return n;
    };
    {
        SCOPED_TRACE("a league match at 45");
        MatchEngine m(HostValues{}, 7);
        m.AdvanceToMinute(45);
        const FutureChances c = m.Chances(kFutures);
        EXPECT_FALSE(c.cup);
        EXPECT_DOUBLE_EQ(c.team1Wins + c.draw + c.team2Wins, 1.0);
        EXPECT_EQ(c.team1Through + c.team2Through + c.decidedOnClosing + c.extraTime, 0.0);
        EXPECT_EQ(sum(c), kFutures);
        EXPECT_GE(c.expectedGoals1, 0.0);
        EXPECT_GE(c.expectedGoals2, 0.0);
        for (std::size_t i = 1; i < c.scores.size(); ++i) EXPECT_GE(c.scores[i - 1].futures, c.scores[i].futures);
        for (const ScoreChance& s : c.scores) {
            EXPECT_GE(s.goals1, c.goals1);
            EXPECT_GE(s.goals2, c.goals2);
            EXPECT_DOUBLE_EQ(s.share, double(s.futures) / kFutures);
        }
    }
    {
        SCOPED_TRACE("a cup tie level at 85: through on the pitch or decided on closing");
        MatchEngine m(Cup(), 5);
        m.AdvanceToMinute(85);
        ASSERT_EQ(m.Goals(1), m.Goals(2));
        const FutureChances c = m.Chances(kFutures);
        EXPECT_TRUE(c.cup);
        EXPECT_DOUBLE_EQ(c.team1Through + c.team2Through + c.decidedOnClosing, 1.0);
        EXPECT_GT(c.extraTime, 0.0);
        EXPECT_GT(c.team1Through + c.team2Through, 0.0);
        EXPECT_LE(c.team1Through, c.team1Wins);
        EXPECT_LE(c.team2Through, c.team2Wins);
    }
    {
        SCOPED_TRACE("a cup tie at 120 in extra time: the closing decides every future");
        MatchEngine m(Cup(), 3);
        m.AdvanceToMinute(121);
        ASSERT_EQ(m.CurrentPhase(), Phase::ExtraTime);
        const FutureChances c = m.Chances(kFutures);
        EXPECT_EQ(c.decidedOnClosing, 1.0);
        EXPECT_EQ(c.extraTime, 1.0);
        EXPECT_EQ(c.team1Through + c.team2Through, 0.0);
    }
    {
        SCOPED_TRACE("a match nobody watches: nobody plays, the provider gives the result");
        HostValues v;
        v.watched = false;
        const FutureChances c = MatchEngine(v, 3).Chances(kFutures);
        EXPECT_EQ(c.decidedOnClosing, 1.0);
        ASSERT_EQ(c.scores.size(), 1u);
        EXPECT_EQ(c.scores[0].goals1 + c.scores[0].goals2, 0);
    }
    {
        SCOPED_TRACE("a closed match: every future is the match as it ended");
        MatchEngine m(HostValues{}, 7);
        const MatchResult r = m.RunToEnd();
        const FutureChances c = m.Chances(kFutures);
        ASSERT_EQ(c.scores.size(), 1u);
        EXPECT_EQ(c.scores[0].goals1, r.finalGoals1);
        EXPECT_EQ(c.scores[0].goals2, r.finalGoals2);
        EXPECT_EQ(c.expectedGoals1 + c.expectedGoals2, 0.0);
        EXPECT_EQ(r.finalGoals1 > r.finalGoals2    ? c.team1Wins
                  : r.finalGoals1 == r.finalGoals2 ? c.draw
                                                   : c.team2Wins,
                  1.0);
    }
}

TEST(Futures, AWhatIfsDifferenceIsTheMovesOwn) {
    constexpr int kFutures = 400;
    MatchEngine m(HostValues{}, 7);
    m.AdvanceToMinute(60);
    const FutureChances now = m.Chances(kFutures);

    // The tactic the team already plays changes nothing: on the same futures' numbers the two
    // sides are the same futures, figure for figure.
    const WhatIfChances same = m.WhatIf(Input::Play(Tactic::Defence), kFutures);
    EXPECT_EQ(same.outcome, InputOutcome::Taken);
    ExpectSame(same.without, now, "without the move");
    ExpectSame(same.with, now, "with the tactic already played");

    // Storming from minute 60 opens the match up (as team 1 against defence about 3.3 goals a
    // match instead of 1.4): about 0.6 more goals in the last 30 minutes, where the futures'
    // standard error is about 0.05.
    const WhatIfChances storm = m.WhatIf(Input::Play(Tactic::Storm), kFutures);
    EXPECT_EQ(storm.outcome, InputOutcome::Taken);
    ExpectSame(storm.without, now, "without the storm");
    EXPECT_GT(storm.with.expectedGoals1 + storm.with.expectedGoals2, now.expectedGoals1 + now.expectedGoals2 + 0.3);

    const WhatIfChances sub = m.WhatIf(Input::Substitute(9, 3), kFutures);
    EXPECT_EQ(sub.outcome, InputOutcome::Taken);
    EXPECT_NE(sub.with.expectedGoals1 + sub.with.expectedGoals2, now.expectedGoals1 + now.expectedGoals2)
        << "a player walking off and back changes the futures";

    // A move the match would not take changes nothing.
    MatchEngine walkedOff(HostValues{}, 7);
    while (!walkedOff.WalkedOff()) walkedOff.Step();
    HostValues notWatched;
    notWatched.watched = false;
    const MatchEngine unwatched(notWatched, 1);
    MatchEngine closed(HostValues{}, 7);
    closed.RunToEnd();
    const struct {
        const char* what;
        const MatchEngine& match;
        Input move;
        InputOutcome outcome;
    } refused[] = {
        {"a substitution after the final whistle", walkedOff, Input::Substitute(2), InputOutcome::MatchFinished},
        {"a tactic in a match nobody watches", unwatched, Input::Play(Tactic::Storm), InputOutcome::NotWatched},
        {"a tactic once the match is closed", closed, Input::Play(Tactic::Storm), InputOutcome::MatchClosed},
    };
    for (const auto& r : refused) {
        const WhatIfChances w = r.match.WhatIf(r.move, 30);
        EXPECT_EQ(w.outcome, r.outcome) << r.what;
        ExpectSame(w.with, w.without, r.what);
    }
}

TEST(Futures, BadRequestsAreRefusedWithAMessage) {
    const MatchEngine m(HostValues{}, 7);
    const struct {
        const char* what;
        std::function<void()> call;
        const char* message;
    } bad[] = {
        {"no futures", [&] { m.Chances(0); }, "Chances: futures are 1..1000000, not 0"},
        {"too many futures", [&] { m.Chances(MatchEngine::MaxFutures + 1); }, "futures are 1..1000000"},
        {"threads below 0", [&] { m.Chances(10, -1); }, "threads are 0 (one per core) ..256, not -1"},
        {"too many threads", [&] { m.WhatIf(Input::Play(Tactic::Storm), 10, 257); }, "WhatIf: threads are"},
        {"a close", [&] { m.WhatIf(Input::Close(), 10); }, "a substitution or a tactic change, not a close"},
        {"a row the lists do not have", [&] { m.WhatIf(Input::Substitute(12), 10); },
         "pitch row 1..11 and bench row 1..4, not 12 and 1"},
        {"no tactic", [&] { m.WhatIf(Input::Play(Tactic(7)), 10); }, "tactic 7 is not a tactic"},
    };
    for (const auto& b : bad) {
        try {
            b.call();
            ADD_FAILURE() << b.what << ": taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.what << ": " << e.what();
        }
    }

    // From inside the match's own hook the match stands in the middle of a tick.
    MatchEngine hooked(HostValues{}, 7);
    std::string inside;
    hooked.SetTickHook([&](std::int64_t, const std::string&) {
        if (!inside.empty()) return;
        try {
            hooked.Chances(5);
            inside = "taken";
        } catch (const std::logic_error& e) {
            inside = e.what();
        }
    });
    hooked.Step();
    EXPECT_NE(inside.find("cannot be played from inside its own hook"), std::string::npos) << inside;

    MatchEngine moved(HostValues{}, 7);
    MatchEngine into(std::move(moved));
    EXPECT_THROW(moved.Chances(5), std::logic_error);  // NOLINT(bugprone-use-after-move): the point
    EXPECT_THROW(moved.WhatIf(Input::Play(Tactic::Storm), 5), std::logic_error);
}

}  // namespace
