// Where the host's values go into a match: the two club ids, league or cup, the matchday or
// cup stage, the user's club, whether the match is watched and the teams' tactics. The values
// are the library's own type (include/kestrava/host_values.h), which the program fills in from
// its command line and a host game fills in itself. The start-up declares a watched league
// match between clubs 0 and 0; the host's values go in right after that declaration, where a
// host game sets them. Standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrava/host_values.h"
#include "match.h"
#include "match_file.h"

namespace kestrava {

// The host's values as the plain numbers a host of any language hands in (a C host's ints, the
// page's numbers), before they are taken as HostValues, whose types could not hold every wrong
// one. The same order as the C interface's struct.
struct HostNumbers {
    std::int64_t team1Id = 0;
    std::int64_t team2Id = 0;
    std::int64_t round = 0;
    std::int64_t userClub = 0;
    std::int64_t competition = 0;  // 0 league, 1 cup
    std::int64_t watched = 1;      // 1 yes, 0 no
    std::int64_t tactic1 = tcDefence;
    std::int64_t tactic2 = tcDefence;
};
HostNumbers NumbersOf(const HostValues& values);

// The one check of the host's values, for every face that takes them in (the library's match
// object and its C interface, which say the first problem, and the program's session, which
// says each; the page through its bridge): one sentence per value out of its range, named as
// the C interface names it ("host value round is 300, not 0..255"), the round, the user's
// club, the competition, watched, the tactics, then the club ids. Empty when every value is
// good: only then does a match start with them.
std::vector<std::string> HostValuesProblems(const HostNumbers& values);
std::vector<std::string> HostValuesProblems(const HostValues& values);
// The problems as one text, `separator` between them ("" when there are none).
std::string JoinProblems(const std::vector<std::string>& problems, const char* separator);
// Numbers HostValuesProblems found good, as HostValues.
HostValues ValuesOf(const HostNumbers& values);

// Writes the host's values into the match.
void ApplyHostValues(Match& m, const HostValues& values);

// The match as the start-up declares it before it is shown: reset, a watched league match,
// then the host's values (when a host gave any), at the point where a host game sets them.
void DeclareMatch(Match& m, const std::optional<HostValues>& host);

// The user's team named directly, 1 or 2, whatever the club ids (a club id over 255 can never
// equal the byte UserClubId); 0 (or anything else) goes back to the rule by club ids. Given
// after the host's values, as the squads are.
void NameUserTeam(Match& m, int team);

// The host's squads (already checked; none: that team plays the default squad), given right
// after the host's values.
void DeclareSquads(Match& m, const std::optional<TeamSquad>& team1, const std::optional<TeamSquad>& team2);

// The host's values a match file holds, and the file's header lines from the host's values:
// the one place the two types meet.
HostValues HostValuesOf(const MatchFile& file);
void SetHostValues(MatchFile& file, const HostValues& values);

}  // namespace kestrava
