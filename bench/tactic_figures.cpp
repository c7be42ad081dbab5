// What a tactic does: plays the sixteen pairings of team 1's tactic against team 2's, the
// same range of seeded matches for each, on the engine alone (the flow a headless match
// runs, no window), and prints per team the mean goals, shots and possession per cent with
// their standard errors as a Markdown table (README "What a match looks like"), then each
// pairing's difference from defence against defence in standard errors. Not a timing
// benchmark; it lives here with the other programs that measure whole matches.
//
//   build/bench/tactic_figures [first seed, default 1] [matches per pairing, default 1000]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/steering.h"
#include "engine/tactics.h"
#include "engine/host_values.h"

namespace {

using namespace kestrava;

// Running mean and variance of one figure (Welford).
struct TSummary {
    long n = 0;
    double mean = 0.0;
    double m2 = 0.0;

    void Add(double v) {
        ++n;
        const double d = v - mean;
        mean += d / double(n);
        m2 += d * (v - mean);
    }
    double Variance() const { return n > 1 ? m2 / double(n - 1) : 0.0; }
    double Se() const { return n > 0 ? std::sqrt(Variance() / double(n)) : 0.0; }
};

enum { fGoals, fShots, fPossession, fCount };

struct TPairing {
    TSummary figure[fCount][2];  // [figure][team]
    long notEnded = 0;
};

// Closes the screen once the walk-off is over, as a headless run does.
class TCloser : public FlowObserver {
public:
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
};

// One match as a headless run plays it: the start-up's watched league match, the host's
// values (here only the tactics) applied after the reset, shown, run until closed.
void Play(std::uint64_t seed, int tactic1, int tactic2, TPairing& p) {
    Match m;
    SetRandomSeed(m.Rng, seed);
    CreateFlow(m);
    HostValues host;
    host.tactic1 = Tactic(tactic1);
    host.tactic2 = Tactic(tactic2);
    DeclareMatch(m, host);
    TCloser o;
    ShowMatch(m, o);
    RunUntilIdle(m, o);
    p.notEnded += m.MatchEvent != meEnded || m.MatchMinute != 90;
    // As the statistics screen shows them: the score shown, shots, possession per cent rounded.
    const double minutes = m.MatchMinute > 0 ? m.MatchMinute : 1;
    const double values[fCount][2] = {
        {double(m.ShownGoals1), double(m.ShownGoals2)},
        {double(m.Shots1), double(m.Shots2)},
        {double(Round(m.Possession1 / minutes * 100.0)), double(Round(m.Possession2 / minutes * 100.0))},
    };
    for (int f = 0; f < fCount; ++f)
        for (int team = 0; team < 2; ++team) p.figure[f][team].Add(values[f][team]);
}

// A tactic's key as a C string (the keys are literals).
const char* Key(int code) { return TacticKey(code).data(); }

std::string Cell(const TSummary& s, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f ± %.*f", decimals, s.mean, decimals, s.Se());
    return buf;
}

// The difference of two independent means in standard errors of the difference.
double Z(const TSummary& a, const TSummary& base) {
    const double se = std::sqrt(a.Se() * a.Se() + base.Se() * base.Se());
    return se > 0 ? (a.mean - base.mean) / se : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long first = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1;
    const unsigned long count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;

    TPairing pairings[4][4];
    long notEnded = 0;
    for (int t1 = 0; t1 < 4; ++t1)
        for (int t2 = 0; t2 < 4; ++t2) {
            for (unsigned long seed = first; seed < first + count; ++seed) Play(seed, t1, t2, pairings[t1][t2]);
            notEnded += pairings[t1][t2].notEnded;
        }

    std::printf("Seeds %lu..%lu (%lu matches per pairing); mean ± standard error per match\n\n", first,
                first + count - 1, count);
    std::printf("| Team 1 | Team 2 | Goals 1 | Goals 2 | Shots 1 | Shots 2 | Possession 1 %% | Possession 2 %% |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (int t1 = 0; t1 < 4; ++t1)
        for (int t2 = 0; t2 < 4; ++t2) {
            const TPairing& p = pairings[t1][t2];
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", Key(t1), Key(t2),
                        Cell(p.figure[fGoals][0], 2).c_str(), Cell(p.figure[fGoals][1], 2).c_str(),
                        Cell(p.figure[fShots][0], 2).c_str(), Cell(p.figure[fShots][1], 2).c_str(),
                        Cell(p.figure[fPossession][0], 1).c_str(), Cell(p.figure[fPossession][1], 1).c_str());
        }

    const TPairing& base = pairings[tcDefence][tcDefence];
    std::printf("\nDifference from defence against defence, in standard errors of the difference\n\n");
    std::printf("| Team 1 | Team 2 | Goals 1 | Goals 2 | Shots 1 | Shots 2 | Possession 1 | Possession 2 |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (int t1 = 0; t1 < 4; ++t1)
        for (int t2 = 0; t2 < 4; ++t2) {
            const TPairing& p = pairings[t1][t2];
            std::printf("| %s | %s |", Key(t1), Key(t2));
            for (int f = 0; f < fCount; ++f)
                for (int team = 0; team < 2; ++team)
                    std::printf(" %+.1f |", Z(p.figure[f][team], base.figure[f][team]));
            std::printf("\n");
        }
    std::printf("\nMatches not ended at minute 90: %ld\n", notEnded);
    return notEnded ? EXIT_FAILURE : EXIT_SUCCESS;
}
