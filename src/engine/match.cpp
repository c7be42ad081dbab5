// Storage of the single match state and the two small rules that read host values.
#include "match.h"

namespace kestrava {

std::array<TEntity, EntityCount + 1> Entities{};
std::array<TSpriteSheet, EntityCount + 1> SpriteSheets{};

std::int32_t MatchEvent = 0;
std::int32_t MatchMinute = 0;
std::int32_t PlayPhase = 0;
std::int32_t BallHolder = 0;
std::int32_t Penalties1 = 0, Penalties2 = 0;
std::int32_t PenaltyGoals1 = 0, PenaltyGoals2 = 0;
std::int32_t Shots1 = 0, Shots2 = 0;
std::int32_t Possession1 = 0, Possession2 = 0;
std::int32_t Tactic1 = 0, Tactic2 = 0;
std::int32_t Corners1 = 0, Corners2 = 0;
std::int32_t FreeKicks1 = 0, FreeKicks2 = 0;
std::int32_t SubOutIndex = 0;
std::int32_t AnimFrame = 0;
std::array<std::int32_t, 23> WalkState{};
std::int32_t CompetitionMode = 0;
std::int32_t Goals1 = 0, Goals2 = 0;

std::int32_t Team1Id = 0, Team2Id = 0;
std::uint8_t RoundCode = 0;
std::uint8_t UserClubId = 0;
bool WatchMatch = false;
std::int32_t FinalGoals1 = 0, FinalGoals2 = 0;

void ClearMatchState() {
    Entities = {};
    SpriteSheets = {};
    MatchEvent = MatchMinute = PlayPhase = BallHolder = 0;
    Penalties1 = Penalties2 = PenaltyGoals1 = PenaltyGoals2 = 0;
    Shots1 = Shots2 = Possession1 = Possession2 = 0;
    Tactic1 = Tactic2 = 0;
    Corners1 = Corners2 = FreeKicks1 = FreeKicks2 = 0;
    SubOutIndex = 0;
    AnimFrame = 0;
    WalkState = {};
    CompetitionMode = 0;
    Goals1 = Goals2 = 0;
    Team1Id = Team2Id = 0;
    RoundCode = 0;
    UserClubId = 0;
    WatchMatch = false;
    FinalGoals1 = FinalGoals2 = 0;
}

int UserTeam() { return Team2Id == static_cast<std::int32_t>(UserClubId) ? 2 : 1; }

int SubstitutedEntity(int listPosition) { return UserTeam() == 2 ? listPosition + 11 : listPosition; }

}  // namespace kestrava
