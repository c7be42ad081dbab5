// The values a host game fills in before the match is shown: the two club ids, league or cup,
// the matchday or cup stage, the user's club, whether the match is watched and the teams'
// tactics. The start-up declares a watched league match between clubs 0 and 0; the host's
// values go in right after that declaration, where a host game sets them. Standard library
// only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/match.h"

namespace kestrava {

struct THostValues {
    std::int32_t team1Id = 0;
    std::int32_t team2Id = 0;
    std::uint8_t roundCode = 0;               // league matchday, or cup stage code
    std::uint8_t userClubId = 0;              // the user's club: team 2 when it equals team2Id, else team 1
    std::int32_t competitionMode = cmLeague;  // cmLeague or cmCup on entry
    bool watchMatch = true;
    std::int32_t tactic1 = tcDefence;  // tactic codes 0..3 (engine/tactics.h); the reset's own is defence
    std::int32_t tactic2 = tcDefence;
};

// Writes the host's values into the match.
void ApplyHostValues(Match& m, const THostValues& values);

// The match as the start-up declares it before it is shown: reset, a watched league match,
// then the host's values (when a host gave any), at the point where a host game sets them.
void DeclareMatch(Match& m, const std::optional<THostValues>& host);

}  // namespace kestrava
