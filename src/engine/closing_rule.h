// When a match that nobody watches live is closed before its walk-off has ended: a headless
// run of the program and a host that runs a match to its end (the engine library) close it
// alike. Standard library only.
#pragma once

#include "match.h"

namespace kestrava {

// A cup match level after 90 minutes runs into extra time, which has no finish of its own:
// unless told otherwise it is closed when the clock reaches this minute.
constexpr int CupCloseMinute = 120;

// At once when the match is not watched (nothing moves and the clock never starts), at
// `closeAt` when that is above 0, and in a cup match's extra time at CupCloseMinute.
bool CloseDue(const Match& m, int closeAt);

}  // namespace kestrava
