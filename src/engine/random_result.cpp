// The random result provider: a SplitMix64 stream of its own and Poisson draws by inversion.
#include "random_result.h"

#include <cmath>
#include <memory>

namespace kestrava {

namespace {
// Keeps this stream from starting at the match generator's state when both get the same seed.
constexpr std::uint64_t StreamKey = 0x6A09E667F3BCC909ULL;
}  // namespace

RandomResult::RandomResult(std::uint64_t seed) : state_(seed ^ StreamKey) {}

int RandomResult::DrawGoals() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    // 53 bits fit a double exactly, so u cannot round up to 1.
    const double u = double(z >> 11) * 0x1.0p-53;
    double p = std::exp(-RandomResultMeanGoals);
    double cumulative = p;
    int goals = 0;
    // With mean 0.685 the sums run 0.504, 0.849, 0.968: u = 0.6 passes the first and gives 1 goal.
    while (u >= cumulative && goals < RandomResultMaxGoals) {
        ++goals;
        p *= RandomResultMeanGoals / goals;
        cumulative += p;
    }
    return goals;
}

void RandomResult::Answer(int& goals1, int& goals2) {
    goals1 = DrawGoals();
    goals2 = DrawGoals();
}

ResultProvider MakeRandomResultProvider(std::uint64_t seed) {
    // Shared, so the stream outlives this call and lasts as long as a copy of the provider.
    auto stream = std::make_shared<RandomResult>(seed);
    return [stream](int, int, int& goals1, int& goals2) { stream->Answer(goals1, goals2); };
}

}  // namespace kestrava
