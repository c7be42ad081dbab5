// The ball's flight and what ends it: goals (counted and shown here), corners and goal kicks
// (only raised as events; the restart set-ups place the ball), then friction, the move and the
// bounces off the goal lines and the row limits.
#include <cmath>

#include "match.h"
#include "restarts.h"
#include "rules.h"
#include "steering.h"

namespace kestrava {

namespace {

// Goal mouth rows 46..66, post rows 44, 45, 67, 68: past the line there is neither goal nor out.
bool InGoalMouth(int y) { return 45 < y && y < 67; }
bool WideOfPosts(int y) { return y > 68 || y < 44; }

bool TeamTouchedLast(const Match& m, int first, int last) {
    for (int j = first; j <= last; ++j)
        if (m.Entities[j].HasBall) return true;
    return false;
}

// The player whose touch was the last: at most one holds the flag.
int LastToucher(const Match& m) {
    for (int j = 1; j <= 22; ++j)
        if (m.Entities[j].HasBall) return j;
    return 0;
}

void ScoreGoal(Match& m, int team) {
    if (m.MatchMinute > 90) m.CompetitionMode = cmCupExtra;
    std::int32_t& goals = team == 1 ? m.Goals1 : m.Goals2;
    ++goals;
    (team == 1 ? m.ShownGoals1 : m.ShownGoals2) = goals;
    const int scorer = LastToucher(m);
    RecordEvent(m, MatchEventKind::Goal, team, scorer).penalty = m.PlayPhase == (team == 1 ? ppPenalty1 : ppPenalty2);
    if (scorer == 0)
        ++m.Players.team[team == 1 ? 0 : 1].goalsUntouched;
    else
        ++(TeamOf(scorer) == team ? FiguresAt(m, scorer).goals : FiguresAt(m, scorer).ownGoals);

    // Play goes on from the halfway line, the ball turned back and slowed; nobody is moved.
    Entity& ball = m.Entities[BallIndex];
    ball.X = CentreColumn(m);
    ball.VX = -0.2 * ball.VX;
    ForgetShot(m);
    m.MatchEvent = meGoal;

    if (team == 1 && m.PlayPhase == ppPenalty1) {
        m.PlayPhase = ppOpen;
        ++m.PenaltyGoals1;
    } else if (team == 2 && m.PlayPhase == ppPenalty2) {
        m.PlayPhase = ppOpen;
        ++m.PenaltyGoals2;
    }
}

}  // namespace

void CheckBallOut(Match& m) {
    const Entity& ball = m.Entities[BallIndex];  // each test sees the ball as it then stands

    // The right side counts from the line itself, the left only from 3 columns beyond it.
    if (InGoalMouth(ball.Y) && ball.X >= RightGoalLineX(ball.Y)) ScoreGoal(m, 1);

    if (WideOfPosts(ball.Y) && ball.X >= RightGoalLineX(ball.Y)) {
        if (!TeamTouchedLast(m, 1, 11)) {
            m.MatchEvent = meCornerTo1;
            ++m.Corners1;
            ++FiguresAt(m, Corner1Taker).corners;
        } else {
            m.MatchEvent = meGoalKickTo2;
        }
    }

    if (InGoalMouth(ball.Y) && ball.X < LeftGoalLineX(ball.Y) - 2) ScoreGoal(m, 2);

    if (WideOfPosts(ball.Y) && ball.X < LeftGoalLineX(ball.Y) - 2) {
        if (!TeamTouchedLast(m, 12, 22)) {
            m.MatchEvent = meCornerTo2;
            ++m.Corners2;
            ++FiguresAt(m, Corner2Taker).corners;
        } else {
            m.MatchEvent = meGoalKickTo1;
        }
    }
}

void StepBall(Match& m) {
    Entity& ball = m.Entities[BallIndex];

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
    const std::int32_t row = ball.Y;
    if (ball.X < LeftGoalLineX(row) - 4) {
        ball.VX = -ball.VX;
        ball.X += 2;
        if (m.PlayPhase == ppPenalty2) m.PlayPhase = ppOpen;
    } else if (ball.X > RightGoalLineX(row) + 3) {
        ball.VX = -ball.VX;
        ball.X -= 2;
        if (m.PlayPhase == ppPenalty1) m.PlayPhase = ppOpen;
    }
    BounceOffRowLimits(ball);
}

}  // namespace kestrava
