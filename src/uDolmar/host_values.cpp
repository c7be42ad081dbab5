// The host's values for the next match and their one place of application.
#include "host_values.h"

#include <utility>

namespace kestrava {

namespace {
std::optional<THostValues> hostValues;
}  // namespace

void SetHostValues(std::optional<THostValues> values) { hostValues = std::move(values); }

void ApplyHostValues() {
    if (!hostValues) return;
    Team1Id = hostValues->team1Id;
    Team2Id = hostValues->team2Id;
    RoundCode = hostValues->roundCode;
    UserClubId = hostValues->userClubId;
    CompetitionMode = hostValues->competitionMode;
    WatchMatch = hostValues->watchMatch;
}

}  // namespace kestrava
