// What a tactic does, kept: each of the three tactics other than defence moves a team's
// figures far from defence against defence (docs/developers.md "What a match looks like", printed by
// bench/tactic_figures over 1,000 seeds per pairing), and the check below fails when one of
// them stops doing so. For each tactic a pairing and figures that differ from defence against
// defence by many standard errors in the long run are played over seeds outside the developers page's
// (from 1001 on), and each difference must keep its direction by at least kMinStandardErrors
// standard errors of the difference. The pairing and defence against defence are played on
// the same seeds, so a tactic that lost its effect plays exactly the defence matches and its
// difference is 0.
//
// Long run (1,000 matches, difference in standard errors): storm against defence, team 1's
// shots +28 and team 2's goals +19; defence against attack, team 2's shots +20 and team 1's
// goals +25; fortress against fortress, goals and shots of both teams together fewer (each
// team's goals about -10, shots -9 to -12). In 200 matches these are about 0.45 times as many
// standard errors (the weakest, fortress's goals, 6.2 on these seeds), in the sanitizer
// build's 40 about 0.2 times (the weakest, fortress's shots, 3.0).
//
// When a deliberate change of the rules moves these figures, run tactic_figures again and
// update the table in docs/developers.md and the comment above.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <string>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/tactics.h"
#include "view/match_driver.h"

namespace kestrava::testing {
namespace {

// The sanitizer build (unoptimised, a match costs about twenty times as much) plays fewer
// matches and asks for fewer standard errors; there the check is mostly about memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMatches = 40;
constexpr double kMinStandardErrors = 2.0;
#else
constexpr int kMatches = 200;
constexpr double kMinStandardErrors = 3.0;
#endif
constexpr int kFirstSeed = 1001;

enum TFigure { fGoals1, fGoals2, fShots1, fShots2, fGoalsBoth, fShotsBoth, fCount };
const char* const kFigureNames[fCount] = {"team 1's goals", "team 2's goals", "team 1's shots",
                                          "team 2's shots", "goals of both",  "shots of both"};

// Mean and variance of one figure over the matches played (Welford).
struct TSummary {
    int n = 0;
    double mean = 0.0, m2 = 0.0;
    void Add(double v) {
        ++n;
        const double d = v - mean;
        mean += d / n;
        m2 += d * (v - mean);
    }
    double SquaredError() const { return n > 1 ? m2 / (n - 1) / n : 0.0; }
};

struct TPairingFigures {
    TSummary figure[fCount];
};

// The pairing over the test's seeds, each a watched league match with the tactics set after
// the reset as a host sets them.
TPairingFigures Play(int tactic1, int tactic2) {
    TPairingFigures p;
    for (int seed = kFirstSeed; seed < kFirstSeed + kMatches; ++seed) {
        Match m;
        HostValues host;
        host.tactic1 = Tactic(tactic1);
        host.tactic2 = Tactic(tactic2);
        view::MatchDriver o;  // closes the match once it stands idle after the walk-off
        o.Start(m, {std::uint64_t(seed), host, {}});
        EXPECT_TRUE(m.Tactic1 == tactic1 && m.Tactic2 == tactic2);
        o.RunUntilIdle(m);
        EXPECT_EQ(m.MatchEvent, meEnded) << "seed " << seed;
        const double values[fCount] = {double(m.ShownGoals1),
                                       double(m.ShownGoals2),
                                       double(m.Shots1),
                                       double(m.Shots2),
                                       double(m.ShownGoals1 + m.ShownGoals2),
                                       double(m.Shots1 + m.Shots2)};
        for (int f = 0; f < fCount; ++f) p.figure[f].Add(values[f]);
    }
    return p;
}

TEST(TacticFigures, EachTacticKeepsMovingTheFiguresTheWayItDoes) {
    const struct {
        int tactic1, tactic2;
        TFigure figure;
        int direction;  // +1: more than defence against defence, -1: fewer
        const char* what;
    } expected[] = {
        {tcStorm, tcDefence, fShots1, +1, "storm: the team shoots far more"},
        {tcStorm, tcDefence, fGoals2, +1, "storm: the team concedes more"},
        {tcDefence, tcAttack, fShots2, +1, "attack: the team shoots far more"},
        {tcDefence, tcAttack, fGoals1, +1, "attack: the team concedes more"},
        {tcFortress, tcFortress, fGoalsBoth, -1, "fortress: fewer goals"},
        {tcFortress, tcFortress, fShotsBoth, -1, "fortress: fewer shots"},
    };
    const TPairingFigures base = Play(tcDefence, tcDefence);
    TPairingFigures played[4][4];
    bool done[4][4] = {};
    for (const auto& e : expected) {
        if (!done[e.tactic1][e.tactic2]) played[e.tactic1][e.tactic2] = Play(e.tactic1, e.tactic2);
        done[e.tactic1][e.tactic2] = true;
        const TSummary& a = played[e.tactic1][e.tactic2].figure[e.figure];
        const TSummary& b = base.figure[e.figure];
        const double se = std::sqrt(a.SquaredError() + b.SquaredError());
        const double z = se > 0 ? e.direction * (a.mean - b.mean) / se : 0.0;
        EXPECT_GE(z, kMinStandardErrors) << std::setprecision(3) << e.what << " (" << TacticKey(e.tactic1)
                                         << " against " << TacticKey(e.tactic2) << ", " << kFigureNames[e.figure]
                                         << "): mean " << a.mean << " against " << b.mean
                                         << " in defence against defence, " << z << " standard errors the expected way";
    }
}

}  // namespace
}  // namespace kestrava::testing
