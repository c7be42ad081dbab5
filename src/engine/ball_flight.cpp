// The ball's flight and what ends it: goals (counted and shown here), corners and goal kicks
// (only raised as events; the restart set-ups place the ball), then friction, the move and the
// bounces off the goal lines and the row limits.
#include <cmath>
#include <string>

#include "match.h"
#include "rules.h"
#include "screen_link.h"
#include "steering.h"

namespace kestrava {

namespace {

// Goal mouth rows 46..66, post rows 44, 45, 67, 68: past the line there is neither goal nor out.
bool InGoalMouth(int y) { return 45 < y && y < 67; }
bool WideOfPosts(int y) { return y > 68 || y < 44; }

bool TeamTouchedLast(int first, int last) {
    for (int j = first; j <= last; ++j)
        if (Entities[j].HasBall) return true;
    return false;
}

void ScoreGoal(int team) {
    if (MatchMinute > 90) CompetitionMode = cmCupExtra;
    std::int32_t& goals = team == 1 ? Goals1 : Goals2;
    ++goals;
    Screen().SetScoreCaption(team, std::to_string(goals));

    // Play goes on from the halfway line, the ball turned back and slowed; nobody is moved.
    TEntity& ball = Entities[BallIndex];
    ball.X = CentreColumn();
    ball.VX = -0.2 * ball.VX;
    MatchEvent = meGoal;

    if (team == 1 && PlayPhase == ppPenalty1) {
        PlayPhase = ppOpen;
        ++PenaltyGoals1;
    } else if (team == 2 && PlayPhase == ppPenalty2) {
        PlayPhase = ppOpen;
        ++PenaltyGoals2;
    }
}

}  // namespace

void CheckBallOut() {
    const TEntity& ball = Entities[BallIndex];  // each test sees the ball as it then stands

    // The right side counts from the line itself, the left only from 3 columns beyond it.
    if (InGoalMouth(ball.Y) && ball.X >= RightGoalLineX(ball.Y)) ScoreGoal(1);

    if (WideOfPosts(ball.Y) && ball.X >= RightGoalLineX(ball.Y)) {
        if (!TeamTouchedLast(1, 11)) {
            MatchEvent = meCornerTo1;
            ++Corners1;
        } else {
            MatchEvent = meGoalKickTo2;
        }
    }

    if (InGoalMouth(ball.Y) && ball.X < LeftGoalLineX(ball.Y) - 2) ScoreGoal(2);

    if (WideOfPosts(ball.Y) && ball.X < LeftGoalLineX(ball.Y) - 2) {
        if (!TeamTouchedLast(12, 22)) {
            MatchEvent = meCornerTo2;
            ++Corners2;
        } else {
            MatchEvent = meGoalKickTo1;
        }
    }
}

void StepBall() {
    TEntity& ball = Entities[BallIndex];

    // Friction: only the horizontal speed decides; a hard kick is cut to a fifth at once.
    const double friction = std::abs(ball.VX) < 10.0 ? 0.99 : 0.2;
    ball.VX *= friction;
    ball.VY *= friction;

    ball.SavedX = ball.X;
    ball.SavedY = ball.Y;
    MoveBy(ball);

    // Bounces lie beyond the points from which CheckBallOut judges the ball past a line, so a
    // crossing ball is still judged at the start of the next tick. A bounce ends the
    // attacking side's penalty.
    const double row = ball.Y;
    if (ball.X < LeftGoalLineX(row) - 4) {
        ball.VX = -ball.VX;
        ball.X += 2;
        if (PlayPhase == ppPenalty2) PlayPhase = ppOpen;
    } else if (ball.X > RightGoalLineX(row) + 3) {
        ball.VX = -ball.VX;
        ball.X -= 2;
        if (PlayPhase == ppPenalty1) PlayPhase = ppOpen;
    }
    BounceOffRowLimits(ball);
}

}  // namespace kestrava
