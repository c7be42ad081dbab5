// The two points where a host game plugs into the program: the effect hook (click, goal and
// score cues) and the result provider SimulateResult. They are the engine library's hooks
// (kestrava/events.h, kestrava/result.h), the same types a host hands a MatchEngine: the
// program plays one match at a time, so it keeps one of each for the whole process, and its
// windows and headless runs call them. On their own they do nothing and answer 0:0; a host (or
// a test) installs its own with SetEffectHook / SetResultProvider. Qt Core only, so the
// command line program has them without any window (the host's window: host_hooks.h).
#pragma once

#include "kestrava/events.h"
#include "kestrava/result.h"

namespace kestrava {

// Installs a hook / provider; an empty function goes back to the built-in behaviour.
void SetEffectHook(EffectHook hook);
void SetResultProvider(ResultProvider provider);
// The installed hook (empty when none), so a host can chain onto one that is already there.
EffectHook CurrentEffectHook();

// The host's result provider, as a match calls a ResultProvider; the built-in one ignores the
// ids and answers 0:0. A match refuses an answer outside 0..MaxProviderGoals for either team
// (engine/closing_rule.h) and its close fails; the program's window cannot refuse its user's
// close, so for the plug-in a host installs here the program answers 0:0 in its place, and
// tells the first such answer since the last ResetResultRequests as a Qt warning.
void SimulateResult(int team1Id, int team2Id, int& goals1, int& goals2);
// How many times SimulateResult was asked since the last reset: tells a host how the result
// handed back came about (none: played out; one or more: the provider stood in).
int ResultRequests();
void ResetResultRequests();

}  // namespace kestrava
