// A result provider of our own for a match whose result is not played out: a league match
// closed before the final whistle, a match that is not watched, a cup match decided on
// closing. It stands in for a host's provider when the command line asks for one
// (--provider random); without it the built-in provider answers 0:0.
//
// Each answer draws the goals of team 1, then of team 2, each from a Poisson distribution
// with mean RandomResultMeanGoals (the mean goals per team per match of the calibrated
// simulation), so both sides are treated alike and the club ids are not used. The draws come
// from a stream of its own, never from the match's generator, so asking it changes nothing
// in the match and the same seed gives the same answers:
//   state     : one unsigned 64-bit integer s, first set to  seed XOR 0x6A09E667F3BCC909.
//   next()    : SplitMix64, as the match's generator (engine/random.h), but all 64 bits.
//   uniform u : (next() >> 11) * 2^-53, in [0, 1).
//   goals     : the smallest k with u < P(0) + ... + P(k), where P(k) = e^-m m^k / k!,
//               and at most RandomResultMaxGoals.
#pragma once

#include <cstdint>

#include "flow.h"

namespace kestrava {

// Goals per team per match: 1.37 per match over 1,000 calibrated matches, shared evenly.
constexpr double RandomResultMeanGoals = 0.685;
// No answer goes above this (a Poisson draw of mean 0.685 passes 6 about once in 10^6).
constexpr int RandomResultMaxGoals = 10;

class RandomResult {
public:
    explicit RandomResult(std::uint64_t seed);
    // One answer: team 1's goals, then team 2's.
    void Answer(int& goals1, int& goals2);
    // One team's goals: the next draw of the stream.
    int DrawGoals();

private:
    std::uint64_t state_;
};

// A provider that answers from a RandomResult stream of `seed` (copies of it share the stream).
ResultProvider MakeRandomResultProvider(std::uint64_t seed);

}  // namespace kestrava
