// Where a user action comes among the match's own events, and a replay's script performed at
// those same places.
#include "user_actions.h"

#include <utility>

#include "flow.h"
#include "match.h"

namespace kestrava {

namespace {

// The match's own events run so far at the match time t.
int StepsRunAt(const Match& m, Millis t) { return m.Flow.stepTime == t ? m.Flow.stepsAtTime : 0; }

// How many of the events at its instant must have run before an action is performed between
// events: after the n-th (2n), or, for one that came during the n-th (2n-1) and could not be
// performed there, right after it.
int StepsBefore(const UserAction& a) { return a.at.order <= 0 ? 0 : (a.at.order + 1) / 2; }

void Perform(Match& m, FlowObserver& o, const UserAction& a) {
    // The script is read ahead of its time only to the next event: move the clock to the
    // action's own time, as the window that raised it had.
    m.Time.MoveTo(a.at.time);
    switch (a.kind) {
    case ActionKind::Substitution: RaiseSubstitution(m, a.pitchRow, a.benchRow, a.team); break;
    case ActionKind::Close: o.ScriptedClose(m, false); break;
    case ActionKind::Stop: o.ScriptedClose(m, true); break;
    case ActionKind::Tactic: ChangeTactic(m, a.team, a.tactic); break;
    }
}

bool ScriptLeft(const Match& m) { return FlowRunning(m) && m.Actions.next < m.Actions.script.size(); }

}  // namespace

Moment CurrentMoment(const Match& m) {
    const Millis t = m.Time.Now();
    const int steps = StepsRunAt(m, t);
    return {t, 2 * steps - (m.Flow.inStep && steps > 0 ? 1 : 0)};
}

void SetScript(Match& m, std::vector<UserAction> actions) {
    m.Actions.script = std::move(actions);
    m.Actions.next = 0;
}

void PlayScriptBefore(Match& m, FlowObserver& o, Millis nextDue, bool nextIsDrivers) {
    while (ScriptLeft(m)) {
        const UserAction a = m.Actions.script[m.Actions.next];
        const bool due = a.at.time < nextDue ||
                         (a.at.time == nextDue && !nextIsDrivers && StepsRunAt(m, a.at.time) >= StepsBefore(a));
        if (!due) return;
        ++m.Actions.next;
        Perform(m, o, a);
    }
}

void PlayScriptInTick(Match& m, FlowObserver& o) {
    while (ScriptLeft(m)) {
        const UserAction a = m.Actions.script[m.Actions.next];
        if (a.at != CurrentMoment(m)) return;
        ++m.Actions.next;
        Perform(m, o, a);
    }
}

const UserAction* ScriptCloseToCome(const Match& m) {
    const std::vector<UserAction>& script = m.Actions.script;
    if (m.Actions.next >= script.size()) return nullptr;
    const UserAction& last = script.back();
    return last.kind == ActionKind::Close || last.kind == ActionKind::Stop ? &last : nullptr;
}

void PlayRestOfScript(Match& m, FlowObserver& o) {
    while (ScriptLeft(m)) {
        const UserAction a = m.Actions.script[m.Actions.next++];
        Perform(m, o, a);
    }
}

}  // namespace kestrava
