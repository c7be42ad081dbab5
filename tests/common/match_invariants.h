// What must hold after every tick of any match, with or without a window: one last toucher
// at most and never the ball, a designated player whenever a phase needs one, finite
// velocities, counters that never go below zero, and the counted score shown.
// Header-only, standard library and the simulation only; shared by the simulation's property
// runs and the headless soak.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "engine/match.h"

namespace kestrava::testing {

// Everything that is broken, as text; empty when all holds.
inline std::string BrokenMatchInvariants(const Match& m) {
    std::ostringstream out;
    int holders = 0;
    for (int i = 1; i <= 22; ++i) holders += m.Entities[i].HasBall;
    if (holders > 1) out << holders << " players hold HasBall; ";
    if (m.Entities[BallIndex].HasBall) out << "the ball holds HasBall; ";

    if (HasDesignatedPlayer(m.PlayPhase) && (m.BallHolder < 1 || m.BallHolder > 22))
        out << "BallHolder " << m.BallHolder << " in phase " << m.PlayPhase << "; ";

    for (int i = 1; i <= EntityCount; ++i)
        if (!std::isfinite(m.Entities[i].VX) || !std::isfinite(m.Entities[i].VY))
            out << "entity " << i << " velocity; ";

    for (int c : {m.Penalties1, m.Penalties2, m.PenaltyGoals1, m.PenaltyGoals2, m.Shots1, m.Shots2, m.Possession1,
                  m.Possession2, m.Corners1, m.Corners2, m.FreeKicks1, m.FreeKicks2, m.Goals1, m.Goals2})
        if (c < 0) out << "a counter is " << c << "; ";
    if (m.PenaltyGoals1 > m.Goals1 || m.PenaltyGoals2 > m.Goals2) out << "more penalty goals than goals; ";
    if (m.Goals1 != DisplayedGoals(m, 1) || m.Goals2 != DisplayedGoals(m, 2))
        out << "score " << m.Goals1 << ":" << m.Goals2 << " shown as " << DisplayedGoals(m, 1) << ":"
            << DisplayedGoals(m, 2) << "; ";
    return out.str();
}

}  // namespace kestrava::testing
