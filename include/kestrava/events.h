// Kestrava engine library: what a match tells its host while it runs, and what happened in it.
// Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "kestrava/export.h"

namespace kestrava {

// A sound cue the match asks the host to play, as it happens: "Click" (the user closed the
// match), "Goal", and the score called out after a goal, "0".."8" (team 1's goals, then team
// 2's). A host without sounds leaves it empty.
using EffectHook = std::function<void(const std::string& name)>;

// After each tick's movement, before its event is handled: the tick's number (1, 2, ...) and
// its line of the tick log without the line end, exactly as the program's --trace writes it
// (TickLogHeader() is the log's first line). For comparing a host's match with the program's.
using TickHook = std::function<void(std::int64_t tick, const std::string& line)>;

// The tick log's first line (its column names), without the line end.
KESTRAVA_API std::string TickLogHeader();

// A goal: the team whose score went up, the clock's minute then, and who scored it.
struct GoalEvent {
    int team = 0;    // 1 or 2
    int minute = 0;  // 0..90, beyond 90 in a cup match's extra time
    // The number of the player who touched the ball last (1..15, as the user's team sheet
    // lists its players; the other team's 1..11), 0 when nobody had; it may be a player of the
    // other team (an own goal).
    int scorerNumber = 0;
    int scorerTeam = 0;    // the team of that player, 0 when nobody had touched the ball
    bool penalty = false;  // scored from a penalty
};

// Every kind of event, numbered as the C interface numbers them; EventKindKey gives the key
// the program's JSON writes.
enum class EventKind {
    Kickoff = 0,       // "kickoff": the clock starts
    Goal = 1,          // "goal": `team` scored; `player` touched the ball last (0: nobody had)
    Penalty = 2,       // "penalty": awarded to `team`; `player` was fouled and takes it
    FreeKick = 3,      // "free_kick": awarded to `team`; `player` was fouled
    Corner = 4,        // "corner": to `team`
    GoalKick = 5,      // "goal_kick": to `team`
    Shot = 6,          // "shot": by `player` of `team`, as the statistics count shots
    Substitution = 7,  // "substitution": of `team`, player `off` for player `on`
    ExtraTime = 8,     // "extra_time": a level cup match plays on
    Finish = 9,        // "finish": the final whistle
    WalkOffEnded = 10, // "walk_off_ended": the players have walked off
    Closed = 11,       // "closed": the result has been handed back
    Tactic = 12,       // "tactic": `team` plays `tactic` from the next tick on (the user's change)
};

// "kickoff", "goal", "free_kick", ...; "" for a number that is no kind.
KESTRAVA_API const char* EventKindKey(EventKind kind);

// A line of the running commentary (MatchEngine::Commentary): what an event or the clock
// tells, in Russian, with its minute. It says only what happened (a shot with what came of it
// where the match saw that while the ball flew: wide, saved, blocked, out for a corner off the
// keeper or a defender, the post; a shot still in flight is told once that is known), and its
// wording is fixed, so the same match gives the same lines everywhere.
struct CommentaryLine {
    int minute = 0;
    // The event it tells (its index in Events()); for a milestone of the clock the index of
    // the first event after it (Events().size() while none has come yet).
    std::size_t event = 0;
    EventKind kind = EventKind::Kickoff;  // that event's kind; for a milestone: nothing meant
    bool milestone = false;               // the clock passed minute 45, or 105 in extra time
    std::string text;                     // UTF-8, without the minute
};

struct Event {
    EventKind kind = EventKind::Kickoff;
    int minute = 0;             // the clock's minute then
    std::int64_t tick = 0;      // the tick it came in (1, 2, ...), as the tick log counts
    std::int64_t timeMs = 0;    // the match's time then: a moment to look back to
    int team = 0;               // 1 or 2; 0 where no team is meant
    // The player's number on his team's sheet, the JSON's "number" (his place in his squad
    // plus one: 1..15 with the default squads, as the substitution screen lists the user's
    // players; the other team's the same way, 12.. for one who came on), 0 for nobody, and
    // that player's team: for a goal it may be the other one (an own goal). The JSON's
    // "player" is the entity he stands at: MatchEngine::EventEntities.
    int player = 0;
    int playerTeam = 0;
    bool penalty = false;  // a goal scored from a penalty
    int off = 0;           // a substitution: the numbers of the player who went off ...
    int on = 0;            // ... and of the one who came on
    int tactic = 0;        // a tactic change: the code the team plays now (kestrava::Tactic)
    int goals1 = 0;        // the score shown just after it
    int goals2 = 0;
};

// A moment worth seeing again: a goal, a penalty given or a shot at goal.
struct KeyMoment {
    EventKind kind = EventKind::Goal;
    int minute = 0;
    std::int64_t tick = 0;
    std::int64_t timeMs = 0;  // the match's time of the tick it came in
    int team = 0;
};

}  // namespace kestrava
