// The rating keys, the default squad and the check of a host's squad.
#include "squads.h"

#include <set>

namespace kestrava {

// The switch has no default, so a compiler that checks enum switches can point out a Rating
// without a key. A kind outside the enum falls through to the return below.
std::string_view RatingKey(int kind) {
    switch (static_cast<Rating>(kind)) {
    case Rating::Pace: return "pace";
    case Rating::BallControl: return "ball_control";
    case Rating::Passing: return "passing";
    case Rating::Shooting: return "shooting";
    case Rating::Tackling: return "tackling";
    case Rating::Discipline: return "discipline";
    case Rating::Goalkeeping: return "goalkeeping";
    }
    // An empty view marks an unknown kind; callers have to test for it, as no error is raised.
    return {};
}

// Searches through RatingKey itself rather than a second table, so the two directions cannot
// disagree. The match is exact: "Pace" or "pace " finds nothing.
std::optional<Rating> RatingFromKey(std::string_view key) {
    for (int k = 0; k < RatingCount; ++k)
        if (RatingKey(k) == key) return static_cast<Rating>(k);
    return std::nullopt;
}

// Id and shirt number both equal k, which makes them unique within the team as CheckSquad demands.
// Two default squads carry the same ids; CheckSquads does not compare the teams with each other.
TeamSquad DefaultSquad() {
    TeamSquad s;
    for (int k = 1; k <= PitchPlayers + DefaultBenchPlayers; ++k) {
        SquadPlayer p;
        p.id = k;
        p.name = "Игрок " + std::to_string(k);
        p.number = k;
        (k <= PitchPlayers ? s.pitch : s.bench).push_back(std::move(p));
    }
    return s;
}

// Decodes UTF-8 strictly and counts code points, not bytes. The lead byte gives the length and the
// top bits, and each continuation byte adds six more: D0 99 gives 0x10, then 0x10 << 6 | 0x19 =
// 0x419, one character from two bytes. Empty text is valid and counts 0, so a caller that needs a
// name must test for that itself.
std::optional<std::size_t> NameCharacters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            cp = lead, length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1Fu, length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0Fu, length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07u, length = 4;
        } else {
            return std::nullopt;  // a continuation byte first, or a lead byte no text has
        }
        // Must come before the loop below, which reads up to text[i + length - 1]; a character cut
        // off at the end of the text is refused here.
        if (text.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0u) != 0x80u) return std::nullopt;
            cp = cp << 6 | (c & 0x3Fu);
        }
        // Overlong two-byte forms need no test, since their leads C0 and C1 were refused above. E0
        // 80 80 decodes to 0 and is caught here; F4 90 80 80 gives 0x110000 and fails the upper
        // limit below.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // Tab, line feed and DEL count as control characters too, as do 0x80..0x9F.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (overlong || surrogate || cp > 0x10FFFF || control) return std::nullopt;
        i += length;
    }
    return characters;
}

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "team 2, bench row 3" and the like.
std::string Place(int team, SquadError::Part part, int row) {
    std::string s = "team " + std::to_string(team);
    // For Part::Team neither line adds a row, so the 0 passed with it never shows.
    if (part == SquadError::Part::Pitch) s += ", pitch row " + std::to_string(row);
    if (part == SquadError::Part::Bench) s += ", bench row " + std::to_string(row);
    return s;
}

SquadError Fault(int team, SquadError::Part part, int row, std::string field, const std::string& what) {
    SquadError e;
    e.team = team;
    e.part = part;
    e.row = row;
    e.field = std::move(field);
    // Reads e.field because field has been moved from. A bench player's number 120 gives "team 2,
    // bench row 3, number: 120 is out of range; shirt numbers are 1..99".
    e.message = Place(team, part, row) + (e.field.empty() ? "" : ", " + e.field) + ": " + what;
    return e;
}

std::optional<SquadError> CheckPlayer(const SquadPlayer& p, int team, SquadError::Part part, int row) {
    // Tested before the range, so an absent id is reported as missing; the number 0 gets the same
    // treatment below.
    if (p.id == NoPlayerId) return Fault(team, part, row, "id", "missing; every player has the host's id");
    if (p.id < 0 || p.id > MaxPlayerId)
        return Fault(
            team, part, row, "id",
            std::to_string(p.id) + " is out of range; ids are whole numbers 0.." + std::to_string(MaxPlayerId));
    if (p.name.empty()) return Fault(team, part, row, "name", "missing; every player has a name");
    const auto characters = NameCharacters(p.name);
    if (!characters) return Fault(team, part, row, "name", "not valid UTF-8 text, or it holds control characters");
    if (*characters > MaxNameCharacters)
        return Fault(
            team, part, row, "name",
            std::to_string(*characters) + " characters; a name has at most " + std::to_string(MaxNameCharacters));
    if (p.number == 0) return Fault(team, part, row, "number", "missing; every player wears a shirt number 1..99");
    if (p.number < MinShirtNumber || p.number > MaxShirtNumber)
        return Fault(team, part, row, "number", std::to_string(p.number) + " is out of range; shirt numbers are 1..99");
    for (int k = 0; k < RatingCount; ++k) {
        const int v = p.ratings.value[static_cast<std::size_t>(k)];
        if (!IsRating(v))
            return Fault(team, part, row, "rating " + Quoted(RatingKey(k)),
                         std::to_string(v) + " is out of range; ratings are whole numbers 1..99");
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first fault, in the order name, pitch size, bench size, then player by player. The
// team's name, unlike a player's, may be empty. The size checks must precede the loop, which tells
// pitch from bench by index alone.
std::optional<SquadError> CheckSquad(const TeamSquad& squad, int team) {
    using Part = SquadError::Part;
    const auto characters = NameCharacters(squad.name);
    if (!characters) return Fault(team, Part::Team, 0, "name", "not valid UTF-8 text, or it holds control characters");
    if (*characters > MaxNameCharacters)
        return Fault(
            team, Part::Team, 0, "name",
            std::to_string(*characters) + " characters; a name has at most " + std::to_string(MaxNameCharacters));
    if (squad.pitch.empty())
        return Fault(team, Part::Team, 0, "pitch", "no players, so no keeper; eleven play, row 1 the keeper");
    if (squad.pitch.size() != PitchPlayers)
        return Fault(team, Part::Team, 0, "pitch",
                     std::to_string(squad.pitch.size()) + " players; eleven play, row 1 the keeper");
    if (squad.bench.size() > MaxBenchPlayers)
        return Fault(
            team, Part::Team, 0, "bench",
            std::to_string(squad.bench.size()) + " players; a bench has at most " + std::to_string(MaxBenchPlayers));

    // Shared by pitch and bench, so a substitute cannot repeat a starter's number or id.
    std::set<int> numbers;
    std::set<std::int64_t> ids;
    for (int k = 0; k < squad.Size(); ++k) {
        const bool onPitch = k < PitchPlayers;
        const Part part = onPitch ? Part::Pitch : Part::Bench;
        // Rows count from 1 in each part: with eleven on the pitch, k = 10 is pitch row 11 and k =
        // 11 is bench row 1.
        const int row = onPitch ? k + 1 : k - PitchPlayers + 1;
        const SquadPlayer& p = squad.Member(k);
        if (auto e = CheckPlayer(p, team, part, row)) return e;
        // insert reports false for a value already present, so the later of two equal players is
        // the one named.
        if (!numbers.insert(p.number).second)
            return Fault(team, part, row, "number",
                         std::to_string(p.number) + " is worn by another player of the team");
        if (!ids.insert(p.id).second)
            return Fault(team, part, row, "id", std::to_string(p.id) + " is another player's of the team");
    }
    return std::nullopt;
}

// A team without a squad is skipped, not faulted. A fault in team 1 is returned before team 2 is
// looked at.
std::optional<SquadError> CheckSquads(const std::optional<TeamSquad>& team1, const std::optional<TeamSquad>& team2) {
    if (team1)
        if (auto e = CheckSquad(*team1, 1)) return e;
    if (team2)
        if (auto e = CheckSquad(*team2, 2)) return e;
    return std::nullopt;
}

}  // namespace kestrava
