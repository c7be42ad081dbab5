// A match tick without any window, for tests, benchmarks and batch runs: the 23 entity steps
// in the flow's fixed order, then the restart set-up for a pending set-piece event,
// as the flow does behind its banner.
#pragma once

#include <array>

#include "match.h"

namespace kestrava {

// The fixed stepping order of a tick, ball last.
extern const std::array<int, 23> StepOrder;

// During a watched walk-on the frame makes each player still walking the designated one in
// turn (so walkers run and arrivals stand) and leaves BallHolder on the last of them (22 if
// player 22 still walks, else 0) until the flow clears it. The match depends on that value,
// so the flow does this with every frame whether or not the frame is drawn.
void DesignateWalkers(Match& m);

// Steps all 23 entities once in StepOrder.
void StepAll(Match& m);

// StepAll, then handles a pending event the way the dispatcher would without its banner:
// set-piece set-ups, goals and extra time go back to open play (MatchEvent = mePlay).
// Returns the event that was pending after the movement.
int SimulateTick(Match& m);

}  // namespace kestrava
