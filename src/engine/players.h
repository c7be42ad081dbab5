// The players of a match as the rules see them: which member of each team's squad stands at
// each entity (the eleven on the pitch, the bench), what each entity's ratings make of the
// rules (its traits, worked out once when a player takes his place, so a step reads a number
// instead of working it out), and what every member has done (his figures).
//
// The squads themselves (names, ids, numbers) never change during a match, so the match keeps
// them in one immutable block its copies share; what it copies is a few small arrays.
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match_codes.h"
#include "squads.h"

namespace kestrava {

// What a player's ratings make of the rules, per entity. At every rating 50 each value is the
// rule's own constant, so the rules do exactly what they do without ratings (engine/ratings.cpp
// says how each value follows from a rating).
struct PlayerTraits {
    // His move in a step is Round(VX) plus the whole pixels (rounded down) of a running sum of
    // Round(VX) * moveExtra / 65536, which keeps what is left over (the same for VY): with
    // moveExtra 13107 a player covers a fifth more ground, spread evenly over his steps; with 0
    // the sum stays 0 and the move is Round(VX). Pace for outfield players, goalkeeping for
    // keepers (who move only along their line, toward the ball's row).
    std::int32_t moveExtra = 0;
    // How much further than his tactic's reach he takes the ball, in 1/65536 pixel: the whole
    // pixels (takeReach >> 16, rounded down) always, one pixel more in a share
    // (takeReach & 0xFFFF) / 65536 of his steps, decided by the step's foul draw, whose low 16
    // bits the foul leaves alone. Tackling for outfield players, goalkeeping for keepers.
    std::int32_t takeReach = 0;
    // Taken off a keeper's takeReach while the ball is this player's shot: shooting.
    std::int32_t shotBeat = 0;
    std::int32_t pressDistance = 20;     // a dribble is stopped by anyone this close (both axes)
    std::int32_t passRange = 49;         // how many columns ahead his pass search looks
    double passPower = 1.0;              // a pass's velocity, times the steering speed
    std::uint32_t foulBelow = 1u << 30;  // he fouls when the step's 32-bit draw is below this
    bool operator==(const PlayerTraits&) const = default;
};

// What one member of a squad did in the match. Distances are in 1/1024 of a pitch pixel.
struct PlayerTally {
    std::int32_t goals = 0;     // goals for his team with his touch the last
    std::int32_t ownGoals = 0;  // goals for the other team with his touch the last
    std::int32_t shots = 0;     // as the team's statistics count shots
    std::int32_t foulsCommitted = 0;
    std::int32_t foulsSuffered = 0;
    std::int32_t freeKicks = 0;  // free kicks given for a foul on him: he takes them
    std::int32_t penalties = 0;  // penalties given for a foul on him: he takes them
    std::int32_t corners = 0;    // corners he takes
    std::int32_t touches = 0;    // times he reached the ball
    std::int32_t substitutedOn = 0;
    std::int32_t substitutedOff = 0;
    std::int64_t distance = 0;  // covered in his steps of play
    // Minutes on the pitch: those of his spells that have ended (PlayerFigures adds the one
    // running), and the minute his running spell began.
    std::int32_t minutes = 0;
    std::int32_t onSince = 0;
    bool operator==(const PlayerTally&) const = default;
};

constexpr std::int64_t DistanceUnitsPerPixel = 1024;

struct TeamPlayers {
    // Members (0-based, as TeamSquad::Member numbers them) on pitch rows 1..11 and the bench.
    std::array<std::uint8_t, PitchPlayers> pitch{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::array<std::uint8_t, MaxBenchPlayers> bench{11, 12, 13, 14};
    std::uint8_t benchCount = DefaultBenchPlayers;
    std::array<PlayerTally, MaxSquadPlayers> figures{};
    std::int32_t goalsUntouched = 0;  // goals for this team that nobody had touched the ball for
    bool operator==(const TeamPlayers&) const = default;
};

struct MatchPlayers {
    // The host's squads; empty: that team plays DefaultSquad().
    std::array<std::shared_ptr<const TeamSquad>, 2> squads;
    std::array<TeamPlayers, 2> team;
    std::array<RatingValues, EntityCount + 1> ratings{};  // who stands there; [0] and the ball unused
    std::array<PlayerTraits, EntityCount + 1> traits{};   // from those ratings
    // How many entities' traits differ from PlayerTraits{}. While none do (no squads, or every
    // rating 50) the step takes its plain form, which leaves out the sums the traits would add.
    std::int32_t tunedEntities = 0;
    // What each entity's step keeps besides the entity itself: what is left over of its extra
    // move (PlayerTraits::moveExtra) on each axis, in 1/65536 pixel (0..65535), and the
    // distance the player standing there has covered since his spell began (folded into his
    // figures when he goes off), so the step adds to it without looking up who he is.
    struct StepTrack {
        std::int32_t carryX = 0, carryY = 0;
        std::int64_t distance = 0;
        bool operator==(const StepTrack&) const = default;
    };
    std::array<StepTrack, EntityCount + 1> track{};
    // While the ball is a player's shot (from his kick to the next touch or restart), his
    // PlayerTraits::shotBeat stands here at the keeper he shoots at; 0 everywhere else.
    std::array<std::int32_t, EntityCount + 1> reachBeaten{};
};

struct Match;

// What a team's ratings make of the rules at one entity (a keeper's goalkeeping counts only
// at entities 1 and 12). Every rating 50 gives PlayerTraits{} exactly.
PlayerTraits TraitsOf(const RatingValues& ratings, bool keeper);

// Gives team 1 or 2 the host's squad; a squad CheckSquad refuses is refused here too (its
// error returned, the match left as it was), and so is any squad once the match has been
// shown. The starting eleven take their places, the bench is the squad's, every figure starts
// at 0. SetDefaultSquad puts a team back to the default squad.
std::optional<SquadError> SetSquad(Match& m, int team, const TeamSquad& squad);
void SetDefaultSquad(Match& m, int team);
// The team's squad as given, nullptr for the default squad.
const TeamSquad* HostSquad(const Match& m, int team);

// A member's id, name and number (the default squad's made up on the spot).
struct MemberCard {
    std::int64_t id = 0;
    std::string name;
    int number = 0;
};
MemberCard PlayerCard(const Match& m, int team, int member);
int SquadSize(const Match& m, int team);  // members: pitch list and bench together

// The member at entity 1..22 now; -1 for anything else.
int MemberAt(const Match& m, int entity);
// The entity member `member` of team `team` stands at, 0 when he is not on the pitch.
int EntityOf(const Match& m, int team, int member);

// Team 1 or 2 takes off its player of pitch row 1..11 and brings on bench row 1..benchCount:
// the two swap places in the lineup, the entity takes the new player's ratings, and the
// figures count the change (substitutions, minutes). Rows the lineup does not have change
// nothing. The flow calls this as a substitution takes effect.
void SubstitutePlayers(Match& m, int team, int pitchRow, int benchRow);

// The figures as they stand now, the running spell included (minutes up to MatchMinute).
PlayerTally PlayerFigures(const Match& m, int team, int member);
// Every figure back to 0 with the lineup as it stands (the kick-off's reset).
void ClearPlayerFigures(Match& m);

// A pitch pixel in metres: 105 m between the goal lines across the middle row (columns 30 and
// 435), so 105 / 405 m a pixel.
constexpr double MetresPerPixel = 105.0 / 405.0;
inline double DistanceMetres(const PlayerTally& f) {
    return double(f.distance) / double(DistanceUnitsPerPixel) * MetresPerPixel;
}

}  // namespace kestrava
