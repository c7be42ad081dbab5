// The closing rule of a match that nobody watches live.
#include "closing_rule.h"

namespace kestrava {

bool CloseDue(const Match& m, int closeAt) {
    if (!m.WatchMatch) return true;
    if (closeAt > 0) return m.MatchMinute >= closeAt;
    return m.CompetitionMode == cmCupExtra && m.MatchMinute >= CupCloseMinute;
}

}  // namespace kestrava
