// Kestrava engine library: the values a host game fills in before a match starts. The match
// reads them as a club-management game's match screen would: which clubs play, league or cup,
// the matchday or cup stage, whose club the user manages, whether the match is watched and
// the teams' tactics. Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstdint>

namespace kestrava {

// How far a team's players reach for the ball in their own half and in the opponents' half.
enum class Tactic {
    Storm = 0,     // "Штурм"
    Attack = 1,    // "Атака"
    Defence = 2,   // "Защита", what both teams play unless told otherwise
    Fortress = 3,  // "Крепость"
};

enum class Competition {
    League = 0,  // ends after 90 minutes whatever the score
    Cup = 1,     // a level match goes into extra time, and is never handed back as a draw
};

struct HostValues {
    std::int32_t team1Id = 0;  // the host's club ids; the match only hands them to the result provider
    std::int32_t team2Id = 0;
    // League matchday, or cup stage code: 6 "1/16 финала", 11 "1/8 финала", 16 "1/4 финала",
    // 21 "1/2 финала", 26 "финал".
    std::uint8_t round = 0;
    // The user's club: team 2 when it equals team2Id, otherwise team 1. A substitution the
    // user makes takes off a player of that team.
    std::uint8_t userClub = 0;
    Competition competition = Competition::League;
    // false: nobody moves and the clock stands at 90; the result provider gives the result
    // when the match is closed (at once, by RunToEnd).
    bool watched = true;
    Tactic tactic1 = Tactic::Defence;
    Tactic tactic2 = Tactic::Defence;
};

}  // namespace kestrava
