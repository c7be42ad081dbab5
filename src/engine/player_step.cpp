// The entity step: the one per-tick rule every player runs (and the frame the ball runs
// through), with the phase gate, movement and bounces, speed limits, the tactic reach, the
// chase, fouls, the team-mate push, contact with the ball and the substitution walk.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "match.h"
#include "rules.h"
#include "steering.h"

namespace kestrava {

namespace {

// Beyond this distance on either axis a player stops turning toward the ball.
constexpr int ChaseLimit = 60;

// Speed limits, applied once per step and axis: fast players slow down, slow ones speed up.
constexpr double TopSpeed = 4.7;
constexpr double TopSpeedFactor = 0.8;
constexpr double LowSpeed = 1.1;
constexpr double LowSpeedFactor = 1.2;

// A player whose vertical speed fell below this starts moving down again (unless designated).
constexpr double RestSpeed = 0.2;

// Columns of the fouls that lead to a free kick with a wall, and the two penalty areas.
constexpr int NearFreeKick2Column = 130;  // team-1 foul left of this: ppFreeKick2Near
constexpr int NearFreeKick1Column = 330;  // team-2 foul right of this: ppFreeKick1Near
constexpr int PenaltyArea1Column = 50;    // team 1's area: X < 50
constexpr int PenaltyArea2Column = 400;   // team 2's area: X > 400
constexpr int PenaltyAreaTopRow = 34;     // rows strictly between these two
constexpr int PenaltyAreaBottomRow = 85;

void LimitSpeed(double& v) {
    if (std::abs(v) > TopSpeed) v *= TopSpeedFactor;
    if (std::abs(v) < LowSpeed) v *= LowSpeedFactor;
}

// Speed of a substituted player back in place: 2 + Random(3) - Random(3).
double RestartSpeed(Match& m) { return 2 + RandomDifference(m.Rng, 3, 3); }

// Highest-indexed opponent standing on exactly the player's pixel, 0 when none. Every player
// asks this every tick, so a position is compared as one 64-bit word (X, then Y beside it).
std::uint64_t PixelKey(const TEntity& e) {
    return std::uint64_t(std::uint32_t(e.X)) | std::uint64_t(std::uint32_t(e.Y)) << 32;
}

int OpponentOnSamePixel(const Match& m, int index) {
    const std::uint64_t key = PixelKey(m.Entities[index]);
    const int first = IsTeam1(index) ? 12 : 1;
    const int last = IsTeam1(index) ? 22 : 11;
    for (int j = last; j >= first; --j)
        if (PixelKey(m.Entities[j]) == key) return j;
    return 0;
}

void FoulCheck(Match& m, int index) {
    // Drawn in every step that gets here, opponent or not; the search draws nothing, so it
    // is only made for the one draw in four that would let a foul stand.
    if (Random(m.Rng, 20) >= 5) return;
    const int victim = OpponentOnSamePixel(m, index);
    if (victim == 0) return;

    TEntity& fouled = m.Entities[victim];
    fouled.VX = -fouled.VX;
    fouled.VY = -fouled.VY;
    m.BallHolder = victim;  // the fouled player takes the kick

    const TEntity& p = m.Entities[index];
    const bool inAreaRows = PenaltyAreaTopRow < p.Y && p.Y < PenaltyAreaBottomRow;
    if (IsTeam1(index)) {
        m.MatchEvent = meFreeKickTo2;
        ++m.FreeKicks2;
        m.PlayPhase = p.X < NearFreeKick2Column ? ppFreeKick2Near : ppFreeKick2;
        if (p.X < PenaltyArea1Column && inAreaRows) {
            ++m.Penalties2;
            --m.FreeKicks2;
            m.PlayPhase = ppPenalty2;
            m.MatchEvent = mePenaltyTo2;
        }
    } else {
        m.MatchEvent = meFreeKickTo1;
        ++m.FreeKicks1;
        m.PlayPhase = p.X > NearFreeKick1Column ? ppFreeKick1Near : ppFreeKick1;
        if (p.X > PenaltyArea2Column && inAreaRows) {
            ++m.Penalties1;
            --m.FreeKicks1;
            m.PlayPhase = ppPenalty1;
            m.MatchEvent = mePenaltyTo1;
        }
    }
}

// Turns back the highest-indexed outfield team-mate that stands at most 2 columns and 1 row
// away. Keepers push but are never pushed.
bool Pushes(const TEntity& p, const TEntity& mate) {
    // |dx| <= 2 and |dy| <= 1 as two unsigned range tests, without branches between them.
    const bool column = std::uint64_t(std::int64_t(mate.X) - p.X + 2) <= 4;
    const bool row = std::uint64_t(std::int64_t(mate.Y) - p.Y + 1) <= 2;
    return column & row;
}

void PushTeamMate(Match& m, int index) {
    const TEntity& p = m.Entities[index];
    const int first = IsTeam1(index) ? 2 : 13;
    const int last = IsTeam1(index) ? 11 : 22;
    // The player itself always stands within reach of itself: it is stepped over.
    for (int j = last; j >= first; --j) {
        if (j != index && Pushes(p, m.Entities[j])) {
            m.Entities[j].VY = -m.Entities[j].VY;
            return;
        }
    }
}

// The substituted player walks to the exit point at the bottom of the picture.
void SubWalkOutStep(Match& m, int index) {
    TEntity& p = m.Entities[index];
    const int w = m.FieldWidth;
    const int h = m.FieldHeight;
    SteerTowards(m, w / 2, h - 10, index, p.VX, p.VY);
    MoveBy(p);
    // Arrived: columns 231..233 and rows 134..137 on the 465 x 145 picture.
    if (w / 2 - 2 < p.X && p.X < w / 2 + 2 && h - 12 < p.Y && p.Y < h - 7) m.PlayPhase = ppSubWalkBack;
}

// ... and back to the point saved when the substitution started. BallHolder keeps its index.
void SubWalkBackStep(Match& m, int index) {
    TEntity& p = m.Entities[index];
    SteerTowards(m, p.SavedX, p.SavedY, index, p.VX, p.VY);
    MoveBy(p);
    if (p.X == p.SavedX && p.Y == p.SavedY) {
        m.PlayPhase = ppOpen;
        p.VX = RestartSpeed(m);
        p.VY = RestartSpeed(m);
        ++m.SubstitutionWalksEnded;
    }
}

// False when the phase holds this entity still for the whole tick. The substitution walk
// is done here for its walker.
bool PassesPhaseGate(Match& m, int index) {
    if (m.PlayPhase == ppOpen) return true;  // nearly every step
    switch (m.PlayPhase) {
    case ppPenalty2: return index == m.BallHolder || index == Keeper1 || index == BallIndex;
    case ppPenalty1: return index == m.BallHolder || index == Keeper2 || index == BallIndex;
    case ppSubWalkOut:
        if (index == m.BallHolder) SubWalkOutStep(m, index);
        return false;
    case ppSubWalkBack:
        if (index == m.BallHolder) SubWalkBackStep(m, index);
        return false;
    default: return true;
    }
}

}  // namespace

void StepEntity(Match& m, int index) {
    if (index == BallIndex) {
        CheckBallOut(m);  // judged where the previous tick left the ball
        if (PassesPhaseGate(m, index)) StepBall(m);
        return;
    }
    if (!PassesPhaseGate(m, index)) return;

    TEntity& e = m.Entities[index];
    if (IsKeeper(index)) e.VX = 0.0;  // keepers only move up and down by their own speed

    e.SavedX = e.X;
    e.SavedY = e.Y;
    MoveBy(e);

    // Goal lines at the new row; on the right a player turns 6 columns inside the line.
    const std::int32_t row = e.Y;
    if (e.X < LeftGoalLineX(row) - 4) {
        e.VX = -e.VX;
        e.X += 2;
    } else if (e.X > RightGoalLineX(row) - 6) {
        e.VX = -e.VX;
        e.X -= 2;
    }
    BounceOffRowLimits(e);

    LimitSpeed(e.VX);
    LimitSpeed(e.VY);
    if (e.ShotCooldown > 0) --e.ShotCooldown;

    const TEntity& b = m.Entities[BallIndex];
    const int dx = std::abs(e.X - b.X);
    const int dy = std::abs(e.Y - b.Y);
    const int reach = Reach(m, index);

    // Chase: turn toward the ball horizontally, keeping the speed and VY.
    if (reach < dx && dx < ChaseLimit && reach < dy && dy < ChaseLimit)
        e.VX = e.X < b.X ? std::abs(e.VX) : -std::abs(e.VX);

    FoulCheck(m, index);
    PushTeamMate(m, index);

    if (dx < reach && dy < reach) TakeBall(m, index);
    if (IsKeeper(index)) TrackBallY(m, index);

    if (std::abs(e.VY) < RestSpeed && index != m.BallHolder) e.VY = 1.0;
}

}  // namespace kestrava
