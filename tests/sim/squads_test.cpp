// A host's squads: the check that names the place of the first fault, the names it takes and
// refuses, the default squad, and a squad put into a match (refused when bad or too late).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../common/squads.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/restarts.h"
#include "engine/squads.h"

namespace kestrava::testing {
namespace {

using Part = SquadError::Part;

// Each case breaks one thing in a squad that otherwise passes, then compares the whole error:
// team, part, row, field and exact message. Rewording a message in the check means changing it
// here too. The bench of thirteen also pins the order of checks: it is filled with copies of one
// player, so ids and numbers repeat, yet the size of the bench is what must be reported.
TEST(Squads, TheCheckNamesThePlaceAndTheFaultOfTheFirstWrongThing) {
    const struct {
        const char* what;
        // Edits the squad in place. The case with a NUL passes the length 9 (eight bytes of
        // Cyrillic and the NUL), because a string built from the bare literal would end before the
        // NUL.
        std::function<void(TeamSquad&)> spoil;
        Part part;
        // Counted from 1, while the vectors count from 0: spoiling pitch[2] is reported as row 3.
        // It is 0 for a fault of the team as a whole, such as its name or the size of a list.
        int row;
        const char* field;
        const char* message;
    } cases[] = {
        {"no id", [](TeamSquad& s) { s.pitch[2].id = NoPlayerId; }, Part::Pitch, 3, "id",
         "team 2, pitch row 3, id: missing; every player has the host's id"},
        {"a negative id", [](TeamSquad& s) { s.bench[0].id = -7; }, Part::Bench, 1, "id",
         "team 2, bench row 1, id: -7 is out of range; ids are whole numbers 0..9007199254740991"},
        {"an id over 2^53 - 1", [](TeamSquad& s) { s.pitch[0].id = MaxPlayerId + 1; }, Part::Pitch, 1, "id",
         "team 2, pitch row 1, id: 9007199254740992 is out of range; ids are whole numbers 0..9007199254740991"},
        {"two players with one id", [](TeamSquad& s) { s.bench[3].id = s.pitch[4].id; }, Part::Bench, 4, "id",
         "team 2, bench row 4, id: 1004 is another player's of the team"},
        {"no name", [](TeamSquad& s) { s.pitch[10].name.clear(); }, Part::Pitch, 11, "name",
         "team 2, pitch row 11, name: missing; every player has a name"},
        {"a line end in a name", [](TeamSquad& s) { s.pitch[1].name = "Иван\nПетров"; }, Part::Pitch, 2, "name",
         "team 2, pitch row 2, name: not valid UTF-8 text, or it holds control characters"},
        {"a NUL in a name", [](TeamSquad& s) { s.pitch[1].name = std::string("Иван\0", 9); }, Part::Pitch, 2, "name",
         "team 2, pitch row 2, name: not valid UTF-8 text, or it holds control characters"},
        {"a name of 10 KB", [](TeamSquad& s) { s.bench[1].name = std::string(10240, 'a'); }, Part::Bench, 2, "name",
         "team 2, bench row 2, name: 10240 characters; a name has at most 40"},
        {"a name of 41 characters", [](TeamSquad& s) { s.pitch[5].name = std::string(41, 'x'); }, Part::Pitch, 6,
         "name", "team 2, pitch row 6, name: 41 characters; a name has at most 40"},
        {"no number", [](TeamSquad& s) { s.pitch[7].number = 0; }, Part::Pitch, 8, "number",
         "team 2, pitch row 8, number: missing; every player wears a shirt number 1..99"},
        {"number 100", [](TeamSquad& s) { s.pitch[7].number = 100; }, Part::Pitch, 8, "number",
         "team 2, pitch row 8, number: 100 is out of range; shirt numbers are 1..99"},
        {"two players with one number", [](TeamSquad& s) { s.bench[2].number = 7; }, Part::Bench, 3, "number",
         "team 2, bench row 3, number: 7 is worn by another player of the team"},
        {"a rating of 0", [](TeamSquad& s) { s.pitch[3].ratings.Set(Rating::Tackling, 0); }, Part::Pitch, 4,
         "rating \"tackling\"",
         "team 2, pitch row 4, rating \"tackling\": 0 is out of range; ratings are whole numbers 1..99"},
        {"a rating of 100", [](TeamSquad& s) { s.bench[0].ratings.Set(Rating::Goalkeeping, 100); }, Part::Bench, 1,
         "rating \"goalkeeping\"",
         "team 2, bench row 1, rating \"goalkeeping\": 100 is out of range; ratings are whole numbers 1..99"},
        {"twelve on the pitch", [](TeamSquad& s) { s.pitch.push_back(s.bench.back()), s.bench.pop_back(); }, Part::Team,
         0, "pitch", "team 2, pitch: 12 players; eleven play, row 1 the keeper"},
        {"ten on the pitch", [](TeamSquad& s) { s.pitch.pop_back(); }, Part::Team, 0, "pitch",
         "team 2, pitch: 10 players; eleven play, row 1 the keeper"},
        {"no keeper: nobody on the pitch", [](TeamSquad& s) { s.pitch.clear(); }, Part::Team, 0, "pitch",
         "team 2, pitch: no players, so no keeper; eleven play, row 1 the keeper"},
        {"a bench of thirteen", [](TeamSquad& s) { s.bench.resize(13, s.bench[0]); }, Part::Team, 0, "bench",
         "team 2, bench: 13 players; a bench has at most 12"},
        {"a team name with a tab", [](TeamSquad& s) { s.name = "Спартак\t"; }, Part::Team, 0, "name",
         "team 2, name: not valid UTF-8 text, or it holds control characters"},
        {"a team name of 41 characters", [](TeamSquad& s) { s.name = std::string(41, 'z'); }, Part::Team, 0, "name",
         "team 2, name: 41 characters; a name has at most 40"},
    };
    for (const auto& c : cases) {
        // A new squad for each case, so that no earlier fault is left to be found first. The bench
        // needs at least four players, since one case writes to bench[3].
        TeamSquad s = NamedSquad("Гости", 5);
        c.spoil(s);
        const auto e = CheckSquad(s, 2);
        // An assert, because the lines below read through the optional. If it fails, the test ends
        // here and the remaining cases are not run.
        ASSERT_TRUE(e.has_value()) << c.what;
        EXPECT_EQ(e->team, 2) << c.what;
        EXPECT_EQ(e->part, c.part) << c.what;
        EXPECT_EQ(e->row, c.row) << c.what;
        EXPECT_EQ(e->field, c.field) << c.what;
        EXPECT_EQ(e->message, c.message) << c.what;
    }
}

TEST(Squads, AnyBenchFromNoneToTwelveAndNamesOfFortyCharactersPass) {
    // Both ends of the bench's range: none at all, and the twelve that the message for thirteen
    // gives as the limit.
    for (int bench : {0, 1, 4, MaxBenchPlayers})
        EXPECT_EQ(CheckSquad(NamedSquad("Дом", bench), 1), std::nullopt) << bench;
    // Every rating sits on the lower limit here, and one bench player is moved to the upper limit
    // below, so both ends of 1..99 have to pass.
    TeamSquad s = NamedSquad("Дом", 3, RatingValues::Uniform(MinRating));
    // Exactly at the limit; the test above has 41 characters refused.
    s.pitch[0].name = std::string(40, 'a');
    std::string cyrillic;
    for (int k = 0; k < 40; ++k) cyrillic += "Ж";  // 80 bytes, 40 characters
    s.pitch[1].name = cyrillic;
    s.name = cyrillic;
    s.pitch[2].name = "Zé 😀";  // four bytes for the emoji
    // 0 is a real id, so a missing one has to be told by NoPlayerId and not by a test for zero.
    s.pitch[3].id = 0;
    s.pitch[4].id = MaxPlayerId;
    s.pitch[5].number = MaxShirtNumber;
    s.bench[0].ratings = RatingValues::Uniform(MaxRating);
    s.name.clear();  // a team may have no name
    EXPECT_EQ(CheckSquad(s, 1), std::nullopt);
    EXPECT_EQ(CheckSquad(DefaultSquad(), 1), std::nullopt);
}

TEST(Squads, NamesAreCountedInCharactersOfValidUtf8WithoutControlCharacters) {
    const struct {
        std::string text;
        // Code points, not bytes: "Müller" takes seven bytes and counts 6. No value means the text
        // is refused, which is different from a count of 0.
        std::optional<std::size_t> characters;
    } cases[] = {
        {"", 0},
        {"Игрок 1", 7},
        {"Müller", 6},
        {"李", 1},
        {"\xF0\x9F\x98\x80", 1},             // U+1F600
        {"\x7F", std::nullopt},              // DEL
        {"\xC2\x85", std::nullopt},          // U+0085, a C1 control
        {"\xC2\xA0", 1},                     // U+00A0, no control
        {"\xC0\x80", std::nullopt},          // an overlong NUL
        {"\xE0\x80\xAF", std::nullopt},      // an overlong '/'
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // above U+10FFFF
        {"\x80", std::nullopt},              // a continuation first
        {"\xD0", std::nullopt},              // cut short
        {"\xD0\x41", std::nullopt},          // no continuation
    };
    for (const auto& c : cases) EXPECT_EQ(NameCharacters(c.text), c.characters) << c.text;
}

TEST(Squads, TheDefaultSquadIsPlayersOneToFifteenWithABenchOfFour) {
    const TeamSquad s = DefaultSquad();
    ASSERT_EQ(s.pitch.size(), 11u);
    ASSERT_EQ(s.bench.size(), 4u);
    // The index runs on past the eleven of the pitch into the bench, so 0..14 covers all fifteen;
    // index k has number and id k + 1.
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(s.Member(k).name, "Игрок " + std::to_string(k + 1));
        EXPECT_EQ(s.Member(k).number, k + 1);
        EXPECT_EQ(s.Member(k).id, k + 1);
        EXPECT_EQ(s.Member(k).ratings, RatingValues{});
    }
    // A match without squads tells the same of its players.
    Match m;
    // With no host squad the pointer is null, yet the size and the cards still answer, from the
    // default players. Callers that need a player's name can therefore use PlayerCard without
    // looking at HostSquad first.
    for (int team : {1, 2}) {
        EXPECT_EQ(HostSquad(m, team), nullptr);
        EXPECT_EQ(SquadSize(m, team), 15);
        // The member index counts from 0, so 12 is the player with number 13.
        const MemberCard card = PlayerCard(m, team, 12);
        EXPECT_EQ(card.name, "Игрок 13");
        EXPECT_EQ(card.number, 13);
        EXPECT_EQ(card.id, 13);
    }
}

TEST(Squads, ASquadGoesInBeforeTheMatchIsShownAndABadOneChangesNothing) {
    FlowObserver o;
    Match m;
    SetRandomSeed(m.Rng, 5);
    CreateFlow(m);
    ResetMatch(m);
    const TeamSquad home = NamedSquad("Дом", 7, RatingValues::Uniform(70), 1);
    EXPECT_EQ(SetSquad(m, 1, home), std::nullopt);
    ASSERT_NE(HostSquad(m, 1), nullptr);
    EXPECT_EQ(*HostSquad(m, 1), home);
    // Eleven on the pitch and seven on the bench; the last member therefore has index 17.
    EXPECT_EQ(SquadSize(m, 1), 18);
    EXPECT_EQ(PlayerCard(m, 1, 17).name, "Дом 18");
    // Teams are 1 and 2 in the calls but 0 and 1 in this array.
    EXPECT_EQ(m.Players.team[0].benchCount, 7);
    // Team 1's entities are 1..11, and entity e plays member e - 1. Setting the squad also works
    // out the traits from the ratings, with the keeper's entity treated apart.
    for (int e = 1; e <= 11; ++e) {
        EXPECT_EQ(m.Players.ratings[e], RatingValues::Uniform(70)) << e;
        EXPECT_EQ(m.Players.traits[e], TraitsOf(RatingValues::Uniform(70), e == Keeper1)) << e;
        EXPECT_EQ(MemberAt(m, e), e - 1);
    }
    // Team 2 has no squad yet, so its entities must still hold the default traits.
    for (int e = 12; e <= 22; ++e) EXPECT_EQ(m.Players.traits[e], PlayerTraits{}) << e;

    // A squad the check refuses, or a team that is neither 1 nor 2, leaves the match as it was.
    TeamSquad bad = NamedSquad("Гости", 4);
    // Row 4 now wears the number of another player, the only fault in this squad.
    bad.pitch[3].number = 1;
    const auto refused = SetSquad(m, 2, bad);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message, "team 2, pitch row 4, number: 1 is worn by another player of the team");
    EXPECT_EQ(HostSquad(m, 2), nullptr);
    // The squad is one that was accepted above, so only the team number can be the reason for the
    // refusal.
    EXPECT_TRUE(SetSquad(m, 3, home).has_value());
    EXPECT_EQ(*HostSquad(m, 1), home);

    // Once the match is shown its squads stay.
    ShowMatch(m, o);
    // A squad with nothing wrong in it, so the refusal comes from the moment alone.
    const auto late = SetSquad(m, 2, NamedSquad("Гости", 4));
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->message, "team 2: the squads go in before the match is shown");
    EXPECT_EQ(HostSquad(m, 2), nullptr);
    // Going back to the default squad is barred after showing as well; this call reports nothing,
    // so the test looks at the squad itself.
    SetDefaultSquad(m, 1);
    EXPECT_EQ(*HostSquad(m, 1), home);
}

TEST(Squads, ACopyOfAMatchSharesItsSquadsAndGoesOnAlone) {
    Match m;
    ASSERT_EQ(SetSquad(m, 2, NamedSquad("Гости", 2)), std::nullopt);
    const Match copy = m;
    // Compares the pointers, not the contents.
    EXPECT_EQ(HostSquad(copy, 2), HostSquad(m, 2));  // one block, not copied
    // This must only let go of the match's own hold on the block. Clearing the block in place
    // would take the squad from the copy too.
    SetDefaultSquad(m, 2);
    EXPECT_EQ(HostSquad(m, 2), nullptr);
    ASSERT_NE(HostSquad(copy, 2), nullptr);
    EXPECT_EQ(HostSquad(copy, 2)->name, "Гости");
    // The values worked out from the squad belong to each match, so the copy keeps its bench of
    // two.
    EXPECT_EQ(copy.Players.team[1].benchCount, 2);
}

}  // namespace
}  // namespace kestrava::testing
