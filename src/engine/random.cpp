// SplitMix64 behind Random(n); see random.h for the exact algorithm and seeding.
#include "random.h"

#include <chrono>

namespace kestrava {

// Chooses where the draws start: a seeded Reseed computes its state from the seed and a count, so
// the number of draws made in between does not shift it, while clock mode reads the time.
void SetRandomSeed(RandomGenerator& r, std::uint64_t seed) {
    r.Seeded = true;
    r.SeedValue = seed;
    r.ReseedCount = 0;
    r.State = seed;
}

void UseClockSeed(RandomGenerator& r) { r.Seeded = false; }

void Reseed(RandomGenerator& r) {
    if (r.Seeded) {
        ++r.ReseedCount;
        r.State = r.SeedValue + r.ReseedCount * 0xD1B54A32D192ED03ULL;
    } else {
        r.State = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

// The bound guarantees an end even when every difference is 0, as with a and b both 1.
std::int32_t NonZeroDifference(RandomGenerator& r, std::int32_t a, std::int32_t b, std::int32_t fallback) {
    for (int n = 0; n < NonZeroDraws; ++n)
        if (const std::int32_t d = RandomDifference(r, a, b); d != 0) return d;
    return fallback;
}

}  // namespace kestrava
