// The Esc rule (a side screen closes, full screen is left, a running match asks for a second
// Esc, an ended or unwatched match closes at once) and what the screens offer when: the links
// as the match tells them, the substitution screen only in open play, and what "Заменить"
// does with the lists as they stand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/offers.h"
#include "watched_match.h"

namespace kestrava::testing {
namespace {

using Lines = std::vector<std::string>;
const std::string kPrompt = "overlay 'Esc ещё раз — закрыть' 17";

struct EscCase {
    const char* situation;
    bool watched;
    std::function<void(WatchedMatch&)> setUp;
    Lines first;   // what one Esc asks of the face
    Lines second;  // and a second one right after
};

TEST(EscRule, EachSituationAnswersItsOwnWay) {
    const EscCase cases[] = {
        {"statistics screen open",
         true,
         [](WatchedMatch& w) { w.face.side = view::SideScreen::Statistics; },
         {"side screen closed"},
         {kPrompt, "esc wait 2000"}},
        {"substitution screen open in full screen",
         true,
         [](WatchedMatch& w) {
             w.face.side = view::SideScreen::Substitution;
             w.face.fullScreen = true;
         },
         {"side screen closed"},
         {"window"}},
        {"full screen",
         true,
         [](WatchedMatch& w) { w.face.fullScreen = true; },
         {"window"},
         {kPrompt, "esc wait 2000"}},
        {"running match", true, [](WatchedMatch&) {}, {kPrompt, "esc wait 2000"}, {"close match"}},
        {"walk-off done", true, [](WatchedMatch& w) { w.m.MatchEvent = meEnded; }, {"close match"}, {"close match"}},
        {"not watched", false, [](WatchedMatch&) {}, {"close match"}, {"close match"}},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.situation);
        WatchedMatch w(7, c.watched);
        w.PlayTo(20'000);
        c.setUp(w);
        EXPECT_TRUE(w.watching.Apply(view::WatchAction::Escape));
        EXPECT_EQ(w.face.Take(), c.first);
        EXPECT_TRUE(w.watching.Apply(view::WatchAction::Escape));
        EXPECT_EQ(w.face.Take(), c.second);
    }
}

// The prompt stands in for "Пауза" while it waits and gives it back when the wait is over;
// after the wait one Esc asks again; closing the screen ends both the pause and the wait.
TEST(EscRule, ThePromptWaitsOverThePauseAndClosingEndsBoth) {
    WatchedMatch w;
    w.PlayTo(20'000);
    w.watching.Apply(view::WatchAction::Pause);
    w.watching.Apply(view::WatchAction::Escape);
    EXPECT_TRUE(w.watching.EscArmed());
    EXPECT_EQ(w.face.overlay, "Esc ещё раз — закрыть");
    w.face.Take();
    w.watching.EscWaitOver();
    EXPECT_FALSE(w.watching.EscArmed());
    EXPECT_EQ(w.face.Take(), (Lines{"overlay 'Пауза' 23"}));
    w.watching.Apply(view::WatchAction::Escape);
    EXPECT_EQ(w.face.Take(), (Lines{kPrompt, "esc wait 2000"}));
    w.watching.EndWatching();
    EXPECT_FALSE(w.watching.EscArmed());
    EXPECT_FALSE(w.watching.Paused());
    EXPECT_FALSE(w.face.held);
    EXPECT_FALSE(w.face.escWaiting);
    EXPECT_EQ(w.face.overlay, "");
    EXPECT_FALSE(w.face.matchClosed);
}

// A face that keeps a closed match on the screen (the page does) gets nothing more from it:
// Esc asks for no second one, Space holds nothing, and no substitution is offered; the
// statistics and looking back stay.
TEST(EscRule, AClosedMatchAsksForNothingAndHoldsNothing) {
    WatchedMatch w;
    w.PlayTo(30'000);
    ASSERT_TRUE(view::SubstitutionsOffered(w.m));
    ClickClose(w.m, w.quiet, {});
    w.watching.EndWatching();
    w.face.Take();
    EXPECT_FALSE(view::SubstitutionsOffered(w.m));
    EXPECT_TRUE(view::StatisticsOffered(w.m));
    EXPECT_TRUE(w.watching.Apply(view::WatchAction::Escape));
    EXPECT_EQ(w.face.Take(), (Lines{"close match"}));
    EXPECT_FALSE(w.watching.EscArmed());
    EXPECT_FALSE(w.watching.Apply(view::WatchAction::Pause));
    w.watching.SetPaused(true);
    EXPECT_FALSE(w.watching.Paused());
    EXPECT_EQ(w.face.Take(), Lines{});
    EXPECT_TRUE(w.watching.Apply(view::WatchAction::StepBack));
    EXPECT_TRUE(w.watching.LookingBack());
}

// The substitution screen opens in open play only: during a set piece, a walk and a
// substitution walk the link's click is only a click.
TEST(SubstitutionRule, TheScreenOpensInOpenPlayOnly) {
    struct Phase {
        int code;
        bool opens;
    };
    for (const Phase p : {Phase{ppOpen, true},
                          {ppPenalty1, false},
                          {ppPenalty2, false},
                          {ppFreeKick2Near, false},
                          {ppFreeKick2, false},
                          {ppFreeKick1Near, false},
                          {ppFreeKick1, false},
                          {ppSubWalkOut, false},
                          {ppSubWalkBack, false},
                          {ppWalkOn, false},
                          {ppWalkOff, false}}) {
        Match m;
        m.PlayPhase = p.code;
        EXPECT_EQ(view::SubstitutionScreenOpens(m), p.opens) << p.code;
    }
}

TEST(SubstitutionRule, SubstituteWithTheListsAsTheyStand) {
    using C = view::SubstitutionChoice;
    struct Lists {
        int benchRows, pitchRow, benchRow;
        C choice;
    };
    for (const Lists l : {Lists{4, 0, 0, C::Substitute},
                          {4, 2, 1, C::Substitute},
                          {1, 10, 0, C::Substitute},
                          {0, 0, -1, C::NobodyToBringOn},
                          {0, -1, -1, C::NobodyToBringOn},
                          {4, -1, 0, C::NothingChosen},
                          {4, 3, -1, C::NothingChosen}})
        EXPECT_EQ(view::ChooseSubstitution(l.benchRows, l.pitchRow, l.benchRow), l.choice)
            << l.benchRows << " " << l.pitchRow << " " << l.benchRow;
}

// The links offered are the ones the window shows, all through a whole match with a
// substitution every five minutes where one can be made: what the match last told, with the
// substitutions link hidden from a confirmation until the match tells it back after the walk
// (the window's substitution screen hides it as it closes), also while the substitution is
// held behind another event's banner (seed 12 has that). A match that is not watched offers
// none.
TEST(Offers, TheLinksAreTheOnesTheWindowShows) {
    struct Window : FlowObserver {
        bool statistics = false, substitutions = false;
        void LinkShown(FlowLink link, bool visible) override {
            (link == FlowLink::Statistics ? statistics : substitutions) = visible;
        }
    } window;
    Match m;
    StartSeededMatch(m, window, 12);
    int substitutions = 0, lastMinute = -1;
    bool hiddenWhileWalking = false, heldBehindABanner = false;
    while (FlowRunning(m) && !m.Time.Empty() && m.MatchEvent != meEnded) {
        AdvanceTo(m, window, m.Time.Now() + TickMs);
        ASSERT_EQ(view::StatisticsOffered(m), window.statistics) << m.Time.Now();
        // From the finish raised on, the window's link stands behind the finish's banner,
        // which takes every click; no substitution is offered there.
        if (view::FinishComing(m))
            ASSERT_FALSE(view::SubstitutionsOffered(m)) << m.Time.Now();
        else
            ASSERT_EQ(view::SubstitutionsOffered(m), window.substitutions) << m.Time.Now();
        if (m.Flow.bannerUp && m.Flow.bannerNextEvent == meSubstitution) heldBehindABanner = true;
        if (m.MatchMinute % 5 == 0 && m.MatchMinute != lastMinute && view::SubstitutionsOffered(m) &&
            view::SubstitutionScreenOpens(m)) {
            RaiseSubstitution(m, 5, 2);
            lastMinute = m.MatchMinute;
            window.substitutions = false;  // the substitution screen's confirmation
            ++substitutions;
        }
        if (m.PlayPhase == ppSubWalkBack && !view::SubstitutionsOffered(m)) hiddenWhileWalking = true;
    }
    EXPECT_GE(substitutions, 10);
    EXPECT_TRUE(hiddenWhileWalking);
    EXPECT_TRUE(heldBehindABanner);
    EXPECT_TRUE(view::StatisticsOffered(m));
    EXPECT_FALSE(view::SubstitutionsOffered(m));  // hidden from the finish on

    WatchedMatch unwatched(11, false);
    unwatched.PlayTo(5'000);
    EXPECT_FALSE(view::StatisticsOffered(unwatched.m));
    EXPECT_FALSE(view::SubstitutionsOffered(unwatched.m));
}

}  // namespace
}  // namespace kestrava::testing
