// Kestrava engine library: the host's squads and what every player did. For each team a name,
// the eleven who start (row 1 the keeper) and a bench; each player with the host's id, a name,
// a shirt number and ratings. A team given no squad plays "Игрок 1" .. "Игрок 15" (a bench of
// four), every rating at its default, and so does a team whose every rating is 50: with no
// squads, or with squads of 50s, every seed plays tick for tick as it does without them.
// Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrava/export.h"

namespace kestrava {

// Whole numbers 1..99, 50 the default. What each changes in the rules: docs/hosts.md.
struct Ratings {
    int pace = 50;          // how far a player moves in a step
    int ballControl = 50;   // how close an opponent must come to stop his dribble
    int passing = 50;       // how far ahead his pass finds a team-mate
    int shooting = 50;      // how close to the middle of the goal his shot is aimed
    int tackling = 50;      // from how far he takes the ball
    int discipline = 50;    // how seldom he fouls an opponent he runs into
    int goalkeeping = 50;   // a keeper's speed along his line and his reach (row 1 only)

    // Every rating at `value`: a team of uniform strength.
    static Ratings Uniform(int value) { return Ratings{value, value, value, value, value, value, value}; }
};

struct Player {
    std::int64_t id = -1;  // the host's id, 0 .. 2^53-1 (exact in a double); -1: not given (refused)
    std::string name;      // UTF-8, 1..40 characters, no control characters
    int number = 0;        // shirt number 1..99, one per player of the team
    Ratings ratings;
};

struct Squad {
    std::string name;            // the team's name, UTF-8, at most 40 characters; may be empty
    std::vector<Player> pitch;   // exactly eleven, row 1 the keeper
    std::vector<Player> bench;   // 0..12 substitutes, bench row 1 first
};

// Both teams' squads; a team left empty plays the default squad.
struct Squads {
    std::optional<Squad> team1;
    std::optional<Squad> team2;
};

// Why a squad cannot play: the place (the team, the list, the row, the field) and all of it
// in one line ("team 2, bench row 3, rating \"pace\": 100 is out of range; ratings are whole
// numbers 1..99").
struct SquadIssue {
    enum class Part { Team = 0, Pitch = 1, Bench = 2 };
    int team = 0;               // 1 or 2
    Part part = Part::Team;     // Team: the team as a whole (its name, a list's size)
    int row = 0;                // 1-based within the pitch list or the bench; 0 for the team
    std::string field;          // "id", "name", "number", "rating \"pace\"", ...; "" for a list
    std::string message;
};

// The first fault of team `team`'s (1 or 2) squad; nullopt when it can play. MatchEngine
// throws std::invalid_argument with the message for such a squad.
KESTRAVA_API std::optional<SquadIssue> SquadFault(const Squad& squad, int team);

// What one player of a squad did in the match so far (his spell running now included).
struct PlayerStatistics {
    int team = 0;          // 1 or 2
    int member = 0;        // 0-based: the squad's pitch list first, then its bench
    std::int64_t id = 0;   // the host's id (the default squad's players: 1..15)
    std::string name;      // as given ("Игрок k" in the default squad)
    int number = 0;        // shirt number
    bool onPitch = false;  // on the pitch now
    int goals = 0;         // for his team, his touch the last
    int ownGoals = 0;      // for the other team, his touch the last
    int shots = 0;         // as the team's statistics count shots
    int foulsCommitted = 0;
    int foulsSuffered = 0;
    int freeKicks = 0;     // given for a foul on him; he takes them
    int penalties = 0;     // given for a foul on him; he takes them
    int corners = 0;       // corners he took
    int touches = 0;       // times he reached the ball
    int minutes = 0;       // clock minutes on the pitch
    int substitutedOn = 0;
    int substitutedOff = 0;
    // Ground covered in his steps of play: in pitch pixels (the pitch is 465 x 145), and in
    // metres at 105/405 m a pixel (105 m between the goal lines across the middle row).
    double distancePixels = 0;
    double distanceMetres = 0;
};

// The match as a tick log line shows it, in numbers, for a host's own renderer. The codes are
// those of kestrava.h (KESTRAVA_ME_*, KESTRAVA_PP_*), documented in docs/hosts.md.
struct EntityState {
    int x = 0, y = 0;         // pitch pixels (465 x 145), from the top left
    double vx = 0, vy = 0;    // pixels a tick
    bool hasBall = false;     // touched the ball last
};
struct MatchState {
    std::int64_t tick = 0;
    int matchEvent = 0;       // what the match does or has pending (KESTRAVA_ME_*)
    int playPhase = 0;        // how play stands (KESTRAVA_PP_*)
    int ballHolder = 0;       // 1..22, 0 nobody
    int minute = 0;           // the rules' match minute
    EntityState entities[23]; // [k] entity k + 1: 1..11 team 1 (1 the keeper), 12..22 team 2, [22] the ball
};

// One place of a team sheet: who stands in a pitch row, sits in a bench row, or sits there
// having come off.
struct LineupPlace {
    enum class Where { Pitch = 0, Bench = 1, CameOff = 2 };
    Where where = Where::Pitch;
    int row = 0;           // pitch row 1..11 (row 1 the keeper's place), or bench row 1..
    int member = 0;        // 0-based in the squad, as PlayerStatistics::member
    std::int64_t id = 0;   // the host's id
    std::string name;
    int number = 0;        // shirt number
};

}  // namespace kestrava
