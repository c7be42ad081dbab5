// Kick-off and restart set-ups: ResetMatch, the kick-off formation, fresh velocities after
// the walk-on, and the ten set-piece placements (penalties, free kicks with and without a
// wall, goal kicks, corners). They write the entity table directly and check nothing.
#pragma once

#include <array>
#include <utility>

#include "match.h"

namespace kestrava {

// Outfield formations, indexed by entity 2..22 (keepers' rows and [0], [1], [12] unused).
using Formation = std::array<std::pair<int, int>, 23>;
extern const Formation FormationBase;
extern const Formation FormationRightBox;
extern const Formation FormationLeftBox;

constexpr int Keeper1SpotX = 40, Keeper1SpotY = 55;
// Who takes the corners: team 1's at the right end, team 2's at the left.
constexpr int Corner1Taker = 2;
constexpr int Corner2Taker = 21;
constexpr int Keeper2SpotX = 415, Keeper2SpotY = 55;

void ResetMatch(Match& m);
void SetupKickoff(Match& m);
void RandomizeVelocities(Match& m);

void SetupPenalty1(Match& m);
void SetupPenalty2(Match& m);
void SetupFreeKick2Near(Match& m);
void SetupFreeKick2(Match& m);
void SetupFreeKick1Near(Match& m);
void SetupFreeKick1(Match& m);
void SetupGoalKick2(Match& m);
void SetupGoalKick1(Match& m);
void SetupCorner1(Match& m);
void SetupCorner2(Match& m);

// One axis of a free kick's push-away: a value within five pixels below the taker's value
// moves 10 away downwards, one from the taker's value up to five above moves 10 upwards,
// anything else stays (taker at 100: 94 stays, 95 -> 85, 99 -> 89, 100 -> 110, 106 stays).
int PushAwayFrom(int value, int takerValue);

// The set-up the dispatcher calls for a pending set-piece event (free kicks chosen by
// PlayPhase); returns false and does nothing for any other code.
bool SetupForEvent(Match& m, int matchEvent);

}  // namespace kestrava
