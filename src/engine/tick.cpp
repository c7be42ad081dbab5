// One match tick without a window: the 23 entity steps in the flow's order, then the
// restart set-up for a pending set piece, as the dispatcher does (without its banner).
#include "tick.h"

#include "match.h"
#include "restarts.h"
#include "rules.h"

namespace kestrava {

// Keepers first (12, then 1), then the outfield pairs k and k+11 - team 1 first for
// k = 2..6, team 2 first for k = 7..11 - and the ball last, so every player sees the ball
// where the previous tick left it.
const std::array<int, 23> StepOrder = {12, 1, 2,  13, 3,  14, 4,  15, 5,  16, 6, 17,
                                       18, 7, 19, 8,  20, 9,  21, 10, 22, 11, 23};

void DesignateWalkers(Match& m) {
    m.BallHolder = m.WalkState[22] == wsWalkOn ? 22 : 0;  // the last one drawn
}

void StepAll(Match& m) { StepEntities(m, StepOrder.data(), int(StepOrder.size())); }

int SimulateTick(Match& m) {
    StepAll(m);
    const int pending = m.MatchEvent;
    if (SetupForEvent(m, pending) || pending == meGoal || pending == meExtraTime) m.MatchEvent = mePlay;
    return pending;
}

}  // namespace kestrava
