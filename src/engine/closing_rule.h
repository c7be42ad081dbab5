// When a match that nobody watches live is closed before its walk-off has ended: a headless
// run of the program and a host that runs a match to its end (the engine library) close it
// alike; and which of a result provider's answers the closing takes. Standard library only.
#pragma once

#include <stdexcept>
#include <string>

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
// by one goal can never overflow. Any other answer is the provider's failure, the one rule for
// every provider wherever a match runs: the close it came in throws ProviderAnswerRefused
// (ProviderAnswerProblem's words), the view's driver of a match undoes that close, and the
// caller is told (a library host: std::invalid_argument; its C interface:
// KESTRAVA_CALLBACK_FAILED), so no result is ever handed back that the provider did not give.
constexpr int MaxProviderGoals = 99;
bool ProviderGoalsTaken(int goals1, int goals2);
// "the result provider answered 100:0, goals are 0..99", or empty for an answer that is taken.
std::string ProviderAnswerProblem(int goals1, int goals2);
class ProviderAnswerRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace kestrava
