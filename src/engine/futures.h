// A match's possible futures: copies of the match as it stands, each played on unseen to its
// end with a random stream of its own, and what they came to (who wins, the final scores, the
// goals still to come). The chances a viewer is shown are these counts divided by the number
// of futures; a what-if is the same count for a copy the user's move has been made on.
//
// What a future is. A copy of the match at this moment (everything due by now has run), with
// the user's actions still to come left out (a replay's script too: the futures of a replayed
// match at a moment are those of the live match at that moment), played as a headless run
// plays it: on through every banner, set piece and minute; a league match, and a cup tie
// decided in 90 minutes, until the walk-off begins, after which the score can no longer
// change; a cup tie level at 90 through extra time until minute CupCloseMinute (120), where
// an unwatched run closes it. Nobody hears a future: no sound, no tick log, no host hook, and
// no result provider is asked. Where the closing would ask one, the future counts as decided
// on closing: a cup tie closed in extra time (the closing asks the provider whatever the
// score, and its answer, each team raised to at least its goals, says who goes through), a
// match nobody watches, a league match already closed before 90. The futures say how often
// it comes to that and how the score stands then; what the host's provider would answer is
// the host's. Every future of a closed match is the match.
//
// Each future's stream. Future number k (0, 1, ..., N-1) of a match whose seed is S, at the
// match's own time T (milliseconds), is seeded with
//     FutureSeed(S, T, k) = Mix(Mix(Mix(S) ^ T) ^ k) >> 1      (0 .. 2^63-1)
//     Mix(x): x = x + 0x9E3779B97F4A7C15;
//             x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
//             x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
//             return x ^ (x >> 31)                             (SplitMix64's step, mod 2^64)
// as SetRandomSeed seeds a match (engine/random.h): its draws from now on, and its own
// reseeds at the set-ups to come, are that seed's and nobody else's. So a future depends on
// the match, the moment and its own number only: the same figures on every thread count and
// every face, and the first N futures of a larger count are the N futures.
//
// Standard library and <thread> only.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "match.h"

namespace kestrava {

// The most futures and threads a count takes.
constexpr int MaxFutures = 1000000;
constexpr int MaxFutureThreads = 256;

std::uint64_t FutureMix(std::uint64_t x);
std::uint64_t FutureSeed(std::uint64_t matchSeed, Millis time, std::uint64_t copy);

// How one future ended.
struct FutureOutcome {
    std::int32_t goals1 = 0, goals2 = 0;  // the score shown at the end of play
    bool extraTime = false;               // a cup tie that went (or had gone) into extra time
    bool decidedOnClosing = false;        // the closing's result provider decides the result
    std::int32_t through = 0;             // a cup tie decided on the pitch: who goes through
    bool operator==(const FutureOutcome&) const = default;
};

struct ScoreCount {
    std::int32_t goals1 = 0, goals2 = 0;
    std::int32_t futures = 0;
    bool operator==(const ScoreCount&) const = default;
};

// What N futures of a match came to.
struct FutureTally {
    std::int32_t futures = 0;
    Millis time = 0;          // the moment they start from
    std::int32_t minute = 0;  // the clock shown then
    std::int32_t goalsNow1 = 0, goalsNow2 = 0;
    bool cup = false;
    // By the score at the end of play (in a cup tie after extra time, if it came to that).
    std::int32_t wins1 = 0, draws = 0, wins2 = 0;
    // A cup tie: through on the pitch (decided in 90 minutes), or decided on closing; the
    // three add up to the futures. In a league match both throughs are 0.
    std::int32_t through1 = 0, through2 = 0;
    std::int32_t decidedOnClosing = 0;
    std::int32_t extraTime = 0;
    std::int64_t goals1 = 0, goals2 = 0;  // each team's final goals, summed over the futures
    std::vector<ScoreCount> scores;       // every final score reached, the most frequent first
    bool operator==(const FutureTally&) const = default;
};

// The copy every future of `m` starts from: the match as it stands without its history
// (events, actions done) and without the script still to come. Its random stream is still
// the match's own.
Match FutureStart(const Match& m);
// Plays `f` on to the end of its play, as described above, without touching its stream.
FutureOutcome PlayToEnd(Match& f);
// Future `copy` of the match that `start` (FutureStart) was made from.
FutureOutcome PlayFuture(const Match& start, std::uint64_t matchSeed, std::uint64_t copy);

// The threads a count of futures runs on: `requested`, or every core for 0; at least 1,
// never more than the futures.
int FutureThreads(int requested, int futures);
// Futures 0..futures-1 of `m` (futures 1..MaxFutures, threads 0..MaxFutureThreads, 0: every
// core), the work shared out a future at a time; `m` is only read. A thread that cannot be
// started leaves its share to the others.
FutureTally PlayFutures(const Match& m, std::uint64_t matchSeed, int futures, int threads);
// The same, called off when `stop` is set: every thread looks at it before each future it
// takes, and a count called off (even after its last future) is nullopt, never part of one.
std::optional<FutureTally> PlayFutures(const Match& m, std::uint64_t matchSeed, int futures, int threads,
                                       const std::atomic<bool>& stop);

// Adds one outcome to a tally (its moment and score now already set), and puts the tally's
// scores in order once every outcome is in.
void CountFuture(FutureTally& tally, const FutureOutcome& outcome);
void FinishTally(FutureTally& tally);

}  // namespace kestrava
