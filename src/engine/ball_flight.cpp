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

namespace kestrava {

namespace {

// The keeper and defenders' reach is settled once this many ticks have passed since one of
// them got to the ball without its going out for a corner off him.
constexpr int StopperFollowTicks = 20;

void Settle(Match& m, ShotOutcome outcome) {
    FollowedShot& w = m.Shot;
    MatchEventRecord& shot = m.Events[static_cast<std::size_t>(w.event)];
    shot.outcome = outcome;
    if (outcome == ShotOutcome::Saved || outcome == ShotOutcome::SavedForCorner || outcome == ShotOutcome::Blocked ||
        outcome == ShotOutcome::BlockedForCorner) {
        shot.stopper = w.stopper;
        shot.stopperNumber = PlayerNumber(m, w.stopper);
    }
    w = FollowedShot{};
}

// What the opponent who reached the ball first comes to: a save or a block, or out for a
// corner off him.
ShotOutcome StopperOutcome(const Match& m, bool corner) {
    const bool keeper = IsKeeper(m.Shot.stopper);
    if (corner) return keeper ? ShotOutcome::SavedForCorner : ShotOutcome::BlockedForCorner;
    return keeper ? ShotOutcome::Saved : ShotOutcome::Blocked;
}

int Sign(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; }

// Every touch of the ball so far, by the players on the pitch now.
int AllTouches(Match& m) {
    int touches = 0;
    for (int j = 1; j <= 22; ++j) touches += FiguresAt(m, j).touches;
    return touches;
}

}  // namespace

void StartFollowingShot(Match& m, int shooter) {
    if (m.Shot.event >= 0 && static_cast<std::size_t>(m.Shot.event) < m.Events.size())
        Settle(m, ShotOutcome::Untold);
    FollowedShot& w = m.Shot;
    w = FollowedShot{};
    w.event = static_cast<std::int32_t>(m.Events.size()) - 1;
    w.shooter = shooter;
    w.touches = AllTouches(m);
    w.ballVX = 0;  // the ball's run is read at the end of this tick
}

void FollowShot(Match& m) {
    FollowedShot& w = m.Shot;
    if (w.event < 0) return;
    if (static_cast<std::size_t>(w.event) >= m.Events.size()) {  // a future drops the history
        w = FollowedShot{};
        return;
    }
    const int team = TeamOf(w.shooter);

    // An event since the shot (a tactic change does not touch the ball): a goal for the
    // shooter's team is told by its own line; anything else leaves the shot untold, unless an
    // opponent had already reached it.
    for (std::size_t i = static_cast<std::size_t>(w.event) + 1; i < m.Events.size(); ++i) {
        const MatchEventRecord& e = m.Events[i];
        if (e.kind == MatchEventKind::Tactic) continue;
        if (e.kind == MatchEventKind::Goal && e.team == team) return Settle(m, ShotOutcome::Goal);
        return Settle(m, w.stopper != 0 ? StopperOutcome(m, false) : ShotOutcome::Untold);
    }
    // Back off the goal line where it is neither goal nor out (the last look saw it come back
    // there, and this tick judged it without a goal): the post.
    if (w.offTheLine) return Settle(m, ShotOutcome::Post);

    // Touches since the last look: none, or one by whoever touched the ball last.
    const int touches = AllTouches(m);
    const int touched = touches - w.touches;
    w.touches = touches;
    const int last = LastToucher(m);
    const int event = m.MatchEvent;  // raised by this tick's steps, handled after them
    const bool cornerToShooters = event == (team == 1 ? meCornerTo1 : meCornerTo2);
    const bool goalKickToOthers = event == (team == 1 ? meGoalKickTo2 : meGoalKickTo1);

    if (w.stopper != 0) {
        // The opponent who reached it first: out for a corner off him with nobody else touching
        // it, else a save or a block once anything else happens or a while has passed.
        const bool stopperOnly = touched == 0 && last == w.stopper;
        if (cornerToShooters && stopperOnly) return Settle(m, StopperOutcome(m, true));
        if (event != mePlay || !stopperOnly || ++w.stopperTicks >= StopperFollowTicks)
            return Settle(m, StopperOutcome(m, false));
        return;
    }
    if (touched != 0) {
        // One touch, by an opponent: followed on (a save, a block, a corner off him). A
        // team-mate's, the shooter's own again, or more than one leave the shot untold.
        if (touched != 1 || last == 0 || TeamOf(last) == team) return Settle(m, ShotOutcome::Untold);
        w.stopper = last;
        if (cornerToShooters) return Settle(m, StopperOutcome(m, true));
        if (event != mePlay) return Settle(m, StopperOutcome(m, false));
        return;
    }
    if (last != w.shooter) return Settle(m, ShotOutcome::Untold);
    if (goalKickToOthers) return Settle(m, ShotOutcome::Wide);
    if (event != mePlay) return Settle(m, ShotOutcome::Untold);
    // Coming back off the goal line: judged on the next tick (a goal or an out, else the post).
    const Entity& ball = m.Entities[BallIndex];
    const bool pastLine = team == 1 ? ball.X >= RightGoalLineX(ball.Y) : ball.X < LeftGoalLineX(ball.Y) - 2;
    const int run = Sign(ball.VX);
    const int towardGoal = team == 1 ? 1 : -1;
    w.offTheLine =
        pastLine && w.ballVX == towardGoal && run == -towardGoal && !InGoalMouth(ball.Y) && !WideOfPosts(ball.Y);
    w.ballVX = run;
}

}  // namespace kestrava
