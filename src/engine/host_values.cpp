// The host's values and the one place they are applied.
#include "host_values.h"

#include "restarts.h"
#include "tactics.h"

namespace kestrava {

void ApplyHostValues(Match& m, const HostValues& values) {
    m.Team1Id = values.team1Id;
    m.Team2Id = values.team2Id;
    m.RoundCode = values.round;
    m.UserClubId = values.userClub;
    m.CompetitionMode = values.competition == Competition::Cup ? cmCup : cmLeague;
    m.WatchMatch = values.watched;
    // A code that is no tactic is refused here too (the match keeps the reset's defence);
    // the program and the library refuse such values before a match starts.
    SetTactic(m, 1, int(values.tactic1));
    SetTactic(m, 2, int(values.tactic2));
}

void DeclareMatch(Match& m, const std::optional<HostValues>& host) {
    ResetMatch(m);
    m.CompetitionMode = cmLeague;
    m.WatchMatch = true;
    if (host) ApplyHostValues(m, *host);
}

void NameUserTeam(Match& m, int team) { m.UserTeamNamed = team == 1 || team == 2 ? std::uint8_t(team) : 0; }

void DeclareSquads(Match& m, const std::optional<TeamSquad>& team1, const std::optional<TeamSquad>& team2) {
    if (team1) SetSquad(m, 1, *team1);
    if (team2) SetSquad(m, 2, *team2);
}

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
