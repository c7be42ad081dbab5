// The running commentary's lines, from a match's events.
#include "commentary.h"

#include "engine/players.h"
#include "texts.h"

namespace kestrava::view {

namespace {

std::string ScoreWords(int goals1, int goals2) { return std::to_string(goals1) + ":" + std::to_string(goals2); }

const std::string& TeamName(const CommentaryTeams& teams, int team) { return teams.names[team == 2 ? 1 : 0]; }

// An event's player number is his place in his team's squad plus one (the user's team sheet
// and the other team's rows count members the same way), so a squad gives his card.
std::string PlayerWords(const CommentaryTeams& teams, int team, int number) {
    if (team == 1 || team == 2) {
        const std::vector<CommentaryPlayer>& squad = teams.squads[static_cast<std::size_t>(team - 1)];
        if (number >= 1 && number <= static_cast<int>(squad.size())) {
            const CommentaryPlayer& p = squad[static_cast<std::size_t>(number - 1)];
            return p.name + " (№ " + std::to_string(p.number) + ")";
        }
    }
    return PlayerRowText(number);
}

std::string GoalWords(const CommentaryTeams& teams, const MatchEventRecord& e) {
    std::string text = e.penalty ? "Гол с пенальти! " : "Гол! ";
    text += TeamName(teams, e.team);
    const int scorerTeam = TeamOf(e.player);
    if (scorerTeam == e.team)
        text += ": " + PlayerWords(teams, scorerTeam, e.number);
    else if (scorerTeam != 0)
        text +=
            ", в свои ворота: " + PlayerWords(teams, scorerTeam, e.number) + " (" + TeamName(teams, scorerTeam) + ")";
    return text + ". Счёт " + ScoreWords(e.goals1, e.goals2) + ".";
}

// What came of a shot, where the match saw it: after the shot's own words.
std::string ShotWords(const CommentaryTeams& teams, const MatchEventRecord& e) {
    const int other = e.team == 1 ? 2 : 1;
    switch (e.outcome) {
    case ShotOutcome::Wide: return " Мимо ворот.";
    case ShotOutcome::Saved: return " Вратарь отражает удар.";
    case ShotOutcome::SavedForCorner: return " Вратарь отражает удар на угловой.";
    case ShotOutcome::Blocked:
        return " Блокирует " + PlayerWords(teams, other, e.stopperNumber) + " (" + TeamName(teams, other) + ").";
    case ShotOutcome::BlockedForCorner:
        return " Блокирует " + PlayerWords(teams, other, e.stopperNumber) + " (" + TeamName(teams, other) +
               "), мяч уходит на угловой.";
    case ShotOutcome::Post: return " Штанга!";
    case ShotOutcome::Open:
    case ShotOutcome::Untold:
    case ShotOutcome::Goal: return {};  // a goal's own line follows
    }
    return {};
}

// The text of an event worth telling; empty for one the commentary passes over.
std::string EventWords(const CommentaryTeams& teams, const MatchEventRecord& e, bool finished) {
    const std::string team = TeamName(teams, e.team);
    const std::string player = e.player != 0 ? PlayerWords(teams, TeamOf(e.player), e.number) : std::string();
    switch (e.kind) {
    case MatchEventKind::Kickoff: return "Стартовый свисток, матч начался.";
    case MatchEventKind::Goal: return GoalWords(teams, e);
    case MatchEventKind::Penalty:
        return "Пенальти! В пользу: " + team + (player.empty() ? "" : ", пострадавший — " + player) + ".";
    case MatchEventKind::FreeKick:
        return "Фол, штрафной. В пользу: " + team + (player.empty() ? "" : ", пострадавший — " + player) + ".";
    case MatchEventKind::Corner: return "Угловой: " + team + ".";
    case MatchEventKind::Shot: return "Удар: " + team + (player.empty() ? "" : ", " + player) + "." + ShotWords(teams, e);
    case MatchEventKind::Substitution:
        return "Замена: " + team + ", уходит " + PlayerWords(teams, e.team, e.off) + ", выходит " +
               PlayerWords(teams, e.team, e.on) + ".";
    case MatchEventKind::Tactic: return "Тактика: " + team + " играет «" + TacticName(e.tactic) + "».";
    case MatchEventKind::ExtraTime:
        return "Основное время закончилось вничью, " + ScoreWords(e.goals1, e.goals2) +
               ". Назначено дополнительное время.";
    case MatchEventKind::Finish: return "Финальный свисток! Итоговый счёт " + ScoreWords(e.goals1, e.goals2) + ".";
    case MatchEventKind::Closed:
        // A match closed before its final whistle: say where it stood, nothing more.
        return finished ? std::string() : "Матч закрыт, на табло " + ScoreWords(e.goals1, e.goals2) + ".";
    case MatchEventKind::GoalKick:
    case MatchEventKind::WalkOffEnded: return {};
    }
    return {};
}

// The clock's milestones in order: 45 minutes played, and 105 once extra time is on.
struct Milestones {
    bool kickedOff = false;
    bool halfTold = false;
    bool extraTime = false;
    bool extraHalfTold = false;
    int goals1 = 0, goals2 = 0;  // the score the last event showed

    // The milestone the clock has reached at `minute` and not yet told, 0 for none.
    int Due(int minute) const {
        if (!kickedOff) return 0;
        if (!halfTold && minute >= 45) return 45;
        if (extraTime && !extraHalfTold && minute >= 105) return 105;
        return 0;
    }
    CommentaryLine Tell(int milestone, std::size_t event) {
        (milestone == 45 ? halfTold : extraHalfTold) = true;
        CommentaryLine line;
        line.minute = milestone;
        line.event = event;
        line.milestone = true;
        line.text = "Позади " + std::to_string(milestone) + " минут, счёт " + ScoreWords(goals1, goals2) + ".";
        return line;
    }
};

}  // namespace

CommentaryTeams CommentaryTeamsOf(const Match& m) {
    CommentaryTeams teams;
    for (int team = 1; team <= 2; ++team) {
        const TeamSquad* squad = HostSquad(m, team);
        if (squad == nullptr) continue;
        const auto t = static_cast<std::size_t>(team - 1);
        if (!squad->name.empty()) teams.names[t] = squad->name;
        for (int member = 0; member < squad->Size(); ++member) {
            const SquadPlayer& p = squad->Member(member);
            teams.squads[t].push_back({p.name, p.number});
        }
    }
    return teams;
}

std::vector<CommentaryLine> Commentary(const std::vector<MatchEventRecord>& events, const CommentaryTeams& teams,
                                       int clockMinute, std::size_t firstLine) {
    std::vector<CommentaryLine> lines;
    std::size_t told = 0;  // lines so far, those before firstLine included
    const auto add = [&](CommentaryLine line) {
        if (told++ >= firstLine) lines.push_back(std::move(line));
    };
    // A shot still in flight (nothing but tactic changes after it) is told once what comes of
    // it is known: until then the lines stop before it.
    std::size_t held = events.size();
    for (std::size_t i = events.size(); i-- > 0;) {
        if (events[i].kind == MatchEventKind::Tactic) continue;
        if (events[i].kind == MatchEventKind::Shot && events[i].outcome == ShotOutcome::Open) held = i;
        break;
    }
    Milestones clock;
    bool finished = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MatchEventRecord& e = events[i];
        for (int due = clock.Due(e.minute); due != 0; due = clock.Due(e.minute)) add(clock.Tell(due, i));
        if (i == held) return lines;
        std::string text = EventWords(teams, e, finished);
        clock.kickedOff = clock.kickedOff || e.kind == MatchEventKind::Kickoff;
        clock.extraTime = clock.extraTime || e.kind == MatchEventKind::ExtraTime;
        finished = finished || e.kind == MatchEventKind::Finish;
        clock.goals1 = e.goals1;
        clock.goals2 = e.goals2;
        if (!text.empty()) add({e.minute, i, e.kind, false, std::move(text)});
    }
    // The clock goes on between events; once the whistle has gone it has nothing to tell.
    if (!finished) {
        const int minute = clockMinute >= 0 ? clockMinute : events.empty() ? 0 : events.back().minute;
        for (int due = clock.Due(minute); due != 0; due = clock.Due(minute)) add(clock.Tell(due, events.size()));
    }
    return lines;
}

std::vector<CommentaryLine> Commentary(const Match& m, std::size_t firstLine) {
    return Commentary(m.Events, CommentaryTeamsOf(m), m.MatchMinute, firstLine);
}

std::string CommentaryLineText(const CommentaryLine& line) {
    std::string minute = std::to_string(line.minute) + "'";
    if (minute.size() < 4) minute.insert(0, 4 - minute.size(), ' ');
    return minute + "  " + line.text;
}

}  // namespace kestrava::view
