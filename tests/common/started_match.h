// A seeded match as the program starts one: its flow created, reset, declared a watched match
// of the given competition, and shown (its first tick due), for tests that drive the engine.
#pragma once

#include <cstdint>

#include "engine/flow.h"
#include "engine/random.h"
#include "engine/restarts.h"

namespace kestrava::testing {

inline void StartWatchedMatch(Match& m, FlowObserver& o, std::uint64_t seed, int competition = cmLeague) {
    SetRandomSeed(m.Rng, seed);
    CreateFlow(m);
    ResetMatch(m);
    m.CompetitionMode = competition;
    m.WatchMatch = true;
    ShowMatch(m, o);
}

}  // namespace kestrava::testing
