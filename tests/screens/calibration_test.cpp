// What a match looks like, checked two ways so that a rule that stops counting, counts twice
// or credits the wrong team fails:
//
// - The figures against the long run: seeded whole matches through the real program flow
//   (seeds from 1001 on, outside the 1,000 seeds of the table in docs/developers.md, printed by
//   bench/match_figures), whose per-team mean of goals, shots, free kicks and possession (as
//   the statistics screen shows it) must stay within four standard errors of the long-run
//   mean. With 200 matches every band is narrower than half a mean, so a figure never counted
//   or counted twice leaves it, and so do swapped shots, the one figure whose long-run means
//   differ between the teams by more than a band. The sanitizer build plays 40 matches (a match
//   costs ten times as much there), where the bands are wider and the second check carries
//   the rare figures alone.
// - The figures against what the match showed: in every tick the events the dispatcher is
//   about to announce are counted per team (goals by the half the ball came from, penalty
//   goals as goals from a penalty, penalties, free kicks and corners by their codes), and each
//   match's statistics must agree with them. Penalties, penalty goals and corners are too rare
//   for any band (a few per hundred matches), so this check is theirs: never counted, counted
//   twice or swapped shows in the first match where one happens, and the seeds below make sure
//   it happens for both teams.
//
// When a deliberate change of the rules moves the figures, run match_figures again and update
// both the table in docs/developers.md and kCalibrated below (and kRareEventSeeds if their events move).
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/steering.h"
#include "host/host_hooks.h"

namespace kestrava::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kBandMatches = 40;
#else
constexpr int kBandMatches = 200;
#endif
constexpr int kFirstBandSeed = 1001;

// Seeds of the long run with the rare events: a penalty scored by team 1 (388; 444 also has one
// missed), by team 2 (548), penalties to one team only (388, 548), a corner to team 1 (11, 607
// with a penalty to team 1) and to team 2 (82, 607).
constexpr std::array<int, 6> kRareEventSeeds = {388, 444, 548, 607, 11, 82};

// The report's figures, in its order.
enum TFigureIndex { fGoals, fPenalties, fPenaltyGoals, fShots, fFreeKicks, fCorners, fPossession, fCount };

// Long-run mean and standard deviation per match, per team.
struct TCalibrated {
    TFigureIndex figure;
    const char* name;
    double mean1, sd1, mean2, sd2;
};
constexpr std::array<TCalibrated, 4> kCalibrated = {{
    {fGoals, "goals", 0.66, 0.82, 0.71, 0.93},
    {fShots, "shots", 7.14, 4.37, 3.49, 3.11},
    {fFreeKicks, "free kicks", 2.74, 1.61, 2.80, 1.69},
    {fPossession, "possession %", 49.83, 4.90, 49.68, 4.87},
}};

// Events as the dispatcher met them, per team (index 0 is team 1).
struct TSeenEvents {
    std::array<int, 2> goals{}, penalties{}, penaltyGoals{}, freeKicks{}, corners{};
};

// Counts the announced events of one match from the tick observer: after each tick's
// movement, the pending code is the one the dispatcher handles next.
class TEventWatcher : public FlowObserver {
public:
    void TickMoved(Match& match) override {
        switch (match.MatchEvent) {
        case meGoal: {
            // The goal detection puts the ball back on the halfway line; where it came from
            // tells the goal: the right half is team 1's attack.
            const int team = lastBallX_ >= CentreColumn(match) ? 0 : 1;
            ++seen_.goals[team];
            if (lastPhase_ == (team == 0 ? ppPenalty1 : ppPenalty2)) ++seen_.penaltyGoals[team];
            break;
        }
        case mePenaltyTo1: ++seen_.penalties[0]; break;
        case mePenaltyTo2: ++seen_.penalties[1]; break;
        case meFreeKickTo1: ++seen_.freeKicks[0]; break;
        case meFreeKickTo2: ++seen_.freeKicks[1]; break;
        case meCornerTo1: ++seen_.corners[0]; break;
        case meCornerTo2: ++seen_.corners[1]; break;
        default: break;
        }
        lastBallX_ = match.Entities[BallIndex].X;
        lastPhase_ = match.PlayPhase;
    }
    const TSeenEvents& Seen() const { return seen_; }

private:
    TSeenEvents seen_;
    int lastBallX_ = 0;
    int lastPhase_ = ppOpen;
};

struct TPlayedMatch {
    app::MatchReport report;
    TSeenEvents seen;
    int goalEffects = 0;
};

TPlayedMatch PlayWatched(int seed) {
    TPlayedMatch played;
    TEventWatcher watcher;
    SetEffectHook([&](const std::string& name) { played.goalEffects += name == "Goal"; });
    app::SessionOptions options;
    options.seed = std::uint64_t(seed);
    options.headless = true;
    options.onWindowsCreated = [] {};  // through the windows, as the statistics screen shows it
    options.watcher = &watcher;
    const bool ok = app::RunMatchSession(options, &played.report, nullptr);
    SetEffectHook({});
    EXPECT_TRUE(ok);
    played.seen = watcher.Seen();
    return played;
}

std::pair<int, int> Pair(const app::MatchReport& report, TFigureIndex figure) {
    const auto& values = report.numbers[std::size_t(figure)].second;
    return {int(std::lround(values.first)), int(std::lround(values.second))};
}

// Each match on its own: the result, the score shown, the goals celebrated, and every counted
// figure against the events announced.
void ExpectMatchAgreesWithItsEvents(const TPlayedMatch& m) {
    const app::MatchReport& report = m.report;
    ASSERT_EQ(report.numbers.size(), std::size_t(fCount));
    EXPECT_TRUE(report.result.walkedOff);
    EXPECT_EQ(report.time, std::string("90:00"));
    const auto [shown1, shown2] = Pair(report, fGoals);
    EXPECT_EQ(report.result.finalGoals1, shown1);
    EXPECT_EQ(report.result.finalGoals2, shown2);
    EXPECT_EQ(m.goalEffects, shown1 + shown2);

    // A foul's code can be replaced in its own tick by the ball's step (a goal, a corner, a
    // goal kick), so a free kick is now and then counted without its banner: about one match
    // in seventy, never twice in one match. The other figures agree exactly.
    struct TRow {
        const char* name;
        TFigureIndex figure;
        std::array<int, 2> seen;
        int unannounced;  // how many more may be counted than were announced
    };
    const TRow rows[] = {
        {"goals", fGoals, m.seen.goals, 0},
        {"penalties", fPenalties, m.seen.penalties, 0},
        {"penalty goals", fPenaltyGoals, m.seen.penaltyGoals, 0},
        {"free kicks", fFreeKicks, m.seen.freeKicks, 1},
        {"corners", fCorners, m.seen.corners, 0},
    };
    for (const TRow& row : rows) {
        const auto [counted1, counted2] = Pair(report, row.figure);
        const int counted[2] = {counted1, counted2};
        for (int team = 0; team < 2; ++team) {
            EXPECT_GE(counted[team], row.seen[team]) << row.name << " of team " << team + 1 << ": counted vs announced";
            EXPECT_LE(counted[team], row.seen[team] + row.unannounced)
                << row.name << " of team " << team + 1 << ": counted vs announced";
        }
    }
    // Minutes with nobody on the ball count for neither side, so the shares may fall short of 100.
    const auto [possession1, possession2] = Pair(report, fPossession);
    EXPECT_LE(possession1 + possession2, 101);  // each share is rounded on its own
}

TEST(MatchFigures, SeededMatchesStayNearTheLongRunMeans) {
    std::array<std::array<double, 2>, fCount> sums{};
    for (int seed = kFirstBandSeed; seed < kFirstBandSeed + kBandMatches; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TPlayedMatch m = PlayWatched(seed);
        ExpectMatchAgreesWithItsEvents(m);
        if (HasFatalFailure()) return;
        for (std::size_t f = 0; f < std::size_t(fCount); ++f) {
            sums[f][0] += m.report.numbers[f].second.first;
            sums[f][1] += m.report.numbers[f].second.second;
        }
    }
    for (const TCalibrated& c : kCalibrated) {
        const double mean[2] = {c.mean1, c.mean2};
        const double sd[2] = {c.sd1, c.sd2};
        for (int team = 0; team < 2; ++team) {
            const double observed = sums[c.figure][team] / kBandMatches;
            // Four standard errors, and never less than the rounding of the constants.
            const double half = std::max(4.0 * sd[team] / std::sqrt(double(kBandMatches)), 0.01);
            EXPECT_NEAR(observed, mean[team], half)
                << c.name << " of team " << team + 1 << ": mean of " << kBandMatches << " matches " << observed
                << ", long run " << mean[team] << " +- " << half;
        }
    }
}

TEST(MatchFigures, RareEventsAreCountedForTheTeamTheyWereAnnouncedFor) {
    TSeenEvents total;
    for (int seed : kRareEventSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TPlayedMatch m = PlayWatched(seed);
        ExpectMatchAgreesWithItsEvents(m);
        for (int team = 0; team < 2; ++team) {
            total.penalties[team] += m.seen.penalties[team];
            total.penaltyGoals[team] += m.seen.penaltyGoals[team];
            total.corners[team] += m.seen.corners[team];
        }
    }
    // The seeds must show every rare event for both teams, or the check above proves nothing.
    for (int team = 0; team < 2; ++team) {
        EXPECT_GT(total.penalties[team], 0) << "team " << team + 1;
        EXPECT_GT(total.penaltyGoals[team], 0) << "team " << team + 1;
        EXPECT_GT(total.corners[team], 0) << "team " << team + 1;
    }
}

}  // namespace
}  // namespace kestrava::testing
