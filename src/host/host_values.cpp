// The host's values for the next match and their one place of application.
#include "host_values.h"

#include <utility>

#include "engine/tactics.h"
#include "screens/current_match.h"

namespace kestrava {

namespace {
std::optional<THostValues> hostValues;
}  // namespace

void SetHostValues(std::optional<THostValues> values) { hostValues = std::move(values); }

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

void ApplyHostValues() {
    if (hostValues) ApplyHostValues(CurrentMatch(), *hostValues);
}

}  // namespace kestrava
