// The user's actions on a match (substitutions, tactic changes, closing), each with the exact moment it took effect, and the script of actions a replayed
// match performs at the same moments.
//
// A moment is the match's own time in ms, which a pause does not advance, plus where at
// that instant the action came among the match's own timer events (tick, clock, call-out,
// banner) due then: `order` 2n means after the n-th of them, 2n-1 during it (a tick's
// observer acting after its movement and before its dispatch). The time alone would not do:
// a window acts after everything due at its time has run, while an action put on the
// timeline runs between events of the same instant, in the order they were enabled. A
// driver's own timers (a recorder) do not count, so a match replays the same with or
// without them, paused or not, at any speed.
//
// The flow records every action where it enters the engine (RaiseSubstitution, ChangeTactic,
// ClickClose, CloseMatch) and plays the script wherever the match is run (AdvanceTo, RunUntilIdle),
// so a window, a headless run and a seek replay alike. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "timeline.h"

namespace kestrava {

struct Match;
class FlowObserver;

// The numbers are those of the match file's action lines and of the C interface.
enum class ActionKind : std::int32_t {
    Substitution = 1,  // the user confirmed a substitution (pitchRow, benchRow)
    Close = 2,         // the user clicked the close picture
    Stop = 3,          // closed from outside (a stop signal): the banner goes with it
    Tactic = 4,        // the user gave a team a tactic (team, tactic)
};

struct Moment {
    Millis time = 0;
    std::int32_t order = 0;
    bool operator==(const Moment&) const = default;
    auto operator<=>(const Moment&) const = default;
};

struct UserAction {
    ActionKind kind = ActionKind::Substitution;
    Moment at;
    // A substitution: the row 1..11 of the team's list of the player who goes off, and the
    // bench row 1..4 of the one who comes on (the team: `team`, 0 for the user's). 0 for every
    // other kind.
    std::int32_t pitchRow = 0;
    std::int32_t benchRow = 0;
    // A tactic change: team 1 or 2, and the code 0..3 it plays from the next tick on
    // (engine/tactics.h); a substitution: 1 or 2 for the team the host named other than the
    // user's, 0 for the user's team (as every substitution was before). 0 for every other kind.
    std::int32_t team = 0;
    std::int32_t tactic = 0;
    bool operator==(const UserAction&) const = default;

    static UserAction Substitute(Moment at, std::int32_t pitchRow, std::int32_t benchRow, std::int32_t team = 0) {
        return {ActionKind::Substitution, at, pitchRow, benchRow, team, 0};
    }
    static UserAction ChangeTactic(Moment at, std::int32_t team, std::int32_t tactic) {
        return {ActionKind::Tactic, at, 0, 0, team, tactic};
    }
    static UserAction Close(Moment at) { return {ActionKind::Close, at}; }
    static UserAction Stop(Moment at) { return {ActionKind::Stop, at}; }
};

struct ActionLog {
    std::vector<UserAction> done;    // what the user did, in order
    std::vector<UserAction> script;  // what a replay does, in order of moments
    std::size_t next = 0;            // the first action of the script not yet performed
};

// Where the match stands now, as a moment.
Moment CurrentMoment(const Match& m);

// Sets the actions a replay performs (replacing any script), from the start.
void SetScript(Match& m, std::vector<UserAction> actions);

// The script's actions that are due before the match's next timeline entry (due at
// `nextDue`) are performed now. A driver's entry of an action's own instant goes first
// (a headless run's closing rule, a recorder's frame), so a replay's outputs line up with
// the original's.
void PlayScriptBefore(Match& m, FlowObserver& o, Millis nextDue, bool nextIsDrivers = false);
// During a tick, after its movement: the actions recorded at that point.
void PlayScriptInTick(Match& m, FlowObserver& o);
// Nothing else is left to run: the rest of the script, in order.
void PlayRestOfScript(Match& m, FlowObserver& o);
// The close (or stop) a replay's script still has to perform, which is always its last
// action; nullptr when it has none to come.
const UserAction* ScriptCloseToCome(const Match& m);

}  // namespace kestrava
