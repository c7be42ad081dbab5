// The engine library plays the program's match: for the same host values, seed, provider and
// substitutions, a host's MatchEngine run to its end hands back exactly what a headless run
// of the program reports (score, hand-back, statistics, minute, walk-off, every goal with its
// minute and scorer), league and cup, watched or not, with the host's tactics.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include "cli/session.h"
#include "engine/match_events.h"
#include "host/result_provider.h"

namespace kestrava::testing {
namespace {

TEST(LibraryMatch, AHostsMatchIsTheProgramsHeadlessMatch) {
    HostValues cup;
    cup.competition = Competition::Cup;
    cup.round = 16;
    cup.team1Id = 3;
    cup.team2Id = 5;
    cup.userClub = 5;
    HostValues notWatched;
    notWatched.watched = false;
    notWatched.team1Id = 8;
    HostValues tactics;
    tactics.tactic1 = Tactic::Storm;
    tactics.tactic2 = Tactic::Fortress;
    const struct {
        const char* name;
        HostValues values;
        // (virtual ms, list position). Every timer of a match falls on a multiple of 50 ms, so
        // these moments never share an instant with one and both drivers order them alike.
        std::vector<std::pair<int, int>> substitutions;
    } kinds[] = {
        {"league", {}, {}},
        {"cup, random provider", cup, {}},
        {"not watched, random provider", notWatched, {}},
        {"league, two substitutions", {}, {{25'007, 4}, {61'013, 9}}},
        {"storm against fortress", tactics, {}},
    };
#if defined(__SANITIZE_ADDRESS__)
    const std::uint64_t seeds = 4;
#else
    const std::uint64_t seeds = 25;
#endif
    for (const auto& kind : kinds) {
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            app::TSessionOptions options;
            options.seed = seed;
            options.headless = true;
            options.host = THostValues{kind.values.team1Id,
                                       kind.values.team2Id,
                                       kind.values.round,
                                       kind.values.userClub,
                                       kind.values.competition == Competition::Cup ? cmCup : cmLeague,
                                       kind.values.watched,
                                       int(kind.values.tactic1),
                                       int(kind.values.tactic2)};
            options.provider = app::TProviderKind::Random;
            options.substitutions = kind.substitutions;
            app::TMatchReport report;
            ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));

            MatchEngine match(kind.values, seed);
            match.SetResultProvider(app::MakeRandomResultProvider(seed));
            for (const auto& [at, position] : kind.substitutions) {
                match.AdvanceTo(at);
                match.Apply(Input::Substitute(position));
            }
            const MatchResult r = match.RunToEnd();
            const MatchStatistics s = match.Statistics();

            EXPECT_EQ(r.finalGoals1, report.finalGoals1);
            EXPECT_EQ(r.finalGoals2, report.finalGoals2);
            EXPECT_EQ(r.decidedGoals1, report.decidedGoals1);
            EXPECT_EQ(r.decidedGoals2, report.decidedGoals2);
            EXPECT_EQ(int(r.endedBy), int(report.endedBy));
            EXPECT_EQ(r.providerRequests, report.providerRequests);
            EXPECT_EQ(r.minute, report.minute);
            EXPECT_EQ(r.walkedOff, report.ended);
            const std::pair<double, double> expected[] = {
                {s.goals[0], s.goals[1]}, {s.penalties[0], s.penalties[1]}, {s.penaltyGoals[0], s.penaltyGoals[1]},
                {s.shots[0], s.shots[1]}, {s.freeKicks[0], s.freeKicks[1]}, {s.corners[0], s.corners[1]},
            };
            ASSERT_GE(report.numbers.size(), 6u);
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_EQ(report.numbers[k].second, expected[k]) << report.numbers[k].first.toStdString();
            std::vector<MatchEventRecord> goals;
            for (const MatchEventRecord& e : report.events)
                if (e.kind == MatchEventKind::Goal) goals.push_back(e);
            const std::vector<GoalEvent> seen = match.GoalEvents();
            ASSERT_EQ(seen.size(), goals.size());
            EXPECT_EQ(int(seen.size()), s.goals[0] + s.goals[1]);
            for (std::size_t g = 0; g < seen.size(); ++g) {
                EXPECT_EQ(seen[g].team, goals[g].team);
                EXPECT_EQ(seen[g].minute, goals[g].minute);
                EXPECT_EQ(seen[g].scorerNumber, goals[g].number);
                EXPECT_EQ(seen[g].scorerTeam, TeamOf(goals[g].player));
                EXPECT_EQ(seen[g].penalty, goals[g].penalty);
            }
        }
    }
}

}  // namespace
}  // namespace kestrava::testing
