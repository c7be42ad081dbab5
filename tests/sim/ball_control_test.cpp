// Ball control: last touch, base kick and scatter, clearance, shooting zones and counting,
// the penalty fix-up, the free-kick shot, the dribble and the wedge pass.
#include <gtest/gtest.h>

#include "../common/parked_pitch.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/match.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/steering.h"

using namespace kestrava;

namespace {

using kestrava::testing::ParkEveryone;

// The first draws a seed gives, in order.
std::array<int, 3> Draws(std::uint64_t seed, int n1, int n2, int n3) {
    SetRandomSeed(seed);
    const int a = Random(n1);
    const int b = Random(n2);
    const int c = Random(n3);
    SetRandomSeed(seed);
    return {a, b, c};
}

// Pressed from both sides, with the only team-mate behind the kicker: TakeBall neither
// dribbles nor passes and leaves the base kick as it is.
void PressKicker(int index) {
    const TEntity& k = Entities[index];
    Entities[20] = {.X = k.X + 5, .Y = k.Y + 5};  // ahead of team 1, behind team 2
    Entities[3] = {.X = k.X - 5, .Y = k.Y + 5};   // behind team 1, ahead of team 2
}

}  // namespace

TEST(TakeBall, LastTouchMovesToTheKicker) {
    ParkEveryone();
    Entities[18].HasBall = true;
    Entities[5] = {.X = 200, .Y = 60};
    Entities[BallIndex] = {.X = 203, .Y = 60};
    TakeBall(5);
    int holders = 0;
    for (int i = 1; i <= BallIndex; ++i) holders += Entities[i].HasBall;
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(Entities[5].HasBall);
    TakeBall(5);  // a second touch keeps the flag
    EXPECT_TRUE(Entities[5].HasBall);
}

TEST(TakeBall, BaseKickForwardAndTowardTheMiddleRowWithScatter) {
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
        ParkEveryone();
        Entities[c.kicker] = {.X = 200, .Y = c.ballRow, .VX = c.kickerVX};
        Entities[BallIndex] = {.X = 202, .Y = c.ballRow, .VX = c.ballVX, .VY = 9.0};
        PressKicker(c.kicker);
        const auto d = Draws(11 + c.ballRow, 4, 4, 4);
        TakeBall(c.kicker);
        EXPECT_EQ(Entities[BallIndex].VX, c.expectVX) << "row " << c.ballRow;
        EXPECT_EQ(Entities[BallIndex].VY, c.baseVY + d[0] - d[1]) << "row " << c.ballRow;
    }
}

TEST(TakeBall, KeeperClearsAndEndsThePendingSetPiece) {
    for (int phase : {ppPenalty1, ppFreeKick1Near}) {
        ParkEveryone();
        PlayPhase = phase;
        BallHolder = 7;
        Entities[12] = {.X = 415, .Y = 55};
        Entities[BallIndex] = {.X = 411, .Y = 55, .VX = 4.0};
        const auto d = Draws(3, 4, 4, 4);
        TakeBall(12);
        const TEntity& ball = Entities[BallIndex];
        EXPECT_EQ(ball.VX, -12.0);
        EXPECT_EQ(ball.VY, 2.0 * (1 + d[0] - d[1]));  // row 55: base 1 toward the middle row
        EXPECT_EQ(BallHolder, 0);
        EXPECT_EQ(PlayPhase, ppOpen);
        // The ball's own friction then cuts the clearance to a fifth before it moves.
        StepEntity(BallIndex);
        EXPECT_DOUBLE_EQ(ball.VX, -2.4);
        EXPECT_EQ(ball.X, 409);
    }
}

TEST(TakeBall, ShootingZonesAimAtTheirTargets) {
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
        ParkEveryone();
        Entities[c.kicker] = {.X = c.x, .Y = c.y, .VX = 2.0};
        PressKicker(c.kicker);
        const auto d = Draws(100 + c.x + c.y, 4, 4, c.rowSpan > 0 ? c.rowSpan : 1);
        const int targetY = c.rowBase + d[2];
        // With the ball already on the target, aiming at it gives (0, 0) and nothing else does.
        Entities[BallIndex] = {.X = c.targetX, .Y = targetY, .VX = 3.0};
        TakeBall(c.kicker);
        const std::string where = std::to_string(c.kicker) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        const int shots = IsTeam1(c.kicker) ? Shots1 : Shots2;
        if (c.targetX == 0) {
            EXPECT_EQ(shots, 0) << where;
            continue;
        }
        EXPECT_EQ(Entities[BallIndex].VX, 0.0) << where;
        EXPECT_EQ(Entities[BallIndex].VY, 0.0) << where;
        EXPECT_EQ(shots, 1) << where;
        EXPECT_EQ(Shots1 + Shots2, 1) << where;
        EXPECT_EQ(Entities[c.kicker].ShotCooldown, 10) << where;
    }
}

TEST(TakeBall, ShotSpeedIsBucketSpeedTimesOnePointTwoFromTheBall) {
    ParkEveryone();
    Entities[5] = {.X = 395, .Y = 60, .VX = 2.0};
    Entities[BallIndex] = {.X = 380, .Y = 125};  // 50 columns and 51..80 rows from the target
    TakeBall(5);
    EXPECT_DOUBLE_EQ(Entities[BallIndex].VX, 4.8);
    EXPECT_DOUBLE_EQ(Entities[BallIndex].VY, -4.8);
}

TEST(TakeBall, ShotCountedOncePerCooldown) {
    ParkEveryone();
    Entities[5] = {.X = 395, .Y = 60};
    Entities[BallIndex] = {.X = 1000, .Y = 400};
    TakeBall(5);
    EXPECT_EQ(Shots1, 1);
    // Nine ordinary steps later the cooldown still runs: the shot is taken but not counted.
    for (int i = 0; i < 9; ++i) {
        Entities[5] = {.X = 395, .Y = 60, .ShotCooldown = Entities[5].ShotCooldown};
        StepEntity(5);
    }
    Entities[5].X = 395;
    Entities[BallIndex] = {.X = 400, .Y = 60};
    TakeBall(5);
    EXPECT_EQ(Shots1, 1);
    EXPECT_NE(Entities[BallIndex].VX, 0.0);  // ... but taken
    StepEntity(5);
    Entities[5].X = 395;
    TakeBall(5);
    EXPECT_EQ(Shots1, 2);
}

TEST(TakeBall, PenaltyFixUpSetsTheTakersOwnVerticalSpeed) {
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
        ParkEveryone();
        PlayPhase = c.phase;
        BallHolder = c.kicker;
        Entities[c.kicker] = {.X = c.x, .Y = 55, .VX = 2.0, .VY = c.vy};
        Entities[BallIndex] = {.X = c.x + 4, .Y = 55};
        SetRandomSeed(c.x + static_cast<int>(c.vy * 10));
        TakeBall(c.kicker);
        const double vy = Entities[c.kicker].VY;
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
        EXPECT_EQ(PlayPhase, c.phase) << where;  // the shot does not end the penalty
    }
}

TEST(TakeBall, FreeKickShotFromTheKickersPositionEndsThePhase) {
    struct Case {
        int kicker, phase;
        double vx, vy;
    };
    const Case cases[] = {{5, ppFreeKick1, 12.0, -3.0},
                          {5, ppFreeKick2Near, 12.0, -3.0},
                          {16, ppFreeKick2, -12.0, -3.0},
                          {16, ppFreeKick1Near, -12.0, -3.0}};
    for (const Case& c : cases) {
        ParkEveryone();
        PlayPhase = c.phase;
        BallHolder = c.kicker;
        // From (200, 60): 210 / 170 columns and 5 rows to (410, 55) / (30, 55). From the ball the
        // aim would differ.
        Entities[c.kicker] = {.X = 200, .Y = 60, .VX = 1.5, .VY = -1.5};
        Entities[BallIndex] = {.X = 405, .Y = 55};
        TakeBall(c.kicker);
        EXPECT_EQ(Entities[BallIndex].VX, c.vx) << c.kicker;
        EXPECT_EQ(Entities[BallIndex].VY, c.vy) << c.kicker;
        EXPECT_EQ(PlayPhase, ppOpen);
        EXPECT_EQ(BallHolder, c.kicker);
        EXPECT_EQ(Entities[c.kicker].VY, 2.0);
        EXPECT_EQ(Shots1 + Shots2, 0);
    }
    // A taker inside a shooting zone shoots instead, and the free-kick phase stays.
    ParkEveryone();
    PlayPhase = ppFreeKick1Near;
    BallHolder = 5;
    Entities[5] = {.X = 395, .Y = 60};
    Entities[BallIndex] = {.X = 399, .Y = 60};
    TakeBall(5);
    EXPECT_EQ(PlayPhase, ppFreeKick1Near);
    EXPECT_EQ(Shots1, 1);
}

TEST(TryKick, PressedWithinTwentyColumnsAndRowsInclusive) {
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
        ParkEveryone();
        Entities[c.kicker] = {.X = 200, .Y = 60, .VX = c.vx, .VY = 1.5};
        Entities[c.other] = {.X = 200 + c.ox, .Y = 60 + c.oy};
        Entities[BallIndex] = {.X = 203, .Y = 62, .VX = 3.0, .VY = -1.0};
        const TEntity ballBefore = Entities[BallIndex];
        const std::string where = std::to_string(c.kicker) + " vx " + std::to_string(c.vx) + " with " +
                                  std::to_string(c.other) + " at +" + std::to_string(c.ox) + ",+" +
                                  std::to_string(c.oy);
        ASSERT_EQ(TryKick(c.kicker), c.dribbles) << where;
        const TEntity& ball = Entities[BallIndex];
        if (!c.dribbles) {
            EXPECT_EQ(ball.X, ballBefore.X) << where;
            EXPECT_EQ(ball.VX, ballBefore.VX) << where;
            EXPECT_EQ(Entities[c.kicker].VX, c.vx) << where;
            continue;
        }
        EXPECT_EQ(ball.X, IsTeam1(c.kicker) ? 212 : 197) << where;
        EXPECT_EQ(ball.Y, 60) << where;
        EXPECT_EQ(ball.VX, Entities[c.kicker].VX) << where;
        EXPECT_EQ(ball.VY, 1.5) << where;
    }
}

TEST(TryKick, DribblerFacesItsAttackingDirection) {
    const std::pair<int, double> cases[][2] = {{{5, -2.0}, {5, 2.0}},  {{5, -0.4}, {5, -0.4}},
                                               {{5, 2.0}, {5, 2.0}},   {{16, 2.0}, {16, -2.0}},
                                               {{16, 0.4}, {16, 0.4}}, {{16, -3.0}, {16, -3.0}}};
    for (const auto& c : cases) {
        ParkEveryone();
        const int kicker = c[0].first;
        Entities[kicker] = {.X = 200, .Y = 60, .VX = c[0].second};
        ASSERT_TRUE(TryKick(kicker));
        EXPECT_EQ(Entities[kicker].VX, c[1].second) << kicker << " from " << c[0].second;
        EXPECT_EQ(Entities[BallIndex].VX, c[1].second);
    }
}

TEST(SearchPass, NearestTeamMateInsideTheWedge) {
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
        ParkEveryone();
        Entities[c.kicker] = {.X = 200, .Y = 60};
        for (const Mate& m : c.mates) Entities[m.index] = {.X = m.x, .Y = m.y};
        // The ball on the expected target: aiming at it gives (0, 0) and at anything else not.
        Entities[BallIndex] = {.X = c.found ? c.tx : 300, .Y = c.found ? c.ty : 100, .VX = 7.0, .VY = 7.0};
        SearchPass(c.kicker);
        const TEntity& ball = Entities[BallIndex];
        EXPECT_EQ(ball.VX, c.found ? 0.0 : 7.0) << c.name;
        EXPECT_EQ(ball.VY, c.found ? 0.0 : 7.0) << c.name;
    }
    // The pass speed is the plain bucket speed, measured from the ball.
    ParkEveryone();
    Entities[5] = {.X = 200, .Y = 60};
    Entities[8] = {.X = 240, .Y = 50};
    Entities[BallIndex] = {.X = 190, .Y = 70};
    SearchPass(5);
    EXPECT_EQ(Entities[BallIndex].VX, 4.0);
    EXPECT_EQ(Entities[BallIndex].VY, -2.0);
}
