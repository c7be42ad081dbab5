// What happened in a match and when: goals with the player who touched the ball last, set
// pieces as they were given, shots as the statistics count them, substitutions with the
// players who went off and came on, the kick-off, extra time, the finish, the end of the
// walk-off and the closing. The rules and the flow record each one where it happens; the
// list lives in the Match (a copy of a match carries its history with it).
//
// Also the user's team sheet as the substitution screen lists it: eleven players on the
// pitch and four on the bench, numbered 1..15 ("Игрок 1" ... "Игрок 15").
//
// Standard library only.
#pragma once

#include <array>
#include <cstdint>

#include "timeline.h"

namespace kestrava {

struct Match;

// The numbers are the order in which the kinds were added; new kinds go at the end.
enum class MatchEventKind : std::int32_t {
    Kickoff = 0,       // "Старт": the clock starts
    Goal = 1,          // team scored; player touched the ball last (0: nobody had)
    Penalty = 2,       // awarded to team; player is the fouled player, who takes it
    FreeKick = 3,      // awarded to team; player is the fouled player
    Corner = 4,        // to team
    GoalKick = 5,      // to team
    Shot = 6,          // by player of team, counted as the statistics count shots
    Substitution = 7,  // of team: player is the entity that walks off and back on
    ExtraTime = 8,     // a level cup match plays on
    Finish = 9,        // the final whistle
    WalkOffEnded = 10,
    Closed = 11,  // the match screen closed (the hand-back has run)
    Tactic = 12,  // team plays `tactic` from the next tick on (the user's change)
};

// What came of a shot, as the ball showed it before anything else happened to it (the match
// follows each shot while it flies: engine/rules.h FollowShot). Only a shot has one; the other
// kinds keep Open.
enum class ShotOutcome : std::int32_t {
    Open = 0,              // still in flight (or not a shot)
    Untold = 1,            // something else came first (a team-mate's touch, a foul, the whistle)
    Goal = 2,              // a goal came before any other touch: the goal's own event tells it
    Wide = 3,              // out over the goal line off the shooter, nobody else touching it
    Saved = 4,             // the keeper reached it first
    SavedForCorner = 5,    // the keeper reached it first and it went out for a corner off him
    Blocked = 6,           // an outfield player of the other team reached it first
    BlockedForCorner = 7,  // ... and it went out for a corner off him
    Post = 8,              // it came back off the goal line beside the goal mouth: the post
};

struct MatchEventRecord {
    MatchEventKind kind = MatchEventKind::Kickoff;
    std::int64_t tick = 0;    // the tick it happened in, counted from 1 as the tick log counts
    std::int32_t minute = 0;  // MatchMinute at that moment
    Millis time = 0;          // the match's own time (pauses not counted), for seeking
    std::int32_t team = 0;    // 1 or 2; 0 where no team is meant
    std::int32_t player = 0;  // entity 1..22, 0 none
    std::int32_t number = 0;  // that player's number on the team sheet, 0 none
    std::int32_t off = 0;     // substitution: the numbers of the player who went off ...
    std::int32_t on = 0;      // ... and of the one who came on
    bool penalty = false;     // a goal scored from a penalty
    std::int32_t tactic = 0;  // a tactic change: the code the team plays now
    std::int32_t goals1 = 0;  // the score shown just after it
    std::int32_t goals2 = 0;
    // A shot: what came of it, set once it is known; and the keeper or defender who reached it
    // (entity and number, as player and number), for a save or a block.
    ShotOutcome outcome = ShotOutcome::Open;
    std::int32_t stopper = 0;
    std::int32_t stopperNumber = 0;
};

// The shot the match follows while it flies (the one recorded last), and what it has seen of
// it so far. Plain data in the match, so a copy and a look back follow it alike.
struct FollowedShot {
    std::int32_t event = -1;        // its index in the events; -1 when none is followed
    std::int32_t shooter = 0;       // entity
    std::int32_t touches = 0;       // every touch of the ball counted at the last look
    std::int32_t stopper = 0;       // the opponent who reached it first, 0 none yet
    std::int32_t stopperTicks = 0;  // ticks followed since the stopper reached it
    std::int32_t ballVX = 0;        // the sign of the ball's run at the last look: +1, -1, 0
    bool offTheLine = false;        // it came back off the goal line at the last look
};

// The substitution screen's two lists: pitch row k (1..11) stands for the user's player k,
// bench rows 1..4; each holds a player's number. A substitution swaps two of them.
struct TeamSheet {
    static constexpr int PitchRows = 11;
    static constexpr int BenchRows = 4;
    std::array<std::int32_t, PitchRows> pitch{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::array<std::int32_t, BenchRows> bench{12, 13, 14, 15};
};

// Appends an event stamped with the match's tick, minute, time and shown score.
MatchEventRecord& RecordEvent(Match& m, MatchEventKind kind, int team = 0, int player = 0);

// The number a player (entity 1..22) wears: for the user's team as the team sheet lists him,
// for the other team his member's place in its squad plus one (his row until it substitutes).
int PlayerNumber(const Match& m, int entity);

// The team an entity plays for (1 or 2), 0 for none or the ball.
inline int TeamOf(int entity) { return entity >= 1 && entity <= 11 ? 1 : entity >= 12 && entity <= 22 ? 2 : 0; }

// Moments worth seeing again: goals, penalties and shots.
inline bool IsMoment(MatchEventKind kind) {
    return kind == MatchEventKind::Goal || kind == MatchEventKind::Penalty || kind == MatchEventKind::Shot;
}

// English key of a kind, as --json writes it ("goal", "free_kick", ...).
const char* EventKindKey(MatchEventKind kind);

}  // namespace kestrava
