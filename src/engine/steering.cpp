// Pitch geometry, goal lines, steering, keeper tracking and the walk step.
#include "steering.h"

#include <cmath>
#include <cstdlib>

#include "match.h"

namespace kestrava {

// The header's extern declaration gives this constexpr table external linkage, so other files can
// link to it.
constexpr GoalLineSlantTable GoalLineSlants{};

// Takes an unsigned distance; a negative one would land in the first bucket.
int SteerSpeed(int distance) {
    if (distance < 10) return 1;
    if (distance < 30) return 2;
    if (distance < 50) return 3;
    return 4;
}

namespace {
// Each axis picks its own speed: from 100 to 65 is distance 35, so -3.
double AxisSpeed(std::int32_t from, std::int32_t to) {
    if (to == from) return 0.0;
    const int speed = SteerSpeed(std::abs(to - from));
    return to > from ? speed : -speed;
}

void WalkStep(Match& m, int index) {
    Entity& e = m.Entities[index];
    SteerTowards(m, e.SavedX, e.SavedY, index, e.VX, e.VY);
    MoveBy(e);
    // Tested after the move, on both axes. Starting 3 away, steps of 1 leave 2, then 1, which
    // counts as arrived without snapping.
    if (e.SavedX - 2 < e.X && e.X < e.SavedX + 2 && e.SavedY - 2 < e.Y && e.Y < e.SavedY + 2)
        m.WalkState[index] = wsIdle;
}
}  // namespace

void SteerTowards(const Match& m, std::int32_t targetX, std::int32_t targetY, int index, double& vx, double& vy) {
    const Entity& e = m.Entities[index];
    // Read the position first: the outputs may be this entity's own velocity fields.
    const std::int32_t x = e.X;
    const std::int32_t y = e.Y;
    vy = AxisSpeed(y, targetY);
    vx = AxisSpeed(x, targetX);
}

void TrackBallY(Match& m, int index) {
    Entity& k = m.Entities[index];
    const std::int32_t ballY = m.Entities[BallIndex].Y;
    if (k.Y > ballY)
        k.VY = -1.25;
    else if (k.Y == ballY)
        k.VY = 0.0;
    else
        k.VY = 1.25;
    // One row apart, a full step is replaced by landing on the ball's row.
    if (std::abs(ballY - k.Y) < 2) {
        k.Y = ballY;
        k.VY = 0.0;
    }
    // Clamping comes last because the snap can leave the range: ball at 86, keeper at 85 ends on
    // 85.
    if (k.Y < KeeperTopRow) k.Y = KeeperTopRow;
    if (k.Y > KeeperBottomRow) k.Y = KeeperBottomRow;
}

void WalkOnStep(Match& m, int index) { WalkStep(m, index); }
void WalkOffStep(Match& m, int index) { WalkStep(m, index); }

}  // namespace kestrava
