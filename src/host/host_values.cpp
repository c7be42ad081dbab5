// The host's values for the next match and their one place of application.
#include "host_values.h"

#include <utility>

#include "screens/current_match.h"

namespace kestrava {

namespace {
std::optional<THostValues> hostValues;
}  // namespace

void SetHostValues(std::optional<THostValues> values) { hostValues = std::move(values); }

void ApplyHostValues() {
    if (!hostValues) return;
    CurrentMatch().Team1Id = hostValues->team1Id;
    CurrentMatch().Team2Id = hostValues->team2Id;
    CurrentMatch().RoundCode = hostValues->roundCode;
    CurrentMatch().UserClubId = hostValues->userClubId;
    CurrentMatch().CompetitionMode = hostValues->competitionMode;
    CurrentMatch().WatchMatch = hostValues->watchMatch;
}

}  // namespace kestrava
