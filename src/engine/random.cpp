// SplitMix64 behind Random(n); see random.h for the exact algorithm and seeding.
#include "random.h"

#include <chrono>

namespace kestrava {

namespace {
std::uint32_t Next(TRandom& r) {
    r.State += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = r.State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    return static_cast<std::uint32_t>(z >> 32);
}
}  // namespace

void SetRandomSeed(TRandom& r, std::uint64_t seed) {
    r.Seeded = true;
    r.SeedValue = seed;
    r.ReseedCount = 0;
    r.State = seed;
}

void UseClockSeed(TRandom& r) { r.Seeded = false; }

void Reseed(TRandom& r) {
    if (r.Seeded) {
        ++r.ReseedCount;
        r.State = r.SeedValue + r.ReseedCount * 0xD1B54A32D192ED03ULL;
    } else {
        r.State = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

std::int32_t Random(TRandom& r, std::int32_t n) {
    if (n <= 0) return 0;
    const std::uint64_t x = Next(r);
    return static_cast<std::int32_t>((x * static_cast<std::uint64_t>(n)) >> 32);
}

std::int32_t RandomDifference(TRandom& r, std::int32_t a, std::int32_t b) {
    const std::int32_t plus = Random(r, a);
    const std::int32_t minus = Random(r, b);
    return plus - minus;
}

std::int32_t NonZeroDifference(TRandom& r, std::int32_t a, std::int32_t b, std::int32_t fallback) {
    for (int n = 0; n < NonZeroDraws; ++n)
        if (const std::int32_t d = RandomDifference(r, a, b); d != 0) return d;
    return fallback;
}

}  // namespace kestrava
