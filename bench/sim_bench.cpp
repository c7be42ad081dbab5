// What the simulation costs without any window: one tick of the 23 entity steps in open
// play, one tick with the restart set-ups (a match's worth of ticks in a row), drawing all
// entities of one frame into a 465 x 145 pixel buffer, and a whole match through the flow and
// through the engine library's match object, as a host plays it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <kestrava/match.h>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/players.h"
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
    std::array<Entity, EntityCount + 1> entities;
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
    const PixelBuffer target{pixels.data(), kWidth, kHeight, kWidth};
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

// Whole matches without squads (0), with two full squads (eleven and a bench of twelve, named,
// every rating 50: the same matches) (1), and with two full squads whose ratings differ from
// player to player, 30..70 (2): seeds 1..100 in turn, so each figure is the mean of the same
// hundred matches (the rated ones are other matches, of other lengths). A match with squads
// must cost at most 1.1 times one without.
kestrava::TeamSquad FullSquad(const char* team, bool mixed) {
    kestrava::TeamSquad s;
    s.name = team;
    for (int k = 0; k < kestrava::MaxSquadPlayers; ++k) {
        kestrava::SquadPlayer p;
        p.id = 100 + k;
        p.name = std::string(team) + " " + std::to_string(k + 1);
        p.number = k + 1;
        for (int r = 0; mixed && r < kestrava::RatingCount; ++r)
            p.ratings.value[std::size_t(r)] = std::uint8_t(30 + (k * 13 + r * 7) % 41);
        (k < kestrava::PitchPlayers ? s.pitch : s.bench).push_back(p);
    }
    return s;
}

void BM_WholeMatchSquads(benchmark::State& state) {
    struct TCloser : FlowObserver {
        void Idle(Match& m) override { ClickClose(m, *this, {}); }
    };
    const int kind = int(state.range(0));
    const kestrava::TeamSquad home = FullSquad("Дом", kind == 2), away = FullSquad("Гости", kind == 2);
    std::uint64_t seed = 0;
    for (auto _ : state) {
        seed = seed % 100 + 1;
        Match m;
        SetRandomSeed(m.Rng, seed);
        CreateFlow(m);
        ResetMatch(m);
        m.CompetitionMode = cmLeague;
        m.WatchMatch = true;
        if (kind != 0) {
            SetSquad(m, 1, home);
            SetSquad(m, 2, away);
        }
        TCloser o;
        ShowMatch(m, o);
        RunUntilIdle(m, o);
        benchmark::DoNotOptimize(m.FinalGoals1);
    }
}
BENCHMARK(BM_WholeMatchSquads)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A copy of a match in play (as the time machine takes one every two seconds and a look
// ahead takes thousands), without squads and with two full squads.
void BM_CopyMatch(benchmark::State& state) {
    Match m;
    StartOpenPlay(m, 200);
    if (state.range(0)) {
        SetSquad(m, 1, FullSquad("Дом", true));
        SetSquad(m, 2, FullSquad("Гости", true));
    }
    for (auto _ : state) {
        Match copy = m;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["bytes"] = double(sizeof(Match));
}
BENCHMARK(BM_CopyMatch)->Arg(0)->Arg(1);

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
