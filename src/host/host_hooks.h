// The host's main-menu window and the two points where a host game plugs into the match:
// the effect hook PlayEffect (click, goal and score cues) and the result provider
// SimulateResult. On their own they do nothing and answer 0:0; a host (or a test) installs
// its own behaviour with SetEffectHook / SetResultProvider.
#pragma once

#include <functional>

#include <QString>

#include "widgets/window.h"

namespace kestrava {

// Receives every PlayEffect call: the cue name ("Click", "Goal", "0".."8") and the flag that
// every caller passes as true.
using TEffectHook = std::function<void(const QString& name, bool flag)>;
// Answers a simulated result for two club ids.
using TResultProvider = std::function<void(int team1Id, int team2Id, int& goals1, int& goals2)>;

// Installs a hook / provider; an empty function goes back to the built-in behaviour.
void SetEffectHook(TEffectHook hook);
void SetResultProvider(TResultProvider provider);
// The installed hook (empty when none), so a host can chain onto one that is already there.
TEffectHook CurrentEffectHook();

// The host's result provider; the built-in one ignores the ids and answers 0:0. An answer
// outside 0..MaxProviderGoals for either team (engine/closing_rule.h) comes back as 0:0, and
// the first such answer since the last ResetResultRequests is told as a Qt warning.
void SimulateResult(int team1Id, int team2Id, int& goals1, int& goals2);
// How many times SimulateResult was asked since the last reset: tells a host how the result
// handed back came about (none: played out; one or more: the provider stood in).
int ResultRequests();
void ResetResultRequests();

// Never shown in this program: it exists as the owner of PlayEffect.
class HostHooks : public widgets::Window {
    Q_OBJECT
public:
    explicit HostHooks(QWidget* parent = nullptr);

    // Forwards to the installed effect hook; does nothing without one.
    void PlayEffect(const QString& name, bool flag);

protected:
    void Created() override;
};

extern HostHooks* hostHooks;

}  // namespace kestrava
