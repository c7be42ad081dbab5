// What a match's futures cost: a thousand futures of seed 7's league match from minute 45, on
// one thread and on eight (MatchEngine::Chances), beside a whole match of the same seed
// played by the same program (MatchEngine(values, 7).RunToEnd()). Each futures benchmark also
// reports its wall time as a number of whole matches (`whole_matches`), the whole match timed
// in the same run just before it, so the figure can be compared between machines and loads.
//
//   build/bench/futures_bench [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <kestrava/match.h>

namespace {

using namespace kestrava;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 7;
constexpr int kFutures = 1000;

double WholeMatchSeconds() {
    const Clock::time_point start = Clock::now();
    MatchEngine match(HostValues{}, kSeed);
    benchmark::DoNotOptimize(match.RunToEnd().finalGoals1);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_WholeMatch(benchmark::State& state) {
    for (auto _ : state) {
        MatchEngine match(HostValues{}, kSeed);
        benchmark::DoNotOptimize(match.RunToEnd().finalGoals1);
    }
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the threads.
void BM_ThousandFuturesFromMinute45(benchmark::State& state) {
    MatchEngine match(HostValues{}, kSeed);
    match.AdvanceToMinute(45);
    // The least of a few whole matches, as the benchmark's own repetitions would take it.
    double whole = WholeMatchSeconds();
    for (int i = 0; i < 9; ++i) whole = std::min(whole, WholeMatchSeconds());
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(match.Chances(kFutures, int(state.range(0))).team1Wins);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["whole_matches"] = seconds / double(state.iterations()) / whole;
    state.counters["whole_match_ms"] = whole * 1000.0;
}
BENCHMARK(BM_ThousandFuturesFromMinute45)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
