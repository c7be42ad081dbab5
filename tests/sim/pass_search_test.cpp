// The pass search against the literal column-by-column scan of its wedge, on many random
// layouts with team-mates crowded into and around the wedge (ties in a column, on its
// edges, on the same pixel, beyond its range, behind the passer).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "engine/rules.h"
#include "engine/steering.h"

using namespace kestrava;

namespace {

constexpr int kRange = 49;  // columns ahead that the search looks at

// The wedge scanned pixel by pixel: columns 1..kRange ahead, each from its top row down; the
// first pixel with a team-mate on it is where the ball is steered. False when there is none.
bool ScanWedge(Match& m, int index, int* x, int* y) {
    const Entity& k = m.Entities[index];
    const bool team1 = IsTeam1(index);
    for (int r = 1; r <= kRange; ++r) {
        const int c = team1 ? k.X + r : k.X - r;
        for (int w = k.Y - r; w <= k.Y + r; ++w)
            for (int j = team1 ? 1 : 12; j <= (team1 ? 11 : 22); ++j)
                if (m.Entities[j].X == c && m.Entities[j].Y == w) {
                    *x = c;
                    *y = w;
                    return true;
                }
    }
    return false;
}

using PassSearch = kestrava::testing::MatchTest;

TEST_F(PassSearch, PassesToTheFirstTeamMateOfTheColumnByColumnScan) {
    std::mt19937 random(20261216);
    int passes = 0;
    for (int layout = 0; layout < 4000; ++layout) {
        ClearMatchState(m);
        const int passer = std::uniform_int_distribution<int>(0, 1)(random) ? 5 : 17;
        const int spread = layout % 3 == 0 ? 8 : 60;  // crowded layouts make ties
        m.Entities[passer].X = 200;
        m.Entities[passer].Y = 70;
        for (int j = 1; j <= 22; ++j) {
            if (j == passer) continue;
            m.Entities[j].X = 200 + std::uniform_int_distribution<int>(-spread, spread)(random);
            m.Entities[j].Y = 70 + std::uniform_int_distribution<int>(-spread, spread)(random);
        }
        if (layout % 5 == 0)
            m.Entities[passer == 5 ? 7 : 19] = m.Entities[passer == 5 ? 6 : 18];  // one pixel, two mates
        m.Entities[BallIndex].VX = 0.5;
        m.Entities[BallIndex].VY = -0.5;

        int x = 0, y = 0;
        double vx = 0.5, vy = -0.5;
        if (ScanWedge(m, passer, &x, &y)) {
            SteerTowards(m, x, y, BallIndex, vx, vy);
            ++passes;
        }
        SearchPass(m, passer);
        ASSERT_EQ(m.Entities[BallIndex].VX, vx) << "layout " << layout;
        ASSERT_EQ(m.Entities[BallIndex].VY, vy) << "layout " << layout;
    }
    // Both outcomes are well represented.
    EXPECT_GT(passes, 400);
    EXPECT_LT(passes, 3600);
}

}  // namespace
