// A quiet pitch for rule tests: everyone at rest far off the picture, out of reach of each
// other and of anything a test places on the pitch; both teams on the default tactic.
// Header-only, simulation only.
#pragma once

#include "engine/match.h"

namespace kestrava::testing {

inline void ParkEveryone(Match& m) {
    ClearMatchState(m);
    m.Tactic1 = m.Tactic2 = tcDefence;
    for (int i = 1; i <= 22; ++i) m.Entities[i] = {.X = 1000 + 40 * i, .Y = 300};
    m.Entities[BallIndex] = {.X = 1000, .Y = 400};
}

}  // namespace kestrava::testing
