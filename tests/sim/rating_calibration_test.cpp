// What the ratings do, kept: each rating makes its team better the higher it is, and strength
// matters as a game needs it (docs/hosts.md "Ratings", printed by bench/rating_figures over
// 10,000 seeds a side). Played on seeds outside the bench's (from 20001 on), each team once as
// team 1 and once as team 2 against a team of 50s, so the two sides' differences (team 1
// shoots twice as often) cancel out:
//
// - every rating alone at 90 against the same rating at 10 (every other rating 50): the
//   varied team's goal difference per match must be higher at 90 by kMinStandardErrors
//   standard errors of the difference. On these seeds (300 matches a level) the weakest are
//   shooting, passing and discipline at 4.3 to 4.5 standard errors (about 0.4 goals a match),
//   the strongest pace and tackling at 11;
// - a team of 70s against 50s wins at least 55% and loses at most 25% (75% and 5% in the long
//   run), and a team of 40s does worse than a team of 60s.
//
// Each fault was planted once in engine/ratings.cpp and this test run (then removed): discipline
// the wrong way round (the foul chance from the rating instead of 100 - rating) fails
// (-4.47 standard errors); shooting ignored (no beat on the keeper's reach) fails (0); pace at a
// fifth of its gain fails (2.43).
//
// When a deliberate change of the ratings moves these figures, run rating_figures again and
// update the table in docs/hosts.md and the comment above.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <string>
#include <thread>
#include <vector>

#include "../common/squads.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/players.h"

namespace kestrava::testing {
namespace {

// The sanitizer build (unoptimised, a match costs about twenty times as much) plays a fifth of
// the matches and asks only for the right direction (the weakest there, passing, is 1.5
// standard errors the right way); there the check is mostly about memory, and a rating the
// wrong way round or ignored still fails.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 30;
constexpr double kMinStandardErrors = 1.0;
#else
constexpr int kSeeds = 150;
constexpr double kMinStandardErrors = 3.0;
#endif
constexpr int kFirstSeed = 20001;

class TCloser : public FlowObserver {
public:
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
};

// The varied team's results over the test's seeds, as team 1 and as team 2.
struct TResults {
    std::vector<int> difference;  // its goals less the other team's, per match
    int wins = 0, losses = 0;
    double Mean() const {
        double s = 0;
        for (int d : difference) s += d;
        return s / double(difference.size());
    }
    double SquaredError() const {
        const double mean = Mean();
        double s = 0;
        for (int d : difference) s += (d - mean) * (d - mean);
        const double n = double(difference.size());
        return s / (n - 1) / n;
    }
};

TResults Play(const RatingValues& ratings) {
    const TeamSquad varied = NamedSquad("Сборная", 4, ratings);
    TResults r;
    r.difference.resize(2 * kSeeds);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&] {
            for (int k; (k = next.fetch_add(1)) < 2 * kSeeds;) {
                const int side = k % 2 ? 2 : 1;
                Match m;
                SetRandomSeed(m.Rng, std::uint64_t(kFirstSeed + k / 2));
                CreateFlow(m);
                DeclareMatch(m, HostValues{});
                SetSquad(m, side, varied);
                TCloser o;
                ShowMatch(m, o);
                RunUntilIdle(m, o);
                r.difference[std::size_t(k)] =
                    side == 1 ? m.ShownGoals1 - m.ShownGoals2 : m.ShownGoals2 - m.ShownGoals1;
            }
        });
    for (std::thread& t : workers) t.join();
    for (int d : r.difference) r.wins += d > 0, r.losses += d < 0;
    return r;
}

double StandardErrorsApart(const TResults& higher, const TResults& lower) {
    const double se = std::sqrt(higher.SquaredError() + lower.SquaredError());
    return se > 0 ? (higher.Mean() - lower.Mean()) / se : 0.0;
}

TEST(RatingFigures, EachRatingMakesItsTeamBetterTheHigherItIs) {
    for (int kind = 0; kind < RatingCount; ++kind) {
        RatingValues low, high;
        low.Set(Rating(kind), 10);
        high.Set(Rating(kind), 90);
        const TResults a = Play(high), b = Play(low);
        const double z = StandardErrorsApart(a, b);
        EXPECT_GE(z, kMinStandardErrors) << std::setprecision(3) << RatingKey(kind)
                                         << ": goal difference a match at 90 " << a.Mean() << ", at 10 " << b.Mean()
                                         << ", " << z << " standard errors";
    }
}

TEST(RatingFigures, ATeamOfSeventiesWinsClearlyMoreOftenThanItLosesAgainstFifties) {
    const TResults seventies = Play(RatingValues::Uniform(70));
    const double matches = double(seventies.difference.size());
    EXPECT_GE(seventies.wins / matches, 0.55) << seventies.wins << " wins in " << matches;
    EXPECT_LE(seventies.losses / matches, 0.25) << seventies.losses << " losses in " << matches;
    const TResults sixties = Play(RatingValues::Uniform(60)), forties = Play(RatingValues::Uniform(40));
    EXPECT_GE(StandardErrorsApart(sixties, forties), kMinStandardErrors)
        << "goal difference a match: 60s " << sixties.Mean() << ", 40s " << forties.Mean();
}

}  // namespace
}  // namespace kestrava::testing
