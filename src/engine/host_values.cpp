// The host's values: their one check and the one place they are applied.
#include "host_values.h"

#include "restarts.h"
#include "tactics.h"

namespace kestrava {

// Widens each field to 64 bits without judging it, so a tactic code outside the enum's names
// reaches HostValuesProblems unchanged. The braces fill HostNumbers by position, so this order
// must follow the struct's fields.
HostNumbers NumbersOf(const HostValues& v) {
    return {v.team1Id,
            v.team2Id,
            v.round,
            v.userClub,
            std::int64_t(v.competition),
            v.watched ? 1 : 0,
            std::int64_t(v.tactic1),
            std::int64_t(v.tactic2)};
}

std::vector<std::string> HostValuesProblems(const HostNumbers& v) {
    std::vector<std::string> problems;
    // Both ends are allowed: 255 passes for the round, while 256 and -1 each add a sentence.
    // Nothing stops at the first problem, so one call reports them all.
    const auto range = [&](const char* name, std::int64_t value, std::int64_t max) {
        if (value < 0 || value > max)
            problems.push_back("host value " + std::string(name) + " is " + std::to_string(value) + ", not 0.." +
                               std::to_string(max));
    };
    range("round", v.round, 255);
    range("user_club", v.userClub, 255);
    range("competition", v.competition, 1);
    range("watched", v.watched, 1);
    range("tactic1", v.tactic1, TacticCount - 1);
    range("tactic2", v.tactic2, TacticCount - 1);
    // The largest 32-bit signed number, so an id that passes survives the cast in ValuesOf.
    range("team1_id", v.team1Id, 2147483647);
    range("team2_id", v.team2Id, 2147483647);
    return problems;
}

std::vector<std::string> HostValuesProblems(const HostValues& values) { return HostValuesProblems(NumbersOf(values)); }

std::string JoinProblems(const std::vector<std::string>& problems, const char* separator) {
    std::string text;
    // The separator goes in front of each problem once there is text before it, so "a" and "b"
    // with ", " give "a, b" with nothing trailing.
    for (const std::string& problem : problems) text += (text.empty() ? "" : separator) + problem;
    return text;
}

// The casts check nothing: a round of 300 would wrap to 44. Call this only when HostValuesProblems
// returned an empty list for the same numbers.
HostValues ValuesOf(const HostNumbers& v) {
    HostValues values;
    values.team1Id = std::int32_t(v.team1Id);
    values.team2Id = std::int32_t(v.team2Id);
    values.round = std::uint8_t(v.round);
    values.userClub = std::uint8_t(v.userClub);
    values.competition = Competition(v.competition);
    values.watched = v.watched != 0;
    values.tactic1 = Tactic(v.tactic1);
    values.tactic2 = Tactic(v.tactic2);
    return values;
}

void ApplyHostValues(Match& m, const HostValues& values) {
    m.Team1Id = values.team1Id;
    m.Team2Id = values.team2Id;
    m.RoundCode = values.round;
    m.UserClubId = values.userClub;
    // Anything other than Cup is played as a league match.
    m.CompetitionMode = values.competition == Competition::Cup ? cmCup : cmLeague;
    m.WatchMatch = values.watched;
    // A code that is no tactic is refused here too (the match keeps the reset's defence);
    // the program and the library refuse such values before a match starts.
    SetTactic(m, 1, int(values.tactic1));
    SetTactic(m, 2, int(values.tactic2));
}

// The host's values must come last: set after them, the two defaults would turn a cup match into a
// league one and an unwatched match into a watched one.
void DeclareMatch(Match& m, const std::optional<HostValues>& host) {
    ResetMatch(m);
    m.CompetitionMode = cmLeague;
    m.WatchMatch = true;
    if (host) ApplyHostValues(m, *host);
}

// The int is compared before it is narrowed; cast first, 257 would become 1 and name team 1.
void NameUserTeam(Match& m, int team) { m.UserTeamNamed = team == 1 || team == 2 ? std::uint8_t(team) : 0; }

void DeclareSquads(Match& m, const std::optional<TeamSquad>& team1, const std::optional<TeamSquad>& team2) {
    if (team1) SetSquad(m, 1, *team1);
    if (team2) SetSquad(m, 2, *team2);
}

// Round and club are cut to a byte here, so they must already fit: HostValuesProblems sees just
// the narrowed number.
HostValues HostValuesOf(const MatchFile& file) {
    HostValues host;
    host.competition = file.cup ? Competition::Cup : Competition::League;
    host.round = std::uint8_t(file.roundCode);
    host.team1Id = file.team1Id;
    host.team2Id = file.team2Id;
    host.userClub = std::uint8_t(file.userClubId);
    host.watched = file.watched;
    host.tactic1 = Tactic(file.tactic1);
    host.tactic2 = Tactic(file.tactic2);
    return host;
}

// Overwrites these eight fields and leaves the rest of the file as the caller had it.
void SetHostValues(MatchFile& file, const HostValues& values) {
    file.cup = values.competition == Competition::Cup;
    file.roundCode = values.round;
    file.team1Id = values.team1Id;
    file.team2Id = values.team2Id;
    file.userClubId = values.userClub;
    file.watched = values.watched;
    file.tactic1 = int(values.tactic1);
    file.tactic2 = int(values.tactic2);
}

}  // namespace kestrava
