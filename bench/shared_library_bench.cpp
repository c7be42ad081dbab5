// The engine through the shared library against the program's static engine: a whole match
// (played to the end at once, and stepped tick by tick as a host's screen plays it live, also
// through the C interface linked statically), the same seed each way, and the cost of one C
// interface call with nothing behind it. The shared library is loaded with dlopen, so its
// symbols stay apart from the static engine's in this program. per_tick is the time of one tick
// with its call.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

namespace {

constexpr std::uint64_t kSeed = 7;

// The C interface as dlsym finds it in libkestrava.so.
struct SharedLibrary {
    void* handle = nullptr;
    decltype(&kestrava_host_values_init) host_values_init = nullptr;
    decltype(&kestrava_match_new) match_new = nullptr;
    decltype(&kestrava_match_free) match_free = nullptr;
    decltype(&kestrava_run_to_end) run_to_end = nullptr;
    decltype(&kestrava_step) step = nullptr;
    decltype(&kestrava_phase) phase = nullptr;
    decltype(&kestrava_minute) minute = nullptr;

    SharedLibrary() {
        handle = dlopen(KESTRAVA_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::exit(1);
        }
        Find(host_values_init, "kestrava_host_values_init");
        Find(match_new, "kestrava_match_new");
        Find(match_free, "kestrava_match_free");
        Find(run_to_end, "kestrava_run_to_end");
        Find(step, "kestrava_step");
        Find(phase, "kestrava_phase");
        Find(minute, "kestrava_minute");
    }
    template <typename F>
    void Find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(handle, name));
        if (function == nullptr) {
            std::fprintf(stderr, "%s is not in %s\n", name, KESTRAVA_SHARED_LIBRARY);
            std::exit(1);
        }
    }
};

const SharedLibrary& Shared() {
    static const SharedLibrary library;
    return library;
}

kestrava_match* NewSharedMatch() {
    const SharedLibrary& so = Shared();
    kestrava_host_values values;
    so.host_values_init(&values);
    kestrava_match* match = nullptr;
    if (so.match_new(&values, kSeed, &match) != KESTRAVA_OK) std::abort();
    return match;
}

// ---- A whole match, played to the end at once ----------------------------------------------
void BM_WholeMatch_StaticEngine(benchmark::State& state) {
    for (auto _ : state) {
        kestrava::MatchEngine match(kestrava::HostValues{}, kSeed);
        benchmark::DoNotOptimize(match.RunToEnd());
    }
}
BENCHMARK(BM_WholeMatch_StaticEngine)->Unit(benchmark::kMillisecond);

void BM_WholeMatch_SharedLibrary(benchmark::State& state) {
    const SharedLibrary& so = Shared();
    for (auto _ : state) {
        kestrava_match* match = NewSharedMatch();
        kestrava_result result;
        if (so.run_to_end(match, &result) != KESTRAVA_OK) std::abort();
        benchmark::DoNotOptimize(result);
        so.match_free(match);
    }
}
BENCHMARK(BM_WholeMatch_SharedLibrary)->Unit(benchmark::kMillisecond);

// ---- A whole match, tick by tick, as a host's screen calls it --------------------------------
// Up to the walk-off; the counter is the time per tick.
void BM_MatchTickByTick_StaticEngine(benchmark::State& state) {
    std::int64_t ticks = 0;
    for (auto _ : state) {
        kestrava::MatchEngine match(kestrava::HostValues{}, kSeed);
        while (!match.WalkedOff()) {
            match.Step();
            ++ticks;
        }
    }
    state.counters["per_tick"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchTickByTick_StaticEngine)->Unit(benchmark::kMillisecond);

// The C interface linked statically (it is in the static library too): apart from the shared
// library's own cost, what the C interface adds to a tick.
void BM_MatchTickByTick_StaticCInterface(benchmark::State& state) {
    std::int64_t ticks = 0;
    for (auto _ : state) {
        kestrava_host_values values;
        kestrava_host_values_init(&values);
        kestrava_match* match = nullptr;
        if (kestrava_match_new(&values, kSeed, &match) != KESTRAVA_OK) std::abort();
        while (kestrava_phase(match) != KESTRAVA_PHASE_WALKED_OFF) {
            if (kestrava_step(match) != KESTRAVA_OK) std::abort();
            ++ticks;
        }
        kestrava_match_free(match);
    }
    state.counters["per_tick"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchTickByTick_StaticCInterface)->Unit(benchmark::kMillisecond);

void BM_MatchTickByTick_SharedLibrary(benchmark::State& state) {
    const SharedLibrary& so = Shared();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        kestrava_match* match = NewSharedMatch();
        while (so.phase(match) != KESTRAVA_PHASE_WALKED_OFF) {
            if (so.step(match) != KESTRAVA_OK) std::abort();
            ++ticks;
        }
        so.match_free(match);
    }
    state.counters["per_tick"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchTickByTick_SharedLibrary)->Unit(benchmark::kMillisecond);

// ---- One call with nothing behind it ---------------------------------------------------------
// kestrava_minute through the shared library: the C interface's own cost of a call (the handle's
// checks, the call through the library's table), which a host pays on every call.
void BM_CallOverhead_SharedLibrary(benchmark::State& state) {
    const SharedLibrary& so = Shared();
    kestrava_match* match = NewSharedMatch();
    for (auto _ : state) benchmark::DoNotOptimize(so.minute(match));
    so.match_free(match);
}
BENCHMARK(BM_CallOverhead_SharedLibrary);

void BM_CallOverhead_StaticEngine(benchmark::State& state) {
    kestrava::MatchEngine match(kestrava::HostValues{}, kSeed);
    for (auto _ : state) benchmark::DoNotOptimize(match.Minute());
}
BENCHMARK(BM_CallOverhead_StaticEngine);

}  // namespace
