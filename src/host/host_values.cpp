// The host's values and the one place they are applied.
#include "host_values.h"

#include "engine/restarts.h"
#include "engine/tactics.h"

namespace kestrava {

void ApplyHostValues(Match& m, const THostValues& values) {
    m.Team1Id = values.team1Id;
    m.Team2Id = values.team2Id;
    m.RoundCode = values.roundCode;
    m.UserClubId = values.userClubId;
    m.CompetitionMode = values.competitionMode;
    m.WatchMatch = values.watchMatch;
    // A code that is no tactic is refused here too (the match keeps the reset's defence);
    // HostValuesProblem tells a host about it before a match starts.
    SetTactic(m, 1, values.tactic1);
    SetTactic(m, 2, values.tactic2);
}

void DeclareMatch(Match& m, const std::optional<THostValues>& host) {
    ResetMatch(m);
    m.CompetitionMode = cmLeague;
    m.WatchMatch = true;
    if (host) ApplyHostValues(m, *host);
}

}  // namespace kestrava
