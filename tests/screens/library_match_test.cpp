// The engine library plays the program's match: for the same host values, seed, provider and
// substitutions, a host's MatchEngine run to its end hands back exactly what a headless run
// of the program reports (score, hand-back, statistics, minute, walk-off, every goal with its
// minute and scorer), league and cup, watched or not, with the host's tactics.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/session.h"
#include "engine/match_events.h"
#include "engine/random_result.h"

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
            app::SessionOptions options;
            options.seed = seed;
            options.headless = true;
            options.host = kind.values;
            options.provider = app::ProviderKind::Random;
            options.substitutions = kind.substitutions;
            app::MatchReport report;
            ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));

            MatchEngine match(kind.values, seed);
            match.SetResultProvider(MakeRandomResultProvider(seed));
            for (const auto& [at, position] : kind.substitutions) {
                match.AdvanceTo(at);
                match.Apply(Input::Substitute(position));
            }
            const MatchResult r = match.RunToEnd();
            const MatchStatistics s = match.Statistics();

            EXPECT_EQ(r.finalGoals1, report.result.finalGoals1);
            EXPECT_EQ(r.finalGoals2, report.result.finalGoals2);
            EXPECT_EQ(r.decidedGoals1, report.result.decidedGoals1);
            EXPECT_EQ(r.decidedGoals2, report.result.decidedGoals2);
            EXPECT_EQ(int(r.endedBy), int(report.result.endedBy));
            EXPECT_EQ(r.providerRequests, report.result.providerRequests);
            EXPECT_EQ(r.minute, report.result.minute);
            EXPECT_EQ(r.walkedOff, report.result.walkedOff);
            const std::pair<double, double> expected[] = {
                {s.goals[0], s.goals[1]}, {s.penalties[0], s.penalties[1]}, {s.penaltyGoals[0], s.penaltyGoals[1]},
                {s.shots[0], s.shots[1]}, {s.freeKicks[0], s.freeKicks[1]}, {s.corners[0], s.corners[1]},
            };
            ASSERT_GE(report.numbers.size(), 6u);
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_EQ(report.numbers[k].second, expected[k]) << report.numbers[k].first;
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

// Every face gives the same tick log: the program's --trace file, line for line, is what the
// C interface's tick hook hands a host for the same match (a cup tie with substitutions and the
// random provider, closed in extra time).
TEST(LibraryMatch, TheTickLogIsTheProgramsTrace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    HostValues cup;
    cup.competition = Competition::Cup;
    cup.team2Id = 5;
    cup.userClub = 5;
    app::SessionOptions options;
    options.seed = 3;
    options.headless = true;
    options.host = cup;
    options.provider = app::ProviderKind::Random;
    options.substitutions = {{30'007, 3}, {61'257, 8}};
    options.tracePath = dir.filePath(QStringLiteral("trace.csv"));
    app::MatchReport report;
    ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
    QFile trace(options.tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray program = trace.readAll();

    // The same match through the C interface; its match file names the random provider, as
    // the program's would.
    MatchEngine engine(cup, 3);
    std::string log;
    engine.SetTickHook([&](std::int64_t, const std::string& line) { log += line + '\n'; });
    engine.SetResultProvider(MakeRandomResultProvider(3));
    for (const auto& [at, position] : options.substitutions) {
        engine.AdvanceTo(at);
        engine.Apply(Input::Substitute(position));
    }
    engine.RunToEnd();
    const std::string expected = TickLogHeader() + '\n' + log;
    ASSERT_EQ(report.ticks, long(std::count(log.begin(), log.end(), '\n')));
    EXPECT_TRUE(program.toStdString() == expected) << "the library's tick log differs from --trace";

    std::string file = engine.ToMatchFile();
    file.replace(file.find("provider zero"), 13, "provider random");
    kestrava_match* replay = nullptr;
    ASSERT_EQ(kestrava_match_from_file(file.data(), file.size(), &replay), KESTRAVA_OK);
    std::string cLog = TickLogHeader() + '\n';
    ASSERT_EQ(kestrava_set_tick_hook(
                  replay, [](void* user, int64_t, const char* line, size_t length) {
                      static_cast<std::string*>(user)->append(line, length).push_back('\n');
                  },
                  &cLog),
              KESTRAVA_OK);
    kestrava_result r;
    ASSERT_EQ(kestrava_run_to_end(replay, &r), KESTRAVA_OK);
    kestrava_match_free(replay);
    EXPECT_TRUE(program.toStdString() == cLog) << "the C interface's tick log differs from --trace";
    EXPECT_EQ(r.final_goals1, report.result.finalGoals1);
    EXPECT_EQ(r.decided_goals2, report.result.decidedGoals2);
    EXPECT_EQ(r.provider_requests, report.result.providerRequests);
}

}  // namespace
}  // namespace kestrava::testing
