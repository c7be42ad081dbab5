// Pitch geometry and the one steering rule: the pitch constants, the two slanted goal lines,
// SteerTowards with its distance buckets, the keeper's row tracking and the walk step.
// Plain arithmetic on the entity table; nothing here raises a match event.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "match.h"

namespace kestrava {

// From the size of the pitch picture the match holds (465 x 145).
inline int CentreColumn(const Match& m) { return m.FieldWidth / 2; }  // 232: halfway line
inline int MiddleRow(const Match& m) { return m.FieldHeight / 2; }    // 72: kicks point toward it

constexpr int TopPlayRow = 0;  // rows an entity in play may occupy
constexpr int BottomPlayRow = 125;
constexpr int KeeperTopRow = 30;  // rows a keeper is held to
constexpr int KeeperBottomRow = 85;
constexpr int TunnelX = 232;  // start of the walk-on, end of the walk-off (below the picture)
constexpr int TunnelY = 150;

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Every move of every
// entity rounds twice, so this is inline and avoids nearbyint's library call: adding and
// taking away 1.5 * 2^52 rounds by the current rounding mode (nearest, halves to even) exactly
// as nearbyint does, for any |v| below 2^51. That needs doubles evaluated as doubles.
inline std::int32_t Round(double v) {
#if FLT_EVAL_METHOD == 0
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    if (std::fabs(v) < 2251799813685248.0) return static_cast<std::int32_t>((v + kShift) - kShift);
#endif
    return static_cast<std::int32_t>(std::nearbyint(v));
}

// Speed 1..4 for a distance along one axis: 0..9 -> 1, 10..29 -> 2, 30..49 -> 3, 50+ -> 4.
int SteerSpeed(int distance);

// Writes into vx, vy the velocity (0, +-1..4 per axis) that takes entity `index` toward the
// target, measured from that entity's position. The outputs need not be its own fields.
void SteerTowards(const Match& m, std::int32_t targetX, std::int32_t targetY, int index, double& vx, double& vy);

// Columns of the slanted goal lines at a row (411 / 54 at row 5, 460 / 5 at row 140):
// Round(54 - (y - 5) * 49 / 135) and Round(411 + (y - 5) * 49 / 135). Every step asks for
// them, so they are worked out in whole numbers rather than with a division of doubles:
// 135 is odd, so (y - 5) * 49 / 135 is never a half and its nearest whole number is
// floor((2 * (y - 5) * 49 + 135) / 270), with no tie rule to follow. (The doubles are never
// near a half either: their error is far below the 1/270 that separates them from one.)
// The rows an entity reaches in play come from a table of that, made by the compiler.
constexpr std::int32_t GoalLineSlantOf(std::int32_t y) {
    const std::int64_t twice = 2 * (std::int64_t(y) - 5) * 49 + 135;
    return std::int32_t(twice >= 0 ? twice / 270 : -((269 - twice) / 270));
}
struct GoalLineSlantTable {
    static constexpr std::int32_t First = -64, Last = 191;  // rows held: the pitch and well around it
    std::int32_t at[Last - First + 1];
    constexpr GoalLineSlantTable() : at{} {
        for (std::int32_t y = First; y <= Last; ++y) at[y - First] = GoalLineSlantOf(y);
    }
};
extern const GoalLineSlantTable GoalLineSlants;  // read-only (steering.cpp)
inline std::int32_t GoalLineSlant(std::int32_t y) {
    return y >= GoalLineSlantTable::First && y <= GoalLineSlantTable::Last
               ? GoalLineSlants.at[y - GoalLineSlantTable::First]
               : GoalLineSlantOf(y);
}
inline std::int32_t LeftGoalLineX(std::int32_t y) { return 54 - GoalLineSlant(y); }
inline std::int32_t RightGoalLineX(std::int32_t y) { return 411 + GoalLineSlant(y); }

// Moves an entity by its velocity, each axis rounded halves to even.
inline void MoveBy(Entity& e) {
    e.X += Round(e.VX);
    e.Y += Round(e.VY);
}

// The row limits of play, for players and ball alike: above row 0 or below row 125 an
// entity is put back on that row and its vertical speed reversed.
inline void BounceOffRowLimits(Entity& e) {
    if (e.Y < TopPlayRow) {
        e.VY = -e.VY;
        e.Y = TopPlayRow;
    } else if (e.Y > BottomPlayRow) {
        e.VY = -e.VY;
        e.Y = BottomPlayRow;
    }
}

// Keeper (1 or 12): VY toward the ball's row at 1.25, snap when under 2 rows away, hold to 30..85.
void TrackBallY(Match& m, int index);

// One walk step of player `index` toward (SavedX, SavedY); WalkState becomes wsIdle within a pixel.
void WalkOnStep(Match& m, int index);
void WalkOffStep(Match& m, int index);

}  // namespace kestrava
