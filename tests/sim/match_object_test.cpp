// The match as one object: two matches on two threads play exactly what each plays alone,
// and a copy taken mid-match plays on exactly as its original.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/tick.h"

using namespace kestrava;

namespace {

constexpr int kTicks = 2100;  // a whole match of ticks, with the set pieces it brings

// FNV-1a over the state one tick leaves: every entity's position, saved point, last touch,
// velocity and shot cooldown, and the match codes and counters.
std::uint64_t TickHash(const Match& m) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
    };
    for (const Entity& e : m.Entities) {
        for (std::int32_t v : {e.X, e.Y, e.SavedX, e.SavedY, e.ShotCooldown, std::int32_t(e.HasBall)})
            mix(&v, sizeof v);
        for (double v : {e.VX, e.VY}) mix(&v, sizeof v);
    }
    for (std::int32_t v : {m.MatchEvent, m.PlayPhase, m.BallHolder, m.Goals1, m.Goals2, m.Shots1, m.Shots2, m.Corners1,
                           m.Corners2, m.FreeKicks1, m.FreeKicks2, m.Penalties1, m.Penalties2})
        mix(&v, sizeof v);
    return h;
}

void KickOff(Match& m, std::uint64_t seed) {
    ClearMatchState(m);
    SetRandomSeed(m.Rng, seed);
    ResetMatch(m);
    RandomizeVelocities(m);
    m.MatchEvent = mePlay;
}

std::vector<std::uint64_t> Play(Match& m, int ticks) {
    std::vector<std::uint64_t> hashes;
    for (int t = 0; t < ticks; ++t) {
        SimulateTick(m);
        hashes.push_back(TickHash(m));
    }
    return hashes;
}

std::vector<std::uint64_t> PlaySeed(std::uint64_t seed) {
    Match m;
    KickOff(m, seed);
    return Play(m, kTicks);
}

}  // namespace

TEST(MatchObject, TwoMatchesOnTwoThreadsPlayAsEachPlaysAlone) {
    const std::uint64_t seeds[2] = {41, 1000};
    const std::vector<std::uint64_t> alone[2] = {PlaySeed(seeds[0]), PlaySeed(seeds[1])};
    ASSERT_NE(alone[0], alone[1]);

    std::vector<std::uint64_t> together[2];
    std::thread first([&] { together[0] = PlaySeed(seeds[0]); });
    std::thread second([&] { together[1] = PlaySeed(seeds[1]); });
    first.join();
    second.join();
    EXPECT_EQ(together[0], alone[0]);
    EXPECT_EQ(together[1], alone[1]);
}

TEST(MatchObject, ACopyTakenMidMatchPlaysOnAsItsOriginal) {
    Match original;
    KickOff(original, 7);
    const std::vector<std::uint64_t> start = Play(original, 700);
    Match copy = original;  // generator included: both draw the same numbers from here
    const std::vector<std::uint64_t> rest = Play(original, kTicks - 700);
    EXPECT_EQ(Play(copy, kTicks - 700), rest);

    // ... and the two halves are the seed's whole match.
    std::vector<std::uint64_t> whole = start;
    whole.insert(whole.end(), rest.begin(), rest.end());
    EXPECT_EQ(whole, PlaySeed(7));
}
