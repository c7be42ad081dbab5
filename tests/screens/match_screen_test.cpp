// The match screen: layout at the screen's resolution, headers, the not-watched variant,
// link hover styles, the side-screen links, the result hand-back and the match's notices.
#include "program_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include "engine/flow.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "screens/view_widgets.h"
#include "view/texts.h"

namespace kestrava::testing {
namespace {

// These tests drive the fixture's shared match and matchScreen, by calling handlers directly,
// sending mouse events or running the timeline, then read back captions, colours, timer states and
// the recorded effects. Engine state is set first and the screen is notified or shown afterwards,
// because the screen takes what it displays from the match. Table tests reuse one screen for all
// their rows, so whatever a row switches on has to be switched off, or set afresh, before the
// next.
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kYellow(255, 255, 0), kWhite(255, 255, 255), kNavy(0, 0, 128);

// Turns a length of the 120-dpi design into screen pixels. Expected values go through the same
// scaling as the design, so no particular screen resolution is written into the tests.
int S(int designPixels) { return widgets::Scaled(designPixels, 120); }

using MatchScreenTest = ProgramTest;

// The score the match shows, passed to the screen as a goal passes it.
void ShowScore(Match& match, int goals1, int goals2) {
    // Both fields must be in place before the notices: GoalsShown gets only a 1 or a 2, never a
    // score, so the numbers have to come from the match.
    match.ShownGoals1 = goals1;
    match.ShownGoals2 = goals2;
    matchScreen->GoalsShown(1);
    matchScreen->GoalsShown(2);
}

// Every control where the 120-dpi design puts it, scaled; the pictures at their own size.
TEST_F(MatchScreenTest, LayoutIsTheDesignScaledToTheScreen) {
    // Nothing calls Show in this test, so it sees the controls as built: the walk counter still
    // has its placeholder caption "Label9" and both links are hidden.
    MatchScreen& f = *matchScreen;
    EXPECT_EQ(f.size(), QSize(S(754), S(508)));
    EXPECT_EQ(f.Color(), QColor(Qt::black));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);

    struct Row {
        widgets::Label* label;
        int left, top, right;  // right edge only for right-aligned labels (else -1)
        int font;
        bool bold;
        QColor colour;
        widgets::TextAlignment align;
        QString text;
    };
    using A = widgets::TextAlignment;
    // A right-aligned label that sizes itself keeps its right edge while its left edge moves with
    // the text, so these rows give left as -1 and right as design left plus width: 224 + 116 puts
    // the edge at 340 design pixels. A null QString leaves the caption unchecked.
    const Row rows[] = {
        {f.walkCounter, 49, 39, -1, 23, true, kWhite, A::Left, "Label9"},
        {f.clock, 644, 87, -1, 17, true, kWhite, A::Left, "00:00"},
        {f.team1Name, -1, 117, 224 + 116, 17, true, kWhite, A::Right, "1-я команда"},
        {f.team2Name, 425, 117, -1, 17, true, kWhite, A::Left, "2-я команда"},
        {f.scoreTeam1, 354, 113, -1, 23, true, kYellow, A::Left, "0"},
        {f.scoreDash, 375, 101, -1, 38, false, kYellow, A::Left, "-"},
        {f.scoreTeam2, 394, 113, -1, 23, true, kYellow, A::Left, "0"},
        {f.statisticsLink, -1, 402, 61 + 111, 17, true, kBlue, A::Right, "Статистика"},
        {f.substitutionsLink, -1, 422, 80 + 73, 17, true, kBlue, A::Right, "Замены"},
        {f.creditAuthor, 283, 401, -1, 17, true, kNavy, A::Left, QString()},
        {f.creditAddress, 254, 421, -1, 17, true, kNavy, A::Left, QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        const QRect g = r.label->geometry();
        if (r.left >= 0) {
            EXPECT_EQ(g.left(), S(r.left));
        }
        if (r.right >= 0) {
            // Left plus width is the edge just past the label; QRect::right() would give one pixel
            // less.
            EXPECT_EQ(g.left() + g.width(), S(r.right));
        }
        EXPECT_EQ(g.top(), S(r.top));
        EXPECT_TRUE(r.label->AutoSize());
        EXPECT_EQ(r.label->font().pixelSize(), S(r.font));
        EXPECT_EQ(r.label->Bold(), r.bold);
        EXPECT_FALSE(r.label->Underline());
        EXPECT_EQ(r.label->FontColor(), r.colour);
        EXPECT_EQ(r.label->Alignment(), r.align);
        // isNull tells "don't check" from "expect an empty caption": only a default-built QString
        // is null, while "" is empty but not null.
        if (!r.text.isNull()) {
            EXPECT_EQ(r.label->Caption(), r.text);
        }
    }
    // The header keeps its design box and centres its text.
    EXPECT_EQ(f.competitionHeader->geometry(), widgets::ScaledRect(197, 50, 365, 20, 120));
    EXPECT_FALSE(f.competitionHeader->AutoSize());
    EXPECT_EQ(f.competitionHeader->Alignment(), A::Center);
    EXPECT_EQ(f.competitionHeader->FontColor(), kBlue);
    EXPECT_EQ(f.competitionHeader->Caption(), QStringLiteral("Чемпионат России :  0 тур"));
    EXPECT_FALSE(f.statisticsLink->Visible());
    EXPECT_FALSE(f.substitutionsLink->Visible());

    // Only the position is scaled. The 465 by 145 size is in real pixels, so a larger screen moves
    // the pitch without stretching it.
    EXPECT_EQ(f.pitchView->geometry(), QRect(S(144), S(184), 465, 145));
    EXPECT_EQ(f.pitchPicture->geometry(), QRect(S(152), S(192), 465, 145));
    EXPECT_FALSE(f.pitchPicture->Visible());
    EXPECT_EQ(f.closeButton->geometry(), QRect(S(684), S(462), 54, 35));
    EXPECT_TRUE(f.closeButton->Visible());

    // The pace steps the match a tick at a time; nothing runs before the screen is shown.
    EXPECT_EQ(f.paceTimer.Interval(), TickMs);
    EXPECT_FALSE(f.paceTimer.Enabled());
    // These are the match's own timers, kept in match.Time apart from the screen's pace timer.
    // Their intervals are already set while they are off, so switching one on is enough.
    EXPECT_EQ(match.Time.Interval(TickTimer), 50);
    EXPECT_EQ(match.Time.Interval(ClockTimer), 1000);
    EXPECT_EQ(match.Time.Interval(CallOutTimer), 800);
    EXPECT_FALSE(match.Time.Enabled(TickTimer));
    EXPECT_FALSE(match.Time.Enabled(ClockTimer));
    EXPECT_FALSE(match.Time.Enabled(CallOutTimer));
}

TEST_F(MatchScreenTest, HeaderFollowsCompetitionAndRound) {
    struct Case {
        int mode;
        int round;
        const char* header;
    };
    // The order of the rows matters, since one screen goes through them all. Cup round 7 matches
    // no stage, which leaves the prefix with nothing after it; the final is then shown again so
    // that the last two modes have a known header to keep.
    const Case cases[] = {
        {cmLeague, 0, "Чемпионат России :  0 тур"},
        {cmLeague, 12, "Чемпионат России :  12 тур"},
        {cmCup, 6, "Кубок России :  1/16 финала"},
        {cmCup, 11, "Кубок России :  1/8 финала"},
        {cmCup, 16, "Кубок России :  1/4 финала"},
        {cmCup, 21, "Кубок России :  1/2 финала"},
        {cmCup, 26, "Кубок России :  финал"},
        {cmCup, 7, "Кубок России :  "},
        // Any other mode keeps what the header said before (the final, from the row above).
        {cmCup, 26, "Кубок России :  финал"},
        {cmCupDecided, 12, "Кубок России :  финал"},
        {cmCupExtra, 12, "Кубок России :  финал"},
    };
    match.WatchMatch = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " round " << c.round);
        match.CompetitionMode = c.mode;
        match.RoundCode = static_cast<std::uint8_t>(c.round);
        matchScreen->Show();
        EXPECT_EQ(matchScreen->competitionHeader->Caption(), QString::fromUtf8(c.header));
        // hide() rather than Close(): closing hands the result back, which can ask for a cup
        // decision and change CompetitionMode.
        matchScreen->hide();
    }
}

TEST_F(MatchScreenTest, ShowingStartsTheTickAndShowsLinksOnlyWhenWatched) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        match.WatchMatch = watched;
        // A caption that neither variant ends with, and a running clock timer, so that what Show
        // does to each is visible: the caption must change in both passes, the timer only when not
        // watched.
        matchScreen->clock->SetCaption(QStringLiteral("45:00"));
        match.Time.SetEnabled(ClockTimer, true);
        matchScreen->Show();
        EXPECT_EQ(matchScreen->clock->Caption(), watched ? QStringLiteral("00:00") : QStringLiteral("90:00"));
        EXPECT_EQ(matchScreen->statisticsLink->Visible(), watched);
        EXPECT_EQ(matchScreen->substitutionsLink->Visible(), watched);
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        // Showing never starts the clock; the not-watched variant stops it.
        EXPECT_EQ(match.Time.Enabled(ClockTimer), watched);
        // hide() does not stop the timers as closing does. Left on, the tick timer would make the
        // second pass succeed even if Show failed to start it.
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
        matchScreen->hide();
    }
}

// Hot and plain are not opposites. A link that is blue but still underlined is neither, which is
// how a link looks after its side screen closes, so the hover steps check both.
bool IsHot(const widgets::Label* l) { return l->Underline() && l->Bold() && l->FontColor() == kRed; }
bool IsPlain(const widgets::Label* l) { return !l->Underline() && l->Bold() && l->FontColor() == kBlue; }

TEST_F(MatchScreenTest, HoverMakesOneLinkHotAndOnlySomeControlsResetThem) {
    MatchScreen& f = *matchScreen;
    struct Step {
        std::function<void()> move;
        const char* over;
        bool statHot, subsHot;
    };
    // Each step starts from the look the previous one left. Moving from the statistics link to
    // team 1's name keeps the link hot, while moving on to a credit line resets it; entering one
    // link also cools the other.
    const Step steps[] = {
        {[&] { f.statisticsLink->MouseMove(); }, "Статистика", true, false},
        {[&] { f.team1Name->MouseMove(); }, "team 1 name", true, false},
        {[&] { f.scoreTeam1->MouseMove(); }, "score of team 1", true, false},
        {[&] { f.creditAuthor->MouseMove(); }, "credit line 1", false, false},
        {[&] { f.substitutionsLink->MouseMove(); }, "Замены", false, true},
        {[&] { f.competitionHeader->MouseMove(); }, "header", false, true},
        {[&] { f.statisticsLink->MouseMove(); }, "Статистика", true, false},
        {[&] { f.MouseMove(); }, "background", false, false},
        {[&] { f.substitutionsLink->MouseMove(); }, "Замены", false, true},
        {[&] { f.creditAddress->MouseMove(); }, "credit line 2", false, false},
        {[&] { f.substitutionsLink->MouseMove(); }, "Замены", false, true},
        {[&] { f.closeButton->MouseMove(); }, "close picture", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.over);
        s.move();
        EXPECT_EQ(IsHot(f.statisticsLink), s.statHot);
        EXPECT_EQ(IsPlain(f.statisticsLink), !s.statHot);
        EXPECT_EQ(IsHot(f.substitutionsLink), s.subsHot);
        EXPECT_EQ(IsPlain(f.substitutionsLink), !s.subsHot);
    }
}

// Real mouse-move events, delivered as Qt delivers them: the pitch and the team captions
// keep them, the background resets both links.
TEST_F(MatchScreenTest, RealMouseMovesReachTheRightHandlers) {
    MatchScreen& f = *matchScreen;
    // sendEvent delivers at once, so the handlers have run when it returns and no event loop is
    // needed. No button is held, as in plain hovering.
    auto moveOver = [](QWidget* w) {
        QPoint p(2, 2);
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    match.WatchMatch = true;
    f.Show();
    moveOver(f.statisticsLink);
    EXPECT_TRUE(IsHot(f.statisticsLink));
    // Qt passes an ignored mouse event on to the parent widget. If one of these three let its move
    // through to the screen, the background's handler would reset the link and the next check
    // would fail.
    moveOver(f.pitchView);
    moveOver(f.team2Name);
    moveOver(f.clock);
    EXPECT_TRUE(IsHot(f.statisticsLink));
    moveOver(&f);
    EXPECT_TRUE(IsPlain(f.statisticsLink));
    EXPECT_TRUE(IsPlain(f.substitutionsLink));
    // The screen is left open at the end of this test, so its pace is switched off by hand.
    f.paceTimer.SetEnabled(false);
}

// A side screen holds the timeline: the pace that steps the match stands while it is open,
// so nothing of the match runs behind it (whatever the minute, mode or event) and none of
// its timers is switched; afterwards the pace goes on where it stood, its first step 50 ms
// after the last one rather than a fresh interval after the screen closed, and the match's
// timers are due when they were due.
TEST_F(MatchScreenTest, SideScreenLinksHoldTheMatchAndLeaveEveryTimerAsItWas) {
    struct Case {
        bool stats;
        int minute;
        int mode;
        int event;
        bool clock;
    };
    const Case cases[] = {
        {true, 30, cmLeague, mePlay, true},      {false, 30, cmLeague, mePlay, true},
        {true, 90, cmLeague, meWaitWalk, false}, {true, 90, cmLeague, meEnded, false},
        {true, 95, cmCupExtra, mePlay, true},    {true, 0, cmLeague, meWaitWalk, false},
    };
    // The clicks here follow each other at once; none is meant as a double-click's second.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int doubleClick = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.stats ? "stats" : "subs") << " minute " << c.minute << " mode "
                                          << c.mode << " event " << c.event);
        widgets::ResetTimeline();
        match.MatchMinute = c.minute;
        match.CompetitionMode = c.mode;
        match.MatchEvent = c.event;
        match.PlayPhase = ppOpen;
        match.Time.SetEnabled(TickTimer, c.event != meEnded);
        match.Time.SetEnabled(ClockTimer, c.clock);
        const Millis matchNow = match.Time.Now();
        auto due = [&] {
            std::vector<Millis> d;
            for (int t : {TickTimer, ClockTimer, BannerTimer})
                d.push_back(match.Time.Enabled(t) ? match.Time.Due(t) : -1);
            return d;
        };
        const std::vector<Millis> dueBefore = due();
        // The pace logs its steps instead of playing.
        std::vector<widgets::Millis> paces;
        matchScreen->paceTimer.SetOnTimer([&] { paces.push_back(widgets::Now()); });
        matchScreen->paceTimer.SetEnabled(true);
        widgets::Label* link = c.stats ? matchScreen->statisticsLink : matchScreen->substitutionsLink;
        SetLinkHot(link);
        widgets::Window* screen = c.stats ? static_cast<widgets::Window*>(statisticsScreen) : substitutionScreen;
        bool seenOpen = false;
        effects.clear();
        widgets::RunAt(20, [&] {
            widgets::RunAt(5020, [&] {
                seenOpen = true;
                EXPECT_TRUE(screen->Showing());
                EXPECT_TRUE(widgets::TimelineHeld());
                EXPECT_TRUE(matchScreen->paceTimer.Enabled());
                EXPECT_EQ(match.Time.Enabled(TickTimer), c.event != meEnded);
                EXPECT_EQ(match.Time.Enabled(ClockTimer), c.clock);
                EXPECT_TRUE(paces.empty());  // nothing ran behind the screen
                EXPECT_EQ(match.Time.Now(), matchNow);
                screen->Close();
            });
            link->Click();
            EXPECT_FALSE(widgets::TimelineHeld());
            EXPECT_EQ(widgets::Now(), 5020);
            bool stop = false;
            widgets::RunAt(6020, [&] { stop = true; });
            widgets::RunUntil([&] { return stop; });
        });
        bool outer = false;
        widgets::RunAt(6021, [&] { outer = true; });
        widgets::RunUntil([&] { return outer; });
        EXPECT_TRUE(seenOpen);
        EXPECT_EQ(effects, QStringList{"Click"});
        ASSERT_FALSE(paces.empty());
        EXPECT_EQ(paces.front(), 5050);
        EXPECT_EQ(paces.size(), 20u);  // 5050 .. 6000, every 50 ms
        EXPECT_EQ(due(), dueBefore);
        // Back to blue; the underline from hovering stays.
        EXPECT_EQ(link->FontColor(), kBlue);
        EXPECT_TRUE(link->Underline());
        matchScreen->paceTimer.SetEnabled(false);
        match.Time.SetEnabled(TickTimer, false);
        match.Time.SetEnabled(ClockTimer, false);
    }
    hints->setMouseDoubleClickInterval(doubleClick);
}

TEST_F(MatchScreenTest, SubstitutionLinkOutsideOpenPlayOnlyClicks) {
    // Phases of penalties, free kicks, substitutions and walks, none of them open play; in each
    // the link must make its click sound and do nothing else.
    for (int phase : {ppPenalty1, ppFreeKick2Near, ppFreeKick1, ppSubWalkOut, ppSubWalkBack, ppWalkOn, ppWalkOff}) {
        SCOPED_TRACE(phase);
        match.PlayPhase = phase;
        // One timer on and the other off, so that stopping or starting either would show.
        match.Time.SetEnabled(TickTimer, true);
        match.Time.SetEnabled(ClockTimer, false);
        effects.clear();
        bool opened = false;
        // The test itself runs no timeline, so the flag can only be set if the click starts
        // waiting on one, as opening a side screen does.
        widgets::SetIdleHandler([&] { opened = true; });
        matchScreen->SubstitutionsLinkClicked();
        EXPECT_EQ(effects, QStringList{"Click"});
        EXPECT_FALSE(opened);
        EXPECT_FALSE(substitutionScreen->Showing());
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
    }
}

// The widest chances line there can be (a cup tie in extra time, two digits in each share,
// which add up to 100%, the what-if with the longest tactic name) fits its box: nothing of it
// is cut off.
TEST_F(MatchScreenTest, TheWidestChancesLineFitsItsBox) {
    FutureTally widest;
    widest.futures = 1000;
    widest.minute = 120;
    widest.cup = true;
    widest.through1 = widest.wins1 = 333;
    widest.through2 = widest.draws = 333;
    widest.decidedOnClosing = widest.wins2 = 334;
    FutureTally league = widest;
    league.cup = false;
    for (const FutureTally& t : {widest, league}) {
        const QString text = ViewText(view::ChancesLineText(t, 2, tcFortress, &t));
        EXPECT_LE(matchScreen->chancesLine->fontMetrics().horizontalAdvance(text), matchScreen->chancesLine->width())
            << text.toStdString();
    }
}

TEST_F(MatchScreenTest, ClosePictureClicksThenClosesTheScreen) {
    // Not watched: the tick runs but nothing moves and no banner comes up.
    match.WatchMatch = false;
    match.MatchEvent = meWalkOn;
    // Scheduled first because ShowModal blocks until the screen closes; its return at exactly 120
    // shows that the click on the picture ended it.
    widgets::RunAt(120, [] { matchScreen->closeButton->Click(); });
    matchScreen->ShowModal();
    EXPECT_EQ(widgets::Now(), 120);
    EXPECT_FALSE(matchScreen->Showing());
    EXPECT_EQ(effects, QStringList{"Click"});
    EXPECT_FALSE(match.Time.Enabled(TickTimer));
    EXPECT_FALSE(match.Time.Enabled(ClockTimer));
}

TEST_F(MatchScreenTest, ClosingHandsTheResultBack) {
    // One closing: the score on show, the results the provider gives when asked, and what must be
    // handed back. FinalGoals is checked in every case; Goals only changes when closing decides a
    // cup match.
    struct Case {
        const char* name;
        int mode, minute, shown1, shown2;
        std::vector<std::pair<int, int>> answers;
        int final1, final2;  // FinalGoals
        int mode2;           // CompetitionMode afterwards
        int goals1, goals2;  // Goals1, Goals2 afterwards (-1: left as they were)
        size_t requests;
    };
    // An answer can raise a side's goals but not lower them. A league match closed at 1:0 with
    // answer 0:2 ends 1:2; from minute 90 on nothing is asked. A cup match keeps the shown score
    // in FinalGoals and puts the decided one in Goals: 1:1 stays level after 0:0 and 1:0, then 0:4
    // makes it 1:4 on the third request. If it is still level after CupDecisionRequests requests,
    // team 1 gets one goal more, so 1:1 becomes 2:1.
    const Case cases[] = {
        {"league closed early", cmLeague, 30, 1, 0, {{0, 2}}, 1, 2, cmLeague, -1, -1, 1},
        {"league early, provider lower", cmLeague, 30, 3, 2, {{1, 1}}, 3, 2, cmLeague, -1, -1, 1},
        {"league at full time", cmLeague, 90, 1, 0, {{0, 2}}, 1, 0, cmLeague, -1, -1, 0},
        {"league in stoppage", cmLeague, 93, 2, 2, {{5, 5}}, 2, 2, cmLeague, -1, -1, 0},
        {"cup with a winner", cmCup, 60, 2, 1, {{0, 0}}, 2, 1, cmCupDecided, 2, 1, 1},
        {"cup, provider raises", cmCup, 60, 2, 1, {{0, 3}}, 2, 1, cmCupDecided, 2, 3, 1},
        {"cup tie broken later", cmCupExtra, 95, 1, 1, {{0, 0}, {1, 0}, {0, 4}}, 1, 1, cmCupDecided, 1, 4, 3},
        {"cup tie never broken", cmCup, 40, 1, 1, {{0, 0}}, 1, 1, cmCupDecided, 2, 1, CupDecisionRequests},
        {"cup nil-nil never broken", cmCupExtra, 120, 0, 0, {{0, 0}}, 0, 0, cmCupDecided, 1, 0, CupDecisionRequests},
        {"cup decided at full time", cmCupDecided, 90, 3, 1, {{0, 0}}, 3, 1, cmCupDecided, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.CompetitionMode = c.mode;
        match.MatchMinute = c.minute;
        match.Team1Id = 4;
        match.Team2Id = 9;
        // Marker values that no case produces, so Goals left untouched can be told from Goals
        // written with a score.
        match.Goals1 = 77;
        match.Goals2 = 78;
        ShowScore(match, c.shown1, c.shown2);
        answers = c.answers;
        requests.clear();
        // All three timers are running before the close, which shows exactly which ones it stops.
        match.Time.SetEnabled(TickTimer, true);
        match.Time.SetEnabled(ClockTimer, true);
        match.Time.SetEnabled(CallOutTimer, true);
        match.Flow.closed = false;  // each case is a match of its own
        // The screen was not shown in this test; the hand-back belongs to closing and does not
        // depend on a match having been played on screen.
        matchScreen->Close();
        EXPECT_EQ(match.FinalGoals1, c.final1);
        EXPECT_EQ(match.FinalGoals2, c.final2);
        EXPECT_EQ(match.CompetitionMode, c.mode2);
        EXPECT_EQ(match.Goals1, c.goals1 < 0 ? 77 : c.goals1);
        EXPECT_EQ(match.Goals2, c.goals2 < 0 ? 78 : c.goals2);
        EXPECT_EQ(requests.size(), c.requests);
        // Every request must name the two teams in the order team 1, team 2; swapped, the answered
        // goals would go to the wrong sides.
        for (auto ids : requests) EXPECT_EQ(ids, (std::pair{4, 9}));
        EXPECT_FALSE(match.Time.Enabled(TickTimer));
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        EXPECT_TRUE(match.Time.Enabled(CallOutTimer));  // closing leaves the call-out timer alone
        match.Time.SetEnabled(CallOutTimer, false);
    }
}

// The screen answers the match's notices while it exists, and its pitch picture is the pitch
// the rules measure.
TEST_F(MatchScreenTest, MatchNoticesReachTheMatchScreen) {
    // With the picture as wide and high as the field in the rules, one unit of the field is one
    // pixel of the picture.
    EXPECT_EQ(matchScreen->pitchPicture->Picture().width(), match.FieldWidth);
    EXPECT_EQ(matchScreen->pitchPicture->Picture().height(), match.FieldHeight);
    // Two different scores, so that swapped labels would fail, and one of two digits.
    ShowScore(match, 3, 11);
    EXPECT_EQ(matchScreen->scoreTeam1->Caption(), QStringLiteral("3"));
    EXPECT_EQ(matchScreen->scoreTeam2->Caption(), QStringLiteral("11"));

    // Hidden first and then shown, so the substitutions link is seen to follow the notice in both
    // directions.
    matchScreen->LinkShown(FlowLink::Substitutions, false);
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    matchScreen->LinkShown(FlowLink::Substitutions, true);
    matchScreen->LinkShown(FlowLink::Statistics, true);
    EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
    EXPECT_TRUE(matchScreen->statisticsLink->Visible());
    // The notice carries a bare minute; the caption pads it to two digits and adds the seconds,
    // which makes 7 read "07:00".
    matchScreen->ClockShown(7);
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("07:00"));
    matchScreen->WalkCounter(5);
    EXPECT_EQ(matchScreen->walkCounter->Caption(), QStringLiteral("5"));
    // With no outputs given, the match's sounds go to the effect hook.
    matchScreen->Effect("Goal");
    EXPECT_EQ(effects, QStringList{"Goal"});
}

}  // namespace
}  // namespace kestrava::testing
