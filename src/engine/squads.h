// The host's squads: for each team a name, the eleven on the pitch (row 1 the keeper) and a
// bench, each player with the host's id, a name, a shirt number and ratings; the check of a
// squad with one message naming the place; and the squad of a team the host gave none
// ("Игрок 1" .. "Игрок 15", a bench of four, every rating at its default).
//
// Plain data a host, a file reader or a test fills in, and the engine keeps unchanged for the
// whole match (engine/players.h holds who stands where and what each has done).
// Standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

// ---- Ratings --------------------------------------------------------------------------------
// Whole numbers 1..99; 50 is the default, at which every rule is exactly the rule without
// ratings. The numbers of the kinds are their places in RatingValues and never change.
enum class Rating : int {
    Pace = 0,         // how far a player moves in a step
    BallControl = 1,  // how close an opponent must come to stop a dribble
    Passing = 2,      // how far ahead a pass finds a team-mate
    Shooting = 3,     // how close to the middle of the goal a shot is aimed
    Tackling = 4,     // from how far a player takes the ball
    Discipline = 5,   // how seldom a player fouls an opponent he runs into
    Goalkeeping = 6,  // a keeper's speed along his line and his reach (keepers only)
};
constexpr int RatingCount = 7;
constexpr int MinRating = 1;
constexpr int MaxRating = 99;
constexpr int DefaultRating = 50;
constexpr bool IsRating(int value) { return value >= MinRating && value <= MaxRating; }

// One player's ratings, by Rating.
struct RatingValues {
    std::array<std::uint8_t, RatingCount> value{50, 50, 50, 50, 50, 50, 50};
    int operator[](Rating r) const { return value[static_cast<std::size_t>(r)]; }
    void Set(Rating r, int v) { value[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(v); }
    bool operator==(const RatingValues&) const = default;
    // Every rating at `v` (a team of uniform strength).
    static RatingValues Uniform(int v) {
        RatingValues t;
        t.value.fill(static_cast<std::uint8_t>(v));
        return t;
    }
};

// "pace", "ball_control", "passing", "shooting", "tackling", "discipline", "goalkeeping", as
// files and hosts name them; empty for a number that is no rating kind.
std::string_view RatingKey(int kind);
std::optional<Rating> RatingFromKey(std::string_view key);

// ---- Squads ---------------------------------------------------------------------------------
constexpr int PitchPlayers = 11;
constexpr int MaxBenchPlayers = 12;  // a matchday squad of 23 at most
constexpr int MaxSquadPlayers = PitchPlayers + MaxBenchPlayers;
constexpr int DefaultBenchPlayers = 4;
constexpr int MinShirtNumber = 1;
constexpr int MaxShirtNumber = 99;
constexpr std::size_t MaxNameCharacters = 40;  // UTF-8 characters, for a player's and a team's name
// Ids are the host's whole numbers 0..2^53 - 1 (every one of them exact in a JavaScript number
// and a double); NoPlayerId stands for an id not given.
constexpr std::int64_t MaxPlayerId = (std::int64_t(1) << 53) - 1;
constexpr std::int64_t NoPlayerId = -1;

struct SquadPlayer {
    std::int64_t id = NoPlayerId;
    std::string name;  // UTF-8; empty: not given
    int number = 0;    // shirt number 1..99; 0: not given
    RatingValues ratings;
    bool operator==(const SquadPlayer&) const = default;
};

struct TeamSquad {
    std::string name;                // UTF-8, may be empty
    std::vector<SquadPlayer> pitch;  // the eleven who start, row 1 the keeper
    std::vector<SquadPlayer> bench;  // 0..MaxBenchPlayers substitutes
    bool operator==(const TeamSquad&) const = default;

    int Size() const { return static_cast<int>(pitch.size() + bench.size()); }
    // Member k (0-based): the pitch list's rows first, then the bench's.
    const SquadPlayer& Member(int k) const {
        const auto i = static_cast<std::size_t>(k);
        return i < pitch.size() ? pitch[i] : bench[i - pitch.size()];
    }
};

// The squad of a team the host gave none: "Игрок 1" .. "Игрок 15" wearing 1..15, ids 1..15,
// a bench of four, every rating 50, and no team name.
TeamSquad DefaultSquad();

// Where a squad is wrong and why. `part` and `row` name the place (row 1-based within the
// pitch or the bench list; 0 and Team for the team as a whole), `field` the field ("name",
// "number", a rating's key; empty for the list itself), `message` says all of it in one line
// ("team 2, bench row 3, rating \"pace\": 100 is out of range; ratings are whole numbers 1..99").
struct SquadError {
    enum class Part { Team, Pitch, Bench };
    int team = 0;
    Part part = Part::Team;
    int row = 0;
    std::string field;
    std::string message;
};

// The first fault of team `team`'s squad (1 or 2, for the message), nullopt when the engine
// can play it: exactly eleven on the pitch (none: no keeper), a bench of at most
// MaxBenchPlayers, every player with an id 0..MaxPlayerId, a name of 1..MaxNameCharacters
// characters of valid UTF-8 without control characters, a shirt number 1..99 that no other
// player of the team wears and an id that no other player of the team has, every rating 1..99;
// the team's name valid UTF-8 without control characters and at most MaxNameCharacters long.
std::optional<SquadError> CheckSquad(const TeamSquad& squad, int team);
// Both squads (either may be absent: that team plays the default squad).
std::optional<SquadError> CheckSquads(const std::optional<TeamSquad>& team1, const std::optional<TeamSquad>& team2);

// A text's length in characters when it is valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF) without control characters (U+0000..U+001F, U+007F..U+009F);
// nullopt otherwise.
std::optional<std::size_t> NameCharacters(std::string_view text);

}  // namespace kestrava
