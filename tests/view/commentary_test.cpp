// The running commentary: over many whole matches (league and cup, substitutions, a tactic
// change) every line stands for an event that happened or a minute the clock passed, the goal
// lines are the goals and end on the final score, the minutes never go back, and the lines of a
// match so far are the first lines of the whole; with squads a goal names the player who stood
// there then; and a table of what each kind of event is told as.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <array>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

#include "../common/squads.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/players.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/steering.h"
#include "engine/tick.h"
#include "engine/time_machine.h"
#include "view/commentary.h"
#include "view/match_driver.h"
#include "view/texts.h"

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
            // What came of a shot is told on its line only (and checked against the match below).
            if (e.kind != EventKind::Shot) {
                for (const char* unsaid : {"Мимо", "Вратарь", "Блокирует", "Штанга", "сейв", "перекладин"})
                    EXPECT_FALSE(Contains(l.text, unsaid)) << where << ": " << l.text;
            }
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

// A match seen while it runs, tick by tick: its lines at every moment are the first lines of
// its lines at the end (a shot in flight waits until what came of it is known), so a face that
// appends the lines since the last it showed shows the whole; and the match looked back at
// just after each shot tells what the match had told then, not what came of the shot later.
TEST(Commentary, TheLinesSoFarAreTheFirstLinesOfTheWhole) {
    for (std::uint64_t seed : {3u, 11u, 12u}) {
        HostValues values;
        values.competition = seed == 12 ? Competition::Cup : Competition::League;
        MatchEngine match(values, seed);
        std::vector<std::string> shown;
        std::map<std::int64_t, std::size_t> shownAt;  // lines shown at each moment
        while (match.CurrentPhase() != Phase::WalkedOff && match.Minute() < 120) {
            match.Step();
            for (const CommentaryLine& l : match.Commentary(shown.size())) shown.push_back(l.text);
            shownAt[match.Now()] = shown.size();
        }
        match.RunToEnd();
        for (const CommentaryLine& l : match.Commentary(shown.size())) shown.push_back(l.text);
        std::vector<std::string> whole;
        for (const CommentaryLine& l : match.Commentary()) whole.push_back(l.text);
        EXPECT_EQ(shown, whole) << "seed " << seed;

        int lookedBack = 0;
        for (const Event& e : match.Events()) {
            if (e.kind != EventKind::Shot) continue;
            // The first second after it, while it flies and as what came of it is known.
            for (std::int64_t after = 50; after <= 1000; after += 50) {
                const auto at = shownAt.find(e.timeMs + after);
                if (at == shownAt.end()) continue;
                std::vector<std::string> then;
                for (const CommentaryLine& l : match.At(at->first).Commentary()) then.push_back(l.text);
                EXPECT_EQ(then, std::vector<std::string>(whole.begin(), whole.begin() + std::ptrdiff_t(at->second)))
                    << "seed " << seed << ", looked back to " << at->first << " ms";
                ++lookedBack;
            }
        }
        EXPECT_GT(lookedBack, 0);
    }
}

// The window's and the page's look back (the copies the match keeps while it plays): a copy
// kept while a shot flew, played on to a moment, tells what the live match told then.
TEST(Commentary, AMatchLookedBackAtTellsWhatItToldThen) {
    for (std::uint64_t seed : {5u, 8u}) {
        Match live;
        FlowObserver o;
        StartSeededMatch(live, o, seed);
        TimeMachine machine;
        std::map<Millis, std::vector<std::string>> told;
        for (Millis t = 50; FlowRunning(live) && t < 200'000; t += 50) {
            AdvanceTo(live, o, t);
            if (live.MatchEvent == meEnded) ClickClose(live, o, {});
            machine.Follow(live);
            std::vector<std::string>& lines = told[live.Time.Now()];
            for (const view::CommentaryLine& l : view::Commentary(live)) lines.push_back(l.text);
        }
        int looks = 0;
        for (const MatchEventRecord& e : live.Events) {
            if (e.kind != MatchEventKind::Shot) continue;
            for (Millis t = e.time; t <= e.time + 1000; t += 50) {
                const auto then = told.find(t);
                if (then == told.end()) continue;
                std::vector<std::string> lines;
                for (const view::CommentaryLine& l : view::Commentary(machine.At(live, t))) lines.push_back(l.text);
                EXPECT_EQ(lines, then->second) << "seed " << seed << ", looked back to " << t << " ms";
                ++looks;
            }
        }
        EXPECT_GT(looks, 0);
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

// What a shot came to, checked against the match seen tick by tick: the ball's position, who
// touched it last and every player's touches at the end of each tick, and the events. A shot
// told as wide went out off the shooter for a goal kick with nobody touching it; a save or a
// block is the first touch after the shot, the only one, by the other team's keeper or by the
// outfield player named, before anything else happened; out for a corner off him: the next
// event is the shooters' corner with no other touch; the post: the ball stood past the goal
// line beside the goal mouth before any touch or event. Over league and cup matches with
// substitutions and a tactic change; and every kind of telling comes up.
class TShotWatcher : public FlowObserver {
public:
    struct Look {
        std::int64_t tick = 0;
        int ballX = 0, ballY = 0;
        int last = 0;                     // the entity that touched the ball last, 0 none
        std::array<int, 23> touches{};    // of whoever stands at each entity
        std::array<int, 23> numbers{};    // the number each entity wears
    };
    void TickMoved(Match& m) override {
        ++ticks;
        if (ticks == 700 + seedShift) RaiseSubstitution(m, 2 + seedShift % 9, 1 + seedShift % 4);
        if (ticks == 1400 + seedShift) ChangeTactic(m, 1 + seedShift % 2, seedShift % 4);
        Look look;
        look.tick = m.Flow.ticks;
        look.ballX = m.Entities[BallIndex].X;
        look.ballY = m.Entities[BallIndex].Y;
        for (int j = 1; j <= 22; ++j) {
            if (m.Entities[j].HasBall) look.last = j;
            look.touches[std::size_t(j)] = FiguresAt(m, j).touches;
            look.numbers[std::size_t(j)] = PlayerNumber(m, j);
        }
        looks.push_back(look);
    }
    // The look at the end of tick `tick`, or null.
    const Look* At(std::int64_t tick) const {
        for (std::size_t k = looks.size(); k-- > 0;)
            if (looks[k].tick == tick) return &looks[k];
        return nullptr;
    }
    int ticks = 0;
    int seedShift = 0;
    std::vector<Look> looks;
};

TEST(Commentary, WhatAShotCameToIsWhatTheMatchShowed) {
    std::map<std::string, int> told;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Match m;
        TShotWatcher watcher;
        watcher.seedShift = int(seed % 37);
        view::MatchDriver driver({}, &watcher);
        HostValues host;
        host.competition = seed % 3 == 0 ? Competition::Cup : Competition::League;
        driver.Start(m, {seed, host, {}});
        driver.RunToEnd(m);
        const std::string where = "seed " + std::to_string(seed);
        const view::CommentaryTeams teams = view::CommentaryTeamsOf(m);

        for (const view::CommentaryLine& l : view::Commentary(m)) {
            if (l.milestone || l.kind != MatchEventKind::Shot) continue;
            const MatchEventRecord& shot = m.Events[l.event];
            const std::string said = l.text.substr(l.text.find('.') + 1);  // after "Удар: team, player."
            const std::string line = where + ": " + view::CommentaryLineText(l);
            const int team = shot.team, shooter = shot.player, other = team == 1 ? 2 : 1;
            ++told[said];
            if (said.empty()) continue;
            // The first event after the shot, tactic changes aside.
            const MatchEventRecord* next = nullptr;
            for (std::size_t i = l.event + 1; i < m.Events.size() && next == nullptr; ++i)
                if (m.Events[i].kind != MatchEventKind::Tactic) next = &m.Events[i];
            // The touches after the shot: the ticks in which anyone touched the ball, and by whom.
            // In the shot's own tick the players who step before the shooter touched it before
            // his shot: the touches after it are counted from there.
            const TShotWatcher::Look* before = watcher.At(shot.tick - 1);
            const TShotWatcher::Look* during = watcher.At(shot.tick);
            ASSERT_TRUE(before && during) << line;
            std::array<int, 23> base = before->touches;
            bool stepsBefore = true;
            for (const int j : StepOrder) {
                if (j == shooter) stepsBefore = false;
                if (stepsBefore && j <= 22) base[std::size_t(j)] = during->touches[std::size_t(j)];
            }
            ++base[std::size_t(shooter)];  // his shot
            std::int64_t firstTouchTick = -1;
            std::vector<int> firstTouchers;
            int touchesUntilNext = 0;
            bool pastLineBesideMouth = false;
            for (const TShotWatcher::Look& look : watcher.looks) {
                if (look.tick < shot.tick) continue;
                // The players step before the ball is judged: a touch in the tick of the next
                // event came before it.
                if (next != nullptr && look.tick > next->tick) break;
                int fresh = 0;
                for (int j = 1; j <= 22; ++j) fresh += look.touches[std::size_t(j)] - base[std::size_t(j)];
                if (fresh > 0 && firstTouchTick < 0) {
                    firstTouchTick = look.tick;
                    for (int j = 1; j <= 22; ++j)
                        for (int k = base[std::size_t(j)]; k < look.touches[std::size_t(j)]; ++k) firstTouchers.push_back(j);
                }
                touchesUntilNext = fresh;
                const bool past = team == 1 ? look.ballX >= RightGoalLineX(look.ballY)
                                            : look.ballX < LeftGoalLineX(look.ballY) - 2;
                const bool besideMouth = look.ballY == 44 || look.ballY == 45 || look.ballY == 67 || look.ballY == 68;
                if (firstTouchTick < 0 && past && besideMouth) pastLineBesideMouth = true;
            }
            const auto nextIs = [&](MatchEventKind kind, int to) { return next && next->kind == kind && next->team == to; };
            if (said == " Мимо ворот.") {
                EXPECT_TRUE(nextIs(MatchEventKind::GoalKick, other)) << line;
                EXPECT_EQ(touchesUntilNext, 0) << line << ": nobody touched it before it went out";
                const TShotWatcher::Look* out = next ? watcher.At(next->tick - 1) : nullptr;
                ASSERT_NE(out, nullptr) << line;
                EXPECT_TRUE(out->ballY > 68 || out->ballY < 44) << line << ": wide of the posts, row " << out->ballY;
            } else if (said == " Штанга!") {
                EXPECT_TRUE(pastLineBesideMouth) << line;
            } else {
                // A save or a block: the first touch, and the only one in its tick, an opponent's.
                ASSERT_EQ(firstTouchers.size(), 1u) << line;
                const int stopper = firstTouchers.front();
                EXPECT_EQ(TeamOf(stopper), other) << line;
                const bool keeper = stopper == Keeper1 || stopper == Keeper2;
                const bool corner = said.find("угловой") != std::string::npos;
                if (corner) {
                    EXPECT_TRUE(nextIs(MatchEventKind::Corner, team)) << line;
                    EXPECT_EQ(touchesUntilNext, 1) << line << ": nobody else touched it";
                }
                const TShotWatcher::Look* at = watcher.At(firstTouchTick);
                ASSERT_NE(at, nullptr);
                const std::string blocker =
                    view::PlayerRowText(at->numbers[std::size_t(stopper)]) + " (" + teams.names[std::size_t(other - 1)] + ")";
                const std::string expected = keeper ? (corner ? " Вратарь отражает удар на угловой." : " Вратарь отражает удар.")
                                                    : " Блокирует " + blocker + (corner ? ", мяч уходит на угловой." : ".");
                EXPECT_EQ(said, expected) << line;
                EXPECT_FALSE(next && next->kind == MatchEventKind::Goal && next->tick <= firstTouchTick) << line;
            }
        }
    }
    // The runs reach every kind of telling that the checks are about.
    int wide = 0, saved = 0, blocked = 0, corners = 0, posts = 0;
    for (const auto& [said, count] : told) {
        wide += said == " Мимо ворот." ? count : 0;
        saved += said.find("Вратарь") != std::string::npos ? count : 0;
        blocked += said.find("Блокирует") != std::string::npos ? count : 0;
        corners += said.find("угловой") != std::string::npos ? count : 0;
        posts += said == " Штанга!" ? count : 0;
    }
    EXPECT_GT(wide, 0);
    EXPECT_GT(saved, 0);
    EXPECT_GT(blocked, 0);
    EXPECT_GT(corners, 0);
    EXPECT_GT(posts, 0);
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

    // What came of a shot, on the shot's line; with squads the defender by name.
    const struct {
        ShotOutcome outcome;
        int stopperNumber;
        const char* told;
    } shots[] = {
        {ShotOutcome::Untold, 0, "Удар: 2-я команда, Игрок 7."},
        {ShotOutcome::Goal, 0, "Удар: 2-я команда, Игрок 7."},
        {ShotOutcome::Wide, 0, "Удар: 2-я команда, Игрок 7. Мимо ворот."},
        {ShotOutcome::Saved, 1, "Удар: 2-я команда, Игрок 7. Вратарь отражает удар."},
        {ShotOutcome::SavedForCorner, 1, "Удар: 2-я команда, Игрок 7. Вратарь отражает удар на угловой."},
        {ShotOutcome::Blocked, 4, "Удар: 2-я команда, Игрок 7. Блокирует Игрок 4 (1-я команда)."},
        {ShotOutcome::BlockedForCorner, 4,
         "Удар: 2-я команда, Игрок 7. Блокирует Игрок 4 (1-я команда), мяч уходит на угловой."},
        {ShotOutcome::Post, 0, "Удар: 2-я команда, Игрок 7. Штанга!"},
    };
    for (const auto& c : shots) {
        MatchEventRecord shot = event(MatchEventKind::Shot, 44, 2, 18, 7);
        shot.outcome = c.outcome;
        shot.stopperNumber = c.stopperNumber;
        const std::vector<view::CommentaryLine> lines = view::Commentary({kickedOff[0], shot}, {}, 46);
        ASSERT_EQ(lines.size(), 3u) << c.told;
        EXPECT_EQ(lines[1].text, c.told);
        EXPECT_TRUE(lines[2].milestone);
    }
    view::CommentaryTeams named;
    named.squads[0] = std::vector<view::CommentaryPlayer>(11, {"Сидоров", 5});
    MatchEventRecord blocked = event(MatchEventKind::Shot, 44, 2, 18, 7);
    blocked.outcome = ShotOutcome::Blocked, blocked.stopperNumber = 4;
    EXPECT_EQ(view::Commentary({blocked}, named)[0].text, "Удар: 2-я команда, Игрок 7. Блокирует Сидоров (№ 5) (1-я команда).");
    // Still in flight: the lines stop before it, the clock's milestone and a tactic change after
    // it included, until a later event (the close) or what came of it settles it.
    MatchEventRecord flying = event(MatchEventKind::Shot, 44, 2, 18, 7);
    EXPECT_EQ(view::Commentary({kickedOff[0], flying}, {}, 46).size(), 1u);
    EXPECT_EQ(view::Commentary({kickedOff[0], flying, tactic}, {}, 80).size(), 1u);
    EXPECT_EQ(view::Commentary({kickedOff[0], flying, closed}, {}).size(), 4u) << "shot, minute 45, the close";
}

}  // namespace
}  // namespace kestrava::testing
