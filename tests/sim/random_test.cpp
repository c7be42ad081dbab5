// The redraw-until-non-zero used by the kick-off velocities and the penalty shot: the same
// draws as redrawing by hand, and a bound that only a generator stuck at zero reaches.
#include <gtest/gtest.h>

#include "engine/random.h"

namespace kestrava {
namespace {

TEST(NonZeroDifferenceTest, TakesTheFirstNonZeroDrawAndStopsAtTheBound) {
    RandomGenerator r;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SetRandomSeed(r, seed);
        std::int32_t byHand = 0;
        int draws = 0;
        while (byHand == 0) {
            byHand = RandomDifference(r, 3, 3);
            ++draws;
        }
        const std::int32_t next = Random(r, 1000);
        SetRandomSeed(r, seed);
        EXPECT_EQ(NonZeroDifference(r, 3, 3, 7), byHand) << seed;
        EXPECT_EQ(Random(r, 1000), next) << seed << ": " << draws << " draws by hand";
    }
    // Random(1) - Random(1) is always 0: the loop ends with the fallback after its draws.
    SetRandomSeed(r, 5);
    EXPECT_EQ(NonZeroDifference(r, 1, 1, 7), 7);
    const std::int32_t after = Random(r, 1000);
    SetRandomSeed(r, 5);
    for (int n = 0; n < 2 * NonZeroDraws; ++n) Random(r, 1);
    EXPECT_EQ(Random(r, 1000), after);
}

}  // namespace
}  // namespace kestrava
