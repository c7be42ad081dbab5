// The per-tick rules of the match: the entity step (players and ball), ball control with
// shots, dribbles and passes, and the ball's out-of-play check. One internal header for
// the rule files player_step.cpp, ball_control.cpp and ball_flight.cpp.
#pragma once

#include "match.h"
#include "steering.h"

namespace kestrava {

// Advances entity 1..23 by one tick (the ball's step begins with CheckBallOut).
void StepEntity(Match& m, int index);
// StepEntity for each of `count` entities in the order given (the tick's 23 steps).
void StepEntities(Match& m, const int* order, int count);

// Player `index` reached the ball: last touch and the kick (clearance, shot, free-kick
// shot, dribble, pass or plain forward kick).
void TakeBall(Match& m, int index);
// Dribble when nobody presses the kicker; false (and nothing changed) when pressed.
bool TryKick(Match& m, int index);
// Forward pass to the nearest team-mate in the 45-degree wedge; nothing when none.
void SearchPass(Match& m, int index);

// Goals, corners and goal kicks, judged on the ball's position before it moves.
void CheckBallOut(Match& m);
// The ball's step after CheckBallOut and the phase gate: friction, move, goal-line bounces
// (which end a pending penalty at that end) and row bounces.
void StepBall(Match& m);

// A shot was recorded (the last event): the match follows it from now on; a shot still
// followed before it is left untold.
void StartFollowingShot(Match& m, int shooter);
// After a tick's steps: what the followed shot came to, once that is known (a goal, out off the
// shooter, the keeper or a defender first to it and maybe out for a corner off him, back off the
// post), written into its event; anything else first (a team-mate's touch, a foul, any other
// event) leaves it untold. Only reads the match besides: nothing of the play depends on it.
void FollowShot(Match& m);

// The ball is no player's shot any more (a touch, a goal, a restart).
inline void ForgetShot(Match& m) {
    m.Players.reachBeaten[Keeper1] = 0;
    m.Players.reachBeaten[Keeper2] = 0;
}

// The figures of the player standing at entity 1..22.
inline PlayerTally& FiguresAt(Match& m, int entity) {
    TeamPlayers& t = m.Players.team[IsTeam1(entity) ? 0 : 1];
    return t.figures[t.pitch[IsTeam1(entity) ? entity - 1 : entity - 12]];
}

// The length of a step of (dx, dy) pixels in 1/DistanceUnitsPerPixel of a pixel, rounded down.
// A step in play is a few pixels on either axis, so it comes from a table the compiler makes.
constexpr std::int64_t SquareRootOf(std::int64_t v) {  // rounded down, by halving the range
    std::int64_t low = 0, high = std::int64_t(1) << 32;
    while (high - low > 1) {
        const std::int64_t middle = (low + high) / 2;
        (middle * middle <= v ? low : high) = middle;
    }
    return low;
}
constexpr std::int64_t StepLengthOf(std::int64_t dx, std::int64_t dy) {
    return SquareRootOf((dx * dx + dy * dy) * DistanceUnitsPerPixel * DistanceUnitsPerPixel);
}
struct StepLengthTable {
    // Steps of -Half..Half-1 pixels on each axis, looked up by (dx + Half, dy + Half): one
    // unsigned test for both axes and no absolute values. The longest, 16 pixels on both axes,
    // is 23170 units: 16 bits hold every length.
    static constexpr int Half = 16, Span = 2 * Half;
    std::int16_t at[Span][Span];
    constexpr StepLengthTable() : at{} {
        for (int x = 0; x < Span; ++x)
            for (int y = 0; y < Span; ++y) at[x][y] = std::int16_t(StepLengthOf(x - Half, y - Half));
    }
};
extern const StepLengthTable StepLengths;  // read-only (players.cpp)
std::int64_t LongStepDistance(std::int64_t dx, std::int64_t dy);
inline std::int64_t StepDistance(std::int32_t dx, std::int32_t dy) {
    const std::uint32_t column = std::uint32_t(dx) + std::uint32_t(StepLengthTable::Half);
    const std::uint32_t row = std::uint32_t(dy) + std::uint32_t(StepLengthTable::Half);
    if ((column | row) < std::uint32_t(StepLengthTable::Span)) return StepLengths.at[column][row];
    const std::uint32_t ax = dx < 0 ? 0u - std::uint32_t(dx) : std::uint32_t(dx);
    const std::uint32_t ay = dy < 0 ? 0u - std::uint32_t(dy) : std::uint32_t(dy);
    return LongStepDistance(ax, ay);
}

// Tactic-dependent reach of player `index` at its current column. Inline: every step asks.
inline int Reach(const Match& m, int index) {
    const bool team1 = IsTeam1(index);
    const bool leftHalf = m.Entities[index].X < CentreColumn(m);
    const bool ownHalf = team1 == leftHalf;
    switch (team1 ? m.Tactic1 : m.Tactic2) {
    case tcStorm: return ownHalf ? 4 : 10;
    case tcAttack: return ownHalf ? 4 : 9;
    case tcDefence: return ownHalf ? 8 : 5;
    case tcFortress: return ownHalf ? 9 : 4;
    default: return 6;
    }
}

}  // namespace kestrava
