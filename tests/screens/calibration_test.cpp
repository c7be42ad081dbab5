// What a match looks like, checked against the long run: forty seeded whole matches through
// the real program flow, whose per-team mean of every statistics figure must stay inside a
// wide band around the mean of 1,000 seeded matches (seeds 1..1000, the table in the README,
// printed by bench/match_figures). A rule that stops counting, counts twice or swaps the two
// teams moves a mean far outside its band; the spread of forty matches does not.
//
// When a deliberate change of the rules moves the figures, run match_figures again and
// update both the README table and kCalibrated below.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/session.h"
#include "uDolmar/main_menu.h"

namespace kestrava::testing {
namespace {

constexpr int kMatches = 40;

// Long-run mean and standard deviation per team, in the report's order of figures, and the
// least half-width of a band (for rare events four standard errors of forty matches are
// narrower than one event more or less would move the mean).
struct TCalibrated {
    const char* figure;
    double mean1, sd1, mean2, sd2;
    double floor;
};
constexpr std::array<TCalibrated, 7> kCalibrated = {{
    {"goals", 0.66, 0.82, 0.71, 0.93, 0.3},
    {"penalties", 0.06, 0.25, 0.04, 0.20, 0.2},
    {"penalty goals", 0.004, 0.06, 0.004, 0.06, 0.1},
    {"shots", 7.14, 4.37, 3.49, 3.11, 0.5},
    {"free kicks", 2.74, 1.61, 2.80, 1.69, 0.5},
    {"corners", 0.01, 0.10, 0.02, 0.14, 0.2},
    {"possession %", 49.83, 4.90, 49.68, 4.87, 2.0},
}};

double HalfWidth(double sd, double floor) { return std::max(4.0 * sd / std::sqrt(double(kMatches)), floor); }

TEST(MatchFigures, FortySeededMatchesStayNearTheLongRunMeans) {
    std::array<std::array<double, 2>, kCalibrated.size()> sums{};
    int goalEffects = 0;
    SetEffectHook([&](const QString& name, bool) { goalEffects += name == QStringLiteral("Goal"); });
    for (int seed = 1; seed <= kMatches; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        goalEffects = 0;
        app::TSessionOptions options;
        options.seed = std::uint64_t(seed);
        options.headless = true;
        app::TMatchReport report;
        ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
        ASSERT_EQ(report.numbers.size(), kCalibrated.size());

        // Every match ends, at "90:00", and the score handed back, the score shown and the
        // goals celebrated are the same.
        EXPECT_TRUE(report.ended);
        EXPECT_EQ(report.time, QStringLiteral("90:00"));
        const auto [shown1, shown2] = report.numbers[0].second;
        EXPECT_EQ(report.finalGoals1, int(shown1));
        EXPECT_EQ(report.finalGoals2, int(shown2));
        EXPECT_EQ(goalEffects, report.finalGoals1 + report.finalGoals2);
        // A penalty goal is a goal, from a penalty.
        const auto [penalties1, penalties2] = report.numbers[1].second;
        const auto [penaltyGoals1, penaltyGoals2] = report.numbers[2].second;
        EXPECT_LE(penaltyGoals1, std::min(penalties1, shown1));
        EXPECT_LE(penaltyGoals2, std::min(penalties2, shown2));
        // Minutes with nobody on the ball count for neither side, so the shares may fall short of 100.
        const auto [possession1, possession2] = report.numbers[6].second;
        EXPECT_LE(possession1 + possession2, 101.0);  // each share is rounded on its own

        for (std::size_t f = 0; f < kCalibrated.size(); ++f) {
            sums[f][0] += report.numbers[f].second.first;
            sums[f][1] += report.numbers[f].second.second;
        }
    }
    SetEffectHook({});

    for (std::size_t f = 0; f < kCalibrated.size(); ++f) {
        const TCalibrated& c = kCalibrated[f];
        const double mean[2] = {c.mean1, c.mean2};
        const double sd[2] = {c.sd1, c.sd2};
        for (int team = 0; team < 2; ++team) {
            const double observed = sums[f][team] / kMatches;
            const double half = HalfWidth(sd[team], c.floor);
            EXPECT_NEAR(observed, mean[team], half)
                << c.figure << " of team " << team + 1 << ": mean of " << kMatches << " matches " << observed
                << ", long run " << mean[team] << " +- " << half;
        }
    }
}

}  // namespace
}  // namespace kestrava::testing
