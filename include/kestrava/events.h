// Kestrava engine library: what a match tells its host while it runs. Standard library only.
#pragma once

#include <functional>
#include <string>

namespace kestrava {

// A sound cue the match asks the host to play, as it happens: "Click" (the user closed the
// match), "Goal", and the score called out after a goal, "0".."8" (team 1's goals, then team
// 2's). A host without sounds leaves it empty.
using EffectHook = std::function<void(const std::string& name)>;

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

}  // namespace kestrava
