// Clearing a match between two matches, the two small rules that read host values, and
// building an entity's sprite sheet (its look).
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

int UserTeam(const Match& m) {
    if (m.UserTeamNamed == 1 || m.UserTeamNamed == 2) return m.UserTeamNamed;
    return m.Team2Id == static_cast<std::int32_t>(m.UserClubId) ? 2 : 1;
}

int SubstitutedEntity(const Match& m, int listPosition) { return UserTeam(m) == 2 ? listPosition + 11 : listPosition; }

void BuildSpriteSheet(Match& m, int index, int Kind, bool Mirrored, int StartPose) {
    if (index < 1 || index > EntityCount) return;
    if (Kind != skKeeper && Kind != skOutfield && Kind != skBall) return;
    SpriteLook& look = m.Sprites[static_cast<std::size_t>(index)];
    look.kind = static_cast<std::uint8_t>(Kind);
    look.mirrored = Kind != skBall && Mirrored;  // the ball is round
    look.poseAFirst = Kind == skOutfield && StartPose == 1;
}

}  // namespace kestrava
