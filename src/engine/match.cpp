// Clearing a match between two matches, and the two small rules that read host values.
#include "match.h"

#include <utility>

namespace kestrava {

void ClearMatchState(Match& m) {
    Match fresh;
    fresh.Rng = m.Rng;
    fresh.FieldWidth = m.FieldWidth;
    fresh.FieldHeight = m.FieldHeight;
    m = std::move(fresh);
}

int UserTeam(const Match& m) { return m.Team2Id == static_cast<std::int32_t>(m.UserClubId) ? 2 : 1; }

int SubstitutedEntity(const Match& m, int listPosition) { return UserTeam(m) == 2 ? listPosition + 11 : listPosition; }

}  // namespace kestrava
