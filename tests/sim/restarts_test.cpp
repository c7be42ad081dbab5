// Kick-off and restart placements: the kick-off over many seeds, the documented draw order,
// penalties, free kicks (taker clamp, push-away, wall), goal kicks, corners, and the
// dispatcher's choice of set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "render/sprites.h"

using namespace kestrava;

namespace {

bool IsOutfieldPlayer(int e) { return e >= 2 && e <= 22 && e != Keeper2; }

bool SameEntity(const TEntity& a, const TEntity& b) {
    return a.X == b.X && a.Y == b.Y && a.SavedX == b.SavedX && a.SavedY == b.SavedY && a.HasBall == b.HasBall &&
           a.VX == b.VX && a.VY == b.VY && a.ShotCooldown == b.ShotCooldown;
}

bool SameTable(const std::array<TEntity, EntityCount + 1>& a, const std::array<TEntity, EntityCount + 1>& b) {
    for (int e = 1; e <= EntityCount; ++e)
        if (!SameEntity(a[e], b[e])) return false;
    return true;
}

// A state in mid-match: everybody somewhere, moving, one holder of the ball.
void MidMatchState() {
    ClearMatchState();
    for (int e = 1; e <= EntityCount; ++e) {
        Entities[e].X = 100 + 7 * e;
        Entities[e].Y = 10 + 3 * e;
        Entities[e].SavedX = 1;
        Entities[e].SavedY = 2;
        Entities[e].VX = 0.5 * e;
        Entities[e].VY = -0.25 * e;
    }
    Entities[7].HasBall = true;
}

class ReleaseSeed : public ::testing::Test {
protected:
    void TearDown() override { UseClockSeed(); }
};

}  // namespace

using Kickoff = ReleaseSeed;

TEST_F(Kickoff, ResetMatchOverManySeedsStaysWithinJitterOfTheFormation) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        ClearMatchState();
        // Values ResetMatch clears, and values it must leave alone.
        Shots1 = Penalties2 = PenaltyGoals1 = Possession2 = FreeKicks1 = Corners2 = 4;
        Tactic1 = Tactic2 = tcStorm;
        MatchMinute = 50;
        PlayPhase = ppFreeKick1;
        BallHolder = 9;
        AnimFrame = 4;
        Goals1 = 3;
        SubOutIndex = 6;
        WalkState[5] = wsWalkOn;
        CompetitionMode = cmCup;
        WatchMatch = true;
        Entities[3].HasBall = true;
        Entities[Keeper1].VX = 0.5;
        Entities[Keeper2].VY = -1.25;
        SetRandomSeed(seed);

        ResetMatch();

        SCOPED_TRACE(seed);
        EXPECT_EQ(MatchEvent, meWalkOn);
        EXPECT_EQ(MatchMinute, 0);
        EXPECT_EQ(PlayPhase, ppOpen);
        EXPECT_EQ(BallHolder, 0);
        EXPECT_EQ(AnimFrame, 1);
        EXPECT_EQ(Tactic1, tcDefence);
        EXPECT_EQ(Tactic2, tcDefence);
        EXPECT_EQ(Shots1 + Penalties2 + PenaltyGoals1 + Possession2 + FreeKicks1 + Corners2, 0);
        EXPECT_EQ(Goals1, 3);
        EXPECT_EQ(SubOutIndex, 6);
        EXPECT_EQ(WalkState[5], wsWalkOn);
        EXPECT_EQ(CompetitionMode, cmCup);
        EXPECT_TRUE(WatchMatch);

        for (int e = 1; e <= EntityCount; ++e) {
            const TEntity& p = Entities[e];
            EXPECT_EQ(p.SavedX, p.X) << e;
            EXPECT_EQ(p.SavedY, p.Y) << e;
            EXPECT_FALSE(p.HasBall) << e;
            if (IsOutfieldPlayer(e)) {
                EXPECT_GE(p.X - FormationBase[e].first, -8) << e;
                EXPECT_LE(p.X - FormationBase[e].first, 9) << e;
                EXPECT_GE(p.Y - FormationBase[e].second, -8) << e;
                EXPECT_LE(p.Y - FormationBase[e].second, 9) << e;
                EXPECT_NE(p.VY, 0.0) << e;
                EXPECT_GE(p.VY, -2.0) << e;
                EXPECT_LE(p.VY, 2.0) << e;
                const double vx = IsTeam1(e) ? p.VX : -p.VX;
                EXPECT_TRUE(vx == 1.0 || vx == 2.0 || vx == 3.0) << e << " VX " << p.VX;
            }
        }
        EXPECT_EQ(Entities[Keeper1].VX, 0.5);  // keepers' velocities are not touched
        EXPECT_EQ(Entities[Keeper2].VY, -1.25);
        const int spots[][3] = {{Keeper1, Keeper1SpotX, Keeper1SpotY}, {Keeper2, Keeper2SpotX, Keeper2SpotY}};
        for (auto [k, sx, sy] : spots) {
            EXPECT_GE(Entities[k].X - sx, -3) << k;
            EXPECT_LE(Entities[k].X - sx, 4) << k;
            EXPECT_GE(Entities[k].Y - sy, -8) << k;
            EXPECT_LE(Entities[k].Y - sy, 9) << k;
        }
        const TEntity& ball = Entities[BallIndex];
        EXPECT_EQ(ball.X, 280);
        EXPECT_EQ(ball.Y, 44);
        EXPECT_NE(ball.VX, 0.0);
        EXPECT_GE(ball.VX, -3.0);
        EXPECT_LE(ball.VX, 3.0);
        EXPECT_GE(ball.VY, -3.0);
        EXPECT_LE(ball.VY, 3.0);
    }
}

// The draws are part of the contract: a seeded match must replay exactly. Replays the
// kick-off from the generator's documented sequence and compares every value it gives.
TEST_F(Kickoff, FollowsTheDocumentedDrawOrder) {
    ClearMatchState();
    SetRandomSeed(4242);
    ResetMatch();
    const auto table = Entities;
    const auto sheets = SpriteSheets;

    SetRandomSeed(4242);
    Reseed();
    auto diff = [](int a, int b) {
        const int plus = Random(a);
        return plus - Random(b);
    };
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const int dx = diff(10, 9);
        const int dy = diff(10, 9);
        EXPECT_EQ(table[e].X, FormationBase[e].first + dx) << e;
        EXPECT_EQ(table[e].Y, FormationBase[e].second + dy) << e;
    }
    const int kx1 = diff(5, 4), ky1 = diff(10, 9), kx2 = diff(5, 4), ky2 = diff(10, 9);
    EXPECT_EQ(table[Keeper1].X, Keeper1SpotX + kx1);
    EXPECT_EQ(table[Keeper1].Y, Keeper1SpotY + ky1);
    EXPECT_EQ(table[Keeper2].X, Keeper2SpotX + kx2);
    EXPECT_EQ(table[Keeper2].Y, Keeper2SpotY + ky2);
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const int vx = Random(3) + 1;
        EXPECT_EQ(table[e].VX, IsTeam1(e) ? vx : -vx) << e;
        int vy = 0;
        while (vy == 0) vy = diff(3, 3);
        EXPECT_EQ(table[e].VY, vy) << e;
    }
    int bvx = 0;
    while (bvx == 0) bvx = diff(4, 4);
    const int bvy = diff(4, 4);
    EXPECT_EQ(table[BallIndex].VX, bvx);
    EXPECT_EQ(table[BallIndex].VY, bvy);

    // Sheets: keeper 1's pose is drawn first (and shows nothing), then 2..11, then 13..22.
    (void)Random(2);
    auto poseOf = [&](int e, bool mirrored) {
        const bool poseA = Random(2) == 1;
        const TTemplate& t = poseA ? TemplateRunA : TemplateRunB;
        for (int r = 1; r <= 13; ++r)
            for (int c = 1; c <= 13; ++c)
                if (sheets[e][1][r][c] != t[r - 1][mirrored ? 13 - c : c - 1]) return false;
        return true;
    };
    for (int e = 2; e <= 11; ++e) EXPECT_TRUE(poseOf(e, true)) << e;
    for (int e = 13; e <= 22; ++e) EXPECT_TRUE(poseOf(e, false)) << e;
}

TEST_F(Kickoff, SameSeedGivesTheSameTableAndSheets) {
    ClearMatchState();
    SetRandomSeed(77);
    ResetMatch();
    const auto first = Entities;
    const auto firstSheets = SpriteSheets;

    ClearMatchState();
    SetRandomSeed(77);
    ResetMatch();
    EXPECT_TRUE(SameTable(first, Entities));
    EXPECT_EQ(std::memcmp(&firstSheets, &SpriteSheets, sizeof SpriteSheets), 0);

    ClearMatchState();
    SetRandomSeed(78);
    ResetMatch();
    EXPECT_FALSE(SameTable(first, Entities));
}

TEST_F(Kickoff, RandomizeVelocitiesKeepsNonZeroVerticalsAndDrawsTheRest) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        MidMatchState();
        Entities[4].VY = 1.0;
        Entities[15].VY = -0.5;
        Entities[6].VY = 0.0;
        Entities[18].VY = 0.0;
        Entities[BallIndex].VX = 0.0;
        const auto before = Entities;
        SetRandomSeed(seed);

        RandomizeVelocities();

        SCOPED_TRACE(seed);
        EXPECT_EQ(Entities[4].VY, 1.0);
        EXPECT_EQ(Entities[15].VY, -0.5);
        for (int e : {6, 18}) {
            EXPECT_NE(Entities[e].VY, 0.0) << e;
            EXPECT_GE(Entities[e].VY, -2.0) << e;
            EXPECT_LE(Entities[e].VY, 2.0) << e;
        }
        EXPECT_NE(Entities[BallIndex].VX, 0.0);
        for (int e = 1; e <= EntityCount; ++e) {
            EXPECT_EQ(Entities[e].X, before[e].X) << e;
            EXPECT_EQ(Entities[e].Y, before[e].Y) << e;
            EXPECT_EQ(Entities[e].SavedX, before[e].SavedX) << e;
        }
        for (int k : {Keeper1, Keeper2}) {
            EXPECT_EQ(Entities[k].VX, before[k].VX);
            EXPECT_EQ(Entities[k].VY, before[k].VY);
        }
    }
    // No reseed: with a seed set, the draws continue from where the generator stood.
    MidMatchState();
    SetRandomSeed(9);
    Random(7);
    RandomizeVelocities();
    const auto continued = Entities;
    MidMatchState();
    SetRandomSeed(9);
    RandomizeVelocities();
    EXPECT_FALSE(SameTable(continued, Entities));
}

using Penalty = ReleaseSeed;

TEST_F(Penalty, PenaltyToTeam1PlacesTakerBehindTheBall) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        MidMatchState();
        MatchEvent = mePenaltyTo1;
        PlayPhase = ppPenalty1;
        BallHolder = 5;
        const int keeperX = Entities[Keeper2].X, keeperY = Entities[Keeper2].Y;
        SetRandomSeed(seed);

        SetupPenalty1();

        SCOPED_TRACE(seed);
        EXPECT_EQ(Entities[5].X, 377);
        EXPECT_EQ(Entities[5].Y, 55);
        EXPECT_EQ(Entities[5].VX, 2.0);
        EXPECT_EQ(Entities[5].VY, 0.0);
        const TEntity& ball = Entities[BallIndex];
        EXPECT_EQ(ball.X, 397);
        EXPECT_EQ(ball.Y, 55);
        EXPECT_EQ(ball.VX, 0.0);
        EXPECT_EQ(ball.VY, 0.0);
        EXPECT_GE(Entities[Keeper2].X - keeperX, -3);
        EXPECT_LE(Entities[Keeper2].X - keeperX, 4);
        EXPECT_GE(Entities[Keeper2].Y - keeperY, -8);
        EXPECT_LE(Entities[Keeper2].Y - keeperY, 9);
        EXPECT_GE(Entities[Keeper1].X - Keeper1SpotX, -3);
        EXPECT_LE(Entities[Keeper1].X - Keeper1SpotX, 4);
        EXPECT_GE(Entities[11].X - 310, -8);
        EXPECT_LE(Entities[11].X - 310, 9);
        EXPECT_GE(Entities[11].Y - 85, -8);
        EXPECT_LE(Entities[11].Y - 85, 9);
        // The taker's saved point is his jittered formation spot, not the penalty spot.
        EXPECT_GE(Entities[5].SavedX - FormationRightBox[5].first, -8);
        EXPECT_LE(Entities[5].SavedX - FormationRightBox[5].first, 9);
        for (int e = 1; e <= EntityCount; ++e) EXPECT_FALSE(Entities[e].HasBall) << e;
        EXPECT_EQ(MatchEvent, mePenaltyTo1);
        EXPECT_EQ(PlayPhase, ppPenalty1);
        EXPECT_EQ(BallHolder, 5);
    }
}

TEST_F(Penalty, PenaltyToTeam2UsesTheLeftBoxAndWiderJitter) {
    int widest = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        MidMatchState();
        BallHolder = 16;
        const int keeperX = Entities[Keeper1].X;
        SetRandomSeed(seed);

        SetupPenalty2();

        SCOPED_TRACE(seed);
        EXPECT_EQ(Entities[16].X, 84);
        EXPECT_EQ(Entities[16].Y, 55);
        EXPECT_EQ(Entities[16].VX, -2.0);
        EXPECT_EQ(Entities[BallIndex].X, 64);
        EXPECT_EQ(Entities[BallIndex].Y, 55);
        EXPECT_GE(Entities[Keeper1].X - keeperX, -3);
        EXPECT_LE(Entities[Keeper1].X - keeperX, 4);
        EXPECT_GE(Entities[Keeper2].X - Keeper2SpotX, -3);
        EXPECT_LE(Entities[Keeper2].X - Keeper2SpotX, 4);
        for (int e : {3, 4, 14}) {
            const int dx = Entities[e].X - FormationLeftBox[e].first;
            const int dy = Entities[e].Y - FormationLeftBox[e].second;
            EXPECT_GE(dx, -14) << e;
            EXPECT_LE(dx, 14) << e;
            EXPECT_GE(dy, -14) << e;
            EXPECT_LE(dy, 14) << e;
            widest = std::max({widest, dx < 0 ? -dx : dx, dy < 0 ? -dy : dy});
        }
    }
    EXPECT_GT(widest, 9);  // R(15) - R(15), not the kick-off's R(10) - R(9)
}

// A keeper's catch in the tick of the foul leaves the set-up without a taker: nothing is moved.
TEST_F(Penalty, WithoutATakerTheSetUpsLeaveEverythingAlone) {
    void (*setups[])() = {SetupPenalty1,      SetupPenalty2,  SetupFreeKick1,
                          SetupFreeKick1Near, SetupFreeKick2, SetupFreeKick2Near};
    for (int holder : {0, 23, -1}) {
        for (auto setup : setups) {
            MidMatchState();
            BallHolder = holder;
            const auto before = Entities;
            setup();
            EXPECT_TRUE(SameTable(before, Entities)) << "BallHolder " << holder;
            EXPECT_EQ(BallHolder, holder);
        }
    }
}

using FreeKick = ReleaseSeed;

TEST_F(FreeKick, TakerColumnIsClampedNearTheEnds) {
    struct Case {
        void (*setup)();
        int taker, takerX, wantTakerX, wantBallX;
    };
    const Case cases[] = {
        {SetupFreeKick2, 18, 12, 30, 29},    {SetupFreeKick2, 18, 30, 30, 29},   {SetupFreeKick2, 18, 29, 30, 29},
        {SetupFreeKick1, 6, 411, 400, 404},  {SetupFreeKick1, 6, 410, 410, 414}, {SetupFreeKick1Near, 6, 440, 400, 404},
        {SetupFreeKick2Near, 18, 5, 30, 29},
    };
    for (const Case& k : cases) {
        MidMatchState();
        BallHolder = k.taker;
        Entities[k.taker].X = k.takerX;
        Entities[k.taker].Y = 66;
        SetRandomSeed(5);

        k.setup();

        SCOPED_TRACE(k.takerX);
        EXPECT_EQ(Entities[k.taker].X, k.wantTakerX);
        EXPECT_EQ(Entities[k.taker].Y, 66);
        EXPECT_EQ(Entities[BallIndex].X, k.wantBallX);
        EXPECT_EQ(Entities[BallIndex].Y, 66);
        EXPECT_EQ(Entities[BallIndex].VX, 0.0);
        EXPECT_EQ(Entities[BallIndex].VY, 0.0);
        const double vx = Entities[k.taker].VX;
        if (IsTeam1(k.taker)) {
            EXPECT_TRUE(vx == 2.0 || vx == 3.0) << vx;
        } else {
            EXPECT_TRUE(vx == -2.0 || vx == -3.0) << vx;
        }
        EXPECT_EQ(Entities[k.taker].VY, 0.0);
    }
}

TEST(PushAway, BandEdgesAroundTheTaker) {
    const std::pair<int, int> cases[] = {{93, 93},   {94, 94},   {95, 85},   {99, 89},
                                         {100, 110}, {105, 115}, {106, 106}, {120, 120}};
    for (auto [value, want] : cases) EXPECT_EQ(PushAwayFrom(value, 100), want) << value;
}

// Over many seeds: every outfield player but the taker ends where the push-away takes his
// jittered spot (his saved point), keepers are never pushed, and velocities other than the
// taker's are kept.
TEST_F(FreeKick, EveryoneButTheTakerIsPushedFromTheJitteredSpot) {
    struct Case {
        void (*setup)();
        int taker, x, y;
    };
    const Case cases[] = {{SetupFreeKick2, 20, 140, 90},
                          {SetupFreeKick1, 5, 122, 38},
                          {SetupFreeKick1, 9, 375, 60},
                          {SetupFreeKick2, 14, 250, 28}};
    for (const Case& k : cases) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            MidMatchState();
            BallHolder = k.taker;
            Entities[k.taker].X = k.x;
            Entities[k.taker].Y = k.y;
            const auto before = Entities;
            SetRandomSeed(seed);

            k.setup();

            SCOPED_TRACE(seed);
            for (int e = 1; e <= 22; ++e) {
                const TEntity& p = Entities[e];
                EXPECT_FALSE(p.HasBall);
                if (e == k.taker) continue;
                EXPECT_EQ(p.VX, before[e].VX) << e;
                EXPECT_EQ(p.VY, before[e].VY) << e;
                if (IsKeeper(e)) {
                    EXPECT_EQ(p.X, p.SavedX) << e;
                    EXPECT_EQ(p.Y, p.SavedY) << e;
                } else {
                    EXPECT_EQ(p.X, PushAwayFrom(p.SavedX, k.x)) << e;
                    EXPECT_EQ(p.Y, PushAwayFrom(p.SavedY, k.y)) << e;
                    EXPECT_LE(std::abs(p.SavedX - FormationBase[e].first), 14) << e;
                    EXPECT_LE(std::abs(p.SavedY - FormationBase[e].second), 14) << e;
                }
            }
        }
    }
}

TEST_F(FreeKick, WallStandsBetweenTheBallAndTheGoal) {
    struct Case {
        void (*setup)();
        int taker, ballX, ballY, wallColumn;
        int rows[3];
    };
    // Team 2's ball lies one column before the taker, team 1's four columns after.
    const Case cases[] = {
        {SetupFreeKick2Near, 17, 120, 39, 90, {63, 57, 51}}, {SetupFreeKick2Near, 17, 35, 40, 25, {46, 40, 34}},
        {SetupFreeKick2Near, 17, 41, 70, 11, {76, 70, 64}},  {SetupFreeKick2Near, 17, 40, 71, 30, {59, 53, 47}},
        {SetupFreeKick1Near, 8, 389, 80, 419, {68, 62, 56}}, {SetupFreeKick1Near, 8, 390, 80, 400, {68, 62, 56}},
        {SetupFreeKick1Near, 8, 340, 10, 370, {34, 28, 22}},
    };
    for (const Case& k : cases) {
        MidMatchState();
        BallHolder = k.taker;
        const bool team1Kicks = IsTeam1(k.taker);
        Entities[k.taker].X = team1Kicks ? k.ballX - 4 : k.ballX + 1;
        Entities[k.taker].Y = k.ballY;
        const int first = team1Kicks ? 20 : 9;
        const auto before = Entities;
        SetRandomSeed(11);

        k.setup();

        SCOPED_TRACE(::testing::Message() << "ball " << k.ballX << "," << k.ballY);
        EXPECT_EQ(Entities[BallIndex].X, k.ballX);
        EXPECT_EQ(Entities[BallIndex].Y, k.ballY);
        for (int i = 0; i < 3; ++i) {
            const TEntity& w = Entities[first + i];
            EXPECT_EQ(w.X, k.wallColumn) << first + i;
            EXPECT_EQ(w.Y, k.rows[i]) << first + i;
            EXPECT_EQ(w.VX, before[first + i].VX);                               // wall players keep their velocities
            EXPECT_LE(std::abs(w.SavedX - FormationBase[first + i].first), 14);  // and saved spots
        }
    }
}

TEST_F(FreeKick, WithoutNearPhaseThereIsNoWall) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        MidMatchState();
        BallHolder = 17;
        Entities[17].X = 121;
        Entities[17].Y = 39;
        SetRandomSeed(seed);
        SetupFreeKick2();
        for (int e : {9, 10, 11}) {
            EXPECT_EQ(Entities[e].X, PushAwayFrom(Entities[e].SavedX, 121)) << e;
            EXPECT_EQ(Entities[e].Y, PushAwayFrom(Entities[e].SavedY, 39)) << e;
        }
    }
}

TEST_F(FreeKick, SameSeedGivesTheSameTable) {
    std::vector<std::array<TEntity, EntityCount + 1>> runs;
    for (int run = 0; run < 2; ++run) {
        MidMatchState();
        BallHolder = 19;
        SetRandomSeed(1234);
        SetupFreeKick2Near();
        runs.push_back(Entities);
    }
    EXPECT_TRUE(SameTable(runs[0], runs[1]));
}

TEST(GoalKick, PlacesRightBoxAndRollsTheBallFromTheKeeper) {
    struct Case {
        void (*setup)();
        int keeper, ballDX;
        double ballVX;
    };
    const Case cases[] = {{SetupGoalKick2, Keeper2, -2, -1.0}, {SetupGoalKick1, Keeper1, 6, 1.0}};
    for (const Case& k : cases) {
        MidMatchState();
        Entities[Keeper1].X = 44, Entities[Keeper1].Y = 70;
        Entities[Keeper2].X = 418, Entities[Keeper2].Y = 33;
        const auto before = Entities;

        k.setup();

        EXPECT_EQ(Entities[BallIndex].X, before[k.keeper].X + k.ballDX);
        EXPECT_EQ(Entities[BallIndex].Y, before[k.keeper].Y);
        EXPECT_EQ(Entities[BallIndex].VX, k.ballVX);
        EXPECT_EQ(Entities[BallIndex].VY, 0.0);
        for (int e = 1; e <= 22; ++e) {
            const TEntity& p = Entities[e];
            if (IsKeeper(e)) {
                EXPECT_EQ(p.X, before[e].X);
                EXPECT_EQ(p.Y, before[e].Y);
            } else {
                EXPECT_EQ(p.X, FormationRightBox[e].first) << e;
                EXPECT_EQ(p.Y, FormationRightBox[e].second) << e;
            }
            EXPECT_EQ(p.VX, before[e].VX) << e;
            EXPECT_EQ(p.VY, before[e].VY) << e;
            EXPECT_EQ(p.SavedX, before[e].SavedX) << e;
            EXPECT_EQ(p.HasBall, before[e].HasBall) << e;
        }
    }
}

TEST(Corner, CornerSpotFollowsTheBallsRow) {
    struct Case {
        void (*setup)();
        int ballRow;
        int taker, ballX, ballY;
        double ballVX, ballVY;
        int takerX, takerY;
        double takerVX, takerVY;
    };
    const Case cases[] = {
        {SetupCorner1, 49, 2, 400, 3, -3.0, 3.0, 402, 1, -1.0, 1.7},
        {SetupCorner1, 50, 2, 450, 140, -3.0, -3.0, 452, 143, -1.7, -1.7},
        {SetupCorner2, 49, 21, 55, 3, 3.0, 3.0, 57, 0, 1.0, 1.0},
        {SetupCorner2, 50, 21, 10, 140, 3.0, -3.0, 8, 143, 1.7, -1.7},
    };
    for (const Case& k : cases) {
        MidMatchState();
        Entities[BallIndex].Y = k.ballRow;
        const auto before = Entities;

        k.setup();

        SCOPED_TRACE(::testing::Message() << "taker " << k.taker << " row " << k.ballRow);
        const TEntity& ball = Entities[BallIndex];
        EXPECT_EQ(ball.X, k.ballX);
        EXPECT_EQ(ball.Y, k.ballY);
        EXPECT_EQ(ball.VX, k.ballVX);
        EXPECT_EQ(ball.VY, k.ballVY);
        const TEntity& t = Entities[k.taker];
        EXPECT_EQ(t.X, k.takerX);
        EXPECT_EQ(t.Y, k.takerY);
        EXPECT_EQ(t.VX, k.takerVX);
        EXPECT_EQ(t.VY, k.takerVY);
        for (int e = 1; e <= 22; ++e) {
            EXPECT_EQ(Entities[e].HasBall, before[e].HasBall) << e;
            if (e != k.taker) {
                EXPECT_TRUE(SameEntity(Entities[e], before[e])) << e;
            }
        }
    }
}

// The dispatcher's choice, told apart by where each set-up puts the ball or the wall.
TEST_F(FreeKick, SetupForEventPicksTheSetUpForTheEvent) {
    static constexpr auto wall2 = [](int first, int column) {
        return Entities[first].X == column && Entities[first + 1].X == column && Entities[first + 2].X == column;
    };
    struct Case {
        int event, phase, holder;
        bool (*check)();
    };
    const Case cases[] = {
        {mePenaltyTo1, ppPenalty1, 5, [] { return Entities[BallIndex].X == 397 && Entities[5].X == 377; }},
        {mePenaltyTo2, ppPenalty2, 15, [] { return Entities[BallIndex].X == 64 && Entities[15].X == 84; }},
        {meFreeKickTo2, ppFreeKick2Near, 17, [] { return wall2(9, 121 - 1 - 30); }},
        {meFreeKickTo2, ppFreeKick2, 17, [] { return Entities[BallIndex].X == 120 && !wall2(9, 90); }},
        {meFreeKickTo2, ppFreeKick1Near, 17, [] { return Entities[BallIndex].X == 120 && !wall2(9, 90); }},
        {meFreeKickTo1, ppFreeKick1Near, 6, [] { return wall2(20, 121 + 4 + 30); }},
        {meFreeKickTo1, ppFreeKick1, 6, [] { return Entities[BallIndex].X == 125 && !wall2(20, 155); }},
        {meGoalKickTo2, ppOpen, 0, [] { return Entities[BallIndex].X == 418 - 2 && Entities[BallIndex].VX == -1.0; }},
        {meGoalKickTo1, ppOpen, 0, [] { return Entities[BallIndex].X == 44 + 6 && Entities[BallIndex].VX == 1.0; }},
        {meCornerTo1, ppOpen, 0, [] { return Entities[BallIndex].X == 400 && Entities[2].X == 402; }},
        {meCornerTo2, ppOpen, 0, [] { return Entities[BallIndex].X == 55 && Entities[21].X == 57; }},
    };
    for (const Case& k : cases) {
        MidMatchState();
        Entities[Keeper1].X = 44;
        Entities[Keeper2].X = 418;
        Entities[BallIndex].Y = 20;
        if (k.holder != 0) {
            Entities[k.holder].X = 121;
            Entities[k.holder].Y = 39;
        }
        PlayPhase = k.phase;
        BallHolder = k.holder;
        SetRandomSeed(3);
        EXPECT_TRUE(SetupForEvent(k.event)) << k.event;
        EXPECT_TRUE(k.check()) << "event " << k.event << " phase " << k.phase;
        EXPECT_EQ(PlayPhase, k.phase);
        EXPECT_EQ(BallHolder, k.holder);
    }
    for (int event : {meStart, mePlay, meGoal, meSubstitution, meExtraTime, meWalkOn, meWalkOff, meFinish, meEnded,
                      meWaitWalk, 1, 21}) {
        MidMatchState();
        BallHolder = 5;
        const auto before = Entities;
        EXPECT_FALSE(SetupForEvent(event)) << event;
        EXPECT_TRUE(SameTable(before, Entities)) << event;
    }
}

// The box formations differ from the base exactly where the box players stand.
TEST(Formation, BoxFormationsMoveOnlyTheirBoxPlayers) {
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const bool rightMoved = e == 11 || e == 14 || e == 15;
        const bool leftMoved = e == 3 || e == 4;
        EXPECT_EQ(FormationRightBox[e] != FormationBase[e], rightMoved) << e;
        EXPECT_EQ(FormationLeftBox[e] != FormationBase[e], leftMoved) << e;
    }
    EXPECT_EQ(FormationBase[2], std::make_pair(90, 15));
    EXPECT_EQ(FormationBase[22], std::make_pair(165, 33));
    EXPECT_EQ(FormationRightBox[14], std::make_pair(380, 37));
    EXPECT_EQ(FormationLeftBox[4], std::make_pair(65, 79));
}
