// The running commentary: over many whole matches (league and cup, substitutions, a tactic
// change) every line stands for an event that happened or a minute the clock passed, the goal
// lines are the goals and end on the final score, the minutes never go back, and the lines of a
// match so far are the first lines of the whole; with squads a goal names the player who stood
// there then; and a table of what each kind of event is told as.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../common/squads.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/players.h"
#include "engine/restarts.h"
#include "view/commentary.h"

namespace kestrava::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Score(int a, int b) { return std::to_string(a) + ":" + std::to_string(b); }

// Kinds the commentary tells; a goal kick and the end of the walk-off it passes over.
bool Told(EventKind kind) { return kind != EventKind::GoalKick && kind != EventKind::WalkOffEnded; }

TEST(Commentary, EveryLineIsSomethingThatHappenedOverManyMatches) {
    int goals = 0, substitutions = 0, extraTimes = 0, halves = 0;
    for (std::uint64_t seed = 1; seed <= 160; ++seed) {
        HostValues values;
        if (seed % 3 == 0) values.competition = Competition::Cup;
        MatchEngine match(values, seed);
        match.AdvanceToMinute(30);
        match.Apply(Input::Substitute(int(seed % 11) + 1, int(seed % 4) + 1));
        match.AdvanceToMinute(60);
        match.Apply(Input::Play(Tactic(seed % 4)));
        match.RunToEnd();
        const std::string where = "seed " + std::to_string(seed);

        const std::vector<Event> events = match.Events();
        const std::vector<CommentaryLine> lines = match.Commentary();
        ASSERT_FALSE(lines.empty()) << where;
        int goalLines = 0, lastMinute = 0, g1 = 0, g2 = 0;
        std::size_t lastEvent = 0;
        bool extraTime = false;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const CommentaryLine& l = lines[k];
            EXPECT_GE(l.minute, lastMinute) << where << ", line " << k;
            lastMinute = l.minute;
            ASSERT_LE(l.event, events.size()) << where;
            if (l.milestone) {
                // Told once the clock passed it, and only after the kick-off.
                EXPECT_TRUE(l.minute == 45 || (l.minute == 105 && extraTime)) << where << ": " << l.text;
                EXPECT_EQ(l.text, "Позади " + std::to_string(l.minute) + " минут, счёт " + Score(g1, g2) + ".");
                ++halves;
                continue;
            }
            ASSERT_LT(l.event, events.size()) << where;
            const Event& e = events[l.event];
            EXPECT_TRUE(k == 0 || l.event > lastEvent) << where << ": one line per event, in order";
            lastEvent = l.event;
            EXPECT_EQ(l.kind, e.kind) << where;
            EXPECT_EQ(l.minute, e.minute) << where;
            EXPECT_TRUE(Told(e.kind)) << where << ": " << l.text;
            // Nothing the events do not record: no saves, no misses, no woodwork.
            for (const char* unsaid : {"сейв", "отбил", "мимо", "штанг", "перекладин", "спас"})
                EXPECT_FALSE(Contains(l.text, unsaid)) << where << ": " << l.text;
            if (e.kind == EventKind::ExtraTime) extraTime = true;
            if (e.kind == EventKind::Goal) {
                ++goalLines;
                EXPECT_TRUE(Contains(l.text, "Гол")) << l.text;
                EXPECT_TRUE(Contains(l.text, "Счёт " + Score(e.goals1, e.goals2) + ".")) << where << ": " << l.text;
            } else {
                EXPECT_FALSE(Contains(l.text, "Гол")) << where << ": " << l.text;
            }
            g1 = e.goals1, g2 = e.goals2;
        }
        // Every event of a told kind has its line (a close after the whistle excepted).
        std::size_t toldEvents = 0;
        bool finished = false;
        for (const Event& e : events) {
            if (Told(e.kind) && !(e.kind == EventKind::Closed && finished)) ++toldEvents;
            finished = finished || e.kind == EventKind::Finish;
        }
        std::size_t eventLines = 0;
        for (const CommentaryLine& l : lines) eventLines += l.milestone ? 0 : 1;
        EXPECT_EQ(eventLines, toldEvents) << where;
        EXPECT_EQ(goalLines, match.Goals(1) + match.Goals(2)) << where;
        EXPECT_EQ(Score(g1, g2), Score(match.Goals(1), match.Goals(2))) << where;
        EXPECT_EQ(lines.front().text, "Стартовый свисток, матч начался.") << where;

        // Asked for from a line on, the same lines.
        for (std::size_t from : {std::size_t(0), lines.size() / 2, lines.size(), lines.size() + 3}) {
            const std::vector<CommentaryLine> tail = match.Commentary(from);
            ASSERT_EQ(tail.size(), from < lines.size() ? lines.size() - from : 0) << where;
            for (std::size_t k = 0; k < tail.size(); ++k) EXPECT_EQ(tail[k].text, lines[from + k].text) << where;
        }
        goals += goalLines;
        for (const Event& e : events) substitutions += e.kind == EventKind::Substitution ? 1 : 0;
        extraTimes += extraTime ? 1 : 0;
    }
    // The runs reach what the checks are about.
    EXPECT_GT(goals, 0);
    EXPECT_GT(substitutions, 0);
    EXPECT_GT(extraTimes, 0);
    EXPECT_GT(halves, 0);
}

// A match seen while it runs: its lines at every minute are the first lines of its lines at
// the end, so a face that appends the lines since the last it showed shows the whole.
TEST(Commentary, TheLinesSoFarAreTheFirstLinesOfTheWhole) {
    for (std::uint64_t seed : {3u, 11u, 12u}) {
        HostValues values;
        values.competition = seed == 12 ? Competition::Cup : Competition::League;
        MatchEngine match(values, seed);
        std::vector<std::string> shown;
        for (int minute = 1; minute <= 120 && match.CurrentPhase() != Phase::WalkedOff; ++minute) {
            match.AdvanceToMinute(minute);
            for (const CommentaryLine& l : match.Commentary(shown.size())) shown.push_back(l.text);
        }
        match.RunToEnd();
        for (const CommentaryLine& l : match.Commentary(shown.size())) shown.push_back(l.text);
        std::vector<std::string> whole;
        for (const CommentaryLine& l : match.Commentary()) whole.push_back(l.text);
        EXPECT_EQ(shown, whole) << "seed " << seed;
    }
}

// With the host's squads a goal names the player who stood at the scorer's place when it went
// in, by his name and shirt number, even after substitutions changed who stands where.
class TNamingObserver : public FlowObserver {
public:
    void TickMoved(Match& m) override {
        ++ticks;
        if (ticks == 600) RaiseSubstitution(m, 9, 1);
        if (ticks == 900) RaiseSubstitution(m, 10, 2);
        if (ticks == 1200) RaiseSubstitution(m, 11, 3);
        // Who scored each goal recorded since the last tick, as the squads name him now; who
        // stood at a substituted place the tick before, and who stands there now.
        for (; seen < m.Events.size(); ++seen) {
            const MatchEventRecord& e = m.Events[seen];
            if (e.kind == MatchEventKind::Substitution)
                substitutions.push_back("уходит " + Named(m, e.player, before[std::size_t(e.player)]) + ", выходит " +
                                        Named(m, e.player, MemberAt(m, e.player)));
            if (e.kind != MatchEventKind::Goal || e.player == 0) continue;
            scorers.push_back(Named(m, e.player, MemberAt(m, e.player)));
        }
        for (int entity = 1; entity <= 22; ++entity) before[std::size_t(entity)] = MemberAt(m, entity);
    }
    static std::string Named(const Match& m, int entity, int member) {
        const MemberCard card = PlayerCard(m, TeamOf(entity), member);
        return card.name + " (№ " + std::to_string(card.number) + ")";
    }
    std::array<int, 23> before{};
    std::vector<std::string> substitutions;
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
    int ticks = 0;
    std::size_t seen = 0;
    std::vector<std::string> scorers;
};

TEST(Commentary, WithSquadsAGoalNamesTheScorerAndHisShirtNumber) {
    int named = 0, afterSubstitution = 0, substitutions = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Match m;
        TNamingObserver o;
        SetRandomSeed(m.Rng, seed);
        CreateFlow(m);
        ResetMatch(m);
        m.WatchMatch = true;
        TeamSquad home = NamedSquad("Дом", 4), away = NamedSquad("Гости", 6);
        for (TeamSquad* s : {&home, &away})
            for (int k = 0; k < s->Size(); ++k)
                (k < PitchPlayers ? s->pitch[std::size_t(k)] : s->bench[std::size_t(k - PitchPlayers)]).number = 40 + k;
        ASSERT_EQ(SetSquad(m, 1, home), std::nullopt);
        ASSERT_EQ(SetSquad(m, 2, away), std::nullopt);
        ShowMatch(m, o);
        RunUntilIdle(m, o);

        std::vector<std::string> goalLines;
        for (const view::CommentaryLine& l : view::Commentary(m))
            if (l.kind == MatchEventKind::Goal && !l.milestone) goalLines.push_back(l.text);
        std::size_t k = 0;
        for (const MatchEventRecord& e : m.Events) {
            if (e.kind != MatchEventKind::Goal) continue;
            ASSERT_LT(k, goalLines.size());
            EXPECT_TRUE(Contains(goalLines[k], e.team == 1 ? "Дом" : "Гости")) << goalLines[k];
            if (e.player != 0) {
                ASSERT_FALSE(o.scorers.empty()) << "seed " << seed;
                EXPECT_TRUE(Contains(goalLines[k], o.scorers.front())) << "seed " << seed << ": " << goalLines[k];
                o.scorers.erase(o.scorers.begin());
                ++named;
                afterSubstitution += e.tick > 1200 ? 1 : 0;
            }
            EXPECT_FALSE(Contains(goalLines[k], "Игрок")) << goalLines[k];
            ++k;
        }
        EXPECT_EQ(k, goalLines.size());
        // The substitutions name who went off and who came on, by the squad's names too.
        std::vector<std::string> substitutionLines;
        for (const view::CommentaryLine& l : view::Commentary(m))
            if (l.kind == MatchEventKind::Substitution && !l.milestone) substitutionLines.push_back(l.text);
        ASSERT_EQ(substitutionLines.size(), o.substitutions.size()) << "seed " << seed;
        for (std::size_t n = 0; n < substitutionLines.size(); ++n)
            EXPECT_TRUE(Contains(substitutionLines[n], "Гости, " + o.substitutions[n])) << substitutionLines[n];
        substitutions += int(substitutionLines.size());
    }
    EXPECT_GT(named, 0);
    EXPECT_GT(afterSubstitution, 0);
    EXPECT_GT(substitutions, 0);
}

// One event of each kind, as it is told (default squads: the screens' "Игрок k").
TEST(Commentary, EachKindIsToldAsItHappened) {
    const auto event = [](MatchEventKind kind, int minute, int team, int player, int number) {
        MatchEventRecord e;
        e.kind = kind, e.minute = minute, e.team = team, e.player = player, e.number = number;
        return e;
    };
    MatchEventRecord goal = event(MatchEventKind::Goal, 12, 1, 9, 9);
    goal.goals1 = 1;
    MatchEventRecord penalty = event(MatchEventKind::Penalty, 44, 2, 20, 9);
    penalty.goals1 = 1;  // every event carries the score shown then
    MatchEventRecord ownGoal = event(MatchEventKind::Goal, 50, 2, 4, 4);
    ownGoal.goals1 = 1, ownGoal.goals2 = 1;
    MatchEventRecord penaltyGoal = event(MatchEventKind::Goal, 70, 2, 20, 9);
    penaltyGoal.penalty = true, penaltyGoal.goals1 = 1, penaltyGoal.goals2 = 2;
    MatchEventRecord untouched = event(MatchEventKind::Goal, 71, 1, 0, 0);
    untouched.goals1 = 2, untouched.goals2 = 2;
    MatchEventRecord sub = event(MatchEventKind::Substitution, 75, 2, 15, 4);
    sub.off = 4, sub.on = 13;
    MatchEventRecord tactic = event(MatchEventKind::Tactic, 80, 2, 0, 0);
    tactic.tactic = 1;
    MatchEventRecord finish = event(MatchEventKind::Finish, 90, 0, 0, 0);
    finish.goals1 = 2, finish.goals2 = 2;
    MatchEventRecord closed = finish;
    closed.kind = MatchEventKind::Closed;
    const std::vector<MatchEventRecord> events = {
        event(MatchEventKind::Kickoff, 0, 0, 0, 0),
        event(MatchEventKind::Shot, 3, 2, 18, 7),
        event(MatchEventKind::GoalKick, 3, 1, 0, 0),
        event(MatchEventKind::FreeKick, 7, 1, 5, 5),
        event(MatchEventKind::Corner, 8, 2, 0, 0),
        goal,
        penalty,
        ownGoal,
        penaltyGoal,
        untouched,
        sub,
        tactic,
        finish,
        event(MatchEventKind::WalkOffEnded, 90, 0, 0, 0),
        closed,
    };
    std::vector<std::string> told;
    for (const view::CommentaryLine& l : view::Commentary(events, {})) told.push_back(view::CommentaryLineText(l));
    const std::vector<std::string> expected = {
        "  0'  Стартовый свисток, матч начался.",
        "  3'  Удар: 2-я команда, Игрок 7.",
        "  7'  Фол, штрафной. В пользу: 1-я команда, пострадавший — Игрок 5.",
        "  8'  Угловой: 2-я команда.",
        " 12'  Гол! 1-я команда: Игрок 9. Счёт 1:0.",
        " 44'  Пенальти! В пользу: 2-я команда, пострадавший — Игрок 9.",
        " 45'  Позади 45 минут, счёт 1:0.",
        " 50'  Гол! 2-я команда, в свои ворота: Игрок 4 (1-я команда). Счёт 1:1.",
        " 70'  Гол с пенальти! 2-я команда: Игрок 9. Счёт 1:2.",
        " 71'  Гол! 1-я команда. Счёт 2:2.",
        " 75'  Замена: 2-я команда, уходит Игрок 4, выходит Игрок 13.",
        " 80'  Тактика: 2-я команда играет «Атака».",
        " 90'  Финальный свисток! Итоговый счёт 2:2.",
    };
    EXPECT_EQ(told, expected);

    // Closed before the whistle: the close says where the match stood; the clock, read now,
    // tells minute 45 once it has passed it, before any event after it.
    const std::vector<MatchEventRecord> early = {event(MatchEventKind::Kickoff, 0, 0, 0, 0), closed};
    std::vector<MatchEventRecord> closedAt30 = early;
    closedAt30[1].minute = 30;
    ASSERT_EQ(view::Commentary(closedAt30, {}).size(), 2u);
    EXPECT_EQ(view::Commentary(closedAt30, {})[1].text, "Матч закрыт, на табло 2:2.");
    const std::vector<MatchEventRecord> kickedOff = {event(MatchEventKind::Kickoff, 0, 0, 0, 0)};
    EXPECT_EQ(view::Commentary(kickedOff, {}, 44).size(), 1u);
    ASSERT_EQ(view::Commentary(kickedOff, {}, 45).size(), 2u);
    EXPECT_EQ(view::Commentary(kickedOff, {}, 45)[1].text, "Позади 45 минут, счёт 0:0.");
    EXPECT_TRUE(view::Commentary({}, {}, 60).empty()) << "no kick-off, no clock";
}

}  // namespace
}  // namespace kestrava::testing
