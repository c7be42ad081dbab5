// The ball's step: friction, bounces, and the goal / corner / goal-kick judgement at the goal
// lines, with the score shown and the penalty endings.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/match.h"
#include "engine/rules.h"
#include "engine/steering.h"

using namespace kestrava;

namespace {

// A clean match with every player parked off the picture.
class BallFlight : public ::testing::Test {
protected:
    void SetUp() override {
        ClearMatchState(m);
        m.Tactic1 = m.Tactic2 = tcDefence;
        m.MatchEvent = mePlay;
        for (int i = 1; i <= 22; ++i) m.Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
    }

    Match m;
    Entity& ball = m.Entities[BallIndex];
};

}  // namespace

TEST_F(BallFlight, FrictionDependsOnHorizontalSpeedOnly) {
    struct Case {
        double vx, vy, endVX, endVY;
        int dx, dy;
    };
    const Case cases[] = {
        {5.0, 2.0, 4.95, 1.98, 5, 2},   {12.0, 6.0, 2.4, 1.2, 2, 1}, {2.0, 15.0, 1.98, 14.85, 2, 15},
        {-10.0, 1.0, -2.0, 0.2, -2, 0}, {9.0, 0.0, 8.91, 0.0, 9, 0}, {0.0, 0.5, 0.0, 0.495, 0, 0},
    };
    for (const Case& c : cases) {
        ball = {.X = 200, .Y = 60, .VX = c.vx, .VY = c.vy};
        StepEntity(m, BallIndex);
        EXPECT_DOUBLE_EQ(ball.VX, c.endVX) << c.vx << "," << c.vy;
        EXPECT_DOUBLE_EQ(ball.VY, c.endVY) << c.vx << "," << c.vy;
        EXPECT_EQ(ball.X, 200 + c.dx) << c.vx << "," << c.vy;
        EXPECT_EQ(ball.Y, 60 + c.dy) << c.vx << "," << c.vy;
        EXPECT_EQ(ball.SavedX, 200);
        EXPECT_EQ(ball.SavedY, 60);
    }
}

TEST_F(BallFlight, GoalsAtExactColumnsOfRow55) {
    struct Case {
        int x;
        int goals1, goals2;
    };
    // Row 55: R = 429 counts from the line itself; L = 36 only from L - 3 = 33.
    const Case cases[] = {{429, 1, 0}, {428, 0, 0}, {33, 0, 1}, {34, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        ball = {.X = c.x, .Y = 55};
        CheckBallOut(m);
        EXPECT_EQ(m.Goals1, c.goals1) << c.x;
        EXPECT_EQ(m.Goals2, c.goals2) << c.x;
        EXPECT_EQ(m.MatchEvent, c.goals1 + c.goals2 ? meGoal : mePlay) << c.x;
    }
}

TEST_F(BallFlight, GoalCountsShowsAndPutsTheBallOnTheHalfwayLine) {
    m.Goals1 = 2;
    ball = {.X = 430, .Y = 55, .VX = 4.0, .VY = 1.5};
    CheckBallOut(m);
    EXPECT_EQ(m.Goals1, 3);
    EXPECT_EQ(m.ShownGoals1, 3);
    EXPECT_EQ(m.ShownGoals2, 0);
    EXPECT_EQ(m.MatchEvent, meGoal);
    EXPECT_EQ(ball.X, 232);
    EXPECT_EQ(ball.Y, 55);
    EXPECT_DOUBLE_EQ(ball.VX, -0.8);
    EXPECT_EQ(ball.VY, 1.5);
    EXPECT_EQ(m.CompetitionMode, cmLeague);

    ball = {.X = 20, .Y = 50, .VX = -3.0};
    CheckBallOut(m);
    EXPECT_EQ(m.Goals2, 1);
    EXPECT_EQ(m.ShownGoals2, 1);
    EXPECT_EQ(ball.X, 232);
    EXPECT_DOUBLE_EQ(ball.VX, 0.6);
    EXPECT_EQ(m.PenaltyGoals1 + m.PenaltyGoals2, 0);
}

TEST_F(BallFlight, OutOfPlayByRowAndLastToucher) {
    struct Case {
        int x, y;
        int toucher;  // 0: nobody since the restart
        int event, corners1, corners2;
    };
    const Case cases[] = {
        {421, 30, 16, meCornerTo1, 1, 0},  // right line at row 30 is 420
        {421, 30, 5, meGoalKickTo2, 0, 0}, {421, 30, 0, meCornerTo1, 1, 0},
        {419, 30, 0, mePlay, 0, 0},        {445, 69, 1, meGoalKickTo2, 0, 0},  // row 69 is wide; the line is 434
        {440, 45, 0, mePlay, 0, 0},                                            // post rows: neither goal nor out
        {440, 44, 16, mePlay, 0, 0},       {440, 67, 0, mePlay, 0, 0},
        {440, 68, 0, mePlay, 0, 0},        {440, 43, 16, meCornerTo1, 1, 0},
        {42, 30, 5, meCornerTo2, 0, 1},  // left line at row 30 is 45: out below 43
        {42, 30, 12, meGoalKickTo1, 0, 0}, {43, 30, 0, mePlay, 0, 0},
        {9, 120, 0, meCornerTo2, 0, 1},  // left line at row 120 is 12
        {10, 120, 0, mePlay, 0, 0},        {20, 45, 0, mePlay, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        ball = {.X = c.x, .Y = c.y};
        if (c.toucher) m.Entities[c.toucher].HasBall = true;
        CheckBallOut(m);
        EXPECT_EQ(m.MatchEvent, c.event) << c.x << "," << c.y << " touched by " << c.toucher;
        EXPECT_EQ(m.Corners1, c.corners1) << c.x << "," << c.y;
        EXPECT_EQ(m.Corners2, c.corners2) << c.x << "," << c.y;
        EXPECT_EQ(ball.X, c.x);  // only a goal moves the ball
        EXPECT_EQ(m.Goals1 + m.Goals2, 0);
    }
}

TEST_F(BallFlight, GoalAfterMinuteNinetyStartsCupExtraTime) {
    for (int minute : {90, 91}) {
        SetUp();
        m.MatchMinute = minute;
        ball = {.X = 430, .Y = 55};
        CheckBallOut(m);
        EXPECT_EQ(m.CompetitionMode, minute > 90 ? cmCupExtra : cmLeague) << minute;
    }
}

TEST_F(BallFlight, PostRowBallIsTurnedBackBeyondThreeColumns) {
    // Row 45: R = 426. At 429 (R + 3) it rolls on; at 430 it is turned back 2 columns.
    ball = {.X = 426, .Y = 45, .VX = 3.0};
    StepEntity(m, BallIndex);
    EXPECT_EQ(ball.X, 429);
    EXPECT_EQ(m.MatchEvent, mePlay);
    StepEntity(m, BallIndex);
    EXPECT_EQ(ball.X, 430);
    EXPECT_LT(ball.VX, 0.0);
    ball = {.X = 427, .Y = 45, .VX = 3.0};
    StepEntity(m, BallIndex);
    EXPECT_EQ(ball.X, 428);
    EXPECT_DOUBLE_EQ(ball.VX, -2.97);
    EXPECT_EQ(m.MatchEvent, mePlay);
    // Left side, row 55 (L = 36): moving to 31 (below L - 4) is turned back to 33.
    ball = {.X = 35, .Y = 55, .VX = -4.0};
    StepEntity(m, BallIndex);
    EXPECT_EQ(ball.X, 33);
    EXPECT_DOUBLE_EQ(ball.VX, 3.96);
    EXPECT_EQ(m.MatchEvent, mePlay);
}

TEST_F(BallFlight, PenaltyGoalsCountedOnlyWhileThePenaltyIsPending) {
    struct Case {
        int phase, startX;
        double vx;
        int afterMove;
        int phaseAfterMove;
        int goals, penaltyGoals;
    };
    // Row 55: R = 429, the ball turns beyond R + 3 = 432; L = 36, it turns below L - 4 = 32.
    const Case cases[] = {
        {ppPenalty1, 425, 6.0, 431, ppPenalty1, 1, 1},  // not turned: a penalty goal next tick
        {ppPenalty1, 425, 9.0, 432, ppOpen, 1, 0},      // turned to 432, which ends the penalty
        {ppPenalty2, 40, -9.0, 33, ppOpen, 1, 0},       // 31 -> turned to 33
        {ppPenalty2, 40, -7.0, 33, ppPenalty2, 1, 1},   // 33 is not turned, but is a goal
        {ppPenalty2, 425, 9.0, 432, ppPenalty2, 1, 0},  // the other end: phase untouched
    };
    for (const Case& c : cases) {
        SetUp();
        m.PlayPhase = c.phase;
        m.BallHolder = c.phase == ppPenalty1 ? 7 : 18;
        ball = {.X = c.startX, .Y = 55, .VX = c.vx};
        StepEntity(m, BallIndex);
        EXPECT_EQ(ball.X, c.afterMove) << c.startX << " vx " << c.vx;
        EXPECT_EQ(m.PlayPhase, c.phaseAfterMove) << c.startX << " vx " << c.vx;
        EXPECT_EQ(m.Goals1 + m.Goals2, 0);
        StepEntity(m, BallIndex);  // judged at the start of the next step
        EXPECT_EQ(m.Goals1 + m.Goals2, c.goals) << c.startX << " vx " << c.vx;
        EXPECT_EQ(m.PenaltyGoals1 + m.PenaltyGoals2, c.penaltyGoals) << c.startX << " vx " << c.vx;
        if (c.penaltyGoals) {
            EXPECT_EQ(m.PlayPhase, ppOpen);
        }
    }
}

TEST_F(BallFlight, SubstitutionWalkHoldsTheBallButStillJudgesIt) {
    m.PlayPhase = ppSubWalkOut;
    m.BallHolder = 5;
    ball = {.X = 300, .Y = 60, .VX = 3.0, .VY = 1.0};
    StepEntity(m, BallIndex);
    EXPECT_EQ(ball.X, 300);
    EXPECT_EQ(ball.VX, 3.0);
    ball = {.X = 430, .Y = 55, .VX = 3.0};
    StepEntity(m, BallIndex);
    EXPECT_EQ(m.Goals1, 1);
    EXPECT_EQ(ball.X, 232);
}

TEST_F(BallFlight, RowBounces) {
    const std::tuple<int, double, int, double> cases[] = {
        {1, -4.0, 0, 3.96}, {123, 4.0, 125, -3.96}, {121, 4.0, 125, 3.96}, {2, -2.0, 0, -1.98}};
    for (auto [y, vy, endY, endVY] : cases) {
        ball = {.X = 200, .Y = y, .VX = 2.0, .VY = vy};
        StepEntity(m, BallIndex);
        EXPECT_EQ(ball.Y, endY) << y << " " << vy;
        EXPECT_DOUBLE_EQ(ball.VY, endVY) << y << " " << vy;
    }
}
