// The host's side through the session and the command line: the host values a match starts
// with (headers, whose team is the user's, a match not watched), the headless closing (after
// the walk-off, at a minute, at 120 in cup extra time), both result providers, and the result
// object a host program reads back, checked field by field.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "../common/cup_values.h"
#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "report/result_json.h"
#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/random_result.h"
#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/timeline.h"

namespace kestrava::testing {
namespace {

// Seeds whose league match is level at full time (0:0) and won by team 1 (2:0).
constexpr std::uint64_t kLevelSeed = 10;
constexpr std::uint64_t kWonSeed = 7;

struct THostRun {
    app::PlayedMatch match;
    QJsonObject json;      // the match's result object, read back
    QStringList banners;   // every banner word, once per showing
    QString clockAtClose;  // the clock text when the screen closed
    bool linksAtClose = true;
    Match final;  // the match as the session ended
};

// Notes the banners as the banner window shows them, and the match screen as it closes.
class THostWatcher : public FlowObserver {
public:
    explicit THostWatcher(THostRun& run) : run_(run) {}
    void BannerShown(const std::string&) override { run_.banners << eventBanner->word->Caption(); }
    void Closed() override {
        run_.clockAtClose = matchScreen->clock->Caption();
        run_.linksAtClose = matchScreen->statisticsLink->Visible() || matchScreen->substitutionsLink->Visible();
    }

private:
    THostRun& run_;
};

// Plays one headless match with `host` values in the windows; a watcher notes the banners.
THostRun Play(std::uint64_t seed, const HostValues& host, int closeAt = 0,
              app::ProviderKind provider = app::ProviderKind::Zero) {
    THostRun run;
    app::SessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.host = host;
    options.closeAt = closeAt;
    options.provider = provider;
    THostWatcher watcher(run);
    options.watcher = &watcher;
    options.finalMatch = &run.final;
    options.onWindowsCreated = [] {};
    run.match.seed = seed;
    EXPECT_TRUE(app::RunMatchSession(options, &run.match.report, nullptr));
    QJsonParseError error{};
    const QByteArray line = QByteArray::fromStdString(app::FormatMatchJsonLine(run.match));
    EXPECT_FALSE(line.contains('\n'));
    run.json = QJsonDocument::fromJson(line, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return run;
}



std::pair<int, int> Pair(const QJsonObject& o, const char* key) {
    const QJsonArray a = o[QLatin1String(key)].toArray();
    EXPECT_EQ(a.size(), 2) << key;
    return {a[0].toInt(-1), a[1].toInt(-1)};
}

// The fields every result object has, against the report it was written from.
void ExpectCommonFields(const THostRun& run) {
    const QJsonObject& j = run.json;
    const app::MatchReport& r = run.match.report;
    EXPECT_EQ(j[QStringLiteral("schema")].toInt(), 1);
    EXPECT_EQ(j[QStringLiteral("seed")].toInteger(), qint64(*run.match.seed));
    EXPECT_EQ(j[QStringLiteral("team1_id")].toInt(), r.team1Id);
    EXPECT_EQ(j[QStringLiteral("team2_id")].toInt(), r.team2Id);
    EXPECT_EQ(j[QStringLiteral("ticks")].toInteger(), r.ticks);
    EXPECT_EQ(j[QStringLiteral("walked_off")].toBool(), r.result.walkedOff);
    // Each figure is what the statistics screen showed.
    const char* keys[] = {"goals", "shots", "free_kicks", "corners", "possession"};
    const int rows[] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        const auto [a, b] = Pair(j, keys[k]);
        EXPECT_EQ(std::to_string(a), r.figures[rows[k]].team1) << keys[k];
        EXPECT_EQ(std::to_string(b), r.figures[rows[k]].team2) << keys[k];
    }
    const auto [pen1, pen2] = Pair(j, "penalties");
    const auto [pg1, pg2] = Pair(j, "penalty_goals");
    EXPECT_EQ(r.figures[1].team1, QStringLiteral("%1 (%2)").arg(pen1).arg(pg1).toStdString());
    EXPECT_EQ(r.figures[1].team2, QStringLiteral("%1 (%2)").arg(pen2).arg(pg2).toStdString());
    EXPECT_EQ(j[QStringLiteral("tactics")].toArray(), (QJsonArray{"defence", "defence"}));
    // No Russian text in the object: a host reads it with no knowledge of the screens.
    const QByteArray line = QByteArray::fromStdString(app::FormatMatchJsonLine(run.match));
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; })) << line.toStdString();
}

// ---- Cup ----------------------------------------------------------------------------------------

TEST(HostCup, LevelAtNinetyRunsIntoExtraTimeAndIsDecidedAtOneHundredTwentyByEitherProvider) {
    for (const auto provider : {app::ProviderKind::Zero, app::ProviderKind::Random}) {
        const bool zero = provider == app::ProviderKind::Zero;
        SCOPED_TRACE(zero ? "zero provider" : "random provider");
        const THostRun run = Play(kLevelSeed, Cup(), 0, provider);
        ExpectCommonFields(run);
        const QJsonObject& j = run.json;
        EXPECT_EQ(run.banners.count(QStringLiteral("Дополнительно")), 1);
        EXPECT_FALSE(run.banners.contains(QStringLiteral("Финиш")));
        EXPECT_EQ(run.clockAtClose, QStringLiteral("120:00"));
        EXPECT_EQ(j[QStringLiteral("competition")].toString(), QStringLiteral("cup"));
        EXPECT_EQ(j[QStringLiteral("round")].toInt(), 16);
        EXPECT_EQ(j[QStringLiteral("minute")].toInt(), 120);
        EXPECT_EQ(j[QStringLiteral("ended_by")].toString(), QStringLiteral("decided_on_closing"));
        EXPECT_EQ(j[QStringLiteral("provider")].toString(), zero ? QStringLiteral("zero") : QStringLiteral("random"));
        EXPECT_FALSE(j[QStringLiteral("walked_off")].toBool());
        EXPECT_TRUE(run.match.report.complete);
        const auto goals = Pair(j, "goals");
        const auto decided = Pair(j, "decided_score");
        EXPECT_EQ(Pair(j, "final_score"), goals);
        EXPECT_NE(decided.first, decided.second);
        EXPECT_GE(decided.first, goals.first);
        EXPECT_GE(decided.second, goals.second);
        EXPECT_EQ(j[QStringLiteral("winner")].toInt(), decided.first > decided.second ? 1 : 2);
        const int requests = j[QStringLiteral("provider_requests")].toInt();
        EXPECT_EQ(requests, run.match.report.result.providerRequests);
        if (goals.first == goals.second && zero) {
            // 0:0 never breaks a tie: the bounded rule gives team 1 the extra goal.
            EXPECT_EQ(requests, CupDecisionRequests);
            EXPECT_EQ(decided, std::pair(goals.first + 1, goals.second));
        } else {
            EXPECT_GE(requests, 1);
            EXPECT_LT(requests, CupDecisionRequests);
        }
        // The random provider's answers are the stream of the seed: the same run decides the same.
        if (!zero) {
            EXPECT_EQ(Play(kLevelSeed, Cup(), 0, provider).json, j);
        }
    }
}

// A host's provider answering goals no match has: each answer counts as 0:0, so the cup is
// decided as with the built-in provider (no overflow raising a side), and it is said once.
TEST(HostCup, AProvidersNonsenseCountsAsNoAnswerAndIsSaidOnce) {
    const THostRun plain = Play(kLevelSeed, Cup());
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) warnings << text;
    });
    for (const int nonsense : {INT_MAX, -1, 100}) {
        SCOPED_TRACE(nonsense);
        warnings.clear();
        ResetResultRequests();
        SetResultProvider([&](int, int, int& g1, int& g2) { g1 = g2 = nonsense; });
        const THostRun run = Play(kLevelSeed, Cup());
        SetResultProvider({});
        EXPECT_EQ(run.json, plain.json);
        ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("clubs 3 and 5: the result provider answered %1:%1, goals are 0..99")
                                             .arg(nonsense)))
            << warnings[0].toStdString();
    }
    qInstallMessageHandler(previous);
}

TEST(HostCup, WonAtNinetyEndsWithTheWalkOffAndAsksNoProvider) {
    const THostRun run = Play(kWonSeed, Cup(26));
    ExpectCommonFields(run);
    const QJsonObject& j = run.json;
    EXPECT_EQ(run.banners.count(QStringLiteral("Финиш")), 1);
    EXPECT_FALSE(run.banners.contains(QStringLiteral("Дополнительно")));
    EXPECT_EQ(j[QStringLiteral("ended_by")].toString(), QStringLiteral("finished"));
    EXPECT_EQ(j[QStringLiteral("provider_requests")].toInt(), 0);
    EXPECT_TRUE(j[QStringLiteral("walked_off")].toBool());
    EXPECT_EQ(j[QStringLiteral("minute")].toInt(), 90);
    EXPECT_EQ(Pair(j, "goals"), std::pair(2, 0));
    EXPECT_EQ(Pair(j, "final_score"), std::pair(2, 0));
    EXPECT_EQ(Pair(j, "decided_score"), std::pair(2, 0));
    EXPECT_EQ(j[QStringLiteral("winner")].toInt(), 1);
    EXPECT_EQ(run.match.report.competitionMode, cmCupDecided);
}

// ---- League closed early, not watched ------------------------------------------------------------

TEST(HostLeague, ClosedAtMinuteThirtyTakesTheProvidersAnswerAsAFloor) {
    for (const auto provider : {app::ProviderKind::Zero, app::ProviderKind::Random}) {
        const bool zero = provider == app::ProviderKind::Zero;
        SCOPED_TRACE(zero ? "zero provider" : "random provider");
        HostValues league;
        league.round = 12;
        const THostRun run = Play(kWonSeed, league, 30, provider);
        ExpectCommonFields(run);
        const QJsonObject& j = run.json;
        EXPECT_EQ(run.clockAtClose, QStringLiteral("30:00"));
        EXPECT_EQ(j[QStringLiteral("competition")].toString(), QStringLiteral("league"));
        EXPECT_EQ(j[QStringLiteral("minute")].toInt(), 30);
        EXPECT_EQ(j[QStringLiteral("ended_by")].toString(), QStringLiteral("closed_early"));
        EXPECT_EQ(j[QStringLiteral("provider_requests")].toInt(), 1);
        EXPECT_TRUE(j[QStringLiteral("decided_score")].isNull());
        EXPECT_TRUE(run.match.report.complete);
        // The provider's first answer is the first draw of the seed's own stream.
        int answer1 = 0, answer2 = 0;
        if (!zero) RandomResult(kWonSeed).Answer(answer1, answer2);
        const auto goals = Pair(j, "goals");
        EXPECT_EQ(Pair(j, "final_score"), std::pair(std::max(goals.first, answer1), std::max(goals.second, answer2)));
    }
}

TEST(HostLeague, ANotWatchedMatchClosesAtOnceWithTheProvidersResult) {
    HostValues host;
    host.watched = false;
    host.team1Id = 8;
    host.team2Id = 9;
    const THostRun run = Play(kWonSeed, host, 0, app::ProviderKind::Random);
    ExpectCommonFields(run);
    const QJsonObject& j = run.json;
    EXPECT_FALSE(j[QStringLiteral("watched")].toBool());
    EXPECT_EQ(run.clockAtClose, QStringLiteral("90:00"));
    EXPECT_FALSE(run.linksAtClose);
    EXPECT_TRUE(run.banners.isEmpty());
    EXPECT_LE(run.match.report.ticks, 2);
    EXPECT_EQ(j[QStringLiteral("minute")].toInt(), 0);
    EXPECT_EQ(j[QStringLiteral("ended_by")].toString(), QStringLiteral("closed_early"));
    EXPECT_EQ(j[QStringLiteral("provider_requests")].toInt(), 1);
    EXPECT_EQ(Pair(j, "goals"), std::pair(0, 0));
    int answer1 = 0, answer2 = 0;
    RandomResult(kWonSeed).Answer(answer1, answer2);
    EXPECT_EQ(Pair(j, "final_score"), std::pair(answer1, answer2));
    // Nobody walked on: every player still stands on the tunnel point.
    for (int i = 1; i <= 22; ++i)
        EXPECT_EQ(std::pair(run.final.Entities[i].X, run.final.Entities[i].Y), std::pair(232, 150)) << i;
}

// ---- The user's team ----------------------------------------------------------------------------

TEST(HostUserClub, TheSubstitutionWalksAPlayerOfTheUsersTeam) {
    struct Case {
        int userClub;
        int userTeam;
        int entity;  // pitch row 3 of the user's team
    };
    for (const Case c : {Case{3, 1, 3}, Case{5, 2, 14}, Case{7, 1, 3}}) {
        SCOPED_TRACE(c.userClub);
        HostValues host = Cup();
        host.userClub = std::uint8_t(c.userClub);
        app::SessionOptions options;
        options.seed = kWonSeed;
        options.headless = true;
        options.host = host;
        options.closeAt = 20;
        int walker = 0;
        bool reachedTouchline = false;
        bool clicked = false;
        widgets::Timer probe(
            [&] {
                const Match* shown = matchScreen->ShownMatch();
                if (!shown) return;
                const Match& match = *shown;
                // At minute 10 in open play the user opens "Замены", picks pitch row 3 and
                // substitutes (the screen is modal: its buttons are pressed inside it).
                if (!clicked && match.MatchMinute >= 10 && match.PlayPhase == ppOpen && !eventBanner->Showing() &&
                    matchScreen->substitutionsLink->Visible()) {
                    clicked = true;
                    widgets::RunAt(widgets::Now(), [] {
                        substitutionScreen->fieldPlayers->SetItemIndex(2);
                        substitutionScreen->SubstituteClicked();
                    });
                    matchScreen->SubstitutionsLinkClicked();
                }
                if (match.PlayPhase == ppSubWalkOut) walker = match.BallHolder;
                if (match.PlayPhase == ppSubWalkBack && match.BallHolder == walker && match.Entities[walker].Y > 130)
                    reachedTouchline = true;
            },
            10);
        options.onWindowsCreated = [&] { probe.SetEnabled(true); };
        app::MatchReport report;
        ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
        probe.SetEnabled(false);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(report.userTeam, c.userTeam);
        EXPECT_EQ(walker, c.entity);
        EXPECT_TRUE(reachedTouchline);
    }
}

// ---- The command line -----------------------------------------------------------------------------

TEST(HostCommandLine, HeadersOfAMatchdayAndOfEveryCupStage) {
    const struct {
        QStringList options;
        const char* header;
    } cases[] = {
        {{}, "Чемпионат России :  0 тур"},
        {{"--round", "12"}, "Чемпионат России :  12 тур"},
        {{"--round", "255"}, "Чемпионат России :  255 тур"},
        {{"--cup", "--round", "6"}, "Кубок России :  1/16 финала"},
        {{"--cup", "--round", "11"}, "Кубок России :  1/8 финала"},
        {{"--cup", "--round", "16"}, "Кубок России :  1/4 финала"},
        {{"--cup", "--round", "21"}, "Кубок России :  1/2 финала"},
        {{"--cup", "--round", "26"}, "Кубок России :  финал"},
        {{"--cup", "--round", "7"}, "Кубок России :  "},
        {{"--cup"}, "Кубок России :  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // Not watched: the header is shown all the same, and the run takes one tick.
        const LineRun text = RunLine(QStringList{"--headless", "--seed", "1", "--not-watched"} + c.options);
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        EXPECT_EQ(text.out.split('\n').value(2), QString::fromUtf8(c.header));
        const LineRun json = RunLine(QStringList{"--headless", "--seed", "1", "--not-watched", "--json"} + c.options);
        ASSERT_EQ(json.code, 0) << json.err.toStdString();
        const QJsonObject m = QJsonDocument::fromJson(json.out.toUtf8())[QStringLiteral("matches")][0].toObject();
        EXPECT_EQ(m[QStringLiteral("competition")].toString(),
                  c.options.contains(QStringLiteral("--cup")) ? QStringLiteral("cup") : QStringLiteral("league"));
        const int round = c.options.indexOf(QStringLiteral("--round"));
        EXPECT_EQ(m[QStringLiteral("round")].toInt(), round < 0 ? 0 : c.options[round + 1].toInt());
    }
}

TEST(HostCommandLine, ACupQuarterFinalForTheUsersClubReadsBackWithoutRussianText) {
    const LineRun run = RunLine({"--headless", "--seed", "10", "--cup", "--round", "16", "--team1-id", "3", "--team2-id",
                              "5", "--user-club", "5", "--provider", "random", "--json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(doc[QStringLiteral("schema")].toInt(), 1);
    const QJsonObject m = doc[QStringLiteral("matches")][0].toObject();
    EXPECT_EQ(m[QStringLiteral("competition")].toString(), QStringLiteral("cup"));
    EXPECT_EQ(m[QStringLiteral("round")].toInt(), 16);
    EXPECT_EQ(m[QStringLiteral("team1_id")].toInt(), 3);
    EXPECT_EQ(m[QStringLiteral("team2_id")].toInt(), 5);
    EXPECT_EQ(m[QStringLiteral("user_club")].toInt(), 5);
    EXPECT_EQ(m[QStringLiteral("user_team")].toInt(), 2);
    EXPECT_TRUE(m[QStringLiteral("watched")].toBool());
    EXPECT_EQ(m[QStringLiteral("provider")].toString(), QStringLiteral("random"));
    EXPECT_EQ(m[QStringLiteral("ended_by")].toString(), QStringLiteral("decided_on_closing"));
    const QJsonArray decided = m[QStringLiteral("decided_score")].toArray();
    EXPECT_NE(decided[0].toInt(), decided[1].toInt());
    // The summary names its figures in English too.
    const QJsonObject figures = doc[QStringLiteral("summary")][QStringLiteral("figures")].toObject();
    EXPECT_EQ(figures.keys(),
              (QStringList{"corners", "free_kicks", "goals", "penalties", "penalty_goals", "possession", "shots"}));
    EXPECT_TRUE(std::all_of(run.out.begin(), run.out.end(), [](QChar c) { return c.unicode() < 0x80; }));

    // The plain text keeps the screens' Russian titles and says how the cup tie was decided.
    const LineRun text = RunLine({"--headless", "--seed", "10", "--cup", "--round", "16", "--team1-id", "3", "--team2-id",
                               "5", "--user-club", "5", "--provider", "random"});
    const QStringList lines = text.out.split('\n');
    EXPECT_EQ(lines.value(2), QStringLiteral("Кубок России :  1/4 финала"));
    EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("ended: decided on closing at minute 120, ")));
    EXPECT_EQ(
        lines.value(4),
        QStringLiteral("cup result: 1-я команда %1 - %2 2-я команда").arg(decided[0].toInt()).arg(decided[1].toInt()));
}

// ---- The random provider ----------------------------------------------------------------------------

TEST(RandomResult, DrawsPoissonGoalsFromItsOwnStreamAndLeavesTheMatchGeneratorAlone) {
    // The same seed gives the same answers; another seed others.
    RandomResult a(42), b(42), c(43);
    std::vector<int> drawsA, drawsB, drawsC;
    for (int k = 0; k < 50; ++k) {
        drawsA.push_back(a.DrawGoals());
        drawsB.push_back(b.DrawGoals());
        drawsC.push_back(c.DrawGoals());
    }
    EXPECT_EQ(drawsA, drawsB);
    EXPECT_NE(drawsA, drawsC);

    // Asking the provider draws nothing from the match's generator.
    Match match;
    SetRandomSeed(match.Rng, 5);
    std::vector<int> plain;
    for (int k = 0; k < 20; ++k) plain.push_back(Random(match.Rng, 1000));
    SetRandomSeed(match.Rng, 5);
    ResultProvider provider = MakeRandomResultProvider(5);
    std::vector<int> asked;
    for (int k = 0; k < 20; ++k) {
        int g1 = -1, g2 = -1;
        provider(1, 2, g1, g2);
        asked.push_back(Random(match.Rng, 1000));
    }
    EXPECT_EQ(asked, plain);

    // The distribution: mean and P(0) of a Poisson of the calibrated mean, within 4 standard
    // errors of 200,000 draws; no draw above the bound.
    RandomResult stream(2025);
    constexpr int n = 200000;
    double sum = 0;
    int zeros = 0, most = 0;
    for (int k = 0; k < n; ++k) {
        const int goals = stream.DrawGoals();
        sum += goals;
        zeros += goals == 0;
        most = std::max(most, goals);
    }
    const double m = RandomResultMeanGoals;
    EXPECT_NEAR(sum / n, m, 4 * std::sqrt(m / n));
    const double p0 = std::exp(-m);
    EXPECT_NEAR(double(zeros) / n, p0, 4 * std::sqrt(p0 * (1 - p0) / n));
    EXPECT_LE(most, RandomResultMaxGoals);
    EXPECT_GE(most, 4);
}

}  // namespace
}  // namespace kestrava::testing
