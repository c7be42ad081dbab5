// Writing and reading match files. The reader trusts nothing: every line is bounded, every
// number is read digit by digit against its limit, and the first fault ends the reading.
#include "match_file.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "tactics.h"

namespace kestrava {

namespace {

// The limit counts the bytes left after NextLine has dropped a closing CR. A line of exactly 200
// bytes still passes, and the 201st is refused.
constexpr std::size_t MaxLineBytes = 200;
// A player's line and a team's name line hold a name of up to 40 characters (160 bytes).
constexpr std::size_t MaxNameLineBytes = 400;
// The writer puts this word at the head of a file, Format demands it as the first word, and
// EndsLinesInCrAlone looks for it. Changing it makes the files already written unreadable.
constexpr const char* FormatName = "kestrava-match";

// These words must stay the same as the ones ActionFault compares with, or a written file cannot
// be read back.
const char* ActionName(ActionKind kind) {
    switch (kind) {
    case ActionKind::Substitution: return "substitution";
    case ActionKind::Close: return "close";
    case ActionKind::Stop: return "stop";
    case ActionKind::Tactic: return "tactic";
    }
    // Reached for a value outside the four kinds. The reader knows no such word and would answer
    // with "unknown line".
    return "?";
}

// Joins pieces of text (GCC 12 warns wrongly about "literal" + std::string when optimising).
std::string Cat(std::initializer_list<std::string_view> parts) {
    // The parts are views, so what they point at must live until Cat returns. A std::to_string
    // written inside the call does, as temporaries last to the end of the full expression.
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// A piece of the file quoted in a message: short, and printable whatever the file held.
std::string Quote(std::string_view text) {
    std::string q = "'";
    // The count is in bytes, not characters, which bounds the message whatever the length of the
    // damaged text.
    for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes outside plain ASCII become '?', one for each byte, so a Cyrillic letter, two bytes
        // in UTF-8, shows as two question marks.
        q += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (text.size() > 40) q += "...";
    return q + "'";
}

// A whole number 0..max written with digits only.
std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t max) {
    // Without the test for empty text, a missing number would come out as 0. Leading zeros are
    // allowed but count toward the 19 digits.
    if (text.empty() || text.size() > 19) return std::nullopt;  // 19 digits cannot overflow 64 bits
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "61250" the value runs 6, 61, 612, 6125, 61250.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The limit is checked once at the end, which is enough because the length test has already
    // ruled out an overflow on the way.
    if (value > max) return std::nullopt;
    return value;
}

// Splits a line at runs of spaces and tabs. The words are views into the line and copy nothing, so
// they are valid while the file's text is. A line of blanks gives an empty list, which callers
// must test before using w[0].
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size() && words.size() < 8) {  // no line of the format has more
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave i equal to start, so they add no empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    // The rest goes in unsplit as a ninth entry, enough to fail the exact word counts the callers
    // ask for. A player's line is longer than this by nature, so SquadLine splits it again for
    // itself.
    if (i < line.size()) words.push_back(line.substr(i));  // too many words: one more to say so
    return words;
}

// Reads one text from front to back, once. ReadInto takes line after line from NextLine and offers
// each to Header, SquadLine and Action in turn; these fill file_ or leave a message in error_. The
// flags kept between lines enforce the order: format line, header and squads, actions, "end".
// Nothing is reset, so each text needs a reader of its own.
class FileReader {
public:
    // Keeps a view and copies nothing: the caller's text must outlive the reader.
    explicit FileReader(std::string_view text) : text_(text) {}

    // Returns true only when a format line, a complete header, squads that pass CheckSquads and
    // "end" have all been seen. On a false return, error holds one message and out has not been
    // touched.
    bool ReadInto(MatchFile& out, std::string& error) {
        if (text_.size() > MatchFileMaxBytes)
            return Fail(error, Cat({"the file is too large for a match file (over ",
                                    std::to_string(MatchFileMaxBytes / 1024), " KB)"}));
        // The byte-order mark some editors put before UTF-8 text.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        // Another program's text: its bytes would be taken for damage line by line.
        if (text_.substr(0, 2) == "\xFF\xFE" || text_.substr(0, 2) == "\xFE\xFF")
            return Fail(error, "the file is UTF-16 text; a match file is UTF-8 (save it again as UTF-8)");
        // Must come after the byte-order mark has been skipped, since it looks at the text from
        // pos_, and before the first NextLine. Split at LF, such a file would look like one long
        // line and be blamed for its length.
        if (EndsLinesInCrAlone())
            return Fail(error,
                        "the file's lines end in CR alone (as old Mac programs wrote them); a match file's lines end "
                        "in LF or CR LF");
        std::string_view line;
        bool started = false;
        bool ended = false;
        while (NextLine(line)) {
            const bool nameLine =
                line.starts_with("player ") || line.starts_with("team1-name ") || line.starts_with("team2-name ");
            // The length is tested before the line is split or taken for a comment, so a comment
            // that is too long is refused as well.
            if (line.size() > (nameLine ? MaxNameLineBytes : MaxLineBytes)) {
                // Before the format line, a long line of anything else (noise, a picture) is
                // simply not a match file.
                if (!started && line.front() != '#' && !line.starts_with(FormatName))
                    return FailAt(error, NotAMatchFile());
                return FailAt(error, "the line is too long");
            }
            // The empty test comes first because front() needs at least one character.
            if (line.empty() || line.front() == '#') continue;
            const std::vector<std::string_view> w = Words(line);
            // A line of blanks is not empty but has no words, and the code below reads w[0].
            if (w.empty()) continue;
            // Comments and blank lines have already been passed over, so they may still follow
            // "end"; a second "end" may not.
            if (ended) return FailAt(error, "nothing may follow 'end'");
            if (!started) {
                if (!Format(w, error)) return false;
                started = true;
                continue;
            }
            // An "end" with more words on its line falls through to Action, which calls it an
            // unknown line.
            if (w[0] == "end" && w.size() == 1) {
                // ActionFault makes the same check at the first action. This one is needed for a
                // file that holds no action.
                if (const char* key = MissingKey()) return FailAt(error, HeaderMissing(key));
                if (!CheckFileSquads(error)) return false;
                ended = true;
                continue;
            }
            // The order matters: Header and SquadLine return true for a line that is theirs even
            // when it is wrong, so Action does not report it a second time as unknown.
            if (!Header(w) && !SquadLine(w, line)) Action(w);
            // The three handlers report through error_, not through their result, so this is where
            // a faulty line stops the reading.
            if (!error_.empty()) return Fail(error, error_);
        }
        // Also the answer for a text that holds nothing but comments and blank lines.
        if (!started) return Fail(error, "the file is empty: not a match file");
        if (!ended) return Fail(error, "the file is cut short (its last line, 'end', is missing)");
        // The caller's file is assigned here and nowhere earlier, which is what leaves it as it
        // was after a failure.
        out = file_;
        return true;
    }

private:
    // Hands out the next line without its line end, and returns false once the text is used up. A
    // line feed at the very end of the text does not produce one more empty line.
    bool NextLine(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find('\n', pos_);
        // The last line may lack its line feed; it then runs to the end of the text.
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        // Takes off one CR, so files with CR LF line ends read the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Steps over the line feed. After a last line without one, pos_ is one past the text's
        // size, which the test at the top allows for.
        pos_ = stop + 1;
        // Comments and blank lines are counted too, so the number in a message is the one a text
        // editor shows.
        ++lineNumber_;
        return true;
    }

    // Returns false so that a caller can set the message and leave in one statement.
    bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    // For faults of the line being read; lineNumber_ is 1 for the first line of the text.
    bool FailAt(std::string& error, const std::string& message) {
        return Fail(error, Cat({"line ", std::to_string(lineNumber_), ": ", message}));
    }
    // Sets the one message of a line that is wrong; true so that the line counts as taken.
    bool Wrong(const std::string& message) {
        // The first message stays and later ones are dropped. An empty message is no fault: Action
        // passes ActionFault's result straight in, and that is empty for a line that was taken.
        if (error_.empty() && !message.empty()) error_ = Cat({"line ", std::to_string(lineNumber_), ": ", message});
        return true;
    }

    // A match file (its format line or a comment first) whose first line end is a CR with no
    // LF after it. Noise with a CR in it is told as noise.
    bool EndsLinesInCrAlone() const {
        const std::string_view rest = text_.substr(pos_);
        // Only a text that begins like a match file is judged by its line ends; other texts go on
        // to the message that they are not one.
        if (!rest.starts_with(FormatName) && !rest.starts_with('#')) return false;
        const std::size_t end = rest.find_first_of("\r\n");
        // "#a", CR, "seed" gives true, and "#a", CR, LF gives false. A CR as the very last byte
        // counts as alone, and that test comes first so that rest[end + 1] is not read past the
        // end.
        return end != std::string_view::npos && rest[end] == '\r' && (end + 1 == rest.size() || rest[end + 1] != '\n');
    }

    static std::string NotAMatchFile() {
        return Cat({"not a Kestrava match file (it must begin with '", FormatName, " ",
                    std::to_string(MatchFileOldestVersion), "')"});
    }

    // Takes the first line that is neither blank nor a comment. It must have exactly two words,
    // the format's name and a version.
    bool Format(const std::vector<std::string_view>& w, std::string& error) {
        if (w[0] != FormatName) return FailAt(error, NotAMatchFile());
        // The limit is far above the versions in use, so a file of version 3 is told its version
        // number and the range that can be played, while "x" is told as damage.
        const std::optional<std::uint64_t> version = w.size() == 2 ? Number(w[1], 1000000) : std::nullopt;
        if (!version) return FailAt(error, Cat({"the format line is damaged: ", Quote(w.size() > 1 ? w[1] : "")}));
        if (*version < MatchFileOldestVersion || *version > MatchFileVersion)
            return FailAt(error, Cat({"the file is of format version ", std::to_string(*version),
                                      "; this program plays versions ", std::to_string(MatchFileOldestVersion), " to ",
                                      std::to_string(MatchFileVersion)}));
        // SquadLine needs the version later, to refuse version 2 lines in a version 1 file.
        version_ = static_cast<int>(*version);
        return true;
    }

    // Header keys, in the order the writer writes them.
    enum Key { Seed, Competition, Round, Team1, Team2, UserClub, Watched, Tactic1, Tactic2, Provider, KeyCount };
    // Turns a Key into its word in the file. Header searches with it and MissingKey names the
    // absent line with it, so a new key needs a case here; otherwise it would answer to
    // "provider".
    static const char* KeyName(std::size_t key) {
        switch (key) {
        case Seed: return "seed";
        case Competition: return "competition";
        case Round: return "round";
        case Team1: return "team1-id";
        case Team2: return "team2-id";
        case UserClub: return "user-club";
        case Watched: return "watched";
        case Tactic1: return "tactic1";
        case Tactic2: return "tactic2";
        default: return "provider";
        }
    }

    // The tactic lines came with tactics: a file written before them starts in defence.
    const char* MissingKey() const {
        // Gives the first missing key in the order of the enum, whatever the order of the lines in
        // the file.
        for (std::size_t k = 0; k < KeyCount; ++k)
            if (!seen_[k] && k != Tactic1 && k != Tactic2) return KeyName(k);
        return nullptr;
    }
    static std::string HeaderMissing(const char* key) { return Cat({"the header's line '", key, "' is missing"}); }

    // True when w is a header line (taken, or wrong with error_ set).
    bool Header(const std::vector<std::string_view>& w) {
        // Stays -1 when the first word is no header key; the line is then left for SquadLine or
        // Action.
        int key = -1;
        for (int k = 0; k < KeyCount; ++k)
            if (w[0] == KeyName(static_cast<std::size_t>(k))) key = k;
        if (key < 0) return false;
        if (w.size() != 2) return Wrong(Cat({"'", w[0], "' takes one value"}));
        // Actions are checked against header values such as watched, so those may not change once
        // the first action has been read.
        if (actionsStarted_) return Wrong(Cat({"'", w[0], "' belongs to the header, before the actions"}));
        if (seen_[static_cast<std::size_t>(key)]) return Wrong(Cat({"'", w[0], "' is given twice"}));
        // Marked before the value is checked. That does no harm, as a wrong value ends the
        // reading.
        seen_[static_cast<std::size_t>(key)] = true;
        const std::string_view v = w[1];
        // The cast narrows to the field's own type, so max must fit that type: 2147483647 is the
        // largest value an int32_t holds.
        const auto number = [&](std::uint64_t max, auto& target) {
            const std::optional<std::uint64_t> n = Number(v, max);
            if (!n)
                return Wrong(
                    Cat({"'", w[0], "' must be a whole number from 0 to ", std::to_string(max), ", not ", Quote(v)}));
            target = static_cast<std::remove_reference_t<decltype(target)>>(*n);
            return true;
        };
        // Calls set with true for the first word and false for the second, so the order of the two
        // words in a call decides the meaning.
        const auto choice = [&](const char* a, const char* b, auto set) {
            if (v != a && v != b) return Wrong(Cat({"'", w[0], "' must be ", a, " or ", b, ", not ", Quote(v)}));
            set(v == a);
            return true;
        };
        // Stores the code TacticFromKey gives for the word, not the word itself.
        const auto tactic = [&](std::int32_t& target) {
            const std::optional<int> code = TacticFromKey(v);
            if (!code) return Wrong(Cat({"'", w[0], "' must be ", TacticKeyList(), ", not ", Quote(v)}));
            target = *code;
            return true;
        };
        switch (key) {
        case Seed: return number(MatchFileMaxSeed, file_.seed);
        case Competition: return choice("cup", "league", [&](bool cup) { file_.cup = cup; });
        case Round: return number(255, file_.roundCode);
        case Team1: return number(2147483647, file_.team1Id);
        case Team2: return number(2147483647, file_.team2Id);
        case UserClub: return number(255, file_.userClubId);
        case Watched: return choice("yes", "no", [&](bool yes) { file_.watched = yes; });
        case Tactic1: return tactic(file_.tactic1);
        case Tactic2: return tactic(file_.tactic2);
        case Provider:
            return choice("zero", "random", [&](bool zero) {
                file_.provider = zero ? MatchFile::Provider::Zero : MatchFile::Provider::Random;
            });
        }
        // Each of the ten keys returns from within the switch, so no header line gets here.
        return false;
    }
    // The version 2 lines: user-team, a team's name and a player (true when w is one of them,
    // taken or wrong with error_ set).
    bool SquadLine(const std::vector<std::string_view>& w, std::string_view line) {
        const bool userTeam = w[0] == "user-team";
        const bool teamName = w[0] == "team1-name" || w[0] == "team2-name";
        const bool player = w[0] == "player";
        if (!userTeam && !teamName && !player) return false;
        // The writer keeps to the same rule: it heads a file with version 2 as soon as it has one
        // of these lines to write.
        if (version_ < 2) return Wrong(Cat({"'", w[0], "' came with format version 2; this file is version 1"}));
        if (actionsStarted_) return Wrong(Cat({"'", w[0], "' belongs to the header, before the actions"}));
        if (userTeam) {
            if (w.size() != 2 || (w[1] != "1" && w[1] != "2"))
                return Wrong(Cat({"'user-team' must be 1 or 2, not ", Quote(w.size() > 1 ? w[1] : "")}));
            // 0 stands for "not given", and the line itself can set only 1 or 2, so no separate
            // flag is needed to notice a repeat.
            if (file_.userTeam != 0) return Wrong("'user-team' is given twice");
            file_.userTeam = w[1] == "1" ? 1 : 2;
            return true;
        }
        // What follows the key and one space is the text, exactly (a name may hold spaces).
        const auto rest = [&](std::size_t words) {
            std::size_t i = 0;
            for (std::size_t k = 0; k < words; ++k) {
                while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            }
            // Skips one separating character and keeps the rest as it stands, so a second space
            // after the key becomes part of the name.
            return i < line.size() ? line.substr(i + 1) : std::string_view{};
        };
        if (teamName) {
            const int team = w[0] == "team1-name" ? 1 : 2;
            // A flag of its own is needed: the squad may already exist through its player lines,
            // and an empty name would look like one not given.
            bool& seen = nameSeen_[static_cast<std::size_t>(team - 1)];
            if (seen) return Wrong(Cat({"'", w[0], "' is given twice"}));
            seen = true;
            // Squad creates the team's squad if this is its first line, so the name may come
            // before or after the players.
            Squad(team).name = std::string(rest(1));
            return true;
        }
        // The list from Words stops splitting after eight words, too early for a player's line, so
        // the line is split again here.
        std::vector<std::string_view> words;  // the twelve values after the key, before the name
        {
            std::size_t i = 0;
            for (std::size_t k = 0; k <= 12; ++k) {
                while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
                const std::size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                // Word 0 is the key "player" and is left out, so words[0] is the team and
                // words[11] the last rating.
                if (i > start && k > 0) words.push_back(line.substr(start, i - start));
            }
        }
        // Past this point words[0] to words[11] exist and the name has at least one character,
        // which the indexing below relies on.
        if (words.size() < 12 || rest(13).empty())
            return Wrong("'player' takes: team, pitch or bench, row, id, number, seven ratings and the name");
        const std::optional<std::uint64_t> team = Number(words[0], 2);
        if (!team || *team < 1) return Wrong(Cat({"the team must be 1 or 2, not ", Quote(words[0])}));
        if (words[1] != "pitch" && words[1] != "bench")
            return Wrong(Cat({"the list must be pitch or bench, not ", Quote(words[1])}));
        TeamSquad& squad = Squad(static_cast<int>(*team));
        const bool pitch = words[1] == "pitch";
        std::vector<SquadPlayer>& list = pitch ? squad.pitch : squad.bench;
        // With the pitch filled first, a row's place in its list is settled when it is read.
        if (!pitch && squad.pitch.size() < PitchPlayers)
            return Wrong(Cat({"team ", words[0], "'s bench comes before its eleven on the pitch"}));
        const std::size_t most = pitch ? PitchPlayers : MaxBenchPlayers;
        // A full list expects row most + 1, which Number refuses as over its limit, so the list
        // cannot grow past most.
        const std::optional<std::uint64_t> row = Number(words[2], most);
        // Rows must count up by one: with two players in the list only 3 is accepted. This rules
        // out gaps and repeats without any sorting.
        if (!row || *row != list.size() + 1)
            return Wrong(Cat({"team ", words[0], "'s ", words[1], " row must be ",
                              list.size() < most ? std::to_string(list.size() + 1) : "no more (the list is full)",
                              " here, not ", Quote(words[2])}));
        SquadPlayer p;
        const std::optional<std::uint64_t> id = Number(words[3], static_cast<std::uint64_t>(MaxPlayerId));
        if (!id)
            return Wrong(Cat(
                {"the id must be a whole number from 0 to ", std::to_string(MaxPlayerId), ", not ", Quote(words[3])}));
        p.id = static_cast<std::int64_t>(*id);
        // Number accepts 0, so the lower bound needs its own test; the ratings below are handled
        // in the same way.
        const std::optional<std::uint64_t> number = Number(words[4], MaxShirtNumber);
        if (!number || *number < MinShirtNumber)
            return Wrong(Cat({"the shirt number must be 1 to 99, not ", Quote(words[4])}));
        p.number = static_cast<int>(*number);
        for (int k = 0; k < RatingCount; ++k) {
            // The ratings follow team, list, row, id and number, so rating 0 is words[5] and
            // rating 6 is words[11].
            const std::string_view v = words[5 + static_cast<std::size_t>(k)];
            const std::optional<std::uint64_t> r = Number(v, MaxRating);
            if (!r || *r < MinRating)
                return Wrong(Cat({"the rating '", RatingKey(k), "' must be a whole number 1 to 99, not ", Quote(v)}));
            p.ratings.value[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(*r);
        }
        // Thirteen words, the key and twelve values, come before the name, hence 13 here against 1
        // for a team's name.
        p.name = std::string(rest(13));
        list.push_back(std::move(p));
        return true;
    }
    // Creates the squad at the first line that mentions the team. A squad that exists is therefore
    // one the file spoke of, and a team without one keeps an empty optional.
    TeamSquad& Squad(int team) {
        std::optional<TeamSquad>& s = team == 1 ? file_.squad1 : file_.squad2;
        if (!s) s.emplace();
        return *s;
    }
    // The squads as the engine checks them (a team's name with no players is a squad short of
    // its eleven).
    bool CheckFileSquads(std::string& error) {
        // Runs at "end", when both squads are complete. The fault may lie in several lines
        // together, so the message carries no line number.
        if (const std::optional<SquadError> e = CheckSquads(file_.squad1, file_.squad2))
            return Fail(error, Cat({"the squads: ", e->message}));
        return true;
    }
    // The bench rows the user's team has: its squad's bench, at most the four of the lists.
    std::uint64_t UserBenchRows() const {
        // A team named by user-team wins. Otherwise team 2 is the user's when its id equals the
        // club's: with team1-id, team2-id and user-club all 0, that is team 2.
        const int team = file_.userTeam != 0 ? file_.userTeam : file_.team2Id == file_.userClubId ? 2 : 1;
        const std::optional<TeamSquad>& s = team == 1 ? file_.squad1 : file_.squad2;
        // A squad with two on its bench gives 2, one with nobody gives 0, and a team without a
        // squad gets the default number.
        return s ? std::min<std::uint64_t>(DefaultBenchPlayers, s->bench.size()) : DefaultBenchPlayers;
    }

    // An action line (taken, or wrong with error_ set).
    void Action(const std::vector<std::string_view>& w) { Wrong(ActionFault(w)); }

    // What is wrong with an action line; empty when it was taken.
    std::string ActionFault(const std::vector<std::string_view>& w) {
        ActionKind kind;
        // Counts the key too: close and stop have a key, a time and an order.
        std::size_t words = 3;
        if (w[0] == "substitution") {
            kind = ActionKind::Substitution;
            // A host's substitution for the team other than the user's names that team last.
            words = w.size() == 6 ? 6 : 5;
        } else if (w[0] == "close") {
            kind = ActionKind::Close;
        } else if (w[0] == "stop") {
            kind = ActionKind::Stop;
        } else if (w[0] == "tactic") {
            kind = ActionKind::Tactic;
            words = 5;
        } else {
            return Cat({"unknown line ", Quote(w[0])});
        }
        // The first action closes the header. With the header known to be complete, the checks
        // below can rely on watched, the team ids and the squads, none of which can change from
        // here on.
        if (!actionsStarted_) {
            if (const char* key = MissingKey()) return HeaderMissing(key);
            actionsStarted_ = true;
        }
        if (w.size() != words)
            return Cat({"'", w[0], "' takes ", std::to_string(words - 1),
                        kind == ActionKind::Substitution ? " numbers: time, order, pitch row, bench row (and a team)"
                        : kind == ActionKind::Tactic     ? " values: time, order, team, tactic"
                                                         : " numbers: time, order"});
        // Set by a stop as well as by a close.
        if (closed_) return "nothing may follow a close but 'end'";
        // Tested before the action is added, so the list holds at most MatchFileMaxActions
        // entries.
        if (file_.actions.size() >= MatchFileMaxActions)
            return Cat({"more than ", std::to_string(MatchFileMaxActions), " actions"});
        const std::optional<std::uint64_t> time = Number(w[1], static_cast<std::uint64_t>(MatchFileMaxTime));
        if (!time)
            return Cat({"the time must be a whole number of ms from 0 to ", std::to_string(MatchFileMaxTime), ", not ",
                        Quote(w[1])});
        const std::optional<std::uint64_t> order = Number(w[2], static_cast<std::uint64_t>(MatchFileMaxOrder));
        if (!order)
            return Cat({"the order must be a whole number from 0 to ", std::to_string(MatchFileMaxOrder), ", not ",
                        Quote(w[2])});
        UserAction a;
        a.kind = kind;
        // The casts lose nothing, since both numbers were held to their limits above.
        a.at = {static_cast<Millis>(*time), static_cast<std::int32_t>(*order)};
        // Nobody moves in a match nobody watches: it takes no substitution and no tactic, and
        // is closed whenever its host closes it.
        if (!file_.watched && (kind == ActionKind::Substitution || kind == ActionKind::Tactic))
            return Cat({"a match that is not watched takes no ", w[0], ": nobody in it moves"});
        // Only an earlier moment is refused; an action at the same moment as the one before it may
        // follow.
        if (!file_.actions.empty() && a.at < file_.actions.back().at)
            return "the actions are out of order: this one comes before the one above it";
        if (kind == ActionKind::Substitution) {
            // Number also lets 0 through, so the test after it sets the lower end: rows count from
            // 1.
            const std::optional<std::uint64_t> row = Number(w[3], 11);
            if (!row || *row < 1)
                return Cat({"the pitch row must be 1 to 11 (a player on the pitch), not ", Quote(w[3])});
            const std::uint64_t benchRows = UserBenchRows();
            // Answered separately because the message below would otherwise offer the range 1 to
            // 0.
            if (benchRows == 0) return "the user's team has nobody on its bench: it makes no substitution";
            const std::optional<std::uint64_t> bench = Number(w[4], benchRows);
            if (!bench || *bench < 1)
                return Cat({"the bench row must be 1 to ", std::to_string(benchRows), ", not ", Quote(w[4])});
            a.pitchRow = static_cast<std::int32_t>(*row);
            a.benchRow = static_cast<std::int32_t>(*bench);
            // Without the sixth word a.team keeps the value UserAction starts with. The writer
            // leaves the team out when it is 0.
            if (w.size() == 6) {
                const std::optional<std::uint64_t> team = Number(w[5], 2);
                if (!team || *team < 1) return Cat({"the team must be 1 or 2, not ", Quote(w[5])});
                a.team = static_cast<std::int32_t>(*team);
            }
        } else if (kind == ActionKind::Tactic) {
            const std::optional<std::uint64_t> team = Number(w[3], 2);
            if (!team || *team < 1) return Cat({"the team must be 1 or 2, not ", Quote(w[3])});
            const std::optional<int> tactic = TacticFromKey(w[4]);
            if (!tactic) return Cat({"the tactic must be ", TacticKeyList(), ", not ", Quote(w[4])});
            a.team = static_cast<std::int32_t>(*team);
            a.tactic = *tactic;
        } else {
            // Close and stop carry no values beyond their moment; all they add is that no action
            // may follow.
            closed_ = true;
        }
        file_.actions.push_back(a);
        // The empty text tells Wrong that the line was taken.
        return {};
    }

    // Not owned: a view of the caller's text.
    std::string_view text_;
    // Where the next line starts, in bytes from the start of the text.
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    // Filled line by line and handed over in ReadInto once everything has passed.
    MatchFile file_;
    // One flag for each Key, used to refuse repeats and to find what is missing.
    std::array<bool, KeyCount> seen_{};
    bool actionsStarted_ = false;
    int version_ = MatchFileOldestVersion;
    std::array<bool, 2> nameSeen_{};
    bool closed_ = false;
    // Empty as long as no handler has found a fault.
    std::string error_;
};

}  // namespace

// Writes in the order the reader demands: format line, header, squads, actions, "end". Values are
// written as they are, without range checks, and actions in the order of the list, so the text
// reads back only if the caller has kept to the reader's limits and order.
std::string WriteMatchFile(const MatchFile& file) {
    // Version 1 unless the file holds what came with version 2, so such files stay as they were.
    const bool newer = file.userTeam != 0 || file.squad1 || file.squad2;
    std::string text = Cat({FormatName, " ", newer ? std::to_string(MatchFileVersion) : "1", "\n"});
    text += "# A Kestrava match. Play it again:  kestrava --headless --trace t.csv FILE   (or --replay FILE)\n";
    text += Cat({"seed ", std::to_string(file.seed), "\n"});
    text += Cat({"competition ", file.cup ? "cup" : "league", "\n"});
    text += Cat({"round ", std::to_string(file.roundCode), "\n"});
    text += Cat({"team1-id ", std::to_string(file.team1Id), "\n"});
    text += Cat({"team2-id ", std::to_string(file.team2Id), "\n"});
    text += Cat({"user-club ", std::to_string(file.userClubId), "\n"});
    text += Cat({"watched ", file.watched ? "yes" : "no", "\n"});
    text += Cat({"tactic1 ", TacticKey(file.tactic1), "\n"});
    text += Cat({"tactic2 ", TacticKey(file.tactic2), "\n"});
    text += Cat({"provider ", file.provider == MatchFile::Provider::Zero ? "zero" : "random", "\n"});
    // 0 is left out because the reader accepts only 1 or 2; a missing line reads back as 0.
    if (file.userTeam != 0) text += Cat({"user-team ", std::to_string(file.userTeam), "\n"});
    for (int team = 1; team <= 2; ++team) {
        const std::optional<TeamSquad>& s = team == 1 ? file.squad1 : file.squad2;
        if (!s) continue;
        const std::string t = std::to_string(team);
        if (!s->name.empty()) text += Cat({"team", t, "-name ", s->name, "\n"});
        // The line naming the columns is written once, above the first squad in the file: team
        // 1's, or team 2's when team 1 has none.
        if (team == 1 || !file.squad1)
            text +=
                "# player, team, pitch or bench, row, id, number, pace, ball control, passing, shooting, tackling, "
                "discipline, goalkeeping, name\n";
        // Pitch first, then bench, since the reader refuses a bench row before the eleven are
        // complete.
        for (int bench = 0; bench <= 1; ++bench) {
            const std::vector<SquadPlayer>& list = bench ? s->bench : s->pitch;
            for (std::size_t row = 0; row < list.size(); ++row) {
                const SquadPlayer& p = list[row];
                // Rows count from 1 in the file and from 0 in the list.
                text += Cat({"player ", t, bench ? " bench " : " pitch ", std::to_string(row + 1), " ",
                             std::to_string(p.id), " ", std::to_string(p.number)});
                // std::to_string takes the byte as an int, so a rating of 50 is written as "50"
                // and not as the character with that code.
                for (const std::uint8_t r : p.ratings.value) text += Cat({" ", std::to_string(r)});
                // The name goes last because it may hold spaces: the reader takes all that is left
                // of the line.
                text += Cat({" ", p.name, "\n"});
            }
        }
    }
    if (!file.actions.empty())
        text += "# action, the match's time in ms (pauses not counted), order at that instant, then its values\n";
    for (const UserAction& a : file.actions) {
        text += Cat({ActionName(a.kind), " ", std::to_string(a.at.time), " ", std::to_string(a.at.order)});
        // The team is added only when one is set, which gives the five or six words ActionFault
        // accepts.
        if (a.kind == ActionKind::Substitution)
            text += Cat({" ", std::to_string(a.pitchRow), " ", std::to_string(a.benchRow)}) +
                    (a.team != 0 ? " " + std::to_string(a.team) : std::string());
        if (a.kind == ActionKind::Tactic) text += Cat({" ", std::to_string(a.team), " ", TacticKey(a.tactic)});
        text += "\n";
    }
    // The reader takes a file without this line as cut short, so it must be written even when
    // there are no actions.
    text += "end\n";
    return text;
}

bool ReadMatchFile(std::string_view text, MatchFile& file, std::string& error) {
    // The reader lives only for this call, so its view of text cannot outlast the caller's bytes.
    return FileReader(text).ReadInto(file, error);
}

}  // namespace kestrava
