// The match's one random generator; every Match holds its own (Match::Rng). Nothing else in
// the program draws from it.
//
// Algorithm (so that another program can reproduce every draw):
//   state     : one unsigned 64-bit integer s.
//   next()    : s = s + 0x9E3779B97F4A7C15 (mod 2^64);
//               z = s;
//               z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
//               z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
//               z = z ^ (z >> 31);                       (SplitMix64)
//               return the upper 32 bits of z.
//   Random(n) : for n >= 1, (next() * n) >> 32, computed in 64 bits: a whole number 0..n-1.
//               Random(1) still draws and returns 0. For n <= 0 it draws nothing and returns 0.
//
// Seeding:
//   clock mode (the default): every Reseed() sets s to the system clock in nanoseconds.
//   seeded mode, after SetRandomSeed(S): s = S at once, and the k-th Reseed() after that
//               (k = 1, 2, ...) sets s = S + k * 0xD1B54A32D192ED03 (mod 2^64).
//   So one seed gives one whole match, and a given reseed of it can be replayed on its own.
#pragma once

#include <cstdint>

namespace kestrava {

// The generator's whole state; a copy draws exactly what the original would.
struct RandomGenerator {
    std::uint64_t State = 0;  // s
    bool Seeded = false;      // false: clock mode
    std::uint64_t SeedValue = 0;
    std::uint64_t ReseedCount = 0;  // k
};

void SetRandomSeed(RandomGenerator& r, std::uint64_t seed);  // reproducible draws from now on
void UseClockSeed(RandomGenerator& r);                       // back to clock reseeding (the default)

void Reseed(RandomGenerator& r);  // called by the kick-off, penalty and free-kick set-ups

// next() above. Inline because the rules draw many times a tick.
inline std::uint32_t NextRandom(RandomGenerator& r) {
    r.State += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = r.State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    return static_cast<std::uint32_t>(z >> 32);
}

// Uniform 0..n-1.
inline std::int32_t Random(RandomGenerator& r, std::int32_t n) {
    if (n <= 0) return 0;
    const std::uint64_t x = NextRandom(r);
    return static_cast<std::int32_t>((x * static_cast<std::uint64_t>(n)) >> 32);
}
// Random(a) - Random(b) with Random(a) drawn first (C++ leaves the order of operands open).
inline std::int32_t RandomDifference(RandomGenerator& r, std::int32_t a, std::int32_t b) {
    const std::int32_t plus = Random(r, a);
    const std::int32_t minus = Random(r, b);
    return plus - minus;
}
// RandomDifference(a, b) drawn again while it is 0. A working generator gives 0 that many
// times in a row (NonZeroDraws) with a chance far below one in 10^20 for the ranges the rules
// use; only a broken one reaches that bound, and the result is then `fallback`.
constexpr int NonZeroDraws = 64;
std::int32_t NonZeroDifference(RandomGenerator& r, std::int32_t a, std::int32_t b, std::int32_t fallback);

}  // namespace kestrava
