// Kestrava engine library: what a match tells its host while it runs. Standard library only.
#pragma once

#include <functional>
#include <string>

namespace kestrava {

// A sound cue the match asks the host to play, as it happens: "Click" (the user closed the
// match), "Goal", and the score called out after a goal, "0".."8" (team 1's goals, then team
// 2's). A host without sounds leaves it empty.
using EffectHook = std::function<void(const std::string& name)>;

// A goal as the viewer saw it: the team whose score went up and the clock's minute then.
struct GoalEvent {
    int team = 0;    // 1 or 2
    int minute = 0;  // 0..90, beyond 90 in a cup match's extra time
};

}  // namespace kestrava
