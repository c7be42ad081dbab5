// The integer codes of a match: entity indices, MatchEvent, PlayPhase, tactics, competition
// modes and walk states. Their numbers appear in traces and host values, so they never change.
#pragma once

#include <cstdint>

namespace kestrava {

// ---- Entities -------------------------------------------------------------------------
// Index 0 is "none"; 1 = team 1 keeper, 2..11 team 1, 12 = team 2 keeper, 13..22 team 2,
// 23 = the ball.
constexpr int EntityCount = 23;
constexpr int BallIndex = 23;
constexpr int Keeper1 = 1;
constexpr int Keeper2 = 12;

inline bool IsTeam1(int index) { return index >= 1 && index <= 11; }
inline bool IsTeam2(int index) { return index >= 12 && index <= 22; }
inline bool IsKeeper(int index) { return index == Keeper1 || index == Keeper2; }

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

}  // namespace kestrava
