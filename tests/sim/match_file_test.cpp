// Match files: what is written reads back the same; every file of the bad corpus
// (tests/match_files/bad: damaged, cut short, from another version, hostile) is refused with
// one line that says what is wrong; and files too large or with too many actions are refused
// without being played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../common/squads.h"
#include "engine/match_file.h"

namespace kestrava::testing {
namespace {

namespace fs = std::filesystem;

// The folder is fixed at build time through KESTRAVA_SOURCE_DIR. Its subfolders good and bad are
// listed while the tests run, so a file added to good is read and round-tripped without touching
// this code, while one added to bad also needs an entry in the map of expected messages.
const fs::path Corpus = fs::path(KESTRAVA_SOURCE_DIR) / "tests" / "match_files";

// Binary mode matters: CRLF, NUL bytes and byte-order marks must reach the reader untouched by any
// translation. A file that cannot be opened gives the same empty string as an empty one, so it
// shows up as a wrong message from the reader, not as an error here.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const Header =
    "kestrava-match 1\nseed 7\ncompetition league\nround 0\nteam1-id 0\nteam2-id 0\nuser-club 0\nwatched yes\n"
    "tactic1 defence\ntactic2 defence\nprovider zero\n";

// Two round trips. Files built in memory go through write and read and must compare equal; files
// of the good corpus go through read, write and read again, because their text need not be what
// the writer produces and only the values can be compared.
TEST(MatchFile, WhatIsWrittenReadsBackTheSame) {
    MatchFile file;
    // The seed, round and first team id stand at the top of the ranges the reader accepts, so a
    // limit set one too low, or a narrower type on the way, fails here.
    file.seed = MatchFileMaxSeed;
    file.cup = true;
    file.roundCode = 255;
    file.team1Id = 2147483647;
    file.team2Id = 5;
    file.userClubId = 5;
    file.tactic1 = 0;
    file.tactic2 = 3;
    file.provider = MatchFile::Provider::Random;
    // The order is part of the test: time must not fall, and at equal times the order number must
    // not fall. 61'250 appears with 3 and then 4, and {70'000, 6} appears twice, so equal pairs
    // must be accepted. The substitutions touch both ends of the pitch rows (1 and 11) and of the
    // bench rows (1 and 4).
    file.actions = {
        UserAction::Substitute({0, 0}, 1, 4),        UserAction::Substitute({61'250, 3}, 11, 1),
        UserAction::Substitute({61'250, 4}, 7, 2),   UserAction::ChangeTactic({70'000, 6}, 2, 0),
        UserAction::ChangeTactic({70'000, 6}, 1, 3), UserAction::Stop({MatchFileMaxTime, MatchFileMaxOrder})};
    MatchFile notWatched;  // closed at its first tick, as a headless run closes it
    // An unwatched match may carry only its ending here: the reader refuses substitutions and
    // tactic changes in it.
    notWatched.watched = false;
    notWatched.actions = {UserAction::Close({50, 2})};
    // Copied for its watched flag, which stays false; the assignment below replaces the close, so
    // the stop is the only action.
    MatchFile stoppedLater = notWatched;  // stopped in the window long after
    stoppedLater.actions = {UserAction::Stop({2'950, 0})};
    for (const MatchFile& f : {file, MatchFile{}, notWatched, stoppedLater}) {
        // A fresh target for each file, so that nothing left from the previous one can pass for a
        // value just read.
        MatchFile back;
        std::string error;
        ASSERT_TRUE(ReadMatchFile(WriteMatchFile(f), back, error)) << error << "\n" << WriteMatchFile(f);
        EXPECT_EQ(back, f);
    }
    // The good corpus: another system's line endings, a byte-order mark, the header in any
    // order, comments, a file from before tactics, a match not watched closed late.
    std::map<std::string, MatchFile> good;
    // The directory gives its files in no fixed order, so the results are kept by file name and
    // looked up after the loop.
    for (const auto& entry : fs::directory_iterator(Corpus / "good")) {
        MatchFile read;
        std::string error;
        ASSERT_TRUE(ReadMatchFile(Slurp(entry.path()), read, error)) << entry.path() << ": " << error;
        MatchFile again;
        ASSERT_TRUE(ReadMatchFile(WriteMatchFile(read), again, error)) << error;
        EXPECT_EQ(again, read) << entry.path();
        good[entry.path().filename().string()] = read;
    }
    // A name the loop did not meet gets a default MatchFile from operator[], so a missing corpus
    // file appears as wrong values below. The reference stays good through the later lookups,
    // since inserting into a std::map moves no element.
    const MatchFile& marked = good["bom_crlf.kmatch"];
    EXPECT_EQ(marked.seed, 9u);
    EXPECT_TRUE(marked.cup);
    EXPECT_EQ(marked.tactic1, 0);  // storm
    EXPECT_EQ(marked.tactic2, 1);  // attack
    ASSERT_EQ(marked.actions.size(), 1u);
    const MatchFile& old = good["before_tactics.kmatch"];
    EXPECT_EQ(old.seed, 11u);
    EXPECT_EQ(old.tactic1, 2);  // defence, as every match was then
    EXPECT_EQ(old.tactic2, 2);
    EXPECT_EQ(old.actions.size(), 2u);
    const MatchFile& late = good["not_watched_closed_late.kmatch"];
    EXPECT_FALSE(late.watched);
    // Must stop the test on failure, as the next line reads the first action.
    ASSERT_EQ(late.actions.size(), 1u);
    // This time does not fit in 32 bits, yet is under the limit of 1000000000000 ms, so it also
    // shows that times are kept whole.
    EXPECT_EQ(late.actions[0], UserAction::Close({99'999'999'999, 2}));
}

// The writer picks the lowest version that can hold the file: 1 for a plain one, 2 as soon as a
// user team or a squad is set. Both ways of needing version 2 are tried, squads with a user team
// and a user team alone.
TEST(MatchFile, SquadsAndTheUserTeamComeInVersionTwoAndReadBackTheSame) {
    MatchFile plain;
    EXPECT_TRUE(WriteMatchFile(plain).starts_with("kestrava-match 1\n")) << "a file without them stays as it was";
    MatchFile file;
    file.userTeam = 2;
    file.squad1 = NamedSquad("Северная звезда", 12, RatingValues::Uniform(99), MaxPlayerId - 30);
    file.squad1->pitch[3].name = "Жан  Пьер  ";  // spaces inside and at the end are the name's
    // One rating unlike its neighbours: with 99 everywhere, a value read back into the wrong
    // player or column would go unnoticed.
    file.squad1->pitch[0].ratings.Set(Rating::Goalkeeping, 1);
    // The low end of everything: empty name, no bench, ratings of 1.
    file.squad2 = NamedSquad("", 0, RatingValues::Uniform(1), 0);
    file.actions = {UserAction::ChangeTactic({70'000, 6}, 1, 3)};
    MatchFile onlyTeam = plain;  // the user's team named, no squads
    onlyTeam.userTeam = 1;
    for (const MatchFile& f : {file, onlyTeam}) {
        const std::string text = WriteMatchFile(f);
        EXPECT_TRUE(text.starts_with("kestrava-match 2\n")) << text;
        MatchFile back;
        std::string error;
        ASSERT_TRUE(ReadMatchFile(text, back, error)) << error << "\n" << text;
        EXPECT_EQ(back, f) << text;
    }
}

TEST(MatchFile, BadSquadLinesAreRefusedWithOneLineSayingWhy) {
    // It has no tactic lines, and the last case below is still accepted, so those lines are
    // optional.
    const std::string v2 =
        "kestrava-match 2\nseed 7\ncompetition league\nround 0\nteam1-id 0\nteam2-id 0\nuser-club 0\nwatched yes\n"
        "provider zero\n";  // lines 1..9
    // Team 1's eleven, line 10 on, with `row` (1-based) of them replaced.
    const auto eleven = [](int row = 0, const std::string& line = {}) {
        std::string text;
        for (int k = 1; k <= 11; ++k)
            text += k == row ? line + "\n"
                             : "player 1 pitch " + std::to_string(k) + " " + std::to_string(100 + k) + " " +
                                   std::to_string(k) + " 50 50 50 50 50 50 50 Игрок " + std::to_string(k) + "\n";
        return text;
    };
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {std::string(Header) + "user-team 2\nend\n", "line 12: 'user-team' came with format version 2"},
        {v2 + "user-team 3\nend\n", "line 10: 'user-team' must be 1 or 2, not '3'"},
        {v2 + eleven(3, "player 1 pitch 4 1 4 50 50 50 50 50 50 50 X") + "end\n",
         "line 12: team 1's pitch row must be 3"},
        {v2 + eleven(2, "player 1 pitch 2 102 2 50 50 50 50 100 50 50 X") + "end\n",
         "line 11: the rating 'tackling' must be a whole number 1 to 99, not '100'"},
        {v2 + eleven(2, "player 1 pitch 2 102 2 50 50 50 50 50 50 50") + "end\n", "line 11: 'player' takes: team"},
        {v2 + eleven(2, "player 1 pitch 2 102 1 50 50 50 50 50 50 50 X") + "end\n",
         "the squads: team 1, pitch row 2, number: 1 is worn by another player"},
        {v2 + eleven() + "player 1 pitch 12 200 12 50 50 50 50 50 50 50 X\nend\n",
         "line 21: team 1's pitch row must be no more (the list is full)"},
        {v2 + "player 1 bench 1 200 12 50 50 50 50 50 50 50 X\nend\n",
         "line 10: team 1's bench comes before its eleven"},
        {v2 + "team2-name Заречье\nend\n", "the squads: team 2, pitch: no players, so no keeper"},
        {v2 + "user-team 1\n" + eleven() +
             "player 1 bench 1 200 12 50 50 50 50 50 50 50 X\nplayer 1 bench 2 201 13 50 50 50 50 50 50 50 Y\n"
             "substitution 1000 0 3 3\nend\n",
         "line 24: the bench row must be 1 to 2, not '3'"},
        {v2 + "user-team 1\n" + eleven() + "substitution 1000 0 3 1\nend\n",
         "line 22: the user's team has nobody on its bench: it makes no substitution"},
        {v2 + "user-team 2\n" + eleven() + "substitution 1000 0 3 4\nend\n", ""},  // team 2 has the default bench
    };
    for (const auto& c : cases) {
        MatchFile file;
        std::string error;
        const bool read = ReadMatchFile(c.text, file, error);
        // An empty text marks a case that must be read. It has to leave the loop body here, since
        // searching for an empty string succeeds in any message.
        if (*c.says == 0) {
            EXPECT_TRUE(read) << error << "\n" << c.text;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        // Only a part of the message is compared, so the wording around it may change freely.
        EXPECT_NE(error.find(c.says), std::string::npos) << error << "\n" << c.text;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The map and the folder are held to each other in both directions: a file without an entry stops
// the test inside the loop, and an entry without a file makes the count at the end come out short.
TEST(MatchFile, EveryBadFileIsRefusedWithOneLineSayingWhy) {
    // What each file's message must say; every file of the corpus is listed here.
    const std::map<std::string, std::string> expected = {
        {"empty.kmatch", "the file is empty"},
        {"tactic_unknown.kmatch", "line 12: the tactic must be storm, attack, defence or fortress, not 'sideways'"},
        {"tactic_team_nine.kmatch", "line 12: the team must be 1 or 2, not '9'"},
        {"only_comments.kmatch", "the file is empty"},
        {"not_a_match.kmatch", "line 1: not a Kestrava match file"},
        {"other_version.kmatch", "format version 3; this program plays versions 1 to 2"},
        {"nul_in_format_line.kmatch", "line 1: the format line is damaged: '1?'"},
        {"nul_after_seed.kmatch", "line 2: 'seed' must be a whole number from 0 to 9223372036854775807, not '7?'"},
        {"random_bytes.kmatch", "line 1: not a Kestrava match file (it must begin with 'kestrava-match 1')"},
        {"utf16_with_bom.kmatch", "the file is UTF-16 text; a match file is UTF-8 (save it again as UTF-8)"},
        {"utf16_big_endian_with_bom.kmatch", "the file is UTF-16 text; a match file is UTF-8"},
        {"cr_line_ends.kmatch", "the file's lines end in CR alone (as old Mac programs wrote them)"},
        {"cr_line_ends_short.kmatch", "the file's lines end in CR alone"},
        {"truncated.kmatch", "cut short"},
        {"truncated_in_header.kmatch", "line 5: 'team1-id' takes one value"},
        {"truncated_mid_line.kmatch", "line 13: 'substitution' takes 4 numbers"},
        {"substitution_short.kmatch", "line 12: 'substitution' takes 4 numbers"},
        {"huge_seed.kmatch", "'seed' must be a whole number from 0 to 9223372036854775807"},
        {"huge_time.kmatch", "the time must be a whole number of ms"},
        {"huge_order.kmatch", "the order must be a whole number from 0 to 1000000"},
        {"negative_time.kmatch", "the time must be a whole number of ms from 0 to 1000000000000, not '-5'"},
        {"club_id_too_big.kmatch", "'team1-id' must be a whole number from 0 to 2147483647, not '2147483648'"},
        {"round_too_big.kmatch", "'round' must be a whole number from 0 to 255"},
        {"out_of_order.kmatch", "line 13: the actions are out of order"},
        {"out_of_order_same_time.kmatch", "line 13: the actions are out of order"},
        {"not_on_the_pitch.kmatch", "the pitch row must be 1 to 11 (a player on the pitch), not '12'"},
        {"pitch_row_zero.kmatch", "the pitch row must be 1 to 11"},
        {"bench_row_five.kmatch", "the bench row must be 1 to 4, not '5'"},
        {"action_after_close.kmatch", "line 13: nothing may follow a close"},
        {"two_closes.kmatch", "line 13: nothing may follow a close"},
        {"after_end.kmatch", "nothing may follow 'end'"},
        {"missing_provider.kmatch", "the header's line 'provider' is missing"},
        {"seed_twice.kmatch", "line 12: 'seed' is given twice"},
        {"seed_two_values.kmatch", "'seed' takes one value"},
        {"header_after_action.kmatch", "'round' belongs to the header"},
        {"unknown_action.kmatch", "line 12: unknown line 'formation'"},
        {"unknown_competition.kmatch", "'competition' must be cup or league, not 'friendly'"},
        {"unknown_tactic.kmatch", "'tactic2' must be storm, attack, defence or fortress, not 'catenaccio'"},
        {"line_too_long.kmatch", "line 12: the line is too long"},
        {"not_watched_with_substitution.kmatch",
         "line 12: a match that is not watched takes no substitution: nobody in it moves"},
        {"not_watched_with_tactic.kmatch", "line 12: a match that is not watched takes no tactic"},
    };
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(Corpus / "bad")) {
        const std::string name = entry.path().filename().string();
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << name << " has no expected message here";
        MatchFile file;
        // A mark to look for after the refusal: the reader may fill the caller's object only once
        // the whole text is accepted, even when the seed line itself was good.
        file.seed = 123;
        std::string error;
        EXPECT_FALSE(ReadMatchFile(Slurp(entry.path()), file, error)) << name;
        EXPECT_NE(error.find(it->second), std::string::npos) << name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << name << ": " << error;
        EXPECT_EQ(file.seed, 123u) << name << ": a refused file leaves the match file as it was";
        ++seen;
    }
    EXPECT_EQ(seen, int(expected.size())) << "a listed file is missing from the corpus";
}

// Each text is well formed except for the one limit it breaks, so no other check can refuse it
// first.
TEST(MatchFile, FilesTooLargeOrWithTooManyActionsAreRefused) {
    struct TCase {
        const char* what;
        std::string text;
        const char* message;
    };
    std::string many = Header;
    // The <= gives one action more than allowed, 10001 in all. They share one time and order,
    // which the ordering rule accepts. At 24 bytes a line they come to about 240 KB, which must
    // stay below MatchFileMaxBytes or the size message would come instead.
    for (std::size_t i = 0; i <= MatchFileMaxActions; ++i) many += "substitution 1000 0 1 1\n";
    many += "end\n";
    // Grown with comment lines only, so no actions are counted, and the loop stops at the first
    // length past the limit.
    std::string large = Header;
    while (large.size() <= MatchFileMaxBytes) large += "# padding padding padding padding padding padding\n";
    // Closes the text properly, so that it cannot be refused as cut short.
    large += "end\n";
    const TCase cases[] = {
        {"too many actions", many, "more than 10000 actions"},
        {"too large", large, "the file is too large"},
    };
    for (const TCase& c : cases) {
        MatchFile file;
        std::string error;
        EXPECT_FALSE(ReadMatchFile(c.text, file, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace kestrava::testing
