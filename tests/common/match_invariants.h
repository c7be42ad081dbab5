// What must hold after every tick of any match, with or without a window: one last toucher
// at most and never the ball, a designated player whenever a phase needs one, finite
// velocities, counters that never go below zero, and the counted score on the screen.
// Header-only, standard library and the simulation only; shared by the simulation's property
// runs and the headless soak.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "engine/match.h"
#include "engine/screen_link.h"

namespace kestrava::testing {

// Everything that is broken, as text; empty when all holds.
inline std::string BrokenMatchInvariants() {
    std::ostringstream out;
    int holders = 0;
    for (int i = 1; i <= 22; ++i) holders += Entities[i].HasBall;
    if (holders > 1) out << holders << " players hold HasBall; ";
    if (Entities[BallIndex].HasBall) out << "the ball holds HasBall; ";

    if (HasDesignatedPlayer(PlayPhase) && (BallHolder < 1 || BallHolder > 22))
        out << "BallHolder " << BallHolder << " in phase " << PlayPhase << "; ";

    for (int i = 1; i <= EntityCount; ++i)
        if (!std::isfinite(Entities[i].VX) || !std::isfinite(Entities[i].VY)) out << "entity " << i << " velocity; ";

    for (int c : {Penalties1, Penalties2, PenaltyGoals1, PenaltyGoals2, Shots1, Shots2, Possession1, Possession2,
                  Corners1, Corners2, FreeKicks1, FreeKicks2, Goals1, Goals2})
        if (c < 0) out << "a counter is " << c << "; ";
    if (PenaltyGoals1 > Goals1 || PenaltyGoals2 > Goals2) out << "more penalty goals than goals; ";
    if (Goals1 != DisplayedGoals(1) || Goals2 != DisplayedGoals(2))
        out << "score " << Goals1 << ":" << Goals2 << " shown as " << DisplayedGoals(1) << ":" << DisplayedGoals(2)
            << "; ";
    return out.str();
}

}  // namespace kestrava::testing
