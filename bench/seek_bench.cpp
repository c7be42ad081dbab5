// What looking back costs: a seek to a moment (goal, penalty, shot) of a cup match that runs
// its 120 minutes (seed 3: level at 90, closed at 120), from the copies a window keeps while
// it plays. The match is played once as a window plays it (50 ms steps, a copy every two
// seconds of its own time); each iteration then seeks to the next of a fixed random sequence
// of its moments, or, for the worst case, to the time just before a copy is due, alternating
// with the start so that no seek can go on from the last.
#include <benchmark/benchmark.h>

#include <cstdint>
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
    state.counters["match_ms"] = double(PlayTime(cup.live));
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
    const Millis far = PlayTime(cup.live) - TimeMachine::SnapshotEvery * 3;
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

}  // namespace
