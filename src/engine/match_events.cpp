// Stamping a match's events, the numbers players wear, and the kinds' English keys.
#include "match_events.h"

#include "match.h"
#include "players.h"

namespace kestrava {

// The reference points into m.Events, so fill in extra fields such as penalty or off and on at
// once: the next recorded event may move the list and leave it dangling.
MatchEventRecord& RecordEvent(Match& m, MatchEventKind kind, int team, int player) {
    MatchEventRecord e;
    e.kind = kind;
    e.tick = m.Flow.ticks;
    e.minute = m.MatchMinute;
    e.time = m.Time.Now();
    e.team = team;
    e.player = player;
    // Number and score are copied now and don't follow later changes, so a goal must be in the
    // shown score before it is recorded.
    e.number = PlayerNumber(m, player);
    e.goals1 = DisplayedGoals(m, 1);
    e.goals2 = DisplayedGoals(m, 2);
    m.Events.push_back(e);
    return m.Events.back();
}

int PlayerNumber(const Match& m, int entity) {
    const int team = TeamOf(entity);
    // Leaves before the ball (23) or no player (0) could give a row outside the sheet.
    if (team == 0) return 0;
    // Team 2 starts at entity 12, so entity 14 is row 3, held at pitch[2].
    const int row = team == 1 ? entity : entity - 11;
    // The other team's: its member's place in its squad, the row itself until it substitutes.
    return team == UserTeam(m) ? m.Sheet.pitch[static_cast<std::size_t>(row - 1)] : MemberAt(m, entity) + 1;
}

const char* EventKindKey(MatchEventKind kind) {
    switch (kind) {
    case MatchEventKind::Kickoff: return "kickoff";
    case MatchEventKind::Goal: return "goal";
    case MatchEventKind::Penalty: return "penalty";
    case MatchEventKind::FreeKick: return "free_kick";
    case MatchEventKind::Corner: return "corner";
    case MatchEventKind::GoalKick: return "goal_kick";
    case MatchEventKind::Shot: return "shot";
    case MatchEventKind::Substitution: return "substitution";
    case MatchEventKind::ExtraTime: return "extra_time";
    case MatchEventKind::Finish: return "finish";
    case MatchEventKind::WalkOffEnded: return "walk_off_ended";
    case MatchEventKind::Closed: return "closed";
    case MatchEventKind::Tactic: return "tactic";
    }
    // Reached only by a number cast to the enum that matches no named kind.
    return "unknown";
}

}  // namespace kestrava
