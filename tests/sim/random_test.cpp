// The redraw-until-non-zero used by the kick-off velocities and the penalty shot: the same
// draws as redrawing by hand, and a bound that only a generator stuck at zero reaches.
#include <gtest/gtest.h>

#include "engine/random.h"

namespace kestrava {
namespace {

TEST(NonZeroDifferenceTest, TakesTheFirstNonZeroDrawAndStopsAtTheBound) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SetRandomSeed(seed);
        std::int32_t byHand = 0;
        int draws = 0;
        while (byHand == 0) {
            byHand = RandomDifference(3, 3);
            ++draws;
        }
        const std::int32_t next = Random(1000);
        SetRandomSeed(seed);
        EXPECT_EQ(NonZeroDifference(3, 3, 7), byHand) << seed;
        EXPECT_EQ(Random(1000), next) << seed << ": " << draws << " draws by hand";
    }
    // Random(1) - Random(1) is always 0: the loop ends with the fallback after its draws.
    SetRandomSeed(5);
    EXPECT_EQ(NonZeroDifference(1, 1, 7), 7);
    const std::int32_t after = Random(1000);
    SetRandomSeed(5);
    for (int n = 0; n < 2 * NonZeroDraws; ++n) Random(1);
    EXPECT_EQ(Random(1000), after);
}

}  // namespace
}  // namespace kestrava
