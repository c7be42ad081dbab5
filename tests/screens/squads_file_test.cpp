// Squads from the command line: the example squads play and change the match, saved and
// played again they give the same result; every bad squads file is refused with one line
// naming the place and exit code 2; --user-team names the team the substitutions are for.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <set>

#include "../common/run_line.h"
#include "cli/squads_file.h"
#include "kestrava/match.h"

namespace kestrava::testing {
namespace {

const QString Examples = QStringLiteral(KESTRAVA_SOURCE_DIR "/examples/squads/");

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A squads document with team 1's eleven (and a bench of `bench`), each player's JSON text
// as `player` makes it from his row (0-based over pitch and bench).
QByteArray Document(const std::function<QString(int)>& player, int pitch = 11, int bench = 0) {
    QStringList rows;
    for (int k = 0; k < pitch; ++k) rows << player(k);
    QStringList benchRows;
    for (int k = pitch; k < pitch + bench; ++k) benchRows << player(k);
    return QStringLiteral(R"({"team1": {"name": "Т", "pitch": [%1], "bench": [%2]}})")
        .arg(rows.join(QLatin1Char(',')), benchRows.join(QLatin1Char(',')))
        .toUtf8();
}
QString Plain(int k) {
    return QStringLiteral(R"({"id": %1, "name": "Игрок %1", "number": %1, "ratings": {"pace": 60}})").arg(k + 1);
}
// Row `row` as `text`, the others plain.
std::function<QString(int)> With(int row, const QString& text) {
    return [row, text](int k) { return k == row ? text : Plain(k); };
}

TEST(SquadsFile, BadSquadsGetOneLineNamingThePlaceAndExitCodeTwo) {
    QTemporaryDir dir;
    const QString name10k = QString(10 * 1024, QLatin1Char('x'));
    const struct {
        QByteArray json;
        const char* says;
    } cases[] = {
        {Document(With(2, R"({"id": 3, "name": "Игрок 3", "ratings": {}})")), "team 1, pitch row 3, number: missing"},
        {Document(With(4, R"({"id": 5, "name": "Игрок 5", "number": 5, "ratings": {"pace": 0}})")),
         "team 1, pitch row 5, rating \"pace\": 0 is out of range; ratings are whole numbers 1..99"},
        {Document(With(4, R"({"id": 5, "name": "Игрок 5", "number": 5, "ratings": {"shooting": 100}})")),
         "team 1, pitch row 5, rating \"shooting\": 100 is out of range"},
        {Document(With(4, R"({"id": 5, "name": "Игрок 5", "number": 5, "ratings": {"passing": 50.5}})")),
         "team 1, pitch row 5, rating \"passing\": 50.5 is not a whole number"},
        {Document(With(4, R"({"id": 5, "name": "Игрок 5", "number": 5, "ratings": {"passing": "50"}})")),
         "team 1, pitch row 5, rating \"passing\": a text, not a whole number"},
        {Document(With(4, R"({"id": 5, "name": "Игрок 5", "number": 5, "ratings": {"speed": 50}})")),
         "team 1, pitch row 5, ratings: unknown rating \"speed\""},
        {Document(Plain, 12), "team 1, pitch: 12 players; eleven play, row 1 the keeper"},
        {Document(Plain, 0), "team 1, pitch: no players, so no keeper"},
        {R"({"team2": {"name": "Т"}})", "team 2, pitch: missing; eleven play, row 1 the keeper"},
        {Document(Plain, 11, 13), "team 1, bench: 13 players; a bench has at most 12"},
        {Document(With(1, R"({"id": 2, "name": "Игрок 2", "number": 1})")),
         "team 1, pitch row 2, number: 1 is worn by another player of the team"},
        {Document(With(12, R"({"id": 1, "name": "Запасной", "number": 40})"), 11, 2),
         "team 1, bench row 2, id: 1 is another player's of the team"},
        {Document(With(6, R"({"id": 7, "name": "Игрок\u0007", "number": 7})")),
         "team 1, pitch row 7, name: not valid UTF-8 text, or it holds control characters"},
        {Document(With(6, QStringLiteral(R"({"id": 7, "name": "%1", "number": 7})").arg(name10k))),
         "team 1, pitch row 7, name: 10240 characters; a name has at most 40"},
        {Document(With(0, R"({"id": -1, "name": "Вратарь", "number": 1})")),
         "team 1, pitch row 1, id: -1 is out of range; ids are whole numbers 0..9007199254740991"},
        {Document(With(0, R"({"id": 1, "name": "Вратарь", "number": 1, "age": 30})")),
         "team 1, pitch row 1: unknown field \"age\""},
        {R"({"team1": {"pitch": [)", "not valid JSON at byte"},
        {R"([])", "the document must be an object"},
        {R"({"team3": {}})", "unknown field \"team3\""},
        {QByteArray(10 * 1024 * 1024, ' '), "the file is too large for a squads file (over 1024 KB)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad%1.json").arg(++n));
        ASSERT_TRUE(Write(path, c.json));
        const LineRun run = RunLine({"--headless", "--seed", "7", "--squads", path});
        const std::string what = c.says;
        EXPECT_EQ(run.code, app::kExitUsage) << what;
        EXPECT_TRUE(run.out.isEmpty()) << what;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kestrava: --squads: ") + path + QStringLiteral(": ")))
            << what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    // The good document these are made from plays.
    ASSERT_TRUE(Write(dir.filePath("good.json"), Document(Plain, 11, 3)));
    EXPECT_EQ(RunLine({"--headless", "--seed", "7", "--squads", dir.filePath("good.json")}).code, app::kExitOk);
}

TEST(SquadsFile, TheExampleSquadsPlaySavedAndPlayedAgainToTheSameFigures) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("m.kmatch"));
    const LineRun plain = RunLine({"--headless", "--seed", "7", "--json"});
    const LineRun first = RunLine({"--headless", "--seed", "7", "--json", "--squads",
                                   Examples + "strong_against_weak.json", "--save-match", saved});
    ASSERT_EQ(first.code, app::kExitOk) << first.err.toStdString();
    EXPECT_NE(first.out, plain.out) << "the squads change the match";
    EXPECT_TRUE(Bytes(saved).startsWith("kestrava-match 2\n"));
    const LineRun again = RunLine({"--headless", "--json", saved});
    ASSERT_EQ(again.code, app::kExitOk) << again.err.toStdString();
    EXPECT_EQ(again.out, first.out);
    // The players block: each team's sums are its statistics, and the events name the host's
    // players; a match without squads has neither, as before.
    const auto match = [](const LineRun& run) {
        return QJsonDocument::fromJson(run.out.toUtf8()).object()[QStringLiteral("matches")].toArray()[0].toObject();
    };
    const QJsonObject played = match(first);
    EXPECT_FALSE(match(plain).contains(QStringLiteral("players")));
    const QJsonArray players = played[QStringLiteral("players")].toArray();
    ASSERT_EQ(players.size(), 2);
    for (int team = 0; team < 2; ++team) {
        const QJsonArray list = players[team].toArray();
        EXPECT_EQ(list.size(), team == 0 ? 15 : 12);
        int shots = 0, corners = 0, onPitch = 0;
        for (const QJsonValue p : list) {
            shots += p[QStringLiteral("shots")].toInt();
            corners += p[QStringLiteral("corners")].toInt();
            onPitch += p[QStringLiteral("on_pitch")].toBool();
            EXPECT_NEAR(p[QStringLiteral("distance_metres")].toDouble(),
                        p[QStringLiteral("distance_pixels")].toDouble() * 105.0 / 405.0, 1.0);
        }
        EXPECT_EQ(shots, played[QStringLiteral("shots")][team].toInt());
        EXPECT_EQ(corners, played[QStringLiteral("corners")][team].toInt());
        EXPECT_EQ(onPitch, 11);
    }
    int named = 0;
    for (const QJsonValue e : played[QStringLiteral("events")].toArray()) {
        if (e[QStringLiteral("kind")] != QStringLiteral("goal") || e[QStringLiteral("own_goal")].toBool()) continue;
        const int team = e[QStringLiteral("team")].toInt();
        for (const QJsonValue p : players[team - 1].toArray())
            if (p[QStringLiteral("id")] == e[QStringLiteral("player_id")]) {
                EXPECT_EQ(p[QStringLiteral("name")], e[QStringLiteral("player_name")]);
                EXPECT_EQ(p[QStringLiteral("number")], e[QStringLiteral("player_shirt")]);
                EXPECT_GT(p[QStringLiteral("goals")].toInt(), 0);
                ++named;
            }
    }
    EXPECT_EQ(named, played[QStringLiteral("goals")][0].toInt() + played[QStringLiteral("goals")][1].toInt());
    // The library plays the same file to the same result, and writes it back as it was.
    const QByteArray text = Bytes(saved);
    MatchEngine library = MatchEngine::FromMatchFile(std::string_view(text.constData(), std::size_t(text.size())));
    const MatchResult result = library.RunToEnd();
    const QJsonArray score = played[QStringLiteral("final_score")].toArray();
    EXPECT_EQ(result.finalGoals1, score[0].toInt());
    EXPECT_EQ(result.finalGoals2, score[1].toInt());
    EXPECT_EQ(library.ToMatchFile(), text.toStdString());
    // Each example alone (a team left out plays the default squad) is a squads file too.
    for (const char* example : {"strong_club.json", "weak_club.json"}) {
        app::TeamSquads squads;
        QString error;
        EXPECT_TRUE(app::LoadSquadsFile(Examples + example, &squads, &error)) << error.toStdString();
        EXPECT_NE(squads[0].has_value(), squads[1].has_value()) << example;
    }
    // A match file holds its squads: the line cannot give others.
    const LineRun both = RunLine({"--headless", saved, "--squads", Examples + "weak_club.json"});
    EXPECT_EQ(both.code, app::kExitUsage);
    EXPECT_TRUE(both.err.contains(QLatin1String("--squads cannot be used with a match file")));
}

TEST(SquadsFile, TheUserTeamNamedDirectlyTakesTheSubstitutions) {
    // Club ids over 255 can never equal --user-club: the user's team is team 1 by the ids, and
    // team 2 only when named.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("m.kmatch"));
    const QStringList line = {"--headless", "--seed", "7",           "--team1-id", "300",          "--team2-id",
                              "1000",       "--json", "--user-team", "2",          "--save-match", saved};
    const LineRun named = RunLine(line);
    ASSERT_EQ(named.code, app::kExitOk) << named.err.toStdString();
    EXPECT_TRUE(Bytes(saved).contains("\nuser-team 2\n"));
    EXPECT_EQ(RunLine({"--headless", "--json", saved}).out, named.out);
    for (const char* bad : {"0", "3", "x"}) {
        const LineRun run = RunLine({"--headless", "--user-team", bad});
        EXPECT_EQ(run.code, app::kExitUsage) << bad;
        EXPECT_TRUE(run.err.contains(QLatin1String("--user-team"))) << run.err.toStdString();
    }
}

// Whoever stands at a place is the one an event names, on either team, after any number of
// substitutions (the other team's among them, one player coming on and going off again, a
// bench longer than its four rows): the JSON of a match file's replay, checked against the starting
// elevens and the substitutions it lists itself.
TEST(SquadsFile, EventsNameWhoeverStandsThereAfterEitherTeamsSubstitutions) {
    const auto squad = [](const std::string& name, std::int64_t firstId, int bench) {
        Squad s;
        s.name = name;
        for (int k = 0; k < 11 + bench; ++k)
            (k < 11 ? s.pitch : s.bench).push_back(Player{firstId + k, name + " " + std::to_string(k + 1), 30 + k, {}});
        return s;
    };
    QTemporaryDir dir;
    int cameOnAndNamed = 0;
    for (std::uint64_t seed : {3u, 8u, 21u, 40u, 77u, 123u}) {
        SCOPED_TRACE(seed);
        HostValues v;
        v.team2Id = 5;  // the user's club (0) is team 1's: team 2 is the other team
        MatchEngine m(v, seed, Squads{squad("Север", 1000, 4), squad("Юг", 2000, 6)});
        m.AdvanceToMinute(3);
        m.Substitute(2, 9, 3);
        m.Substitute(2, 10, 4);
        m.Substitute(1, 7, 1);
        m.AdvanceToMinute(35);
        m.Substitute(2, 9, 1);  // the one who came on for row 9 goes off again
        m.Substitute(2, 4, 2);
        m.RunToEnd();
        const QString path = dir.filePath(QStringLiteral("m%1.kmatch").arg(seed));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(m.ToMatchFile()));
        file.close();
        const LineRun run = RunLine({"--headless", path, "--json"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QJsonObject match = QJsonDocument::fromJson(run.out.toUtf8())["matches"][0].toObject();
        // Who is on the pitch: the squads' first eleven, then each substitution as listed.
        std::set<qint64> onPitch;
        for (std::int64_t id = 0; id < 11; ++id) onPitch.insert({1000 + id, 2000 + id});
        int substitutions = 0;
        for (const QJsonValue& value : match["events"].toArray()) {
            const QJsonObject e = value.toObject();
            if (e["kind"] == QStringLiteral("substitution")) {
                const qint64 off = e["off_id"].toInteger(), on = e["on_id"].toInteger();
                EXPECT_EQ(onPitch.erase(off), 1u) << "off " << off;
                EXPECT_TRUE(onPitch.insert(on).second) << "on " << on;
                ++substitutions;
                continue;
            }
            if (!e.contains("player_id")) continue;
            const qint64 id = e["player_id"].toInteger();
            EXPECT_TRUE(onPitch.count(id)) << e["kind"].toString().toStdString() << " minute " << e["minute"].toInt()
                                           << " names " << id << ", who is not on the pitch";
            // His name and shirt are his squad's.
            const std::int64_t k = id % 1000;
            EXPECT_EQ(e["player_shirt"].toInt(), 30 + k);
            EXPECT_EQ(e["player_name"].toString().toStdString(), std::string(id < 2000 ? "Север " : "Юг ") +
                                                                     std::to_string(k + 1));
            if (k >= 11) ++cameOnAndNamed;
        }
        EXPECT_EQ(substitutions, 5);
    }
    EXPECT_GT(cameOnAndNamed, 0) << "no event named a player who came on: the seeds show nothing";
}

}  // namespace
}  // namespace kestrava::testing
