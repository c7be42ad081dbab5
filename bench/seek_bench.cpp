// What looking back costs: a seek to a moment (goal, penalty, shot) of a cup match that runs
// its 120 minutes (seed 3: level at 90, closed at 120), from the copies a window keeps while
// it plays. The match is played once as a window plays it (50 ms steps, a copy every two
// seconds of its own time); each iteration then seeks to the next of a fixed random sequence
// of its moments, or, for the worst case, to the time just before a copy is due, alternating
// with the start so that no seek can go on from the last.
//
// Then the same cup match left running for six hours of its own time (its extra time goes on
// until it is closed, and nobody closes it): what the process holds afterwards, what the
// copies take, and the slowest look back to any gap between two copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/time_machine.h"

namespace {

using namespace kestrava;

constexpr std::uint64_t kCupSeed = 3;
constexpr int kCloseMinute = 120;

// The benchmarks' cup match, shown and ready for its first tick.
void StartCup(Match& live, FlowObserver& o) {
    SetRandomSeed(live.Rng, kCupSeed);
    CreateFlow(live);
    ResetMatch(live);
    live.CompetitionMode = cmCup;
    live.WatchMatch = true;
    ShowMatch(live, o);
}

struct TPlayedCup {
    Match live;
    TimeMachine machine;
    std::vector<MatchMoment> moments;

    TPlayedCup() {
        FlowObserver o;
        StartCup(live, o);
        machine.Follow(live);
        for (Millis t = 50; FlowRunning(live); t += 50) {
            AdvanceTo(live, o, t);
            if (live.MatchMinute >= kCloseMinute && !live.Flow.bannerUp) ClickClose(live, o, {});
            machine.Follow(live);
        }
        moments = TimeMachine::Moments(live);
    }
};

const TPlayedCup& Cup() {
    static TPlayedCup* cup = new TPlayedCup;  // played once for every benchmark of this program
    return *cup;
}

void Counters(benchmark::State& state, const TPlayedCup& cup) {
    state.counters["minutes"] = cup.live.MatchMinute;
    state.counters["match_ms"] = double(cup.live.Time.Now());
    state.counters["moments"] = double(cup.moments.size());
    state.counters["copies"] = double(cup.machine.Snapshots());
}

void BM_SeekToRandomMoment(benchmark::State& state) {
    const TPlayedCup& cup = Cup();
    TimeMachine machine = cup.machine;
    std::mt19937 pick(20);
    std::uniform_int_distribution<std::size_t> any(0, cup.moments.size() - 1);
    for (auto _ : state) {
        const Match& then = machine.At(cup.live, cup.moments[any(pick)].time);
        benchmark::DoNotOptimize(then.Entities[BallIndex].X);
    }
    Counters(state, cup);
}
BENCHMARK(BM_SeekToRandomMoment)->Unit(benchmark::kMicrosecond);

void BM_SeekWorstCase(benchmark::State& state) {
    const TPlayedCup& cup = Cup();
    TimeMachine machine = cup.machine;
    // The longest play forward: just before the next copy, from the one before it.
    const Millis far = cup.live.Time.Now() - TimeMachine::SnapshotEvery * 3;
    const Millis times[2] = {far - far % TimeMachine::SnapshotEvery + TimeMachine::SnapshotEvery - 1, 0};
    int k = 0;
    for (auto _ : state) {
        const Match& then = machine.At(cup.live, times[k ^= 1]);
        benchmark::DoNotOptimize(then.Entities[BallIndex].X);
    }
    Counters(state, cup);
}
BENCHMARK(BM_SeekWorstCase)->Unit(benchmark::kMicrosecond);

// Keeping the copies while the match plays: the whole cup match, paced as a window paces it,
// with Follow after every step (against the same run without it, BM_PlayCupPaced).
void PlayPaced(bool follow) {
    Match live;
    TimeMachine machine;
    FlowObserver o;
    StartCup(live, o);
    for (Millis t = 50; FlowRunning(live); t += 50) {
        AdvanceTo(live, o, t);
        if (live.MatchMinute >= kCloseMinute && !live.Flow.bannerUp) ClickClose(live, o, {});
        if (follow) machine.Follow(live);
    }
    benchmark::DoNotOptimize(machine.Snapshots());
}

void BM_PlayCupPaced(benchmark::State& state) {
    for (auto _ : state) PlayPaced(false);
}
BENCHMARK(BM_PlayCupPaced)->Unit(benchmark::kMillisecond);

void BM_PlayCupPacedKeepingCopies(benchmark::State& state) {
    for (auto _ : state) PlayPaced(true);
}
BENCHMARK(BM_PlayCupPacedKeepingCopies)->Unit(benchmark::kMillisecond);

// The process's resident memory now and at its peak, in MB (Linux; -1 elsewhere).
struct TMemory {
    double now = -1.0;
    double peak = -1.0;
};

TMemory ProcessMemory() {
    TMemory mem;
#ifdef __linux__
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) mem.now = kb / 1024.0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) mem.peak = kb / 1024.0;
        }
        std::fclose(f);
    }
#endif
    return mem;
}

constexpr Millis kSixHours = 6LL * 3600 * 1000;

struct TLongCup {
    Match live;
    TimeMachine machine;
    TMemory before, after;
    double playSeconds = 0.0;

    TLongCup() {
        before = ProcessMemory();
        const auto start = std::chrono::steady_clock::now();
        FlowObserver o;
        StartCup(live, o);
        machine.Follow(live);
        for (Millis t = 50; t <= kSixHours && FlowRunning(live); t += 50) {
            AdvanceTo(live, o, t);
            machine.Follow(live);
        }
        playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        after = ProcessMemory();
    }
};

const TLongCup& LongCup() {
    static TLongCup* cup = new TLongCup;
    return *cup;
}

// A look just before each copy from the one before it (the longest play forward that gap
// asks for), each after a look at the start so that none goes on from the last.
void BM_SixHoursLeftRunning(benchmark::State& state) {
    const TLongCup& cup = LongCup();
    const std::vector<Millis> times = cup.machine.SnapshotTimes();
    double worstMs = 0.0;
    Millis worstGap = 0;
    for (auto _ : state) {
        TimeMachine machine = cup.machine;
        for (std::size_t i = 1; i < times.size(); ++i) {
            benchmark::DoNotOptimize(machine.At(cup.live, 0).Flow.ticks);
            const auto start = std::chrono::steady_clock::now();
            const Match& then = machine.At(cup.live, times[i] - 1);
            benchmark::DoNotOptimize(then.Entities[BallIndex].X);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            worstGap = std::max(worstGap, times[i] - times[i - 1]);
        }
    }
    state.counters["match_hours"] = double(cup.live.Time.Now()) / 3'600'000.0;
    state.counters["minutes"] = cup.live.MatchMinute;
    state.counters["events"] = double(cup.live.Events.size());
    state.counters["copies"] = double(cup.machine.Snapshots());
    state.counters["copies_MB"] = double(cup.machine.SnapshotBytes()) / (1024.0 * 1024.0);
    state.counters["rss_before_MB"] = cup.before.now;
    state.counters["rss_after_MB"] = cup.after.now;
    state.counters["rss_peak_MB"] = cup.after.peak;
    state.counters["widest_gap_s"] = double(worstGap) / 1000.0;
    state.counters["worst_seek_ms"] = worstMs;
    state.counters["play_s"] = cup.playSeconds;
}
BENCHMARK(BM_SixHoursLeftRunning)->Unit(benchmark::kMillisecond)->Iterations(1);

// The slowest look of the six hours, over and over: just before the copy that ends the
// widest gap, alternating with the start.
void BM_SeekWorstCaseAfterSixHours(benchmark::State& state) {
    const TLongCup& cup = LongCup();
    TimeMachine machine = cup.machine;
    const std::vector<Millis> times = cup.machine.SnapshotTimes();
    std::size_t widest = 1;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i] - times[i - 1] > times[widest] - times[widest - 1]) widest = i;
    const Millis seekTimes[2] = {times[widest] - 1, 0};
    int k = 0;
    for (auto _ : state) {
        const Match& then = machine.At(cup.live, seekTimes[k ^= 1]);
        benchmark::DoNotOptimize(then.Entities[BallIndex].X);
    }
    state.counters["gap_s"] = double(times[widest] - times[widest - 1]) / 1000.0;
}
BENCHMARK(BM_SeekWorstCaseAfterSixHours)->Unit(benchmark::kMillisecond);

}  // namespace
