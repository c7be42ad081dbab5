// SplitMix64 behind Random(n); see random.h for the exact algorithm and seeding.
#include "random.h"

#include <chrono>

namespace kestrava {

namespace {
std::uint64_t state = 0;
bool seeded = false;
std::uint64_t seedValue = 0;
std::uint64_t reseedCount = 0;

std::uint32_t Next() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    return static_cast<std::uint32_t>(z >> 32);
}
}  // namespace

void SetRandomSeed(std::uint64_t seed) {
    seeded = true;
    seedValue = seed;
    reseedCount = 0;
    state = seed;
}

void UseClockSeed() { seeded = false; }

void Reseed() {
    if (seeded) {
        ++reseedCount;
        state = seedValue + reseedCount * 0xD1B54A32D192ED03ULL;
    } else {
        state = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

std::int32_t Random(std::int32_t n) {
    if (n <= 0) return 0;
    const std::uint64_t x = Next();
    return static_cast<std::int32_t>((x * static_cast<std::uint64_t>(n)) >> 32);
}

std::int32_t RandomDifference(std::int32_t a, std::int32_t b) {
    const std::int32_t plus = Random(a);
    const std::int32_t minus = Random(b);
    return plus - minus;
}

std::int32_t NonZeroDifference(std::int32_t a, std::int32_t b, std::int32_t fallback) {
    for (int n = 0; n < NonZeroDraws; ++n)
        if (const std::int32_t d = RandomDifference(a, b); d != 0) return d;
    return fallback;
}

}  // namespace kestrava
