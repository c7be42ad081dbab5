// The futures' chances are honest. Over many seeded matches the chances the futures give at
// minute 60 for team 1 winning, a draw and team 2 winning must score against what then
// happened as chances that were the truth would score: their Brier score within a few
// standard errors of what such chances would come to, and within a few standard errors of
// the long run's Brier score at that minute (bench/chance_reliability over 10,000 matches,
// docs/chances.md), which a forecast that knew nothing of the match, or knew too much, leaves.
//
// The check is shown to fail on faults planted in the futures, each the kind a change could
// bring in: every future the same (one stream for every number), four streams shared out
// among the numbers, the futures playing on the live match's own stream (the copy not given
// a stream of its own: each future is the live match's future), and the results counted for
// the wrong team.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <thread>
#include <utility>
#include <vector>

#include "engine/flow.h"
#include "engine/futures.h"
#include "engine/host_values.h"
#include "engine/match.h"

namespace kestrava::testing {
namespace {

// The sanitizer build (unoptimised, a match costs about twenty times as much) plays fewer
// matches with fewer futures each. There the check has too little power for the subtlest
// fault (four streams) and is mostly about memory and threads.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMatches = 64;
constexpr int kFutures = 16;
constexpr bool kFourStreamsCaught = false;
#else
constexpr int kMatches = 320;
constexpr int kFutures = 40;
constexpr bool kFourStreamsCaught = true;
#endif
// Outside the reliability benchmark's seeds (1..10,000); the same sixteen pairings of tactics
// in turn as there.
constexpr int kFirstSeed = 20001;
constexpr int kMinute = 60;
// The long run at minute 60 (docs/chances.md: 10,000 matches, 100 futures each): the mean
// three-way Brier score, 0.3187, and the standard deviation of one match's. A forecast from N
// futures scores about (1 + 1/N) times what the chances themselves would (its own spread
// adds to the match's), so the long run's is taken back to the chances' own, 0.3187 / 1.01,
// and out again to this test's futures.
constexpr double kLongRunBrier = 0.3187 / 1.01 * (1.0 + 1.0 / kFutures);
constexpr double kLongRunBrierSd = 0.457;
// Calibrated chances stay within this many standard errors.
constexpr double kMaxZ = 4.0;

enum TFutures { fOwn, fAllTheSame, fFourStreams, fTheLiveStream, fTeamsSwapped, fKinds };
const char* const kKindNames[fKinds] = {"the futures as they are", "every future the same", "four streams shared out",
                                        "the live match's own stream", "results counted for the wrong team"};

struct TForecast {
    double p[3] = {0, 0, 0};  // team 1 wins, draw, team 2 wins
};

TForecast FromTally(const FutureTally& t) {
    TForecast f;
    f.p[0] = double(t.wins1) / t.futures;
    f.p[1] = double(t.draws) / t.futures;
    f.p[2] = double(t.wins2) / t.futures;
    return f;
}

class TCloser : public FlowObserver {
public:
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
};

struct TPlayed {
    TForecast forecast[fKinds];
    int outcome = 0;  // 0 team 1 won, 1 draw, 2 team 2 won
};

// Every kind of futures of `m` at once (the faulty ones from the few futures they need).
void Foretell(const Match& m, std::uint64_t seed, TPlayed& p) {
    const FutureTally own = PlayFutures(m, seed, kFutures, 1);
    p.forecast[fOwn] = FromTally(own);
    p.forecast[fTeamsSwapped] = p.forecast[fOwn];
    std::swap(p.forecast[fTeamsSwapped].p[0], p.forecast[fTeamsSwapped].p[2]);

    const Match start = FutureStart(m);
    FutureOutcome four[4];
    for (int k = 0; k < 4; ++k) four[k] = PlayFuture(start, seed, std::uint64_t(k));
    Match live = start;
    const FutureOutcome liveFuture = PlayToEnd(live);
    FutureTally same, shared, onLive;
    for (int k = 0; k < kFutures; ++k) {
        CountFuture(same, four[0]);
        CountFuture(shared, four[k % 4]);
        CountFuture(onLive, liveFuture);
    }
    p.forecast[fAllTheSame] = FromTally(same);
    p.forecast[fFourStreams] = FromTally(shared);
    p.forecast[fTheLiveStream] = FromTally(onLive);
}

// A watched league match as a host declares it, the tactics cycling through the sixteen
// pairings so that the matches differ; foretold at kMinute, then played to its end.
TPlayed PlayOne(int index) {
    const std::uint64_t seed = std::uint64_t(kFirstSeed + index);
    Match m;
    SetRandomSeed(m.Rng, seed);
    CreateFlow(m);
    HostValues v;
    v.tactic1 = Tactic(index / 4 % 4);
    v.tactic2 = Tactic(index % 4);
    DeclareMatch(m, v);
    TCloser o;
    ShowMatch(m, o);
    while (FlowRunning(m) && !m.Time.Empty() && m.Flow.shownMinute < kMinute) RunNext(m, o);
    TPlayed p;
    Foretell(m, seed, p);
    RunUntilIdle(m, o);
    p.outcome = m.ShownGoals1 > m.ShownGoals2 ? 0 : m.ShownGoals1 == m.ShownGoals2 ? 1 : 2;
    return p;
}

// The three-way Brier score B = sum_c (o_c - p_c)^2 of each match. Were the forecast p the
// truth, B = 1 + sum p_c^2 - 2 p_o would be 1 - sum p_c^2 on average with variance
// 4 (sum p_c^3 - (sum p_c^2)^2); a forecast counted from N futures scores (N + 1) / (N - 1)
// times that mean. z is the summed difference in standard errors, the variance taken from
// the forecast kept off 0 and 1 (so that one surprise after a certain forecast counts, but
// finitely); `fromLongRun` is the mean's distance from the long run's, in standard errors.
struct TScore {
    double brier = 0.0, z = 0.0, fromLongRun = 0.0;
};

TScore Score(const std::vector<TPlayed>& played, int kind) {
    TScore s;
    double expected = 0.0, variance = 0.0;
    const double inflate = double(kFutures + 1) / double(kFutures - 1);
    for (const TPlayed& p : played) {
        const TForecast& f = p.forecast[kind];
        double s2 = 0.0, t2 = 0.0, t3 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double o = p.outcome == c ? 1.0 : 0.0;
            s.brier += (o - f.p[c]) * (o - f.p[c]);
            s2 += f.p[c] * f.p[c];
            const double q = (f.p[c] * kFutures + 0.5) / (kFutures + 1.5);
            t2 += q * q;
            t3 += q * q * q;
        }
        expected += inflate * (1.0 - s2);
        variance += 4.0 * (t3 - t2 * t2);
    }
    const double n = double(played.size());
    s.z = (s.brier - expected) / std::sqrt(variance);
    s.brier /= n;
    s.fromLongRun = (s.brier - kLongRunBrier) / (kLongRunBrierSd / std::sqrt(n));
    return s;
}

TEST(ChanceCalibration, TheFuturesForetellWhatThenHappensAndPlantedFaultsShow) {
    std::vector<TPlayed> played(kMatches);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    const int threads = FutureThreads(0, kMatches);
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < kMatches; i = next++) played[std::size_t(i)] = PlayOne(i);
        });
    for (std::thread& t : pool) t.join();

    for (int kind = 0; kind < fKinds; ++kind) {
        if (kind == fFourStreams && !kFourStreamsCaught) continue;
        const TScore s = Score(played, kind);
        const bool honest = std::abs(s.z) < kMaxZ && std::abs(s.fromLongRun) < kMaxZ;
        EXPECT_EQ(honest, kind == fOwn) << std::setprecision(3) << kKindNames[kind] << ": Brier " << s.brier << ", "
                                        << s.z << " standard errors from what calibrated chances score, "
                                        << s.fromLongRun << " from the long run's " << kLongRunBrier << " (within "
                                        << kMaxZ << " of both is honest); " << kMatches << " matches at minute "
                                        << kMinute << ", " << kFutures << " futures each";
    }
}

}  // namespace
}  // namespace kestrava::testing
