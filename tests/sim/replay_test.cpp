// A match played again from its seed and its user's recorded actions is the same match, tick
// for tick: substitutions raised as a window raises them (between two steps of its pacing,
// also at the very instant of a tick, and with the match paused behind a side screen), by a
// driver's action on the timeline, and by a driver during a tick; and the close.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../common/match_state_text.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"

namespace kestrava::testing {
namespace {

constexpr int SubstituteAction = view::FirstScheduledSubstitution;  // a driver's one-shot action: + pitch row

// One line per tick as the tick log writes it (codes, every entity), and a user's stand-in.
class TTickLog : public view::MatchDriver {
public:
    std::vector<std::string> ticks;
    std::function<void(Match&)> inTick;  // acts after a tick's movement

    void TickMoved(Match& m) override {
        std::string line = std::to_string(m.Flow.ticks) + ":" + std::to_string(m.MatchEvent) + "," +
                           std::to_string(m.PlayPhase) + "," + std::to_string(m.BallHolder) + "," +
                           std::to_string(m.MatchMinute);
        for (int i = 1; i <= EntityCount; ++i) {
            const Entity& e = m.Entities[static_cast<std::size_t>(i)];
            line += "|" + std::to_string(e.X) + "," + std::to_string(e.Y) + "," + std::to_string(e.VX) + "," +
                    std::to_string(e.VY) + "," + std::to_string(e.HasBall);
        }
        ticks.push_back(line);
        if (inTick) inTick(m);
    }
    void DriverAction(Match& m, int id) override {
        if (id > SubstituteAction) RaiseSubstitution(m, id - SubstituteAction, 2);
    }
};

void Start(Match& m, FlowObserver& o, std::uint64_t seed, int competition) {
    StartSeededMatch(m, o, seed, competition);
}

struct TLive {
    Match match;
    std::vector<std::string> ticks;
};

// A watched match as a window plays it: paced by a wall clock whose steps are not the tick's,
// with four substitutions (one put on the timeline as a driver does, one during a tick, one
// at the instant of a tick, one chosen on a side screen), two tactic changes (one between two
// steps, one on the side screen) and the close clicked at the end.
TLive PlayLive(std::uint64_t seed, int competition) {
    TLive live;
    Match& m = live.match;
    TTickLog o;
    Start(m, o, seed, competition);
    m.Time.RunAt(30'000, SubstituteAction + 3);
    o.inTick = [](Match& match) {
        if (match.Flow.ticks == 900) RaiseSubstitution(match, 5, 1);
    };
    bool paused = false;
    bool atTick = false;
    bool storm = false;
    for (Millis t = 37; FlowRunning(m) && t < 400'000; t += 37) {
        AdvanceTo(m, o, t);
        if (!storm && m.Time.Now() >= 20'000) storm = ChangeTactic(m, 2, tcStorm);
        if (!paused && m.Time.Now() >= 60'000) {
            // A side screen: the window does not run the match while the user chooses, so
            // both choices come at the instant where it stands.
            paused = true;
            RaiseSubstitution(m, 7, 4);
            ChangeTactic(m, 1, tcFortress);
        }
        if (!atTick && m.Time.Now() >= 75'000 && m.Flow.stepTime == m.Time.Now() && m.Time.Enabled(TickTimer)) {
            atTick = true;  // everything due now has run, this instant's tick included
            RaiseSubstitution(m, 2, 3);
        }
        if (m.MatchEvent == meEnded && m.Time.Now() > 150'000) ClickClose(m, o, {});
    }
    if (FlowRunning(m)) ClickClose(m, o, {});
    live.ticks = o.ticks;
    return live;
}

TEST(Replay, AWatchedMatchWithSubstitutionsPlaysAgainTickForTick) {
    for (const int competition : {cmLeague, cmCup}) {
        SCOPED_TRACE(competition);
        const TLive live = PlayLive(41, competition);
        const std::vector<UserAction>& done = live.match.Actions.done;
        ASSERT_EQ(done.size(), 7u);
        int substitutions = 0;
        int tactics = 0;
        for (const MatchEventRecord& e : live.match.Events) {
            substitutions += e.kind == MatchEventKind::Substitution;
            tactics += e.kind == MatchEventKind::Tactic;
        }
        EXPECT_EQ(substitutions, 4);
        EXPECT_EQ(tactics, 2);
        EXPECT_EQ(std::pair(live.match.Tactic1, live.match.Tactic2), std::pair(int(tcFortress), int(tcStorm)));
        // The driver's action came at its instant, one during a tick (after its movement),
        // the others after everything due at theirs.
        EXPECT_EQ(done[0].kind, ActionKind::Tactic);
        EXPECT_EQ(done[1].at.time, 30'000);
        int duringTicks = 0;
        for (const UserAction& a : done) duringTicks += a.at.order % 2;
        EXPECT_EQ(duringTicks, 1);
        EXPECT_EQ(done.back().kind, ActionKind::Close);

        Match again;
        TTickLog o;
        Start(again, o, 41, competition);
        SetScript(again, done);
        RunUntilIdle(again, o);
        EXPECT_EQ(o.ticks, live.ticks);
        EXPECT_EQ(StateText(again), StateText(live.match));

        // ... and the actions made it a different match from the one without them.
        Match alone;
        TTickLog plain;
        Start(alone, plain, 41, competition);
        RunUntilIdle(alone, plain);
        EXPECT_NE(plain.ticks, live.ticks);
    }
}

TEST(Replay, AnActionPutAheadOfItsInstantWouldLandBeforeThatInstantsTick) {
    // Why a moment carries its order: a substitution raised after the tick due at its instant
    // (as a window raises it) and one put on the timeline for that instant at the start (it
    // then runs ahead of a tick enabled later, ties going by enabling) make two different
    // matches, and each replays as itself.
    Millis tickAt = 0;
    {
        Match probe;
        TTickLog o;
        Start(probe, o, 7, cmLeague);
        AdvanceTo(probe, o, 20'000);
        ASSERT_EQ(probe.MatchEvent, mePlay);
        ASSERT_TRUE(probe.Time.Enabled(TickTimer));
        tickAt = probe.Time.Due(TickTimer);
    }
    std::vector<std::string> runs[2];
    std::vector<UserAction> recorded[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        Match m;
        TTickLog o;
        Start(m, o, 7, cmLeague);
        if (ahead) m.Time.RunAt(tickAt, SubstituteAction + 4);
        AdvanceTo(m, o, tickAt);
        if (!ahead) RaiseSubstitution(m, 4, 2);
        RunUntilIdle(m, o);
        runs[ahead] = o.ticks;
        recorded[ahead] = m.Actions.done;
        EXPECT_EQ(m.Actions.done.front().at.time, tickAt);
    }
    EXPECT_NE(runs[0], runs[1]);
    EXPECT_LT(recorded[1].front().at.order, recorded[0].front().at.order);
    for (int ahead = 0; ahead < 2; ++ahead) {
        Match again;
        TTickLog o;
        Start(again, o, 7, cmLeague);
        SetScript(again, recorded[ahead]);
        RunUntilIdle(again, o);
        EXPECT_EQ(o.ticks, runs[ahead]) << (ahead ? "put ahead on the timeline" : "raised after the tick");
    }
}

TEST(Replay, AMatchClosedFromOutsideUnderABannerEndsAtTheSameTick) {
    // A window closed while a set piece's banner is up: the banner goes with it, and its rest
    // starts the tick again, which nothing runs any more. Played again, the close comes at
    // the same place and no tick follows it either.
    Match live;
    TTickLog o;
    Start(live, o, 7, cmLeague);
    for (Millis t = 50; FlowRunning(live); t += 50) {
        AdvanceTo(live, o, t);
        if (live.Time.Now() > 60'000 && live.Flow.bannerUp && live.Flow.bannerWord != "Гол") StopMatch(live, o, {});
    }
    ASSERT_EQ(live.Actions.done.back().kind, ActionKind::Stop);
    EXPECT_TRUE(live.Time.Enabled(TickTimer));

    Match again;
    TTickLog replayed;
    Start(again, replayed, 7, cmLeague);
    SetScript(again, live.Actions.done);
    RunUntilIdle(again, replayed);
    EXPECT_EQ(replayed.ticks, o.ticks);
    EXPECT_EQ(StateText(again), StateText(live));
}

TEST(Replay, AScriptFromAnotherMatchNeverHangsOrBreaksTheFlow) {
    // Actions far past the end, out of reach of any event, a close before the walk-on: each
    // is performed at the latest when nothing else is left, and the match still ends.
    const std::vector<std::vector<UserAction>> scripts = {
        {UserAction::Substitute({1'000'000'000'000, 999'999}, 11, 4)},
        {UserAction::Substitute({50, 1'000'000}, 1, 1), UserAction::Substitute({50, 1'000'000}, 1, 1)},
        {UserAction::Close({0, 0})},
        {UserAction::Stop({40'000, 3})},
    };
    for (const auto& script : scripts) {
        Match m;
        TTickLog o;
        Start(m, o, 120, cmLeague);
        SetScript(m, script);
        RunUntilIdle(m, o);
        EXPECT_TRUE(m.Flow.closed);
        EXPECT_EQ(m.Actions.next, script.size());
    }
}

}  // namespace
}  // namespace kestrava::testing
