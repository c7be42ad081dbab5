// Ball control: last touch, base kick and scatter, clearance, shooting zones and counting,
// the penalty fix-up, the free-kick shot, the dribble and the wedge pass.
#include <gtest/gtest.h>

#include "../common/parked_pitch.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/steering.h"

using namespace kestrava;

namespace {

using kestrava::testing::ParkEveryone;

// The first draws a seed gives, in order.
std::array<int, 3> Draws(Match& m, std::uint64_t seed, int n1, int n2, int n3) {
    SetRandomSeed(m.Rng, seed);
    const int a = Random(m.Rng, n1);
    const int b = Random(m.Rng, n2);
    const int c = Random(m.Rng, n3);
    SetRandomSeed(m.Rng, seed);
    return {a, b, c};
}

// Pressed from both sides, with the only team-mate behind the kicker: TakeBall neither
// dribbles nor passes and leaves the base kick as it is.
void PressKicker(Match& m, int index) {
    const Entity& k = m.Entities[index];
    m.Entities[20] = {.X = k.X + 5, .Y = k.Y + 5};  // ahead of team 1, behind team 2
    m.Entities[3] = {.X = k.X - 5, .Y = k.Y + 5};   // behind team 1, ahead of team 2
}

}  // namespace

using SearchPassTest = kestrava::testing::MatchTest;
using TakeBallTest = kestrava::testing::MatchTest;
using TryKickTest = kestrava::testing::MatchTest;

TEST_F(TakeBallTest, LastTouchMovesToTheKicker) {
    ParkEveryone(m);
    m.Entities[18].HasBall = true;
    m.Entities[5] = {.X = 200, .Y = 60};
    m.Entities[BallIndex] = {.X = 203, .Y = 60};
    TakeBall(m, 5);
    int holders = 0;
    for (int i = 1; i <= BallIndex; ++i) holders += m.Entities[i].HasBall;
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(m.Entities[5].HasBall);
    TakeBall(m, 5);  // a second touch keeps the flag
    EXPECT_TRUE(m.Entities[5].HasBall);
}

TEST_F(TakeBallTest, BaseKickForwardAndTowardTheMiddleRowWithScatter) {
    struct Case {
        int kicker;
        double kickerVX, ballVX;
        int ballRow;
        double expectVX;
        int baseVY;
    };
    const Case cases[] = {
        {16, -2.0, 3.0, 20, -3.0, 2},  // team 2: the larger speed, made negative; B = 52
        {5, -3.5, 1.0, 72, 3.5, 0},    // on the middle row: the scatter alone
        {5, 1.0, -2.5, 100, 2.5, -1},  // B = 28
        {16, 2.0, 0.0, 0, -2.0, 3},    // B = 72
        {5, 0.0, 0.0, 125, 0.0, -2},   // B = 53
        {5, 2.0, 2.0, 42, 2.0, 2},     // B = 30
        {5, 2.0, 2.0, 43, 2.0, 1},     // B = 29
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[c.kicker] = {.X = 200, .Y = c.ballRow, .VX = c.kickerVX};
        m.Entities[BallIndex] = {.X = 202, .Y = c.ballRow, .VX = c.ballVX, .VY = 9.0};
        PressKicker(m, c.kicker);
        const auto d = Draws(m, 11 + c.ballRow, 4, 4, 4);
        TakeBall(m, c.kicker);
        EXPECT_EQ(m.Entities[BallIndex].VX, c.expectVX) << "row " << c.ballRow;
        EXPECT_EQ(m.Entities[BallIndex].VY, c.baseVY + d[0] - d[1]) << "row " << c.ballRow;
    }
}

TEST_F(TakeBallTest, KeeperClearsAndEndsThePendingSetPiece) {
    for (int phase : {ppPenalty1, ppFreeKick1Near}) {
        ParkEveryone(m);
        m.PlayPhase = phase;
        m.BallHolder = 7;
        m.Entities[12] = {.X = 415, .Y = 55};
        m.Entities[BallIndex] = {.X = 411, .Y = 55, .VX = 4.0};
        const auto d = Draws(m, 3, 4, 4, 4);
        TakeBall(m, 12);
        const Entity& ball = m.Entities[BallIndex];
        EXPECT_EQ(ball.VX, -12.0);
        EXPECT_EQ(ball.VY, 2.0 * (1 + d[0] - d[1]));  // row 55: base 1 toward the middle row
        EXPECT_EQ(m.BallHolder, 0);
        EXPECT_EQ(m.PlayPhase, ppOpen);
        // The ball's own friction then cuts the clearance to a fifth before it moves.
        StepEntity(m, BallIndex);
        EXPECT_DOUBLE_EQ(ball.VX, -2.4);
        EXPECT_EQ(ball.X, 409);
    }
}

TEST_F(TakeBallTest, ShootingZonesAimAtTheirTargets) {
    struct Case {
        int kicker, x, y;
        int targetX;  // 0: outside the zones
        int rowBase, rowSpan;
    };
    const Case cases[] = {
        {5, 395, 60, 430, 45, 30}, {5, 391, 20, 430, 45, 30}, {5, 390, 60, 450, 40, 35},  {5, 360, 20, 410, 40, 35},
        {5, 360, 60, 450, 40, 35}, {5, 360, 31, 450, 40, 35}, {5, 360, 115, 410, 40, 35}, {5, 341, 60, 450, 40, 35},
        {5, 340, 60, 0, 0, 0},     {16, 49, 60, 15, 45, 25},  {16, 49, 120, 30, 45, 25},  {16, 50, 60, 10, 45, 25},
        {16, 89, 60, 10, 45, 25},  {16, 89, 30, 55, 45, 25},  {16, 90, 60, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[c.kicker] = {.X = c.x, .Y = c.y, .VX = 2.0};
        PressKicker(m, c.kicker);
        const auto d = Draws(m, 100 + c.x + c.y, 4, 4, c.rowSpan > 0 ? c.rowSpan : 1);
        const int targetY = c.rowBase + d[2];
        // With the ball already on the target, aiming at it gives (0, 0) and nothing else does.
        m.Entities[BallIndex] = {.X = c.targetX, .Y = targetY, .VX = 3.0};
        TakeBall(m, c.kicker);
        const std::string where = std::to_string(c.kicker) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        const int shots = IsTeam1(c.kicker) ? m.Shots1 : m.Shots2;
        if (c.targetX == 0) {
            EXPECT_EQ(shots, 0) << where;
            continue;
        }
        EXPECT_EQ(m.Entities[BallIndex].VX, 0.0) << where;
        EXPECT_EQ(m.Entities[BallIndex].VY, 0.0) << where;
        EXPECT_EQ(shots, 1) << where;
        EXPECT_EQ(m.Shots1 + m.Shots2, 1) << where;
        EXPECT_EQ(m.Entities[c.kicker].ShotCooldown, 10) << where;
    }
}

TEST_F(TakeBallTest, ShotSpeedIsBucketSpeedTimesOnePointTwoFromTheBall) {
    ParkEveryone(m);
    m.Entities[5] = {.X = 395, .Y = 60, .VX = 2.0};
    m.Entities[BallIndex] = {.X = 380, .Y = 125};  // 50 columns and 51..80 rows from the target
    TakeBall(m, 5);
    EXPECT_DOUBLE_EQ(m.Entities[BallIndex].VX, 4.8);
    EXPECT_DOUBLE_EQ(m.Entities[BallIndex].VY, -4.8);
}

TEST_F(TakeBallTest, ShotCountedOncePerCooldown) {
    ParkEveryone(m);
    m.Entities[5] = {.X = 395, .Y = 60};
    m.Entities[BallIndex] = {.X = 1000, .Y = 400};
    TakeBall(m, 5);
    EXPECT_EQ(m.Shots1, 1);
    // Nine ordinary steps later the cooldown still runs: the shot is taken but not counted.
    for (int i = 0; i < 9; ++i) {
        m.Entities[5] = {.X = 395, .Y = 60, .ShotCooldown = m.Entities[5].ShotCooldown};
        StepEntity(m, 5);
    }
    m.Entities[5].X = 395;
    m.Entities[BallIndex] = {.X = 400, .Y = 60};
    TakeBall(m, 5);
    EXPECT_EQ(m.Shots1, 1);
    EXPECT_NE(m.Entities[BallIndex].VX, 0.0);  // ... but taken
    StepEntity(m, 5);
    m.Entities[5].X = 395;
    TakeBall(m, 5);
    EXPECT_EQ(m.Shots1, 2);
}

TEST_F(TakeBallTest, PenaltyFixUpSetsTheTakersOwnVerticalSpeed) {
    struct Case {
        int kicker, x, phase;
        double vy;
        bool fixed;
    };
    const Case cases[] = {
        {5, 377, ppPenalty1, 0.0, true},  {5, 377, ppPenalty1, 0.3, true},  {5, 377, ppPenalty1, -0.8, true},
        {5, 377, ppPenalty1, 1.5, false}, {5, 377, ppOpen, 0.0, false},     {5, 395, ppPenalty1, 0.0, false},
        {16, 70, ppPenalty2, 0.0, true},  {16, 40, ppPenalty2, 0.0, false}, {16, 70, ppPenalty1, 0.0, false},
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.PlayPhase = c.phase;
        m.BallHolder = c.kicker;
        m.Entities[c.kicker] = {.X = c.x, .Y = 55, .VX = 2.0, .VY = c.vy};
        m.Entities[BallIndex] = {.X = c.x + 4, .Y = 55};
        SetRandomSeed(m.Rng, c.x + static_cast<int>(c.vy * 10));
        TakeBall(m, c.kicker);
        const double vy = m.Entities[c.kicker].VY;
        const std::string where =
            std::to_string(c.kicker) + " at " + std::to_string(c.x) + " vy " + std::to_string(c.vy);
        if (!c.fixed) {
            EXPECT_EQ(vy, c.vy) << where;
        } else if (c.vy == -0.8) {
            EXPECT_DOUBLE_EQ(vy, -2.0) << where;  // 0.7 or more is kept, then scaled by 2.5
        } else {
            // Redrawn as a whole number -2..2 other than 0; 1 is not below 1.0, so no scaling.
            EXPECT_TRUE(vy == 2.0 || vy == -2.0 || vy == 1.0 || vy == -1.0) << where << " -> " << vy;
        }
        EXPECT_EQ(m.PlayPhase, c.phase) << where;  // the shot does not end the penalty
    }
}

TEST_F(TakeBallTest, FreeKickShotFromTheKickersPositionEndsThePhase) {
    struct Case {
        int kicker, phase;
        double vx, vy;
    };
    const Case cases[] = {{5, ppFreeKick1, 12.0, -3.0},
                          {5, ppFreeKick2Near, 12.0, -3.0},
                          {16, ppFreeKick2, -12.0, -3.0},
                          {16, ppFreeKick1Near, -12.0, -3.0}};
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.PlayPhase = c.phase;
        m.BallHolder = c.kicker;
        // From (200, 60): 210 / 170 columns and 5 rows to (410, 55) / (30, 55). From the ball the
        // aim would differ.
        m.Entities[c.kicker] = {.X = 200, .Y = 60, .VX = 1.5, .VY = -1.5};
        m.Entities[BallIndex] = {.X = 405, .Y = 55};
        TakeBall(m, c.kicker);
        EXPECT_EQ(m.Entities[BallIndex].VX, c.vx) << c.kicker;
        EXPECT_EQ(m.Entities[BallIndex].VY, c.vy) << c.kicker;
        EXPECT_EQ(m.PlayPhase, ppOpen);
        EXPECT_EQ(m.BallHolder, c.kicker);
        EXPECT_EQ(m.Entities[c.kicker].VY, 2.0);
        EXPECT_EQ(m.Shots1 + m.Shots2, 0);
    }
    // A taker inside a shooting zone shoots instead, and the free-kick phase stays.
    ParkEveryone(m);
    m.PlayPhase = ppFreeKick1Near;
    m.BallHolder = 5;
    m.Entities[5] = {.X = 395, .Y = 60};
    m.Entities[BallIndex] = {.X = 399, .Y = 60};
    TakeBall(m, 5);
    EXPECT_EQ(m.PlayPhase, ppFreeKick1Near);
    EXPECT_EQ(m.Shots1, 1);
}

TEST_F(TryKickTest, PressedWithinTwentyColumnsAndRowsInclusive) {
    struct Case {
        int kicker;
        double vx;
        int other, ox, oy;  // someone placed relative to the kicker at (200, 60)
        bool dribbles;
    };
    const Case cases[] = {
        {5, 2.0, 16, 20, 20, false},  // a team-1 runner to the right watches the opponents
        {5, 2.0, 16, 21, 20, true},  {5, 2.0, 16, -20, -21, true}, {5, 2.0, 7, 5, 5, true},  // ... and not its own team
        {5, -0.4, 16, 5, 5, true},                                  // rounds to 0: watches its own team instead
        {5, -0.4, 7, 5, 5, false},   {16, -2.0, 7, -20, 0, false},  // team 2 always watches team 1
        {16, -2.0, 18, 0, 1, true},  {16, 2.0, 7, 21, 0, true},
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[c.kicker] = {.X = 200, .Y = 60, .VX = c.vx, .VY = 1.5};
        m.Entities[c.other] = {.X = 200 + c.ox, .Y = 60 + c.oy};
        m.Entities[BallIndex] = {.X = 203, .Y = 62, .VX = 3.0, .VY = -1.0};
        const Entity ballBefore = m.Entities[BallIndex];
        const std::string where = std::to_string(c.kicker) + " vx " + std::to_string(c.vx) + " with " +
                                  std::to_string(c.other) + " at +" + std::to_string(c.ox) + ",+" +
                                  std::to_string(c.oy);
        ASSERT_EQ(TryKick(m, c.kicker), c.dribbles) << where;
        const Entity& ball = m.Entities[BallIndex];
        if (!c.dribbles) {
            EXPECT_EQ(ball.X, ballBefore.X) << where;
            EXPECT_EQ(ball.VX, ballBefore.VX) << where;
            EXPECT_EQ(m.Entities[c.kicker].VX, c.vx) << where;
            continue;
        }
        EXPECT_EQ(ball.X, IsTeam1(c.kicker) ? 212 : 197) << where;
        EXPECT_EQ(ball.Y, 60) << where;
        EXPECT_EQ(ball.VX, m.Entities[c.kicker].VX) << where;
        EXPECT_EQ(ball.VY, 1.5) << where;
    }
}

TEST_F(TryKickTest, DribblerFacesItsAttackingDirection) {
    const std::pair<int, double> cases[][2] = {{{5, -2.0}, {5, 2.0}},  {{5, -0.4}, {5, -0.4}},
                                               {{5, 2.0}, {5, 2.0}},   {{16, 2.0}, {16, -2.0}},
                                               {{16, 0.4}, {16, 0.4}}, {{16, -3.0}, {16, -3.0}}};
    for (const auto& c : cases) {
        ParkEveryone(m);
        const int kicker = c[0].first;
        m.Entities[kicker] = {.X = 200, .Y = 60, .VX = c[0].second};
        ASSERT_TRUE(TryKick(m, kicker));
        EXPECT_EQ(m.Entities[kicker].VX, c[1].second) << kicker << " from " << c[0].second;
        EXPECT_EQ(m.Entities[BallIndex].VX, c[1].second);
    }
}

TEST_F(SearchPassTest, NearestTeamMateInsideTheWedge) {
    struct Mate {
        int index, x, y;
    };
    struct Case {
        const char* name;
        int kicker;
        std::vector<Mate> mates;
        bool found;
        int tx, ty;
    };
    const Case cases[] = {
        {"topmost row first", 5, {{7, 205, 63}, {8, 205, 55}}, true, 205, 55},
        {"outside the wedge", 5, {{7, 203, 66}}, false, 0, 0},
        {"nearest column wins", 5, {{7, 230, 60}, {8, 210, 69}}, true, 210, 69},
        {"on the wedge edge", 5, {{9, 249, 11}}, true, 249, 11},
        {"beyond 49 columns", 5, {{9, 250, 60}}, false, 0, 0},
        {"behind the kicker", 5, {{9, 190, 60}}, false, 0, 0},
        {"opponents are not passed to", 5, {{16, 210, 60}}, false, 0, 0},
        {"team 2 looks left", 16, {{18, 170, 80}}, true, 170, 80},
        {"team 2 not to the right", 16, {{18, 230, 60}}, false, 0, 0},
        {"own keeper counts", 16, {{12, 180, 60}}, true, 180, 60},
    };
    for (const Case& c : cases) {
        ParkEveryone(m);
        m.Entities[c.kicker] = {.X = 200, .Y = 60};
        for (const Mate& mate : c.mates) m.Entities[mate.index] = {.X = mate.x, .Y = mate.y};
        // The ball on the expected target: aiming at it gives (0, 0) and at anything else not.
        m.Entities[BallIndex] = {.X = c.found ? c.tx : 300, .Y = c.found ? c.ty : 100, .VX = 7.0, .VY = 7.0};
        SearchPass(m, c.kicker);
        const Entity& ball = m.Entities[BallIndex];
        EXPECT_EQ(ball.VX, c.found ? 0.0 : 7.0) << c.name;
        EXPECT_EQ(ball.VY, c.found ? 0.0 : 7.0) << c.name;
    }
    // The pass speed is the plain bucket speed, measured from the ball.
    ParkEveryone(m);
    m.Entities[5] = {.X = 200, .Y = 60};
    m.Entities[8] = {.X = 240, .Y = 50};
    m.Entities[BallIndex] = {.X = 190, .Y = 70};
    SearchPass(m, 5);
    EXPECT_EQ(m.Entities[BallIndex].VX, 4.0);
    EXPECT_EQ(m.Entities[BallIndex].VY, -2.0);
}
