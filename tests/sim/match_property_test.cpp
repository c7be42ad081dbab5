// Whole-tick behaviour: seeded runs of thousands of ticks checked after every tick for the
// invariants of the match state, replay of a seed, and the order in which one tick's events
// replace each other.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "../common/match_fixture.h"
#include "../common/match_invariants.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/steering.h"
#include "engine/tick.h"

using namespace kestrava;

namespace {

void StartSeededMatch(Match& m, std::uint64_t seed) {
    ClearMatchState(m);
    SetRandomSeed(m.Rng, seed);
    ResetMatch(m);
    RandomizeVelocities(m);
    m.MatchEvent = mePlay;
}

bool CallsASetUp(int event) {
    switch (event) {
    case mePenaltyTo1:
    case mePenaltyTo2:
    case meFreeKickTo1:
    case meFreeKickTo2:
    case meCornerTo1:
    case meCornerTo2:
    case meGoalKickTo1:
    case meGoalKickTo2: return true;
    default: return false;
    }
}

// Everything the invariants below say about the state after one tick; empty when all hold.
std::string BrokenInvariants(Match& m, int event, const std::array<std::pair<int, int>, 23>& before) {
    std::ostringstream out;
    out << kestrava::testing::BrokenMatchInvariants(m);

    // A player that took an ordinary step stands on a play row. (Set-ups may place a taker or
    // a wall off them until its next step; the substitution walk has no row limit.)
    const bool walking = m.PlayPhase == ppSubWalkOut || m.PlayPhase == ppSubWalkBack;
    if (!CallsASetUp(event) && !walking) {
        for (int i = 1; i <= 22; ++i) {
            const Entity& p = m.Entities[i];
            const bool moved = p.X != before[i].first || p.Y != before[i].second;
            if (moved && (p.Y < TopPlayRow || p.Y > BottomPlayRow)) out << "player " << i << " on row " << p.Y << "; ";
        }
    }

    const bool handled = CallsASetUp(event) || event == meGoal || event == meExtraTime;
    if (handled && m.MatchEvent != mePlay) out << "event " << event << " left MatchEvent " << m.MatchEvent << "; ";
    return out.str();
}

}  // namespace

using MatchProperties = kestrava::testing::MatchTest;

TEST_F(MatchProperties, InvariantsHoldAfterEveryTickOverManySeeds) {
    constexpr int Seeds = 40;
    constexpr int Ticks = 3000;
    int goals = 0, freeKicks = 0, penalties = 0, corners = 0, goalKicks = 0, shots = 0;
    for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
        StartSeededMatch(m, seed);
        for (int tick = 1; tick <= Ticks; ++tick) {
            std::array<std::pair<int, int>, 23> before{};
            for (int i = 1; i <= 22; ++i) before[i] = {m.Entities[i].X, m.Entities[i].Y};
            const int event = SimulateTick(m);
            const std::string broken = BrokenInvariants(m, event, before);
            ASSERT_TRUE(broken.empty()) << "seed " << seed << " tick " << tick << ": " << broken;
            goalKicks += event == meGoalKickTo1 || event == meGoalKickTo2;
        }
        goals += m.Goals1 + m.Goals2;
        freeKicks += m.FreeKicks1 + m.FreeKicks2;
        penalties += m.Penalties1 + m.Penalties2;
        corners += m.Corners1 + m.Corners2;
        shots += m.Shots1 + m.Shots2;
    }
    // The runs must actually reach the rules they are meant to exercise.
    EXPECT_GT(goals, 0);
    EXPECT_GT(freeKicks, 0);
    EXPECT_GT(corners, 0);
    EXPECT_GT(goalKicks, 0);
    EXPECT_GT(shots, 0);
    RecordProperty("goals", goals);
    RecordProperty("penalties", penalties);
}

TEST_F(MatchProperties, OneSeedReplaysTheSameMatch) {
    auto run = [this](std::uint64_t seed) {
        StartSeededMatch(m, seed);
        std::ostringstream trace;
        for (int tick = 0; tick < 2000; ++tick) trace << SimulateTick(m) << ',';
        for (int i = 1; i <= BallIndex; ++i)
            trace << m.Entities[i].X << ' ' << m.Entities[i].Y << ' ' << m.Entities[i].VX << ' ' << m.Entities[i].VY
                  << ';';
        trace << m.Goals1 << ':' << m.Goals2 << ' ' << m.Shots1 << ' ' << m.Shots2 << ' ' << m.FreeKicks1 << ' '
              << m.FreeKicks2;
        return trace.str();
    };
    const std::string first = run(4242);
    EXPECT_EQ(run(4242), first);
    EXPECT_NE(run(4243), first);
}

TEST_F(MatchProperties, BallEventReplacesAFoulRaisedEarlierInTheTick) {
    ClearMatchState(m);
    m.Tactic1 = m.Tactic2 = tcDefence;
    m.MatchEvent = mePlay;
    for (int i = 1; i <= 22; ++i) m.Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
    // Player 2 (third in the order, after both keepers) lands on player 13, who then runs off.
    m.Entities[2] = {.X = 200, .Y = 60};
    m.Entities[13] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 1.5};
    m.Entities[BallIndex] = {.X = 429, .Y = 55};  // on the right goal line: a goal for team 1
    for (std::uint64_t s = 1;; ++s) {             // a seed whose third draw is a foul
        SetRandomSeed(m.Rng, s);
        Random(m.Rng, 20);
        Random(m.Rng, 20);
        if (Random(m.Rng, 20) < 5) {
            SetRandomSeed(m.Rng, s);
            break;
        }
    }

    EXPECT_EQ(SimulateTick(m), meGoal);
    EXPECT_EQ(m.MatchEvent, mePlay);
    EXPECT_EQ(m.Goals1, 1);
    EXPECT_EQ(m.FreeKicks2, 1);           // the foul is still counted ...
    EXPECT_EQ(m.PlayPhase, ppFreeKick2);  // ... and its phase and taker remain, with no set-up
    EXPECT_EQ(m.BallHolder, 13);
    EXPECT_EQ(m.Entities[5].X, 1000 + 40 * 5 - 2);  // parked beyond the goal line: bounced, not placed
}

TEST_F(MatchProperties, EachPlayerSeesThePlayersSteppedBeforeItInTheTick) {
    // (earlier, later) in the stepping order: the earlier one moves onto the later one's pixel
    // before the later one moves away, so only the earlier one can foul.
    const std::pair<int, int> pairs[] = {{12, 1}, {2, 13}, {3, 14}, {4, 15},  {5, 16}, {6, 17},
                                         {18, 7}, {19, 8}, {20, 9}, {21, 10}, {22, 11}};
    for (auto [earlier, later] : pairs) {
        bool fouled = false;
        for (std::uint64_t seed = 1; seed <= 64 && !fouled; ++seed) {
            ClearMatchState(m);
            m.Tactic1 = m.Tactic2 = tcDefence;
            m.MatchEvent = mePlay;
            for (int i = 1; i <= 22; ++i) m.Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
            m.Entities[BallIndex] = {.X = 300, .Y = 120};  // in play, out of everyone's reach
            m.Entities[later] = {.X = 200, .Y = 60, .VY = 3.0};
            m.Entities[earlier] = {.X = 200, .Y = 62, .VY = -2.0};
            SetRandomSeed(m.Rng, seed);
            StepAll(m);
            if (m.MatchEvent == mePlay) continue;
            fouled = true;
            EXPECT_EQ(m.MatchEvent, IsTeam1(earlier) ? meFreeKickTo2 : meFreeKickTo1) << earlier << " before " << later;
            EXPECT_EQ(m.BallHolder, later) << earlier << " before " << later;
        }
        EXPECT_TRUE(fouled) << earlier << " should step before " << later;
    }
}
