// A seeded match as the program starts one (the view's driver of a match: its flow created,
// declared a watched match of the given competition, and shown, its first tick due), for
// tests that drive the engine.
#pragma once

#include <cstdint>

#include "engine/flow.h"
#include "kestrava/host_values.h"
#include "view/match_driver.h"

namespace kestrava::testing {

inline void StartSeededMatch(Match& m, FlowObserver& o, std::uint64_t seed, int competition = cmLeague,
                             bool watched = true) {
    HostValues host;
    host.competition = competition == cmLeague ? Competition::League : Competition::Cup;
    host.watched = watched;
    view::StartMatch(m, {seed, host, {}}, o);
}

}  // namespace kestrava::testing
