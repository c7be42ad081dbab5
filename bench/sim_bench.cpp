// What the simulation costs without any window: one tick of the 23 entity steps in open
// play, one tick with the restart set-ups (a match's worth of ticks in a row), drawing all
// entities of one frame into a 465 x 145 pixel buffer, and a whole match through the flow and
// through the engine library's match object, as a host plays it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include <kestrava/match.h>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/tick.h"
#include "render/draw_entity.h"

namespace {

using namespace kestrava;

constexpr std::uint64_t kSeed = 7;

// A seeded kick-off as the flow leaves it after the walk-on, then `ticks` ticks of play.
void StartOpenPlay(Match& m, int ticks) {
    ClearMatchState(m);
    SetRandomSeed(m.Rng, kSeed);
    ResetMatch(m);
    RandomizeVelocities(m);
    m.MatchEvent = mePlay;
    for (int t = 0; t < ticks; ++t) SimulateTick(m);
}

// The part of the state a tick reads and writes, so that a run of StepAll can start again
// from the same open-play position (an unhandled foul or a goal would otherwise change the
// phase for good).
struct TSnapshot {
    std::array<TEntity, EntityCount + 1> entities;
    std::int32_t event, phase, holder, frame;
    void Take(const Match& m) {
        entities = m.Entities;
        event = m.MatchEvent;
        phase = m.PlayPhase;
        holder = m.BallHolder;
        frame = m.AnimFrame;
    }
    void Restore(Match& m) const {
        m.Entities = entities;
        m.MatchEvent = event;
        m.PlayPhase = phase;
        m.BallHolder = holder;
        m.AnimFrame = frame;
    }
};

// One StepAll from open play. Every 64 ticks the state goes back to the same position; the
// copy of 24 small records is part of the figure but negligible against 64 ticks.
void BM_StepAllOpenPlay(benchmark::State& state) {
    Match m;
    StartOpenPlay(m, 200);
    TSnapshot snapshot;
    snapshot.Take(m);
    int sinceRestore = 0;
    for (auto _ : state) {
        if (++sinceRestore == 64) {
            snapshot.Restore(m);
            SetRandomSeed(m.Rng, kSeed);
            sinceRestore = 0;
        }
        StepAll(m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepAllOpenPlay);

// SimulateTick over whole matches in a row (1,800 ticks of play each, set-ups included), the
// mix of open play, set pieces and goals that a real match has.
void BM_SimulateTickMatchMix(benchmark::State& state) {
    constexpr int kTicksPerMatch = 90 * 20;
    Match m;
    StartOpenPlay(m, 0);
    int tick = 0;
    for (auto _ : state) {
        if (++tick == kTicksPerMatch) {
            state.PauseTiming();
            StartOpenPlay(m, 0);
            tick = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(SimulateTick(m));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulateTickMatchMix);

// All 23 sprites of one frame into a pitch-sized buffer. The pitch picture under them is
// not redrawn here; the match screen's frame (screen_bench) adds that.
void BM_DrawEntities(benchmark::State& state) {
    Match m;
    StartOpenPlay(m, 200);  // builds the sprite sheets and spreads the players over the pitch
    constexpr int kWidth = 465, kHeight = 145;
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0xFF1E8C1Eu);
    const TPixelBuffer target{pixels.data(), kWidth, kHeight, kWidth};
    for (auto _ : state) {
        m.AnimFrame = m.AnimFrame % 6 + 1;  // every sprite frame in turn, as the flow does
        DrawEntities(m, target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawEntities);

// A whole seeded match through the engine's flow alone (walk-on, 90 minutes with every
// banner, walk-off, the hand-back), nobody watching: what is left of a headless match once
// the session's files and the report are taken away.
void BM_WholeMatchEngine(benchmark::State& state) {
    struct TCloser : FlowObserver {
        long ticks = 0;
        void TickMoved(Match&) override { ++ticks; }
        void Idle(Match& m) override { ClickClose(m, *this, {}); }
    };
    long ticks = 0;
    for (auto _ : state) {
        Match m;
        SetRandomSeed(m.Rng, kSeed);
        CreateFlow(m);
        ResetMatch(m);
        m.CompetitionMode = cmLeague;
        m.WatchMatch = true;
        TCloser o;
        ShowMatch(m, o);
        RunUntilIdle(m, o);
        ticks = o.ticks;
        benchmark::DoNotOptimize(m.FinalGoals1);
    }
    state.counters["ticks"] = double(ticks);
}
BENCHMARK(BM_WholeMatchEngine)->Unit(benchmark::kMillisecond);

// The same match as a host plays it with the engine library: made from its host values and
// seed and run to its end (walk-off, then closed), the result handed back.
void BM_WholeMatchLibrary(benchmark::State& state) {
    for (auto _ : state) {
        kestrava::MatchEngine match(kestrava::HostValues{}, kSeed);
        benchmark::DoNotOptimize(match.RunToEnd().finalGoals1);
    }
}
BENCHMARK(BM_WholeMatchLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
