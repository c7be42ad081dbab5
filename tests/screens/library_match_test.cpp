// The engine library plays the program's match: for the same host values, seed, provider and
// substitutions, a host's MatchEngine run to its end hands back exactly what a headless run
// of the program reports (score, hand-back, statistics, minute, walk-off, every goal with its
// minute and scorer), league and cup, watched or not, with the host's tactics.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../common/run_line.h"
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

// One meaning across the interfaces: the JSON's "possession" (per cent) is the C and C++
// possession in per cent, its events' "player" (the entity) is kestrava_event_entities and its
// "number" the C event's player, for the same match played again from its file.
TEST(LibraryMatch, PossessionAndPlayerMeanInTheLibraryWhatTheyMeanInTheJson) {
    QTemporaryDir dir;
    // Substitutions of both teams, from a match file.
    const QString substituted = dir.filePath(QStringLiteral("subs.kmatch"));
    {
        HostValues v;
        v.team2Id = 5;
        MatchEngine made(v, 40);
        made.AdvanceToMinute(20);
        made.Substitute(1, 4, 1);
        made.Substitute(2, 9, 2);
        made.RunToEnd();
        QFile file(substituted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(made.ToMatchFile()));
    }
    const QStringList lines[] = {
        {"--seed", "7"},
        {"--seed", "3", "--cup", "--provider", "random"},  // into extra time
        {"--seed", "11", "--close-at", "7"},               // a few minutes: the rounding shows
        {substituted},
        {"--seed", "5", "--user-team", "2", "--squads", KESTRAVA_SOURCE_DIR "/examples/squads/strong_against_weak.json"},
    };
    int substitutions = 0;
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        const QString path = dir.filePath(QStringLiteral("m.kmatch"));
        QFile::remove(path);
        const LineRun run = RunLine(QStringList{"--headless", "--json", "--save-match", path} + line);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8())["matches"][0].toObject();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        kestrava_match* m = nullptr;
        ASSERT_EQ(kestrava_match_from_file(text.constData(), size_t(text.size()), &m), KESTRAVA_OK)
            << kestrava_error_message(nullptr);
        ASSERT_EQ(kestrava_run_to_end(m, nullptr), KESTRAVA_OK);

        kestrava_statistics s{};
        ASSERT_EQ(kestrava_statistics_get(m, &s), KESTRAVA_OK);
        int32_t percent[2] = {-1, -1};
        ASSERT_EQ(kestrava_possession_percent(&s, percent), KESTRAVA_OK);
        const QJsonArray possession = json["possession"].toArray();
        EXPECT_EQ(percent[0], possession[0].toInt());
        EXPECT_EQ(percent[1], possession[1].toInt());
        MatchStatistics cxx;
        cxx.possessionMinutes[0] = s.possession_minutes[0];
        cxx.possessionMinutes[1] = s.possession_minutes[1];
        cxx.minutes = s.minutes;
        EXPECT_EQ(PossessionPercent(cxx, 1), percent[0]);
        EXPECT_EQ(PossessionPercent(cxx, 2), percent[1]);

        size_t count = 0;
        ASSERT_EQ(kestrava_events(m, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
        std::vector<kestrava_event> events(count);
        std::vector<int32_t> entities(count);
        ASSERT_EQ(kestrava_events(m, events.data(), count, &count), KESTRAVA_OK);
        ASSERT_EQ(kestrava_event_entities(m, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
        ASSERT_EQ(kestrava_event_entities(m, entities.data(), count, &count), KESTRAVA_OK);
        const QJsonArray jsonEvents = json["events"].toArray();
        ASSERT_EQ(size_t(jsonEvents.size()), count);
        int named = 0;
        for (size_t k = 0; k < count; ++k) {
            const QJsonObject e = jsonEvents[qsizetype(k)].toObject();
            if (!e.contains("player")) {
                EXPECT_EQ(entities[k], 0) << k;
                continue;
            }
            EXPECT_EQ(entities[k], e["player"].toInt(0)) << k;  // null: 0
            if (e.contains("number")) {
                EXPECT_EQ(events[k].player, e["number"].toInt(0)) << k;
            }
            named += entities[k] != 0;
            if (events[k].kind == KESTRAVA_EVENT_SUBSTITUTION) ++substitutions;
        }
        EXPECT_GT(named, 0);
        kestrava_match_free(m);
    }
    EXPECT_EQ(substitutions, 2);
    MatchStatistics early;  // 1 of 8 minutes is 12.5: rounded half to even, as the screen shows it
    early.possessionMinutes[0] = 1;
    early.possessionMinutes[1] = 3;  // 37.5: 38
    early.minutes = 8;
    EXPECT_EQ(PossessionPercent(early, 1), 12);
    EXPECT_EQ(PossessionPercent(early, 2), 38);
    EXPECT_EQ(PossessionPercent(MatchStatistics{}, 1), 0);
    EXPECT_THROW(PossessionPercent(early, 3), std::invalid_argument);
    EXPECT_EQ(kestrava_possession_percent(nullptr, nullptr), KESTRAVA_INVALID_ARGUMENT);
}

}  // namespace
}  // namespace kestrava::testing
