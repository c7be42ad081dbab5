// Whole-tick behaviour: seeded runs of thousands of ticks checked after every tick for the
// invariants of the match state, replay of a seed, and the order in which one tick's events
// replace each other.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "../common/match_invariants.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/screen_link.h"
#include "engine/steering.h"
#include "engine/tick.h"

using namespace kestrava;

namespace {

void StartSeededMatch(std::uint64_t seed) {
    SetScreenLink(nullptr);
    DefaultScreenLink().SetScoreCaption(1, "0");
    DefaultScreenLink().SetScoreCaption(2, "0");
    ClearMatchState();
    SetRandomSeed(seed);
    ResetMatch();
    RandomizeVelocities();
    MatchEvent = mePlay;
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
std::string BrokenInvariants(int event, const std::array<std::pair<int, int>, 23>& before) {
    std::ostringstream out;
    out << kestrava::testing::BrokenMatchInvariants();

    // A player that took an ordinary step stands on a play row. (Set-ups may place a taker or
    // a wall off them until its next step; the substitution walk has no row limit.)
    const bool walking = PlayPhase == ppSubWalkOut || PlayPhase == ppSubWalkBack;
    if (!CallsASetUp(event) && !walking) {
        for (int i = 1; i <= 22; ++i) {
            const TEntity& p = Entities[i];
            const bool moved = p.X != before[i].first || p.Y != before[i].second;
            if (moved && (p.Y < TopPlayRow || p.Y > BottomPlayRow)) out << "player " << i << " on row " << p.Y << "; ";
        }
    }

    const bool handled = CallsASetUp(event) || event == meGoal || event == meExtraTime;
    if (handled && MatchEvent != mePlay) out << "event " << event << " left MatchEvent " << MatchEvent << "; ";
    return out.str();
}

}  // namespace

TEST(MatchProperties, InvariantsHoldAfterEveryTickOverManySeeds) {
    constexpr int Seeds = 40;
    constexpr int Ticks = 3000;
    int goals = 0, freeKicks = 0, penalties = 0, corners = 0, goalKicks = 0, shots = 0;
    for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
        StartSeededMatch(seed);
        for (int tick = 1; tick <= Ticks; ++tick) {
            std::array<std::pair<int, int>, 23> before{};
            for (int i = 1; i <= 22; ++i) before[i] = {Entities[i].X, Entities[i].Y};
            const int event = SimulateTick();
            const std::string broken = BrokenInvariants(event, before);
            ASSERT_TRUE(broken.empty()) << "seed " << seed << " tick " << tick << ": " << broken;
            goalKicks += event == meGoalKickTo1 || event == meGoalKickTo2;
        }
        goals += Goals1 + Goals2;
        freeKicks += FreeKicks1 + FreeKicks2;
        penalties += Penalties1 + Penalties2;
        corners += Corners1 + Corners2;
        shots += Shots1 + Shots2;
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

TEST(MatchProperties, OneSeedReplaysTheSameMatch) {
    auto run = [](std::uint64_t seed) {
        StartSeededMatch(seed);
        std::ostringstream trace;
        for (int tick = 0; tick < 2000; ++tick) trace << SimulateTick() << ',';
        for (int i = 1; i <= BallIndex; ++i)
            trace << Entities[i].X << ' ' << Entities[i].Y << ' ' << Entities[i].VX << ' ' << Entities[i].VY << ';';
        trace << Goals1 << ':' << Goals2 << ' ' << Shots1 << ' ' << Shots2 << ' ' << FreeKicks1 << ' ' << FreeKicks2;
        return trace.str();
    };
    const std::string first = run(4242);
    EXPECT_EQ(run(4242), first);
    EXPECT_NE(run(4243), first);
}

TEST(MatchProperties, BallEventReplacesAFoulRaisedEarlierInTheTick) {
    ClearMatchState();
    SetScreenLink(nullptr);
    DefaultScreenLink().SetScoreCaption(1, "0");
    DefaultScreenLink().SetScoreCaption(2, "0");
    Tactic1 = Tactic2 = tcDefence;
    MatchEvent = mePlay;
    for (int i = 1; i <= 22; ++i) Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
    // Player 2 (third in the order, after both keepers) lands on player 13, who then runs off.
    Entities[2] = {.X = 200, .Y = 60};
    Entities[13] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 1.5};
    Entities[BallIndex] = {.X = 429, .Y = 55};  // on the right goal line: a goal for team 1
    for (std::uint64_t s = 1;; ++s) {           // a seed whose third draw is a foul
        SetRandomSeed(s);
        Random(20);
        Random(20);
        if (Random(20) < 5) {
            SetRandomSeed(s);
            break;
        }
    }

    EXPECT_EQ(SimulateTick(), meGoal);
    EXPECT_EQ(MatchEvent, mePlay);
    EXPECT_EQ(Goals1, 1);
    EXPECT_EQ(FreeKicks2, 1);           // the foul is still counted ...
    EXPECT_EQ(PlayPhase, ppFreeKick2);  // ... and its phase and taker remain, with no set-up
    EXPECT_EQ(BallHolder, 13);
    EXPECT_EQ(Entities[5].X, 1000 + 40 * 5 - 2);  // parked beyond the goal line: bounced, not placed
}

TEST(MatchProperties, EachPlayerSeesThePlayersSteppedBeforeItInTheTick) {
    // (earlier, later) in the stepping order: the earlier one moves onto the later one's pixel
    // before the later one moves away, so only the earlier one can foul.
    const std::pair<int, int> pairs[] = {{12, 1}, {2, 13}, {3, 14}, {4, 15},  {5, 16}, {6, 17},
                                         {18, 7}, {19, 8}, {20, 9}, {21, 10}, {22, 11}};
    for (auto [earlier, later] : pairs) {
        bool fouled = false;
        for (std::uint64_t seed = 1; seed <= 64 && !fouled; ++seed) {
            ClearMatchState();
            Tactic1 = Tactic2 = tcDefence;
            MatchEvent = mePlay;
            for (int i = 1; i <= 22; ++i) Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
            Entities[BallIndex] = {.X = 300, .Y = 120};  // in play, out of everyone's reach
            Entities[later] = {.X = 200, .Y = 60, .VY = 3.0};
            Entities[earlier] = {.X = 200, .Y = 62, .VY = -2.0};
            SetRandomSeed(seed);
            StepAll();
            if (MatchEvent == mePlay) continue;
            fouled = true;
            EXPECT_EQ(MatchEvent, IsTeam1(earlier) ? meFreeKickTo2 : meFreeKickTo1) << earlier << " before " << later;
            EXPECT_EQ(BallHolder, later) << earlier << " before " << later;
        }
        EXPECT_TRUE(fouled) << earlier << " should step before " << later;
    }
}
