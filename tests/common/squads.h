// Squads for tests: a named squad with a bench of any length, every player with the same
// ratings or ratings of his own. Header-only, simulation only.
#pragma once

#include <string>

#include "engine/squads.h"

namespace kestrava::testing {

// "<prefix> 1" .. wearing 1.., ids from `firstId` on, eleven on the pitch and `bench` on the
// bench, every player with `ratings`.
inline TeamSquad NamedSquad(const std::string& team, int bench, const RatingValues& ratings = {},
                            std::int64_t firstId = 1000) {
    TeamSquad s;
    s.name = team;
    for (int k = 0; k < PitchPlayers + bench; ++k) {
        SquadPlayer p;
        p.id = firstId + k;
        p.name = team + " " + std::to_string(k + 1);
        p.number = k + 1;
        p.ratings = ratings;
        (k < PitchPlayers ? s.pitch : s.bench).push_back(p);
    }
    return s;
}

}  // namespace kestrava::testing
