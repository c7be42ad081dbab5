// A match file: all that makes a match, in a few hundred bytes of text. The seed, the host's
// values, the result provider, and every user action with the moment it took effect
// (engine/user_actions.h); playing them again through the same flow gives the same match,
// tick for tick. No frame is stored.
//
//   kestrava-match 1
//   seed 7
//   competition league          league or cup
//   round 0                     matchday or cup stage code, 0..255
//   team1-id 0                  club ids, 0..2147483647
//   team2-id 0
//   user-club 0                 0..255
//   watched yes                 yes or no
//   tactic1 defence             storm, attack, defence or fortress, as the match starts
//   tactic2 defence             (a file without these lines, from before tactics, starts in defence)
//   provider zero               zero or random
//   user-team 2                 version 2: the user's team named directly, 1 or 2 (without it:
//                               team 2 when team2-id equals user-club, else team 1)
//   team1-name Спартак          version 2: a team's name, the rest of the line
//   player 1 pitch 1 17 1 50 50 50 50 50 50 50 Иван Петров
//                               version 2: team, pitch or bench, row, the host's id, shirt
//                               number, the seven ratings (pace, ball control, passing,
//                               shooting, tackling, discipline, goalkeeping), the name (the
//                               rest of the line); a team's rows in order, pitch rows 1..11
//                               then bench rows; a team without player lines plays the
//                               default squad
//   substitution 61250 2 4 1    time (ms), order, pitch row 1..11, bench row 1..4
//   close 183400 6              time, order
//   end
//
// Lines starting with # and empty lines are ignored, as are a UTF-8 byte-order mark and a CR
// before each line end (lines ending in CR alone, or UTF-16 text, are refused as such).
// Nobody moves in a match that is not watched, so its file holds no action but its close (or
// stop), whenever that came. A file is written in version 1 (byte for byte as before squads)
// unless it holds a squad or a user-team line; both versions are read. The header's lines come first, each once,
// in any order; then the actions, in order of their moments; nothing follows a close or a stop
// (closed from outside) but "end", which a complete file always has.
//
// The reader takes anything (damaged, cut short, hostile) and either fills a MatchFile with
// values the engine accepts or says in one line what is wrong. It is standard library only,
// so a fuzzer can build it on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "squads.h"
#include "user_actions.h"

namespace kestrava {

constexpr int MatchFileVersion = 2;                 // the newest this program writes and reads
constexpr int MatchFileOldestVersion = 1;           // the oldest it reads
constexpr std::size_t MatchFileMaxBytes = 1 << 20;  // a real one is well under 1 KB
// What a reader of a file or a dropped file takes of it: one byte more than a match file may
// have, so a larger one is told as such (and a device that never ends is not read for ever).
constexpr std::size_t MatchFileReadBytes = MatchFileMaxBytes + 1;
constexpr std::size_t MatchFileMaxActions = 10000;
constexpr Millis MatchFileMaxTime = 1000000000000;  // ms: over thirty years of a match
constexpr std::int32_t MatchFileMaxOrder = 1000000;
constexpr std::uint64_t MatchFileMaxSeed = 9223372036854775807ULL;  // 2^63 - 1, as --seed

struct MatchFile {
    enum class Provider { Zero, Random };

    std::uint64_t seed = 0;
    bool cup = false;
    std::int32_t roundCode = 0;  // 0..255
    std::int32_t team1Id = 0;    // 0..2147483647
    std::int32_t team2Id = 0;
    std::int32_t userClubId = 0;  // 0..255
    bool watched = true;
    std::int32_t tactic1 = 2;  // tactic codes 0..3 (engine/tactics.h); 2 is defence
    std::int32_t tactic2 = 2;
    Provider provider = Provider::Zero;
    std::int32_t userTeam = 0;  // 1 or 2 named directly; 0: by the club ids
    // The host's squads; none: that team plays the default squad.
    std::optional<TeamSquad> squad1, squad2;
    std::vector<UserAction> actions;

    bool operator==(const MatchFile&) const = default;
};

std::string WriteMatchFile(const MatchFile& file);

// False, with `error` saying what is wrong (and on which line), when `text` is not a match
// file this program can play; `file` is then left as it was.
bool ReadMatchFile(std::string_view text, MatchFile& file, std::string& error);

}  // namespace kestrava
