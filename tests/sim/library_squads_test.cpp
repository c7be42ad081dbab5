// Squads and every player's figures through the library: the C++ object and the C interface
// take the host's squads before the match is shown, refuse a bad one with one message naming
// the place, play a squad of 50s tick for tick as no squad, and give every player's figures.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kestrava::HostValues;
using kestrava::MatchEngine;
using kestrava::Player;
using kestrava::Ratings;
using kestrava::Squad;
using kestrava::Squads;

// Builds a squad that passes the library's check as long as the ratings do. Ids run on from
// firstId and numbers from 1, so neither repeats within the club, and the name carries the number.
// With firstId 100, the player at index 12 is "Север 13", number 13, id 112, and sits in bench row
// 2; the tests below count on this arithmetic.
Squad Club(const std::string& name, int bench, const Ratings& ratings, std::int64_t firstId) {
    Squad s;
    s.name = name;
    for (int k = 0; k < 11 + bench; ++k) {
        Player p;
        p.id = firstId + k;
        p.name = name + " " + std::to_string(k + 1);
        p.number = k + 1;
        p.ratings = ratings;
        (k < 11 ? s.pitch : s.bench).push_back(p);
    }
    return s;
}

// Every tick's log line and the events, the match played to its end.
struct Played {
    // Filled by the tick hook in the order the ticks are played, so comparing two of these vectors
    // compares two matches from start to end.
    std::vector<std::string> ticks;
    std::vector<kestrava::Event> events;
    kestrava::MatchStatistics statistics;
};
// Takes the match by value, so the caller can hand over a temporary. The hook keeps a reference to
// the local p; it is set on this function's own m, and RunToEnd has played the last tick before p
// is returned.
Played Play(MatchEngine m) {
    Played p;
    m.SetTickHook([&](std::int64_t, const std::string& line) { p.ticks.push_back(line); });
    m.RunToEnd();
    p.events = m.Events();
    p.statistics = m.Statistics();
    return p;
}

// For each seed one match is played without squads, one with squads of fifties and one with a
// stronger team 1. The last shows that the equality of the first two is not there merely because
// ratings have no effect.
TEST(LibrarySquads, SquadsOfFiftiesPlayTickForTickAsNoSquadsAndStrongerOnesDoNot) {
    HostValues v;
    v.team1Id = 3;
    v.team2Id = 5;
    for (const std::uint64_t seed : {1u, 7u}) {
        const Played plain = Play(MatchEngine(v, seed));
        Squads fifties;
        // Team 1 takes the default Ratings{} and team 2 an explicit 50, so equal logs need both
        // spellings to play the same. The benches differ too, 4 and 7, so a bench's length alone
        // must not change the play.
        fifties.team1 = Club("Север", 4, Ratings{}, 100);
        fifties.team2 = Club("Юг", 7, Ratings::Uniform(50), 200);
        const Played named = Play(MatchEngine(v, seed, fifties));
        EXPECT_EQ(named.ticks, plain.ticks) << seed;
        EXPECT_EQ(named.events.size(), plain.events.size()) << seed;
        // A copy of the fifties with only team 1's ratings raised: names, ids and benches stay, so
        // a different log can only come from the 70s.
        Squads strong = fifties;
        strong.team1 = Club("Север", 4, Ratings::Uniform(70), 100);
        EXPECT_NE(Play(MatchEngine(v, seed, strong)).ticks, plain.ticks) << seed;
    }
}

TEST(LibrarySquads, EveryPlayersFiguresAddUpToTheTeamsStatistics) {
    HostValues v;
    v.team2Id = 5;  // the user's club (0) is team 1's
    Squads squads;
    squads.team1 = Club("Север", 2, Ratings::Uniform(65), 100);
    MatchEngine m(v, 11, squads);
    m.AdvanceToMinute(30);
    // Pitch row 9 goes off for bench row 2. Rows count from 1 and the vector from Players from 0,
    // so the man going off is at index 8 and the man coming on at 11 + 2 - 1 = 12.
    m.Apply(kestrava::Input::Substitute(9, 2));
    m.RunToEnd();
    EXPECT_THROW(m.Players(3), std::invalid_argument);
    const kestrava::MatchStatistics s = m.Statistics();
    const std::vector<kestrava::PlayerStatistics> team[2] = {m.Players(1), m.Players(2)};
    // Eleven and the bench of two. The sizes are asserted, not just expected, because the lines
    // below index straight into both vectors.
    ASSERT_EQ(team[0].size(), 13u);
    ASSERT_EQ(team[1].size(), 15u);  // the default squad: a bench of four
    EXPECT_EQ(team[0][12].name, "Север 13");
    EXPECT_EQ(team[0][12].id, 112);
    EXPECT_EQ(team[1][14].name, "Игрок 15");
    // Counted over both teams, unlike the sums declared inside the loop, so the final check also
    // shows that the other team made no substitution.
    int on = 0;
    for (int t = 0; t < 2; ++t) {
        int shots = 0, freeKicks = 0, corners = 0, penalties = 0, goals = 0, ownGoals = 0, onPitch = 0;
        for (const auto& p : team[t]) {
            EXPECT_EQ(p.team, t + 1);
            shots += p.shots;
            freeKicks += p.freeKicks;
            corners += p.corners;
            penalties += p.penalties;
            goals += p.goals;
            onPitch += p.onPitch;
            on += p.substitutedOn;
            // 405 pixels stand for 105 metres: 81 pixels make 21 metres. The small tolerance is
            // only for floating-point rounding.
            EXPECT_NEAR(p.distanceMetres, p.distancePixels * 105.0 / 405.0, 1e-9);
            if (p.minutes > 0) {
                EXPECT_GT(p.distancePixels, 0);
            }
        }
        // An own goal is kept in the figures of the player who scored it but counts for the other
        // side, so team t's score takes its own goals from team 1 - t.
        for (const auto& p : team[1 - t]) ownGoals += p.ownGoals;
        EXPECT_EQ(shots, s.shots[t]);
        EXPECT_EQ(freeKicks, s.freeKicks[t]);
        EXPECT_EQ(corners, s.corners[t]);
        EXPECT_EQ(penalties, s.penalties[t]);
        // An upper bound, unlike the equalities above: the goals credited to players may come to
        // less than the score but never to more.
        EXPECT_LE(goals + ownGoals, s.goals[t]);
        EXPECT_EQ(onPitch, 11);
    }
    EXPECT_EQ(on, 1);
    EXPECT_EQ(team[0][12].substitutedOn, 1);  // bench row 2 of a squad of thirteen
    EXPECT_EQ(team[0][8].substitutedOff, 1);
    EXPECT_FALSE(team[0][8].onPitch);
    EXPECT_TRUE(team[0][12].onPitch);
    // The two men shared one place on the pitch, so their minutes together must be the whole
    // match: none lost and none counted twice at the change.
    EXPECT_EQ(team[0][8].minutes + team[0][12].minutes, s.minutes);
}

TEST(LibrarySquads, ALookBackAndTheMatchsOwnFileKeepTheSquads) {
    Squads squads;
    squads.team2 = Club("Юг", 0, Ratings::Uniform(80), 1);
    MatchEngine m(HostValues{}, 4, squads);
    m.AdvanceToMinute(40);
    // The moment and the figures are both taken before the match moves on to minute 70; they are
    // what the look back has to reproduce.
    const std::int64_t then = m.Now();
    const auto figuresThen = m.Players(2);
    m.AdvanceToMinute(70);
    // At gives a match object of its own. m has to stay at minute 70, because its figures are
    // compared with the replayed file's further down.
    const MatchEngine back = m.At(then);
    const auto looked = back.Players(2);
    ASSERT_EQ(looked.size(), figuresThen.size());
    for (std::size_t k = 0; k < looked.size(); ++k) {
        EXPECT_EQ(looked[k].name, figuresThen[k].name);
        EXPECT_EQ(looked[k].touches, figuresThen[k].touches);
        // Compared exactly, with no tolerance: a look back must arrive at the very same figures
        // and not merely at close ones.
        EXPECT_EQ(looked[k].distancePixels, figuresThen[k].distancePixels);
    }
    // The match file carries the squads: played again to the same moment, the same figures.
    MatchEngine again = MatchEngine::FromMatchFile(m.ToMatchFile());
    // A match read from a file does not stand at the moment it was saved; the host plays it
    // forward itself.
    again.AdvanceToMinute(70);
    const auto replayed = again.Players(2);
    const auto live = m.Players(2);
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t k = 0; k < live.size(); ++k) {
        EXPECT_EQ(replayed[k].name, live[k].name);
        EXPECT_EQ(replayed[k].touches, live[k].touches);
        EXPECT_EQ(replayed[k].distancePixels, live[k].distancePixels);
    }
}

// A bad squad, the place and the words its message holds.
struct BadSquad {
    const char* what;
    std::function<void(Squad&)> spoil;
    int part;  // 0 team, 1 pitch, 2 bench
    // Counted from 1 within its part. It is 0 when the fault belongs to the whole team, such as a
    // wrong number of players, and part is then 0 as well.
    int row;
    // A piece of the expected message, looked for with find, so a case may give only the words
    // that matter to it.
    const char* message;
};

// One list for both the C++ and the C test, so the two interfaces are held to the same places and
// words. The cases are written for a club handed in as team 2 with three on the bench: they index
// bench[0] and bench[1], and several messages name team 2.
const std::vector<BadSquad>& BadSquads() {
    // Some cases break two rules, and the place expected settles which is told. The twelfth man on
    // the pitch is a copy of bench row 2, so his number repeats as well, yet the count is the
    // fault reported; the copies filling the bench to thirteen work the same way. Where only a
    // number repeats, 5 on the pitch and again on the bench, the later row is named: bench row 2.
    static const std::vector<BadSquad> cases = {
        {"missing id", [](Squad& s) { s.pitch[3].id = -1; }, 1, 4, "team 2, pitch row 4, id: missing"},
        {"rating 0", [](Squad& s) { s.bench[0].ratings.pace = 0; }, 2, 1,
         "team 2, bench row 1, rating \"pace\": 0 is out of range"},
        {"rating 100", [](Squad& s) { s.pitch[0].ratings.goalkeeping = 100; }, 1, 1,
         "rating \"goalkeeping\": 100 is out of range"},
        {"rating 300", [](Squad& s) { s.pitch[10].ratings.shooting = 300; }, 1, 11,
         "team 2, pitch row 11, rating \"shooting\": 300 is out of range"},
        {"rating -1", [](Squad& s) { s.pitch[1].ratings.tackling = -1; }, 1, 2, "-1 is out of range"},
        {"twelve on the pitch", [](Squad& s) { s.pitch.push_back(s.bench[1]); }, 0, 0, "12 players; eleven play"},
        {"no keeper", [](Squad& s) { s.pitch.clear(); }, 0, 0, "no players, so no keeper"},
        {"one number twice", [](Squad& s) { s.bench[1].number = 5; }, 2, 2, "number"},
        {"a control character", [](Squad& s) { s.pitch[2].name = "Иван\x01"; }, 1, 3, "control characters"},
        {"a name of 10 KB", [](Squad& s) { s.pitch[2].name = std::string(10240, 'a'); }, 1, 3, "10240 characters"},
        {"thirteen on the bench", [](Squad& s) { s.bench.resize(13, s.bench[0]); }, 0, 0, "a bench has at most 12"},
    };
    return cases;
}

TEST(LibrarySquads, ABadSquadIsRefusedWithOneMessageNamingThePlace) {
    for (const BadSquad& c : BadSquads()) {
        Squads squads;
        squads.team2 = Club("Юг", 3, Ratings{}, 1);
        c.spoil(*squads.team2);
        // SquadFault answers without building a match. Its result is empty for a good squad;
        // otherwise it holds the message, the part and the row.
        const auto issue = kestrava::SquadFault(*squads.team2, 2);
        ASSERT_TRUE(issue) << c.what;
        EXPECT_NE(issue->message.find(c.message), std::string::npos) << c.what << ": " << issue->message;
        EXPECT_EQ(int(issue->part), c.part) << c.what;
        EXPECT_EQ(issue->row, c.row) << c.what;
        try {
            MatchEngine m(HostValues{}, 1, squads);
            ADD_FAILURE() << c.what << " was taken";
        } catch (const std::invalid_argument& e) {
            // The constructor may add words around the message but has to carry the whole of
            // SquadFault's text, so a host reads the same fault either way.
            EXPECT_NE(std::string(e.what()).find(issue->message), std::string::npos) << e.what();
        }
    }
    // The edge on the accepted side: no bench at all, and 99 in every rating, where 100 is refused
    // above.
    EXPECT_FALSE(kestrava::SquadFault(Club("Юг", 0, Ratings::Uniform(99), 1), 1));
}

// ---- The C interface ----------------------------------------------------------------------

struct CSquads {
    // Owns the handle for the length of a scope. A failed ASSERT returns from the test at once,
    // and the destructor still frees the squads then.
    kestrava_squads* s = kestrava_squads_new();
    ~CSquads() { kestrava_squads_free(s); }
};

// Copies a C++ squad into the C interface call by call. It returns void because ASSERT needs that,
// and a failed ASSERT leaves only this helper, not the test that called it. The bad squads pass
// through here too, so adding a player must accept an out-of-range rating or a thirteenth man on
// the bench; they are refused later, when the squads are checked.
void AddClub(kestrava_squads* s, int team, const Squad& club) {
    ASSERT_EQ(kestrava_squads_set_name(s, team, club.name.c_str()), KESTRAVA_OK);
    // The list argument is 0 for the pitch and 1 for the bench. The place reported for a fault is
    // numbered differently: 0 team, 1 pitch, 2 bench.
    for (int list = 0; list < 2; ++list)
        for (const Player& p : list == 0 ? club.pitch : club.bench) {
            // The ratings are known by position alone, so this order has to match the C
            // interface's. KESTRAVA_RATING_COUNT must also stay at these seven: a larger count
            // would leave zeros at the end, which are out of range for a rating.
            const int32_t r[KESTRAVA_RATING_COUNT] = {p.ratings.pace,       p.ratings.ballControl, p.ratings.passing,
                                                      p.ratings.shooting,   p.ratings.tackling,    p.ratings.discipline,
                                                      p.ratings.goalkeeping};
            ASSERT_EQ(
                kestrava_squads_add_player(s, team, list, p.id, p.name.c_str(), p.number, r, KESTRAVA_RATING_COUNT),
                KESTRAVA_OK);
        }
}

TEST(LibrarySquads, TheCInterfacePlaysTheSameSquadsAndGivesTheSameFigures) {
    Squad strong = Club("Север", 5, Ratings::Uniform(70), 10);
    // One rating that differs from the other 70s, so a goalkeeping value that landed in another
    // place of the array could show as a different match.
    strong.pitch[0].ratings.goalkeeping = 90;
    Squads squads;
    squads.team1 = strong;
    MatchEngine cpp(HostValues{}, 9, squads);
    cpp.RunToEnd();

    CSquads s;
    AddClub(s.s, 1, strong);
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    kestrava_match* m = nullptr;
    ASSERT_EQ(kestrava_match_new_with_squads(&v, 9, s.s, &m), KESTRAVA_OK) << kestrava_error_message(nullptr);
    ASSERT_EQ(kestrava_run_to_end(m, nullptr), KESTRAVA_OK);
    for (int team = 1; team <= 2; ++team) {
        size_t count = 0;
        // The usual two calls of this interface: with no buffer it answers BUFFER_TOO_SMALL and
        // still writes the count, and the second call fills a buffer of that size.
        EXPECT_EQ(kestrava_player_figures_get(m, team, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
        std::vector<kestrava_player_figures> f(count);
        ASSERT_EQ(kestrava_player_figures_get(m, team, f.data(), f.size(), &count), KESTRAVA_OK);
        const auto want = cpp.Players(team);
        ASSERT_EQ(f.size(), want.size());
        for (std::size_t k = 0; k < f.size(); ++k) {
            EXPECT_EQ(f[k].id, want[k].id);
            EXPECT_EQ(f[k].number, want[k].number);
            EXPECT_EQ(f[k].touches, want[k].touches);
            EXPECT_EQ(f[k].goals, want[k].goals);
            EXPECT_EQ(f[k].minutes, want[k].minutes);
            EXPECT_EQ(f[k].distance_pixels, want[k].distancePixels);
            size_t length = 0;
            ASSERT_EQ(kestrava_player_name(m, team, int32_t(k), nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
            // The length reported leaves out the closing zero while the buffer must have room for
            // it, hence length + 1. The resize afterwards drops that zero again, or the comparison
            // with the C++ name would fail.
            std::string name(length + 1, '\0');
            ASSERT_EQ(kestrava_player_name(m, team, int32_t(k), name.data(), name.size(), &length), KESTRAVA_OK);
            name.resize(length);
            EXPECT_EQ(name, want[k].name);
        }
    }
    size_t count = 0;
    EXPECT_EQ(kestrava_player_figures_get(m, 0, nullptr, 0, &count), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_NE(std::string(kestrava_error_message(m)).find("teams 1 and 2"), std::string::npos);
    // Players are indexed from 0 here. Team 1 has 11 + 5 = 16 of them, so 15 is the last and 16
    // the first index refused.
    EXPECT_EQ(kestrava_player_name(m, 1, 16, nullptr, 0, &count), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_match_file(m, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
    EXPECT_GT(count, 0u);
    kestrava_match_free(m);
}

TEST(LibrarySquads, TheCInterfaceRefusesABadSquadWithTheStatusThePlaceAndTheMessage) {
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    for (const BadSquad& c : BadSquads()) {
        Squad club = Club("Юг", 3, Ratings{}, 1);
        c.spoil(club);
        CSquads s;
        AddClub(s.s, 2, club);
        // part and row start at -1 because 0 is a real answer for both, the fault of a whole team;
        // a call that wrote nothing would otherwise pass in those cases.
        int32_t team = 0, part = -1, row = -1;
        EXPECT_EQ(kestrava_squads_check(s.s, &team, &part, &row), KESTRAVA_INVALID_ARGUMENT) << c.what;
        EXPECT_EQ(team, 2);
        EXPECT_EQ(part, c.part) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
        const std::string message = kestrava_squads_error_message(s.s);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Any address that is not null will do, as it is never followed. It shows that a refused
        // call sets the caller's pointer to null instead of leaving it as it was.
        kestrava_match* m = reinterpret_cast<kestrava_match*>(&team);
        EXPECT_EQ(kestrava_match_new_with_squads(&v, 1, s.s, &m), KESTRAVA_INVALID_ARGUMENT) << c.what;
        EXPECT_EQ(m, nullptr);
        // No match exists to ask, so the message is read with a null handle; it must contain what
        // the squads' own check said.
        EXPECT_NE(std::string(kestrava_error_message(nullptr)).find(message), std::string::npos);
    }
    CSquads s;
    // A wrong team, a wrong list and a null name, all on one handle. None may leave a player
    // behind, because the same handle is then expected to check as holding nothing.
    EXPECT_EQ(kestrava_squads_add_player(s.s, 3, KESTRAVA_SQUAD_PITCH, 1, "A", 1, nullptr, 0),
              KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_squads_add_player(s.s, 1, 2, 1, "A", 1, nullptr, 0), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_squads_add_player(s.s, 1, KESTRAVA_SQUAD_PITCH, 1, nullptr, 1, nullptr, 0),
              KESTRAVA_INVALID_ARGUMENT);
    EXPECT_NE(std::string(kestrava_squads_error_message(s.s)).find("NULL"), std::string::npos);
    // Nothing given: both teams play the default squad, as kestrava_match_new.
    EXPECT_EQ(kestrava_squads_check(s.s, nullptr, nullptr, nullptr), KESTRAVA_OK);
    kestrava_match* m = nullptr;
    ASSERT_EQ(kestrava_match_new_with_squads(&v, 1, s.s, &m), KESTRAVA_OK);
    size_t length = 0;
    EXPECT_EQ(kestrava_match_file(m, nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
    kestrava_match_free(m);
}

}  // namespace

namespace {

// ---- A host's calls for either team ---------------------------------------------------------

std::vector<kestrava::Event> Kind(const MatchEngine& m, kestrava::EventKind kind) {
    // Keeps the order of Events(), which the substitution test relies on when it matches events
    // with calls by position.
    std::vector<kestrava::Event> out;
    for (const kestrava::Event& e : m.Events())
        if (e.kind == kind) out.push_back(e);
    return out;
}

TEST(LibraryCalls, EitherTeamSubstitutesInTurnAndTheMatchFilePlaysItAgain) {
    HostValues v;
    v.team2Id = 5;  // the user's club (0) is team 1's
    MatchEngine m(v, 21);
    m.AdvanceToMinute(20);
    // The other team's first, the user's behind it, then the other team's again: one at a time.
    EXPECT_EQ(m.Substitute(2, 4, 1), kestrava::InputOutcome::Taken);
    EXPECT_EQ(m.Apply(kestrava::Input::Substitute(7, 2)), kestrava::InputOutcome::Taken);
    EXPECT_EQ(m.Substitute(2, 9, 3), kestrava::InputOutcome::Taken);
    EXPECT_EQ(m.PlayTactic(2, kestrava::Tactic::Storm), kestrava::InputOutcome::Taken);
    // These refused calls must not join the queue either: further down exactly four substitutions
    // and one tactic are found.
    EXPECT_THROW(m.Substitute(3, 1, 1), std::invalid_argument);
    EXPECT_THROW(m.Substitute(2, 12, 1), std::invalid_argument);
    EXPECT_THROW(m.PlayTactic(0, kestrava::Tactic::Storm), std::invalid_argument);
    m.AdvanceToMinute(40);
    // Team 2 takes off row 4 for its member 12 again later: the number follows the lineup.
    EXPECT_EQ(m.Substitute(2, 4, 1), kestrava::InputOutcome::Taken);
    m.RunToEnd();

    const auto subs = Kind(m, kestrava::EventKind::Substitution);
    ASSERT_EQ(subs.size(), 4u);
    // Members are numbered from 1, pitch first, so bench row r starts as member 11 + r: rows 1, 2
    // and 3 are 12, 13 and 14. The first change swapped members 4 and 12 between pitch row 4 and
    // bench row 1, so the same call made again takes 12 off and brings 4 back.
    const int want[4][3] = {{2, 4, 12}, {1, 7, 13}, {2, 9, 14}, {2, 12, 4}};  // team, off, on
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(subs[std::size_t(k)].team, want[k][0]) << k;
        EXPECT_EQ(subs[std::size_t(k)].off, want[k][1]) << k;
        EXPECT_EQ(subs[std::size_t(k)].on, want[k][2]) << k;
        // Strictly later, not the same tick: this is what shows that substitutions asked for at
        // one moment are made one at a time.
        if (k > 0) {
            EXPECT_GT(subs[std::size_t(k)].tick, subs[std::size_t(k - 1)].tick) << k;
        }
    }
    const auto players = m.Players(2);
    // Players keeps each member at his starting place whatever row he holds now: index 3 is member
    // 4 and index 11 is member 12.
    EXPECT_EQ(players[3].substitutedOff, 1);
    EXPECT_EQ(players[3].substitutedOn, 1);  // came back on for member 12
    EXPECT_EQ(players[11].substitutedOn, 1);
    EXPECT_EQ(players[11].substitutedOff, 1);
    EXPECT_EQ(players[13].onPitch, true);
    const auto tactics = Kind(m, kestrava::EventKind::Tactic);
    ASSERT_EQ(tactics.size(), 1u);
    EXPECT_EQ(tactics[0].team, 2);

    // The user's line as it always was, the other team's with its team last.
    const std::string file = m.ToMatchFile();
    std::vector<std::string> lines;
    // Walks the file line by line and keeps those that begin with the word and its space, 13
    // characters together. Text after the last newline would not be looked at.
    for (std::size_t at = 0, end; (end = file.find('\n', at)) != std::string::npos; at = end + 1)
        if (file.compare(at, 13, "substitution ") == 0) lines.push_back(file.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u);
    // The line ends with pitch row 4, bench row 1 and team 2. The user's line ends with its two
    // rows, " 7 2", and its count of four spaces shows that no team follows.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), " 4 1 2");
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ' '), 4) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), " 7 2");

    MatchEngine again = MatchEngine::FromMatchFile(file);
    again.RunToEnd();
    const auto replayed = again.Events();
    const auto original = m.Events();
    ASSERT_EQ(replayed.size(), original.size());
    for (std::size_t k = 0; k < original.size(); ++k) {
        EXPECT_EQ(replayed[k].tick, original[k].tick) << k;
        EXPECT_EQ(int(replayed[k].kind), int(original[k].kind)) << k;
        EXPECT_EQ(replayed[k].off, original[k].off) << k;
    }
    EXPECT_EQ(again.ToMatchFile(), file);
}

TEST(LibraryCalls, TheUsersTeamNamedIsTheUsersCallAndTheCInterfaceTakesBoth) {
    HostValues v;
    v.team2Id = 5;
    MatchEngine byInput(v, 3), byTeam(v, 3);
    byInput.AdvanceToMinute(10);
    byTeam.AdvanceToMinute(10);
    byInput.Apply(kestrava::Input::Substitute(5, 1));
    byTeam.Substitute(1, 5, 1);
    byInput.RunToEnd();
    byTeam.RunToEnd();
    // Equal files mean that naming the user's own team is recorded just as the plain input is,
    // with no team added to the line.
    EXPECT_EQ(byTeam.ToMatchFile(), byInput.ToMatchFile());

    kestrava_host_values c;
    kestrava_host_values_init(&c);
    c.team2_id = 5;
    kestrava_match* m = nullptr;
    ASSERT_EQ(kestrava_match_new(&c, 3, &m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(m, 60), KESTRAVA_OK);
    int32_t outcome = -1;
    // Two answers: the status says whether the call was valid, the outcome what became of the
    // input.
    EXPECT_EQ(kestrava_change_tactic_for(m, 2, KESTRAVA_FORTRESS, &outcome), KESTRAVA_OK);
    EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN);
    EXPECT_EQ(kestrava_substitute_for(m, 2, 10, 4, &outcome), KESTRAVA_OK);
    // Tactics run from 0 to 3, so 4 is the first number refused.
    EXPECT_EQ(kestrava_change_tactic_for(m, 2, 4, &outcome), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_substitute_for(m, 0, 10, 4, &outcome), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_NE(std::string(kestrava_error_message(m)).find("teams 1 and 2"), std::string::npos);
    ASSERT_EQ(kestrava_run_to_end(m, nullptr), KESTRAVA_OK);
    size_t count = 0;
    kestrava_events(m, nullptr, 0, &count);
    std::vector<kestrava_event> events(count);
    ASSERT_EQ(kestrava_events(m, events.data(), count, &count), KESTRAVA_OK);
    int tactic = 0, sub = 0;
    for (const kestrava_event& e : events) {
        if (e.kind == KESTRAVA_EVENT_TACTIC && e.team == 2 && e.tactic == KESTRAVA_FORTRESS) ++tactic;
        // Bench row 4 is member 15, by 11 + 4.
        if (e.kind == KESTRAVA_EVENT_SUBSTITUTION && e.team == 2 && e.off == 10 && e.on == 15) ++sub;
    }
    EXPECT_EQ(tactic, 1);
    EXPECT_EQ(sub, 1);
    kestrava_match_free(m);
}

// A squad's bench may be shorter than the lists' four rows: a row past it names nobody, so
// every call refuses it with the bench's length (it was answered "the match is finished").
TEST(LibraryCalls, ABenchRowPastAShortBenchIsRefusedWithTheBenchsLength) {
    struct Case {
        int bench;  // team 1's (the user's) and team 2's bench
        int row;
        // An empty bench is told in words of its own, not as a range of rows.
        const char* message;  // empty: taken
    } cases[] = {
        {2, 3, "bench rows are 1..2, not 3"},
        {2, 2, ""},
        {0, 1, "has nobody on the bench"},
        {7, 4, ""},  // a long bench offers the lists' four rows
    };
    for (const Case& c : cases) {
        Squads squads;
        squads.team1 = Club("Север", c.bench, Ratings{}, 1);
        squads.team2 = Club("Юг", c.bench, Ratings{}, 100);
        MatchEngine m(HostValues{}, 4, squads);
        m.AdvanceToMinute(10);
        const std::string what = std::to_string(c.bench) + " on the bench, row " + std::to_string(c.row);
        if (*c.message == '\0') {
            EXPECT_EQ(m.Apply(kestrava::Input::Substitute(5, c.row)), kestrava::InputOutcome::Taken) << what;
            EXPECT_EQ(m.Substitute(1, 5, c.row), kestrava::InputOutcome::Taken) << what;
        } else {
            // The match file records the inputs, so an unchanged text is the proof that a refused
            // call left no trace.
            const std::string before = m.ToMatchFile();
            // The user's call (team 2's: the user's club 0 is team 2's by default), then team 1's.
            for (int team = 2; team >= 1; --team) {
                try {
                    if (team == 2) m.Apply(kestrava::Input::Substitute(5, c.row));
                    else m.Substitute(1, 5, c.row);
                    ADD_FAILURE() << what << ": team " << team << "'s call was not refused";
                } catch (const std::invalid_argument& e) {
                    const std::string message = e.what();
                    EXPECT_NE(message.find("team " + std::to_string(team)), std::string::npos) << message;
                    EXPECT_NE(message.find(c.message), std::string::npos) << message;
                }
            }
            EXPECT_EQ(m.ToMatchFile(), before) << what;  // nothing recorded
        }

        // The C interface: its status and message, the outcome left alone.
        CSquads s;
        AddClub(s.s, 1, *squads.team1);
        AddClub(s.s, 2, *squads.team2);
        kestrava_host_values v;
        kestrava_host_values_init(&v);
        kestrava_match* cm = nullptr;
        ASSERT_EQ(kestrava_match_new_with_squads(&v, 4, s.s, &cm), KESTRAVA_OK);
        ASSERT_EQ(kestrava_advance_to_minute(cm, 10), KESTRAVA_OK);
        for (int team = 2; team >= 1; --team) {
            // -1 is what the refused cases must still find here afterwards: a call that fails its
            // check does not write the outcome.
            int32_t outcome = -1;
            const kestrava_status status = team == 2 ? kestrava_substitute(cm, 5, c.row, &outcome)
                                                     : kestrava_substitute_for(cm, 1, 5, c.row, &outcome);
            if (*c.message == '\0') {
                EXPECT_EQ(status, KESTRAVA_OK) << what;
                EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN) << what;
            } else {
                EXPECT_EQ(status, KESTRAVA_INVALID_ARGUMENT) << what << ", team " << team;
                EXPECT_EQ(outcome, -1) << what;
                const std::string message = kestrava_error_message(cm);
                EXPECT_NE(message.find(c.message), std::string::npos) << message;
            }
        }
        kestrava_match_free(cm);
    }
}

// A club id over 255 can never be the user's by the byte user_club: named directly, team 2 is
// the user's, its inputs act on team 2, and the match file keeps it (played again, the same).
// Named 0 it is the rule by ids; any other number is refused with a status and a message.
TEST(LibraryCalls, TheUsersTeamNamedDirectlyTakesTheUsersInputsAndStaysInTheMatchFile) {
    kestrava_host_values c;
    kestrava_host_values_init(&c);
    c.team1_id = 300;
    c.team2_id = 1000;
    // Neither 300 nor 1000 can equal user_club, which goes no further than 255; the rule by ids
    // then settles on team 1.
    const struct {
        const char* name;
        int32_t named, expected;
    } cases[] = {{"named 2", 2, 2}, {"by the ids", 0, 1}, {"named 1", 1, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        kestrava_match* m = nullptr;
        ASSERT_EQ(kestrava_match_new_for_user_team(&c, 9, nullptr, k.named, &m), KESTRAVA_OK);
        EXPECT_EQ(kestrava_user_team(m), k.expected);
        ASSERT_EQ(kestrava_advance_to_minute(m, 30), KESTRAVA_OK);
        int32_t outcome = -1;
        ASSERT_EQ(kestrava_change_tactic(m, KESTRAVA_FORTRESS, &outcome), KESTRAVA_OK);
        ASSERT_EQ(kestrava_substitute(m, 4, 2, &outcome), KESTRAVA_OK);
        ASSERT_EQ(kestrava_run_to_end(m, nullptr), KESTRAVA_OK);
        size_t count = 0;
        kestrava_events(m, nullptr, 0, &count);
        std::vector<kestrava_event> events(count);
        ASSERT_EQ(kestrava_events(m, events.data(), count, &count), KESTRAVA_OK);
        int tactic = 0, sub = 0;
        for (const kestrava_event& e : events) {
            // An event for the wrong team adds 100, so the sum is 1 only when the right team has
            // exactly one and the other none. One event for each team would make 101.
            if (e.kind == KESTRAVA_EVENT_TACTIC && e.tactic == KESTRAVA_FORTRESS) tactic += e.team == k.expected ? 1 : 100;
            if (e.kind == KESTRAVA_EVENT_SUBSTITUTION) sub += e.team == k.expected ? 1 : 100;
        }
        EXPECT_EQ(tactic, 1);
        EXPECT_EQ(sub, 1);
        size_t length = 0;
        kestrava_match_file(m, nullptr, 0, &length);
        std::string file(length + 1, '\0');
        ASSERT_EQ(kestrava_match_file(m, file.data(), file.size(), &length), KESTRAVA_OK);
        file.resize(length);
        // The line is written whenever a team was named, even if it is the one the ids would have
        // given, and is absent for 0.
        EXPECT_EQ(file.find("user-team ") != std::string::npos, k.named != 0);
        kestrava_match* again = nullptr;
        ASSERT_EQ(kestrava_match_from_file(file.c_str(), file.size(), &again), KESTRAVA_OK);
        // Reading the file takes no team argument, so the right answer can come only from what the
        // file holds.
        EXPECT_EQ(kestrava_user_team(again), k.expected);
        ASSERT_EQ(kestrava_run_to_end(again, nullptr), KESTRAVA_OK);
        kestrava_statistics a{}, b{};
        kestrava_statistics_get(m, &a);
        kestrava_statistics_get(again, &b);
        // Compares the raw bytes of both structs, so every field counts without being listed here.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        kestrava_match_free(again);
        kestrava_match_free(m);
    }
    for (int32_t bad : {3, -1}) {
        kestrava_match* m = reinterpret_cast<kestrava_match*>(1);
        EXPECT_EQ(kestrava_match_new_for_user_team(&c, 9, nullptr, bad, &m), KESTRAVA_INVALID_ARGUMENT);
        EXPECT_EQ(m, nullptr);
        EXPECT_NE(std::string(kestrava_error_message(nullptr)).find("1 or 2"), std::string::npos)
            << kestrava_error_message(nullptr);
    }
    // With no match to ask the answer is 0, which is neither team's number.
    EXPECT_EQ(kestrava_user_team(nullptr), 0);
    EXPECT_THROW(MatchEngine(HostValues{}, 9, Squads{}, 5), std::invalid_argument);
}

}  // namespace

namespace {

// ---- The team sheet -------------------------------------------------------------------------

TEST(LibrarySheet, WhoIsOnThePitchOnTheBenchAndCameOffNowAndAtAMomentPassed) {
    HostValues v;
    v.team2Id = 5;
    Squads squads;
    squads.team2 = Club("Юг", 2, Ratings{}, 500);
    MatchEngine m(v, 8, squads);
    m.AdvanceToMinute(15);
    const std::int64_t before = m.Now();
    m.Substitute(2, 6, 2);  // member 5 off, member 12 on
    m.AdvanceToMinute(50);
    // Eleven pitch rows come first and the bench rows after them, so index 5 is pitch row 6, and
    // indexes 11 and 12 are bench rows 1 and 2. Member counts from 0 here, unlike off and on in
    // the events: the man who came on is 11 + 2 - 1 = 12, with id 500 + 12 = 512.
    const auto sheet = m.Lineup(2);
    ASSERT_EQ(sheet.size(), 13u);
    using W = kestrava::LineupPlace::Where;
    EXPECT_EQ(int(sheet[5].where), int(W::Pitch));
    EXPECT_EQ(sheet[5].row, 6);
    EXPECT_EQ(sheet[5].member, 12);
    EXPECT_EQ(sheet[5].name, "Юг 13");
    EXPECT_EQ(sheet[5].id, 512);
    EXPECT_EQ(int(sheet[11].where), int(W::Bench));
    EXPECT_EQ(sheet[11].member, 11);
    // The man taken off appears in the bench row his replacement left, marked as having come off.
    // He keeps his own number: member 5 wears 6.
    EXPECT_EQ(int(sheet[12].where), int(W::CameOff));
    EXPECT_EQ(sheet[12].row, 2);
    EXPECT_EQ(sheet[12].member, 5);
    EXPECT_EQ(sheet[12].number, 6);
    EXPECT_THROW(m.Lineup(0), std::invalid_argument);

    // The moment was taken before the substitution was asked for, so everyone is back in his first
    // place, while the sheet read earlier from m shows the change.
    const auto then = m.At(before).Lineup(2);
    EXPECT_EQ(then[5].member, 5);
    EXPECT_EQ(int(then[12].where), int(W::Bench));
    EXPECT_EQ(then[12].member, 12);
    EXPECT_EQ(m.Lineup(1).size(), 15u);  // the default squad

    kestrava_host_values c;
    kestrava_host_values_init(&c);
    c.team2_id = 5;
    CSquads s;
    AddClub(s.s, 2, *squads.team2);
    kestrava_match* cm = nullptr;
    ASSERT_EQ(kestrava_match_new_with_squads(&c, 8, s.s, &cm), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(cm, 15), KESTRAVA_OK);
    // The outcome may be left null when the caller does not need it.
    ASSERT_EQ(kestrava_substitute_for(cm, 2, 6, 2, nullptr), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(cm, 50), KESTRAVA_OK);
    size_t count = 0;
    EXPECT_EQ(kestrava_team_sheet(cm, 2, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
    std::vector<kestrava_sheet_place> places(count);
    ASSERT_EQ(kestrava_team_sheet(cm, 2, places.data(), count, &count), KESTRAVA_OK);
    ASSERT_EQ(places.size(), sheet.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        EXPECT_EQ(places[k].place, int(sheet[k].where)) << k;
        EXPECT_EQ(places[k].row, sheet[k].row) << k;
        EXPECT_EQ(places[k].member, sheet[k].member) << k;
        EXPECT_EQ(places[k].id, sheet[k].id) << k;
        EXPECT_EQ(places[k].number, sheet[k].number) << k;
    }
    EXPECT_EQ(places[12].place, KESTRAVA_SHEET_CAME_OFF);
    EXPECT_EQ(kestrava_team_sheet(cm, 3, places.data(), count, &count), KESTRAVA_INVALID_ARGUMENT);
    kestrava_match_free(cm);
}

}  // namespace

namespace {

// ---- The match's state for a host's renderer --------------------------------------------------

// A tick log line's numbers.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> out;
    std::size_t at = 0;
    // The last number has no comma after it: find then gives npos, min turns that into the line's
    // size, and the next start lies past the end. For "3,4" the starts are 0 and 2, then 4 ends
    // the loop. An empty field would make stod throw.
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find(',', at), line.size());
        out.push_back(std::stod(line.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

TEST(LibraryState, TheStateIsTheTickLogLineInNumbersEveryTick) {
    HostValues v;
    MatchEngine m(v, 5);
    // The state is read through a pointer to const from inside the hook, while RunToEnd is still
    // under way, so by the time the hook is called the tick's state must already be the one its
    // line describes.
    const MatchEngine* reading = &m;
    int ticks = 0, held = 0, phases = 0;
    m.SetTickHook([&](std::int64_t tick, const std::string& line) {
        const kestrava::MatchState s = reading->CurrentState();
        const std::vector<double> n = Numbers(line);
        // Five numbers for the match and five for each of 23 entities, 120 in all. The check
        // guards the indexing below; inside the lambda a failed ASSERT skips only the rest of this
        // tick.
        ASSERT_EQ(n.size(), 5u + 23u * 5u);
        EXPECT_EQ(s.tick, tick);
        EXPECT_EQ(s.matchEvent, int(n[1]));
        EXPECT_EQ(s.playPhase, int(n[2]));
        EXPECT_EQ(s.ballHolder, int(n[3]));
        EXPECT_EQ(s.minute, int(n[4]));
        for (int k = 0; k < 23; ++k) {
            const kestrava::EntityState& e = s.entities[k];
            // Entity k starts at 5 + 5k, so the last one, 22, takes numbers 115 to 119: x, y, vx,
            // vy and whether it has the ball.
            const double* c = &n[5 + 5 * std::size_t(k)];
            EXPECT_EQ(e.x, int(c[0]));
            EXPECT_EQ(e.y, int(c[1]));
            EXPECT_EQ(e.vx, c[2]);  // the line writes the shortest text that reads back the same
            EXPECT_EQ(e.vy, c[3]);
            EXPECT_EQ(e.hasBall, c[4] != 0);
        }
        ++ticks;
        // These counts keep the comparison from being an empty one: a match with no ball holder,
        // or with open play alone, would agree on zeros without testing those fields.
        held += s.ballHolder != 0;
        phases += s.playPhase != KESTRAVA_PP_OPEN;
    });
    m.RunToEnd();
    EXPECT_GT(ticks, 1000);
    EXPECT_GT(held, 0);
    EXPECT_GT(phases, 0);

    kestrava_host_values c;
    kestrava_host_values_init(&c);
    kestrava_match* cm = nullptr;
    ASSERT_EQ(kestrava_match_new(&c, 5, &cm), KESTRAVA_OK);
    // m has been played to its end, so a second match with the same values and seed stands in for
    // it at minute 33.
    MatchEngine same(v, 5);
    ASSERT_EQ(kestrava_advance_to_minute(cm, 33), KESTRAVA_OK);
    same.AdvanceToMinute(33);
    kestrava_state cs;
    ASSERT_EQ(kestrava_state_get(cm, &cs), KESTRAVA_OK);
    const kestrava::MatchState s = same.CurrentState();
    EXPECT_EQ(cs.tick, s.tick);
    EXPECT_EQ(cs.match_event, s.matchEvent);
    EXPECT_EQ(cs.play_phase, s.playPhase);
    EXPECT_EQ(cs.ball_holder, s.ballHolder);
    EXPECT_EQ(cs.minute, 33);
    for (int k = 0; k < KESTRAVA_ENTITIES; ++k) {
        EXPECT_EQ(cs.entity[k].x, s.entities[k].x);
        EXPECT_EQ(cs.entity[k].vy, s.entities[k].vy);
        EXPECT_EQ(cs.entity[k].has_ball, s.entities[k].hasBall ? 1 : 0);
    }
    // A null place for the state and a null match are both refused with a status.
    EXPECT_EQ(kestrava_state_get(cm, nullptr), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_state_get(nullptr, &cs), KESTRAVA_INVALID_ARGUMENT);
    kestrava_match_free(cm);
}

}  // namespace
