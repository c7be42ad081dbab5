// The one shared state of a match: the entity table, every match global, the host values,
// and the integer code tables. Plain module-level data, read and written directly by the
// simulation and by the screens; there is exactly one instance of everything here.
//
// Standard library only: this header is part of the simulation and must never include Qt.
#pragma once

#include <array>
#include <cstdint>

namespace kestrava {

// ---- Entities -------------------------------------------------------------------------
// Index 0 is "none"; 1 = team 1 keeper, 2..11 team 1, 12 = team 2 keeper, 13..22 team 2,
// 23 = the ball. Positions are pitch pixels (top-left pixel of the 13x13 sprite); velocities
// are pixels per 50 ms tick.
struct TEntity {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t SavedX = 0;  // position before the latest move, or a walk target
    std::int32_t SavedY = 0;
    bool HasBall = false;  // touched the ball last; at most one player holds it
    double VX = 0.0;
    double VY = 0.0;
    std::int32_t ShotCooldown = 0;  // ticks during which a further shot is not counted
};

constexpr int EntityCount = 23;
constexpr int BallIndex = 23;
constexpr int Keeper1 = 1;
constexpr int Keeper2 = 12;

inline bool IsTeam1(int index) { return index >= 1 && index <= 11; }
inline bool IsTeam2(int index) { return index >= 12 && index <= 22; }
inline bool IsKeeper(int index) { return index == Keeper1 || index == Keeper2; }

extern std::array<TEntity, EntityCount + 1> Entities;  // [0] unused

// ---- Sprite sheets: entity 1..23, frame 1..6, row 1..13, column 1..13 (index 0 unused) ----
using TSpriteFrame = std::array<std::array<std::uint8_t, 14>, 14>;
using TSpriteSheet = std::array<TSpriteFrame, 7>;
extern std::array<TSpriteSheet, EntityCount + 1> SpriteSheets;

// ---- MatchEvent codes ------------------------------------------------------------------
constexpr std::int32_t meStart = 0;
constexpr std::int32_t mePlay = 2;
constexpr std::int32_t meGoal = 3;
constexpr std::int32_t meFreeKickTo2 = 10;
constexpr std::int32_t meFreeKickTo1 = 11;
constexpr std::int32_t mePenaltyTo2 = 12;
constexpr std::int32_t mePenaltyTo1 = 13;
constexpr std::int32_t meSubstitution = 20;
constexpr std::int32_t meCornerTo1 = 22;
constexpr std::int32_t meCornerTo2 = 23;
constexpr std::int32_t meGoalKickTo2 = 24;
constexpr std::int32_t meGoalKickTo1 = 25;
constexpr std::int32_t meExtraTime = 30;
constexpr std::int32_t meWalkOn = 77;
constexpr std::int32_t meWalkOff = 78;
constexpr std::int32_t meFinish = 100;
constexpr std::int32_t meEnded = 101;
constexpr std::int32_t meWaitWalk = 999;

// ---- PlayPhase codes -------------------------------------------------------------------
constexpr std::int32_t ppOpen = 0;
constexpr std::int32_t ppPenalty1 = 1;       // only the taker, the ball and keeper 12 move
constexpr std::int32_t ppPenalty2 = 2;       // only the taker, the ball and keeper 1 move
constexpr std::int32_t ppFreeKick2Near = 3;  // foul at a column below 130 (a wall is built)
constexpr std::int32_t ppFreeKick2 = 4;
constexpr std::int32_t ppFreeKick1Near = 5;  // foul at a column above 330 (a wall is built)
constexpr std::int32_t ppFreeKick1 = 6;
constexpr std::int32_t ppSubWalkOut = 7;
constexpr std::int32_t ppSubWalkBack = 8;
constexpr std::int32_t ppWalkOn = 20;
constexpr std::int32_t ppWalkOff = 21;

// The phases that name a designated player in BallHolder (a penalty's taker, the substituted
// player walking out and back): BallHolder is a player 1..22 all through them.
constexpr bool HasDesignatedPlayer(int phase) {
    return phase == ppPenalty1 || phase == ppPenalty2 || phase == ppSubWalkOut || phase == ppSubWalkBack;
}

// ---- Tactic codes ------------------------------------------------------------------------
constexpr std::int32_t tcStorm = 0;
constexpr std::int32_t tcAttack = 1;
constexpr std::int32_t tcDefence = 2;
constexpr std::int32_t tcFortress = 3;

// ---- CompetitionMode codes -----------------------------------------------------------------
constexpr std::int32_t cmLeague = 0;
constexpr std::int32_t cmCup = 1;
constexpr std::int32_t cmCupDecided = 2;
constexpr std::int32_t cmCupExtra = 3;

// ---- WalkState codes -----------------------------------------------------------------------
constexpr std::int32_t wsIdle = 0;
constexpr std::int32_t wsWalkOn = 1;
constexpr std::int32_t wsWalkOff = 2;

// ---- Match globals ---------------------------------------------------------------------------
extern std::int32_t MatchEvent;
extern std::int32_t MatchMinute;
extern std::int32_t PlayPhase;
extern std::int32_t BallHolder;  // designated player 1..22, 0 = none
extern std::int32_t Penalties1, Penalties2;
extern std::int32_t PenaltyGoals1, PenaltyGoals2;
extern std::int32_t Shots1, Shots2;
extern std::int32_t Possession1, Possession2;  // clock minutes with a player of the team on the ball
extern std::int32_t Tactic1, Tactic2;
extern std::int32_t Corners1, Corners2;
extern std::int32_t FreeKicks1, FreeKicks2;     // not counting fouls that became penalties
extern std::int32_t SubOutIndex;                // list position 1..11; not reset by ResetMatch
extern std::int32_t AnimFrame;                  // 1..6
extern std::array<std::int32_t, 23> WalkState;  // players 1..22 ([0] unused); not reset
// Owned by the match screen but written by the simulation too (goals, cup extra time).
extern std::int32_t CompetitionMode;
extern std::int32_t Goals1, Goals2;

// ---- Host values ---------------------------------------------------------------------------
// Set by a host game before the match screen is shown; read back after it has closed.
extern std::int32_t Team1Id, Team2Id;
extern std::uint8_t RoundCode;  // league matchday, or cup stage code
extern std::uint8_t UserClubId;
extern bool WatchMatch;
extern std::int32_t FinalGoals1, FinalGoals2;

// Puts every value above back to its program-start value (all zero / false). Every match
// the program plays starts here (a headless batch plays many in one process), as do tests.
void ClearMatchState();

// The user's club is team 2 when Team2Id equals UserClubId (the byte widened), else team 1.
int UserTeam();
// Entity that a substitution of list position 1..11 moves for the user's team.
int SubstitutedEntity(int listPosition);

}  // namespace kestrava
