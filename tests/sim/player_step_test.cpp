// The player step: phase gate, speed limits, reach, chase, fouls, push, rest rule, bounces
// and the substitution walk.
#include <gtest/gtest.h>

#include "../common/parked_pitch.h"

#include <cmath>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/steering.h"

using namespace kestrava;

namespace {

using kestrava::testing::ParkEveryone;

// A seed whose first Random(n) draw is `value`, so the next step draws it.
std::uint64_t SeedWithFirstDraw(Match& m, int n, int value) {
    for (std::uint64_t s = 1;; ++s) {
        SetRandomSeed(m.Rng, s);
        if (Random(m.Rng, n) == value) return s;
    }
}

void StepInMatchOrder(Match& m) {
    for (int i : {12, 1, 2, 13, 3, 14, 4, 15, 5, 16, 6, 17, 18, 7, 19, 8, 20, 9, 21, 10, 22, 11, 23}) StepEntity(m, i);
}

}  // namespace

using PlayerStep = kestrava::testing::MatchTest;

TEST_F(PlayerStep, PenaltyPhaseMovesOnlyTakerDefendingKeeperAndBall) {
    ParkEveryone(m);
    m.PlayPhase = ppPenalty1;
    m.BallHolder = 7;
    m.Entities[7] = {.X = 377, .Y = 55, .VX = 2.0};
    m.Entities[5] = {.X = 300, .Y = 90, .VX = 3.0, .VY = 2.0};  // team-1 bystander
    m.Entities[1] = {.X = 40, .Y = 60, .VY = 2.0};              // attacking side's keeper
    m.Entities[12] = {.X = 415, .Y = 40, .VY = 2.0};
    m.Entities[BallIndex] = {.X = 397, .Y = 55, .VX = 1.0};
    const Entity bystander = m.Entities[5];
    const Entity keeper1 = m.Entities[1];

    StepInMatchOrder(m);

    EXPECT_EQ(m.Entities[5].X, bystander.X);
    EXPECT_EQ(m.Entities[5].Y, bystander.Y);
    EXPECT_EQ(m.Entities[5].VX, bystander.VX);
    EXPECT_EQ(m.Entities[5].VY, bystander.VY);
    EXPECT_EQ(m.Entities[1].Y, keeper1.Y);
    EXPECT_EQ(m.Entities[1].VY, keeper1.VY);
    EXPECT_EQ(m.Entities[7].X, 379);
    EXPECT_EQ(m.Entities[12].Y, 42);
    EXPECT_EQ(m.Entities[BallIndex].X, 398);
}

TEST_F(PlayerStep, SpeedLimitsOncePerStep) {
    const std::pair<double, double> cases[] = {{5.0, 4.0}, {-6.0, -4.8}, {1.0, 1.2}, {0.9, 1.08},
                                               {0.0, 0.0}, {0.4, 0.48},  {4.7, 4.7}, {1.1, 1.1}};
    for (auto [before, after] : cases) {
        ParkEveryone(m);
        m.Entities[5] = {.X = 200, .Y = 60, .VX = before, .VY = before + 2.0};
        StepEntity(m, 5);
        EXPECT_DOUBLE_EQ(m.Entities[5].VX, after) << "VX " << before;
    }
    // VY gets the same limits, and a fast player slows step by step: 6.0, 4.8, 3.84.
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 6.0, .VY = -5.0};
    StepEntity(m, 5);
    EXPECT_DOUBLE_EQ(m.Entities[5].VX, 4.8);
    EXPECT_DOUBLE_EQ(m.Entities[5].VY, -4.0);
    StepEntity(m, 5);
    EXPECT_DOUBLE_EQ(m.Entities[5].VX, 3.84);
    // A slow axis does not move (Round(0.48) = 0) while the speed grows by 1.2 per step.
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 0.4, .VY = 2.0};
    StepEntity(m, 5);
    StepEntity(m, 5);
    EXPECT_EQ(m.Entities[5].X, 200);
    EXPECT_DOUBLE_EQ(m.Entities[5].VX, 0.576);
}

TEST_F(PlayerStep, ReachByTacticTeamAndHalf) {
    struct Case {
        int tactic, team1Left, team1Right, team2Left, team2Right;
    };
    const Case cases[] = {{tcStorm, 4, 10, 10, 4},  {tcAttack, 4, 9, 9, 4}, {tcDefence, 8, 5, 5, 8},
                          {tcFortress, 9, 4, 4, 9}, {4, 6, 6, 6, 6},        {-1, 6, 6, 6, 6}};
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Tactic1 = m.Tactic2 = c.tactic;
        m.Entities[5].X = 231;  // last column of the left half
        m.Entities[16].X = 231;
        EXPECT_EQ(Reach(m, 5), c.team1Left) << "tactic " << c.tactic;
        EXPECT_EQ(Reach(m, 16), c.team2Left) << "tactic " << c.tactic;
        m.Entities[5].X = 232;
        m.Entities[16].X = 232;
        EXPECT_EQ(Reach(m, 5), c.team1Right) << "tactic " << c.tactic;
        EXPECT_EQ(Reach(m, 16), c.team2Right) << "tactic " << c.tactic;
    }
}

TEST_F(PlayerStep, TakesTheBallOnlyStrictlyInsideTheReach) {
    struct Case {
        int index, x, offset;
        bool takes;
    };
    // Default tactics: reach 8 in the own half, 5 in the opponents' half.
    const Case cases[] = {{5, 240, 4, true},  {5, 240, 5, false}, {5, 100, 7, true},
                          {5, 100, 8, false}, {16, 240, 7, true}, {16, 240, 8, false}};
    for (const Case& c : cases) {
        for (bool alongColumns : {true, false}) {
            ParkEveryone(m);
            m.Entities[c.index] = {.X = c.x, .Y = 60};
            const int other = c.offset > 1 ? 1 : 0;  // the other axis well inside the reach
            m.Entities[BallIndex] = alongColumns ? Entity{.X = c.x + c.offset, .Y = 60 + other}
                                                 : Entity{.X = c.x + other, .Y = 60 + c.offset};
            StepEntity(m, c.index);
            EXPECT_EQ(m.Entities[c.index].HasBall, c.takes)
                << "player " << c.index << " at " << c.x << " offset " << c.offset << (alongColumns ? " dx" : " dy");
        }
    }
}

TEST_F(PlayerStep, ChaseTurnsTowardTheBallOnlyBetweenReachAndSixty) {
    struct Case {
        int dx, dy;
        bool turns;
    };
    // Measured after the move: the player starts at (102, 60) and runs left to (100, 60).
    const Case cases[] = {{30, 20, true}, {59, 59, true}, {60, 20, false}, {30, 60, false},
                          {30, 3, false}, {9, 20, true},  {8, 20, false}};
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[5] = {.X = 102, .Y = 60, .VX = -2.0, .VY = 0.0};
        m.Entities[BallIndex] = {.X = 100 + c.dx, .Y = 60 + c.dy};
        StepEntity(m, 5);
        EXPECT_EQ(m.Entities[5].VX, c.turns ? 2.0 : -2.0) << "dx " << c.dx << " dy " << c.dy;
    }
    // The ball to the left turns a right-runner to the left; the speed is kept.
    ParkEveryone(m);
    m.Entities[16] = {.X = 300, .Y = 60, .VX = 3.0};
    m.Entities[BallIndex] = {.X = 260, .Y = 90};
    StepEntity(m, 16);
    EXPECT_EQ(m.Entities[16].VX, -3.0);
}

TEST_F(PlayerStep, FoulOutcomeByPlaceAndDraw) {
    struct Case {
        int fouler, x, y, draw;
        int phase, event, freeKicks1, freeKicks2, penalties1, penalties2;
    };
    const Case cases[] = {
        // Team 1's penalty area: X < 50 and rows 35..84.
        {5, 45, 60, 3, ppPenalty2, mePenaltyTo2, 0, 0, 0, 1},
        {5, 49, 84, 4, ppPenalty2, mePenaltyTo2, 0, 0, 0, 1},
        {5, 45, 90, 3, ppFreeKick2Near, meFreeKickTo2, 0, 1, 0, 0},
        {5, 45, 34, 4, ppFreeKick2Near, meFreeKickTo2, 0, 1, 0, 0},
        {5, 50, 60, 4, ppFreeKick2Near, meFreeKickTo2, 0, 1, 0, 0},
        {5, 45, 60, 5, ppOpen, mePlay, 0, 0, 0, 0},  // one chance in four: 5 is no foul
        {5, 129, 60, 0, ppFreeKick2Near, meFreeKickTo2, 0, 1, 0, 0},
        {5, 130, 60, 0, ppFreeKick2, meFreeKickTo2, 0, 1, 0, 0},
        // Team 2's area: X > 400 and rows 35..84.
        {16, 331, 60, 2, ppFreeKick1Near, meFreeKickTo1, 1, 0, 0, 0},
        {16, 330, 60, 2, ppFreeKick1, meFreeKickTo1, 1, 0, 0, 0},
        {16, 405, 60, 1, ppPenalty1, mePenaltyTo1, 0, 0, 1, 0},
        {16, 401, 35, 1, ppPenalty1, mePenaltyTo1, 0, 0, 1, 0},
        {16, 400, 60, 1, ppFreeKick1Near, meFreeKickTo1, 1, 0, 0, 0},
        {16, 405, 85, 1, ppFreeKick1Near, meFreeKickTo1, 1, 0, 0, 0},
        {16, 405, 60, 19, ppOpen, mePlay, 0, 0, 0, 0},
        {1, 40, 34, 4, ppFreeKick2Near, meFreeKickTo2, 0, 1, 0, 0},  // keepers foul too
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.MatchEvent = mePlay;
        const bool team1 = IsTeam1(c.fouler);
        const int victim = team1 ? 14 : 3;
        const int lowerVictim = team1 ? 13 : 2;  // same pixel, but the highest index is fouled
        m.Entities[c.fouler] = {.X = c.x, .Y = c.y};
        m.Entities[victim] = {.X = c.x, .Y = c.y, .VX = 2.0, .VY = -1.5};
        m.Entities[lowerVictim] = {.X = c.x, .Y = c.y, .VX = 2.0, .VY = -1.5};
        if (c.fouler == 1) m.Entities[BallIndex] = {.X = 40, .Y = 200};  // keep the keeper's row
        SetRandomSeed(m.Rng, SeedWithFirstDraw(m, 20, c.draw));

        StepEntity(m, c.fouler);

        const bool fouled = c.phase != ppOpen;
        const std::string where = std::to_string(c.fouler) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                  " draw " + std::to_string(c.draw);
        EXPECT_EQ(m.PlayPhase, c.phase) << where;
        EXPECT_EQ(m.MatchEvent, c.event) << where;
        EXPECT_EQ(m.BallHolder, fouled ? victim : 0) << where;
        EXPECT_EQ(m.FreeKicks1, c.freeKicks1) << where;
        EXPECT_EQ(m.FreeKicks2, c.freeKicks2) << where;
        EXPECT_EQ(m.Penalties1, c.penalties1) << where;
        EXPECT_EQ(m.Penalties2, c.penalties2) << where;
        EXPECT_EQ(m.Entities[victim].VX, fouled ? -2.0 : 2.0) << where;
        EXPECT_EQ(m.Entities[victim].VY, fouled ? 1.5 : -1.5) << where;
        EXPECT_EQ(m.Entities[lowerVictim].VX, 2.0) << where;
    }
}

TEST_F(PlayerStep, FoulDrawIsMadeInEveryStepThatReachesIt) {
    // With nobody near, one player step consumes exactly one draw.
    SetRandomSeed(m.Rng, 77);
    Random(m.Rng, 20);
    const int second = Random(m.Rng, 20);
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 1.5};
    SetRandomSeed(m.Rng, 77);
    StepEntity(m, 5);
    EXPECT_EQ(Random(m.Rng, 20), second);
    // A player held still by a penalty phase draws nothing.
    ParkEveryone(m);
    m.PlayPhase = ppPenalty1;
    m.BallHolder = 7;
    SetRandomSeed(m.Rng, 77);
    const int first = Random(m.Rng, 20);
    SetRandomSeed(m.Rng, 77);
    StepEntity(m, 5);
    EXPECT_EQ(Random(m.Rng, 20), first);
}

TEST_F(PlayerStep, PushReversesOnlyTheHighestIndexedNearbyOutfieldMate) {
    ParkEveryone(m);
    m.Entities[5] = {.X = 100, .Y = 50};
    m.Entities[7] = {.X = 102, .Y = 51, .VY = 2.0};
    m.Entities[9] = {.X = 98, .Y = 49, .VY = 2.0};
    m.Entities[1] = {.X = 101, .Y = 50, .VY = 2.0};   // keepers are never pushed
    m.Entities[10] = {.X = 103, .Y = 50, .VY = 2.0};  // 3 columns off: out of range
    m.Entities[11] = {.X = 100, .Y = 52, .VY = 2.0};  // 2 rows off: out of range
    m.Entities[16] = {.X = 100, .Y = 51, .VY = 2.0};  // opponents are not pushed
    StepEntity(m, 5);
    EXPECT_EQ(m.Entities[9].VY, -2.0);
    EXPECT_EQ(m.Entities[7].VY, 2.0);
    EXPECT_EQ(m.Entities[1].VY, 2.0);
    EXPECT_EQ(m.Entities[10].VY, 2.0);
    EXPECT_EQ(m.Entities[11].VY, 2.0);
    EXPECT_EQ(m.Entities[16].VY, 2.0);

    // A keeper pushes its outfield mates.
    ParkEveryone(m);
    m.Entities[12] = {.X = 415, .Y = 55};
    m.Entities[BallIndex] = {.X = 415, .Y = 200};
    m.Entities[14] = {.X = 413, .Y = 56, .VY = 1.5};
    StepEntity(m, 12);
    EXPECT_EQ(m.Entities[14].VY, -1.5);
}

TEST_F(PlayerStep, RestRuleRestartsSlowVerticalMovers) {
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 0.1};
    StepEntity(m, 5);
    EXPECT_EQ(m.Entities[5].VY, 1.0);

    ParkEveryone(m);
    m.BallHolder = 5;
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 0.1};
    StepEntity(m, 5);
    EXPECT_DOUBLE_EQ(m.Entities[5].VY, 0.12);  // after the speed limit, kept as the designated player

    // A keeper that has just snapped to the ball's row leaves with VY 1.0, and never moves sideways.
    ParkEveryone(m);
    m.Entities[1] = {.X = 40, .Y = 40, .VX = 3.0};
    m.Entities[BallIndex] = {.X = 140, .Y = 41};
    StepEntity(m, 1);
    EXPECT_EQ(m.Entities[1].X, 40);
    EXPECT_EQ(m.Entities[1].Y, 41);
    EXPECT_EQ(m.Entities[1].VX, 0.0);
    EXPECT_EQ(m.Entities[1].VY, 1.0);
}

TEST_F(PlayerStep, GoalLineAndRowBouncesAtTheirExactPlaces) {
    struct Case {
        int x, y;
        double vx, vy;
        int endX, endY;
        double endVX, endVY;
    };
    // Row 55: R = 429, so players turn beyond 423; L = 36, so beyond 32 to the left.
    const Case cases[] = {
        {420, 55, 4.0, 0.0, 422, 55, -4.0, 1.0},    // moves to 424: turned, 2 back
        {419, 55, 4.0, 0.0, 423, 55, 4.0, 1.0},     // moves to 423: not
        {35, 55, -4.0, 0.0, 33, 55, 4.0, 1.0},      // moves to 31: turned, 2 back
        {36, 55, -4.0, 0.0, 32, 55, -4.0, 1.0},     // moves to 32: not
        {200, 1, 2.0, -4.0, 202, 0, 2.0, 4.0},      // row -3: put on row 0
        {200, 123, 2.0, 4.0, 202, 125, 2.0, -4.0},  // row 127: put on row 125
        {200, 122, 2.0, 3.0, 202, 125, 2.0, 3.0},   // row 125 itself is in play
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[5] = {.X = c.x, .Y = c.y, .VX = c.vx, .VY = c.vy};
        StepEntity(m, 5);
        const Entity& p = m.Entities[5];
        EXPECT_EQ(p.X, c.endX) << c.x << "," << c.y;
        EXPECT_EQ(p.Y, c.endY) << c.x << "," << c.y;
        EXPECT_EQ(p.VX, c.endVX) << c.x << "," << c.y;
        EXPECT_EQ(p.VY, c.endVY) << c.x << "," << c.y;
        EXPECT_EQ(p.SavedX, c.x);
        EXPECT_EQ(p.SavedY, c.y);
    }
}

TEST_F(PlayerStep, ShotCooldownRunsDownInOrdinarySteps) {
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 1.5, .ShotCooldown = 2};
    StepEntity(m, 5);
    EXPECT_EQ(m.Entities[5].ShotCooldown, 1);
    StepEntity(m, 5);
    StepEntity(m, 5);
    EXPECT_EQ(m.Entities[5].ShotCooldown, 0);
}

TEST_F(PlayerStep, SubstitutionWalkOutAndBackWhileEverythingElseStands) {
    ParkEveryone(m);
    SetRandomSeed(m.Rng, 5);
    const int walksEnded = m.SubstitutionWalksEnded;
    m.PlayPhase = ppSubWalkOut;
    m.BallHolder = 14;
    m.Entities[14] = {.X = 300, .Y = 40, .SavedX = 300, .SavedY = 40, .VX = -1.0, .VY = 1.0};
    m.Entities[3] = {.X = 100, .Y = 60, .VX = 2.0, .VY = 2.0};
    m.Entities[BallIndex] = {.X = 200, .Y = 60, .VX = 2.0, .VY = 1.0};
    const Entity other = m.Entities[3];
    const Entity ball = m.Entities[BallIndex];

    int maxRow = 0;
    int ticks = 0;
    bool sawWalkBack = false;
    while (m.PlayPhase != ppOpen && ticks < 500) {
        const int phaseBefore = m.PlayPhase;
        StepInMatchOrder(m);
        ++ticks;
        maxRow = std::max(maxRow, m.Entities[14].Y);
        if (phaseBefore == ppSubWalkOut && m.PlayPhase == ppSubWalkBack) {
            // Coming down from above, it turns in the first row of the exit box (134), one
            // short of the exit point (232, 135) itself.
            sawWalkBack = true;
            EXPECT_EQ(m.Entities[14].X, 232);
            EXPECT_EQ(m.Entities[14].Y, 134);
        }
        // Player 3 steps before the walker; the ball, stepped last, moves in the tick the walk ends.
        EXPECT_EQ(m.Entities[3].X, other.X);
        EXPECT_EQ(m.Entities[3].VX, other.VX);
        if (m.PlayPhase != ppOpen) {
            EXPECT_EQ(m.Entities[BallIndex].X, ball.X);
            EXPECT_EQ(m.Entities[BallIndex].Y, ball.Y);
        }
    }
    EXPECT_NE(m.Entities[BallIndex].X, ball.X);
    ASSERT_EQ(m.PlayPhase, ppOpen);
    EXPECT_TRUE(sawWalkBack);
    EXPECT_GT(maxRow, BottomPlayRow);  // no row limit during the walk
    EXPECT_EQ(m.Entities[14].X, 300);
    EXPECT_EQ(m.Entities[14].Y, 40);
    EXPECT_EQ(m.BallHolder, 14);
    EXPECT_EQ(m.SubstitutionWalksEnded, walksEnded + 1);
    for (double v : {m.Entities[14].VX, m.Entities[14].VY}) {
        EXPECT_EQ(v, std::floor(v));
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 4.0);
    }
}
