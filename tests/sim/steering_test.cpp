// Pitch geometry: goal lines, steering buckets, keeper tracking, walk steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "engine/steering.h"

using namespace kestrava;

using Geometry = kestrava::testing::MatchTest;
using Steering = kestrava::testing::MatchTest;

// Exact halves go to the even neighbour: 2.5 drops to 2 while 3.5 rises to 4. Rounding halves away
// from zero would give 3 and -3 for the two 2.5 cases.
TEST_F(Geometry, RoundHalvesToEven) {
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(0.48), 0);
    EXPECT_EQ(Round(-0.6), -1);
}

// Each left and right pair adds up to the field width of 465, so the lines mirror each other: row
// 72 has 30 and 435.
TEST_F(Geometry, GoalLinesMatchReferenceTable) {
    const int rows[] = {0, 5, 30, 44, 46, 55, 66, 68, 72, 85, 100, 125, 140};
    const int left[] = {56, 54, 45, 40, 39, 36, 32, 31, 30, 25, 20, 10, 5};
    const int right[] = {409, 411, 420, 425, 426, 429, 433, 434, 435, 440, 445, 455, 460};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(LeftGoalLineX(rows[i]), left[i]) << "row " << rows[i];
        EXPECT_EQ(RightGoalLineX(rows[i]), right[i]) << "row " << rows[i];
    }
}

TEST_F(Geometry, PitchConstantsFollowThePicture) {
    EXPECT_EQ(m.FieldWidth, 465);
    EXPECT_EQ(m.FieldHeight, 145);
    EXPECT_EQ(CentreColumn(m), 232);
    EXPECT_EQ(MiddleRow(m), 72);
}

TEST_F(Steering, SpeedBucketsAtTheirEdges) {
    // The distances sit on both sides of each threshold: 9 still gives 1, 10 gives 2, and from 50
    // on the speed stays 4. The 1 beside distance 0 is not used, since that case expects no
    // movement.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 3}, {49, 3}, {50, 4}, {300, 4}};
    for (auto [d, speed] : cases) {
        ClearMatchState(m);
        m.Entities[5].X = 100;
        m.Entities[5].Y = 50;
        // Starting from 99 shows that both outputs are written even at distance 0; starting from 0
        // would hide a call that left them alone.
        double vx = 99, vy = 99;
        SteerTowards(m, 100 + d, 50 - d, 5, vx, vy);
        if (d == 0) {
            EXPECT_EQ(vx, 0.0);
            EXPECT_EQ(vy, 0.0);
        } else {
            EXPECT_EQ(vx, speed) << "d=" << d;
            EXPECT_EQ(vy, -speed) << "d=" << d;
        }
    }
}

TEST_F(Steering, AxesAreIndependentAndMeasuredFromTheGivenEntity) {
    ClearMatchState(m);
    m.Entities[3] = {.X = 100, .Y = 60};
    m.Entities[BallIndex] = {.X = 200, .Y = 60};
    auto& ball = m.Entities[BallIndex];
    SteerTowards(m, 160, 55, 3, ball.VX, ball.VY);  // from player 3, into the ball's fields
    // From player 3 the distances are 160 - 100 = 60 and 55 - 60 = -5, giving 4 and -1. Measured
    // from the ball, the column speed would be -3.
    EXPECT_EQ(ball.VX, 4.0);
    EXPECT_EQ(ball.VY, -1.0);
    SteerTowards(m, 160, 60, BallIndex, ball.VX, ball.VY);  // from the ball itself
    EXPECT_EQ(ball.VX, -3.0);
    EXPECT_EQ(ball.VY, 0.0);
}

TEST_F(Steering, KeeperTracksSnapsAndIsClamped) {
    ClearMatchState(m);
    auto& k = m.Entities[Keeper2];
    auto& ball = m.Entities[BallIndex];
    k.Y = 40;
    ball.Y = 41;
    TrackBallY(m, Keeper2);
    // One row away, the keeper lands on the ball's row and stops instead of overshooting it at
    // 1.25.
    EXPECT_EQ(k.Y, 41);
    EXPECT_EQ(k.VY, 0.0);

    k.Y = 40;
    ball.Y = 10;
    TrackBallY(m, Keeper2);
    EXPECT_EQ(k.VY, -1.25);
    k.Y = 29;
    TrackBallY(m, Keeper2);
    // The ball at row 10 lies beyond the keeper's range, so he is held at row 30, the upper limit.
    EXPECT_EQ(k.Y, 30);

    k.Y = 90;
    ball.Y = 120;
    TrackBallY(m, Keeper2);
    EXPECT_EQ(k.Y, 85);
    // The clamp to row 85 corrects the position only; the speed still points at the ball.
    EXPECT_EQ(k.VY, 1.25);
}

TEST_F(Steering, WalkFromTheTunnelSlowsDownAndArrivesExactly) {
    ClearMatchState(m);
    auto& p = m.Entities[7];
    p.X = TunnelX;
    p.Y = TunnelY;
    p.SavedX = 100;
    p.SavedY = 60;
    m.WalkState[7] = wsWalkOn;
    WalkOnStep(m, 7);
    EXPECT_EQ(p.X, 228);
    EXPECT_EQ(p.Y, 146);
    int steps = 1;
    // From column 228 there are 128 columns left: 20 steps of 4, 7 of 3, 9 of 2 and 9 of 1, so 200
    // is ample and only stops an endless loop.
    while (m.WalkState[7] != wsIdle && steps < 200) {
        const int beforeX = p.X;
        WalkOnStep(m, 7);
        const int dxLeft = beforeX - 100;
        const int expected = dxLeft >= 50 ? 4 : dxLeft >= 30 ? 3 : dxLeft >= 10 ? 2 : dxLeft > 0 ? 1 : 0;
        EXPECT_EQ(beforeX - p.X, expected);
        ++steps;
    }
    ASSERT_EQ(m.WalkState[7], wsIdle);
    EXPECT_LE(std::abs(p.X - 100), 1);
    EXPECT_LE(std::abs(p.Y - 60), 1);
    // The walk may end one pixel short; these steps must close that gap and then leave the player
    // in place.
    for (int i = 0; i < 3; ++i) WalkOffStep(m, 7);
    EXPECT_EQ(p.X, 100);
    EXPECT_EQ(p.Y, 60);
}

// The goal lines and rounding are worked out without the doubles' division and nearbyint's
// call; every row and every speed an entity can have must still give what those give.
TEST_F(Geometry, GoalLinesAndRoundingAgreeWithTheFormulaInDoubles) {
    const auto formulaLeft = [](double y) { return std::int32_t(std::nearbyint(54.0 - (y - 5.0) * 49.0 / 135.0)); };
    const auto formulaRight = [](double y) { return std::int32_t(std::nearbyint(411.0 + (y - 5.0) * 49.0 / 135.0)); };
    std::vector<std::int32_t> rows;
    for (std::int32_t y = -20000; y <= 20000; ++y) rows.push_back(y);
    // The counter is 64 bits wide because the last addition passes the largest 32-bit row. The
    // stride misses that row, so it is added separately.
    for (std::int64_t y = -2147483648LL; y <= 2147483647LL; y += 999983) rows.push_back(std::int32_t(y));
    rows.push_back(2147483647);
    for (const std::int32_t y : rows) {
        ASSERT_EQ(LeftGoalLineX(y), formulaLeft(y)) << "row " << y;
        ASSERT_EQ(RightGoalLineX(y), formulaRight(y)) << "row " << y;
    }
    // Halves both ways, values next to them, and speeds far beyond any the rules give.
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, 2.5000000000000004, -3.4999999999999996, 4.7,
                     -4.7, 1.2 * 4.7, 1e9 + 0.5, -1e9 - 0.5, 0.0, -0.0})
        EXPECT_EQ(Round(v), std::int32_t(std::nearbyint(v))) << v;
    // Sixty-fourths are exact in binary, so real ties such as 32 / 64 = 0.5 are among the values.
    for (int k = -100000; k <= 100000; ++k) {
        const double v = k / 64.0;
        ASSERT_EQ(Round(v), std::int32_t(std::nearbyint(v))) << v;
    }
}
