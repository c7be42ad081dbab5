// The values a host game fills in before the match screen is shown: the two club ids, league
// or cup, the matchday or cup stage, the user's club and whether the match is watched (and
// the teams' tactics). The
// start-up window declares a watched league match between clubs 0 and 0; a host that has
// installed its values here gets them applied right after that declaration, at the point
// where a host game would set them, so the reset and the match screen's show handler see the
// same order as always.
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

// Installs the values the next match starts with; nullopt leaves the start-up's own.
void SetHostValues(std::optional<THostValues> values);

// Writes the host's values into the match: after the start-up has declared its watched
// league match (and reset the match), before the match is shown.
void ApplyHostValues(Match& m, const THostValues& values);

// Writes the installed values into the shown match (nothing when none are installed).
void ApplyHostValues();

}  // namespace kestrava
