// The host values of a cup match for tests: clubs 3 and 5, the user managing club 5 (team 2),
// the round a quarter-final unless told otherwise. Header-only, standard library only.
#pragma once

#include <cstdint>

#include "kestrava/host_values.h"

namespace kestrava::testing {

inline HostValues Cup(int round = 16) {
    HostValues host;
    host.competition = Competition::Cup;
    host.round = std::uint8_t(round);
    host.team1Id = 3;
    host.team2Id = 5;
    host.userClub = 5;
    return host;
}

}  // namespace kestrava::testing
