// When a match that nobody watches live is closed before its walk-off has ended: a headless
// run of the program and a host that runs a match to its end (the engine library) close it
// alike; and which of a result provider's answers the closing takes. Standard library only.
#pragma once

#include "match.h"

namespace kestrava {

// A cup match level after 90 minutes runs into extra time, which has no finish of its own:
// unless told otherwise it is closed when the clock reaches this minute.
constexpr int CupCloseMinute = 120;

// At once when the match is not watched (nothing moves and the clock never starts), at
// `closeAt` when that is above 0, and in a cup match's extra time at CupCloseMinute.
bool CloseDue(const Match& m, int closeAt);

// A result provider's answer is taken only when both teams' goals lie in 0..MaxProviderGoals:
// far above any result a match has, and low enough that the cup decision's raising of a side
// by one goal can never overflow. Any other answer counts as no answer, 0:0.
constexpr int MaxProviderGoals = 99;
bool ProviderGoalsTaken(int goals1, int goals2);

}  // namespace kestrava
