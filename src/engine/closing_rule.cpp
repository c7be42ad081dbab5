// The closing rule of a match that nobody watches live.
#include "closing_rule.h"

namespace kestrava {

bool CloseDue(const Match& m, int closeAt) {
    if (!m.WatchMatch) return true;
    // A positive closeAt replaces the cup rule below, even when it is later: with 130, extra time
    // at minute 125 stays open.
    if (closeAt > 0) return m.MatchMinute >= closeAt;
    return m.CompetitionMode == cmCupExtra && m.MatchMinute >= CupCloseMinute;
}

bool ProviderGoalsTaken(int goals1, int goals2) {
    // Negative goals must be caught here, since the closing's std::max with the displayed goals
    // would otherwise hide them.
    return goals1 >= 0 && goals1 <= MaxProviderGoals && goals2 >= 0 && goals2 <= MaxProviderGoals;
}

std::string ProviderAnswerProblem(int goals1, int goals2) {
    if (ProviderGoalsTaken(goals1, goals2)) return {};
    return "the result provider answered " + std::to_string(goals1) + ":" + std::to_string(goals2) + ", goals are 0.." +
           std::to_string(MaxProviderGoals);
}

}  // namespace kestrava
