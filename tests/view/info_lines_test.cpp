// The chances and commentary lines through the view: the chances are the futures of the
// moment they were asked at (the same figures the engine gives for a copy of the match then),
// worked out by the worker while the match plays on, followed as it moves on, and gone when
// turned off; the commentary line is always the latest line told; and neither changes the
// match by a tick.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "engine/futures.h"
#include "engine/tick_log.h"
#include "view/commentary.h"
#include "view/futures_worker.h"
#include "view/texts.h"
#include "watched_match.h"

namespace kestrava::testing {
namespace {

using view::WatchAction;

struct TickLines : FlowObserver {
    std::vector<std::string> lines;
    long ticks = 0;
    void TickMoved(Match& m) override {
        std::string line;
        AppendTickLogLine(line, m, ++ticks);
        lines.push_back(line);
    }
};

// The line as the engine's own count of a copy at that moment gives it.
std::string ExpectedChances(const Match& at, std::uint64_t seed) {
    const int tactic = view::WhatIfTactic(at);
    const FutureTally now = PlayFutures(at, seed, view::kLineFutures, 2);
    if (tactic < 0) return view::ChancesLineText(now);
    Match moved = at;
    ChangeTactic(moved, UserTeam(moved), tactic);
    const FutureTally with = PlayFutures(moved, seed, view::kLineFutures, 2);
    return view::ChancesLineText(now, UserTeam(at), tactic, &with);
}

// The worker's figures are the engine's for the copy, whatever its thread count, and what
// the match does after the copy was made does not reach them.
TEST(FuturesWorker, GivesTheEnginesFiguresOfTheCopyMadeAtTheStart) {
    WatchedMatch w(11);
    w.PlayTo(30'000);
    const Match copy = w.m;
    view::FuturesWorker worker;
    ASSERT_TRUE(worker.Start(w.m, 99, 300, 3, tcStorm));
    EXPECT_FALSE(worker.Start(w.m, 99, 300, 3));  // one job at a time
    w.PlayTo(50'000);                              // the live match moves on meanwhile
    worker.Wait();
    const std::optional<view::FuturesFigures> figures = worker.Take();
    ASSERT_TRUE(figures.has_value());
    EXPECT_FALSE(worker.Busy());
    EXPECT_EQ(figures->now, PlayFutures(copy, 99, 300, 1));
    Match moved = copy;
    ChangeTactic(moved, UserTeam(copy), tcStorm);
    ASSERT_TRUE(figures->withTactic.has_value());
    EXPECT_EQ(*figures->withTactic, PlayFutures(moved, 99, 300, 1));
    EXPECT_NE(figures->now, *figures->withTactic);
    EXPECT_EQ(figures->team, UserTeam(copy));
    EXPECT_FALSE(worker.Take().has_value());  // taken once
}

// A job called off (the line switched off, the worker going with its window) stops between
// futures and hands over nothing; a million futures would otherwise hold it for hours.
TEST(FuturesWorker, AJobCalledOffStopsBetweenFuturesAndGivesNoFigures) {
    WatchedMatch w(11);
    w.PlayTo(30'000);
    {
        view::FuturesWorker going;
        ASSERT_TRUE(going.Start(w.m, 99, MaxFutures, 2, tcStorm));
    }  // its destructor calls the job off rather than waiting for it
    view::FuturesWorker worker;
    ASSERT_TRUE(worker.Start(w.m, 99, MaxFutures, 2, tcStorm));
    worker.CallOff();
    worker.Wait();
    EXPECT_FALSE(worker.Take().has_value());
    EXPECT_FALSE(worker.Busy());
    // The next job is a job of its own and runs to its end.
    ASSERT_TRUE(worker.Start(w.m, 99, 300, 2));
    worker.Wait();
    const std::optional<view::FuturesFigures> figures = worker.Take();
    ASSERT_TRUE(figures.has_value());
    EXPECT_EQ(figures->now, PlayFutures(w.m, 99, 300, 1));
    // The engine's count: called off from the start, nothing; never called off, the count.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(PlayFutures(w.m, 99, 300, 2, stop).has_value());
    stop = false;
    EXPECT_EQ(PlayFutures(w.m, 99, 300, 2, stop), PlayFutures(w.m, 99, 300, 1));
}

TEST(InfoLines, TheChancesLineShowsTheFuturesOfTheMomentItWasAskedAtAndFollowsTheMatch) {
    WatchedMatch w(7);
    w.PlayTo(40'000);
    const Match asked = w.m;
    ASSERT_TRUE(w.watching.Apply(WatchAction::ChancesLine));
    EXPECT_EQ(w.face.chancesLine, view::ChancesWaitText);
    EXPECT_TRUE(w.face.awaitingFigures);
    // The match plays on while the figures are worked out; they are of the moment asked.
    for (int k = 0; k < 40; ++k) w.watching.PaceStep(w.quiet);
    w.watching.Worker().Wait();
    w.watching.FiguresDue();
    EXPECT_EQ(w.face.chancesLine, ExpectedChances(asked, w.watching.FuturesSeed()));
    EXPECT_NE(w.face.chancesLine.find("Шансы на " + std::to_string(asked.Flow.shownMinute) + "': 1-я "),
              std::string::npos)
        << w.face.chancesLine;
    // The match moved on meanwhile: the next figures are already asked for, of the moment now.
    EXPECT_TRUE(w.face.awaitingFigures);
    const Match next = w.m;
    w.watching.Worker().Wait();
    w.watching.FiguresDue();
    EXPECT_EQ(w.face.chancesLine, ExpectedChances(next, w.watching.FuturesSeed()));
    EXPECT_FALSE(w.face.awaitingFigures);  // nothing new since
    // Off: the line goes, and figures still on their way are not shown.
    w.PlayTo(w.m.Time.Now() + 60'000);
    ASSERT_TRUE(w.watching.Worker().Busy());
    w.watching.Apply(WatchAction::ChancesLine);
    EXPECT_EQ(w.face.Take(), (std::vector<std::string>{"caption Шансы выкл", "chances line ''"}));
    w.watching.Worker().Wait();
    w.watching.FiguresDue();
    EXPECT_EQ(w.face.chancesLine, "");
    EXPECT_FALSE(w.face.awaitingFigures);
}

// At the end every future is the match: the line says so.
TEST(InfoLines, AfterTheFinalWhistleTheChancesAreTheResult) {
    WatchedMatch w(7);
    w.PlayTo(1'000'000'000);
    w.watching.Apply(WatchAction::ChancesLine);
    w.watching.Worker().Wait();
    w.watching.FiguresDue();
    const int g1 = DisplayedGoals(w.m, 1), g2 = DisplayedGoals(w.m, 2);
    const std::string shares = g1 > g2 ? "1-я 100% · ничья 0% · 2-я 0%"
                               : g1 < g2 ? "1-я 0% · ничья 0% · 2-я 100%"
                                         : "1-я 0% · ничья 100% · 2-я 0%";
    EXPECT_EQ(w.face.chancesLine, "Шансы на 90': " + shares);  // no what-if once the tactic keys stop
}

TEST(InfoLines, TheCommentaryLineIsAlwaysTheLatestLineWithItsMinute) {
    WatchedMatch w(7);
    w.watching.Apply(WatchAction::CommentaryLine);
    EXPECT_EQ(w.face.Take(), std::vector<std::string>{"caption Комментарий вкл"});  // nothing told yet
    int changes = 0;
    std::string last;
    while (w.watching.PaceStep(w.quiet)) {
        if (w.face.commentaryLine != last) {
            ++changes;
            last = w.face.commentaryLine;
        }
        const std::vector<view::CommentaryLine> lines = view::Commentary(w.m);
        ASSERT_EQ(w.face.commentaryLine, lines.empty() ? "" : view::CommentaryLineText(lines.back()))
            << "at " << w.m.Time.Now();
    }
    EXPECT_GT(changes, 10);
    w.watching.Apply(WatchAction::CommentaryLine);
    EXPECT_EQ(w.face.commentaryLine, "");
}

// Both lines on and off, and the figures taken, all through a match: tick for tick the match
// played without them.
TEST(InfoLines, TheMatchIsTickForTickTheOnePlayedWithoutTheLines) {
    const auto play = [](bool lines) {
        TickLines ticks;
        WatchedMatch w(23);
        if (lines) {
            w.watching.Apply(WatchAction::ChancesLine);
            w.watching.Apply(WatchAction::CommentaryLine);
        }
        int step = 0;
        while (w.watching.PaceStep(ticks)) {
            ++step;
            if (!lines) continue;
            if (step % 50 == 0) w.watching.FiguresDue();
            if (step % 900 == 0) w.watching.Apply(WatchAction::ChancesLine);
            if (step % 1300 == 0) w.watching.Apply(WatchAction::CommentaryLine);
        }
        return ticks.lines;
    };
    const std::vector<std::string> straight = play(false);
    ASSERT_GT(straight.size(), 1'500u);
    EXPECT_EQ(play(true), straight);
}

TEST(InfoLines, ChancesTextForALeagueMatchACupTieAndAWhatIf) {
    FutureTally league;
    league.futures = 1000;
    league.minute = 28;
    league.wins1 = 414;
    league.draws = 275;
    league.wins2 = 311;
    FutureTally cup = league;
    cup.cup = true;
    cup.through1 = 551;
    cup.through2 = 396;
    cup.decidedOnClosing = 53;
    FutureTally none;  // no futures counted: nothing to divide by
    none.minute = 3;
    EXPECT_EQ(view::ChancesLineText(league), "Шансы на 28': 1-я 41% · ничья 28% · 2-я 31%");
    EXPECT_EQ(view::ChancesLineText(cup), "Шансы на 28': проходит 1-я 55% · 2-я 40% · после 120' 5%");
    EXPECT_EQ(view::ChancesLineText(league, 2, tcStorm, &cup),
              "Шансы на 28': 1-я 41% · ничья 28% · 2-я 31% — 2-я в «Штурм»: 55% · 40% · 5%");
    EXPECT_EQ(view::ChancesLineText(none), "Шансы на 3': 1-я 0% · ничья 0% · 2-я 0%");
}

}  // namespace
}  // namespace kestrava::testing
