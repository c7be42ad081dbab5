// One match as one object: the entity table, every match value, the host values, the random
// generator's state, each entity's sprite look, the score shown and the pitch size the rules use.
// The rules are free functions that take the match first (StepEntity(m, i), ResetMatch(m));
// nothing of a match lives anywhere else, so two matches never share anything.
//
// A Match is plain data and copyable: a snapshot is a copy. The host's squads are the one
// block its copies share: nothing changes it once the match has them.
//
// Standard library only: this header is part of the simulation and must never include Qt.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "flow_state.h"
#include "match_codes.h"
#include "match_events.h"
#include "players.h"
#include "random.h"
#include "sprite_look.h"
#include "timeline.h"
#include "user_actions.h"

namespace kestrava {

// Positions are pitch pixels (top-left pixel of the SpriteSize cell); velocities are pixels per
// 50 ms tick.
struct Entity {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t SavedX = 0;  // position before the latest move, or a walk target
    std::int32_t SavedY = 0;
    bool HasBall = false;  // touched the ball last; at most one player holds it
    double VX = 0.0;
    double VY = 0.0;
    std::int32_t ShotCooldown = 0;  // ticks during which a further shot is not counted
};

// The size of the pitch picture, from which the rules take the halfway line, the middle row
// and the substitution's exit point.
constexpr int PitchPictureWidth = 465;
constexpr int PitchPictureHeight = 145;

struct Match {
    std::array<Entity, EntityCount + 1> Entities{};  // [0] unused
    std::array<SpriteLook, EntityCount + 1> Sprites{};  // [0] unused; the pictures are the renderer's

    // ---- Match values ----------------------------------------------------------------------
    std::int32_t MatchEvent = 0;
    std::int32_t MatchMinute = 0;
    std::int32_t PlayPhase = 0;
    std::int32_t BallHolder = 0;  // designated player 1..22, 0 = none
    std::int32_t Penalties1 = 0, Penalties2 = 0;
    std::int32_t PenaltyGoals1 = 0, PenaltyGoals2 = 0;
    std::int32_t Shots1 = 0, Shots2 = 0;
    std::int32_t Possession1 = 0, Possession2 = 0;  // clock minutes with a player of the team on the ball
    std::int32_t Tactic1 = 0, Tactic2 = 0;
    std::int32_t Corners1 = 0, Corners2 = 0;
    std::int32_t FreeKicks1 = 0, FreeKicks2 = 0;  // not counting fouls that became penalties
    std::int32_t SubOutIndex = 0;                 // list position 1..11; not reset by ResetMatch
    std::int32_t AnimFrame = 0;                   // 1..6
    std::array<std::int32_t, 23> WalkState{};     // players 1..22 ([0] unused); not reset
    std::int32_t CompetitionMode = 0;
    std::int32_t Goals1 = 0, Goals2 = 0;

    // ---- Host values -----------------------------------------------------------------------
    // Set by a host game before the match is shown; read back after it has closed.
    std::int32_t Team1Id = 0, Team2Id = 0;
    std::uint8_t RoundCode = 0;  // league matchday, or cup stage code
    std::uint8_t UserClubId = 0;
    // The user's team named directly (1 or 2); 0: by UserClubId, as UserTeam says.
    std::uint8_t UserTeamNamed = 0;
    bool WatchMatch = false;
    std::int32_t FinalGoals1 = 0, FinalGoals2 = 0;

    RandomGenerator Rng;

    // The score as shown to the viewer, set with each goal the rules count. The screen shows
    // these two; the clock's draw decision and the hand-back go by the score shown.
    std::int32_t ShownGoals1 = 0, ShownGoals2 = 0;

    // Substitution walks that have ended (the player back in place): the flow starts the
    // clock again when this moves.
    std::int32_t SubstitutionWalksEnded = 0;

    // ---- The flow ---------------------------------------------------------------------------
    // The match's virtual time (tick, clock, call-out, banner and any driver's timers) and
    // where the flow stands (engine/flow.h). Plain data like the rest: a copy goes on alone.
    Timeline Time;
    FlowState Flow;

    // What has happened so far (engine/match_events.h), what the user has done and what a
    // replay is to do (engine/user_actions.h), and the substitution screen's lists.
    std::vector<MatchEventRecord> Events;
    FollowedShot Shot;  // the shot in flight, followed until what comes of it is known
    ActionLog Actions;
    TeamSheet Sheet;

    // The host's squads (shared, never changed), who stands at each entity with his ratings,
    // and every player's figures (engine/players.h).
    MatchPlayers Players;

    int FieldWidth = PitchPictureWidth;
    int FieldHeight = PitchPictureHeight;
};

// Puts every match and host value back to its start value (all zero / false, nothing shown),
// keeping the random generator and the pitch size. Every match the program plays
// starts here (a headless batch plays many in one process), as do tests.
void ClearMatchState(Match& m);

// The user's team: the one the host named (UserTeamNamed 1 or 2); otherwise team 2 when
// Team2Id equals UserClubId (the byte widened), else team 1.
int UserTeam(const Match& m);
// Entity that a substitution of list position 1..11 moves for the user's team.
int SubstitutedEntity(const Match& m, int listPosition);

// Goals shown for team 1 or 2.
inline int DisplayedGoals(const Match& m, int team) { return team == 2 ? m.ShownGoals2 : m.ShownGoals1; }

}  // namespace kestrava
