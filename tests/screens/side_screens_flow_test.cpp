// The side screens opened from a running match, through the real program flow on the drained
// timeline: statistics during play (the figures are the match's, and the match stands still
// behind the screen), a substitution in open play (the user's player walks to the exit point
// and back while everything else stands, the clock waits for him, then the link returns),
// and statistics before kick-off.
#include "program_fixture.h"

#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QThread>

#include "engine/random.h"
#include "engine/steering.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

using SideScreensFlowTest = ProgramTest;

// Runs the whole program flow; `action` is called from a probe every 10 ms of virtual time
// until it returns true. Closes the match screen once the match has ended.
void PlayMatch(const std::function<bool()>& action) {
    bool done = false, busy = false;
    ui::TTimer probe;
    probe.SetInterval(10);
    probe.SetOnTimer([&] {
        if (busy) return;  // the action's own modal screen keeps the probe ticking
        if (!done && !fmResults->Showing()) {
            busy = true;
            done = action();
            busy = false;
        }
        if (done) probe.SetEnabled(false);
    });
    ui::RunAt(0, [&] { probe.SetEnabled(true); });
    ui::SetIdleHandler([] { Form10->Image1Click(); });
    Form1->Show();
}

TEST_F(SideScreensFlowTest, StatisticsDuringPlayShowTheMatchAndPauseIt) {
    SetRandomSeed(CurrentMatch().Rng, 8);
    long ticks = 0;
    Form10->OnTickMoved = [&] { ++ticks; };
    bool checked = false;
    PlayMatch([&] {
        if (CurrentMatch().MatchMinute < 30 || CurrentMatch().PlayPhase != ppOpen) return false;
        const long ticksBefore = ticks;
        const int minute = CurrentMatch().MatchMinute;
        const auto entities = CurrentMatch().Entities;
        ui::RunAt(ui::Now() + 5000, [&checked, &ticks, ticksBefore, minute, entities] {
            checked = true;
            EXPECT_TRUE(fmStat->Showing());
            EXPECT_EQ(ticks, ticksBefore);  // nothing ran behind the screen
            EXPECT_EQ(CurrentMatch().MatchMinute, minute);
            EXPECT_EQ(CurrentMatch().Entities[BallIndex].X, entities[BallIndex].X);
            EXPECT_EQ(fmStat->Label6->Caption(), Form10->D1->Caption());
            EXPECT_EQ(fmStat->Label7->Caption(), Form10->D2->Caption());
            EXPECT_EQ(fmStat->Label9->Caption(),
                      QStringLiteral("%1 (%2)").arg(CurrentMatch().Penalties1).arg(CurrentMatch().PenaltyGoals1));
            EXPECT_EQ(fmStat->Label12->Caption(), QString::number(CurrentMatch().Shots1));
            EXPECT_EQ(fmStat->Label16->Caption(), QString::number(CurrentMatch().FreeKicks2));
            EXPECT_EQ(fmStat->Label19->Caption(), QString::number(CurrentMatch().Corners2));
            EXPECT_EQ(
                fmStat->Label21->Caption(),
                QString::number(int(std::nearbyint(100.0 * CurrentMatch().Possession1 / CurrentMatch().MatchMinute))));
            EXPECT_EQ(fmStat->Label24->Caption(), ClockText(minute));
            EXPECT_EQ(fmStat->Label26->Caption(), QStringLiteral("Защита"));
            fmStat->Image1Click();
        });
        Form10->Label4Click();
        EXPECT_TRUE(Form10->Timer1.Enabled());  // and the match goes on
        EXPECT_TRUE(Form10->Timer2.Enabled());
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(CurrentMatch().MatchEvent, meEnded);
    EXPECT_EQ(Form10->LblTimer->Caption(), QStringLiteral("90:00"));
}

TEST_F(SideScreensFlowTest, SubstitutionWalksOutAndBackWhileEverythingElseStands) {
    SetRandomSeed(CurrentMatch().Rng, 9);
    const int walker = 3 + 11;  // row 3; with the start-up's ids the user's team is team 2
    std::array<TEntity, EntityCount + 1> standing{};
    int walkTicks = 0;
    bool reachedExit = false, back = false;
    Form10->OnTickMoved = [&] {
        if (CurrentMatch().PlayPhase != ppSubWalkOut && CurrentMatch().PlayPhase != ppSubWalkBack) return;
        ++walkTicks;
        EXPECT_EQ(CurrentMatch().BallHolder, walker);
        EXPECT_FALSE(Form10->Timer2.Enabled());
        EXPECT_FALSE(Form10->Label6->Visible());
        for (int i = 1; i <= EntityCount; ++i) {
            if (i == walker) continue;
            EXPECT_EQ(CurrentMatch().Entities[i].X, standing[i].X) << i;
            EXPECT_EQ(CurrentMatch().Entities[i].Y, standing[i].Y) << i;
        }
        if (CurrentMatch().PlayPhase == ppSubWalkBack) reachedExit = true;
    };
    int savedX = 0, savedY = 0;
    PlayMatch([&] {
        if (CurrentMatch().MatchMinute < 20 || CurrentMatch().PlayPhase != ppOpen) return false;
        ui::RunAt(ui::Now(), [&] {
            fmChange->lb1->SetItemIndex(2);
            fmChange->lb2->SetItemIndex(1);
            fmChange->Label1->Click();
        });
        Form10->Label6Click();
        EXPECT_EQ(CurrentMatch().MatchEvent, meSubstitution);
        EXPECT_EQ(CurrentMatch().SubOutIndex, 3);
        EXPECT_FALSE(Form10->Label6->Visible());
        EXPECT_EQ(fmChange->lb1->ItemText(2), QStringLiteral("Игрок 13"));
        // The next tick announces it and sends him off; note where everybody stands then.
        ui::RunAt(ui::Now() + 1, [&] {
            ui::RunUntil([] { return CurrentMatch().PlayPhase == ppSubWalkOut && !fmResults->Showing(); });
            standing = CurrentMatch().Entities;
            savedX = CurrentMatch().Entities[walker].SavedX;
            savedY = CurrentMatch().Entities[walker].SavedY;
            ui::RunUntil([] { return CurrentMatch().PlayPhase == ppOpen; });
            back = true;
            EXPECT_EQ(CurrentMatch().Entities[walker].X, savedX);
            EXPECT_EQ(CurrentMatch().Entities[walker].Y, savedY);
            EXPECT_TRUE(Form10->Label6->Visible());
            EXPECT_TRUE(Form10->Timer2.Enabled());
            EXPECT_EQ(CurrentMatch().BallHolder, walker);
        });
        return true;
    });
    EXPECT_TRUE(back);
    EXPECT_TRUE(reachedExit);
    EXPECT_GT(walkTicks, 10);
    EXPECT_EQ(CurrentMatch().MatchEvent, meEnded);
}

TEST_F(SideScreensFlowTest, StatisticsBeforeKickOff) {
    SetRandomSeed(CurrentMatch().Rng, 10);
    bool checked = false;
    PlayMatch([&] {
        ui::RunAt(ui::Now(), [&] {
            checked = true;
            EXPECT_EQ(fmStat->Label24->Caption(), QStringLiteral("00:00"));
            EXPECT_EQ(fmStat->Label6->Caption(), QStringLiteral("0"));
            EXPECT_EQ(fmStat->Label9->Caption(), QStringLiteral("0 (0)"));
            EXPECT_EQ(fmStat->Label10->Caption(), QStringLiteral("0 (0)"));
            EXPECT_EQ(fmStat->Label21->Caption(), QStringLiteral("0"));
            EXPECT_EQ(fmStat->Label22->Caption(), QStringLiteral("0"));
            EXPECT_EQ(fmStat->Label26->Caption(), QStringLiteral("Защита"));
            EXPECT_EQ(fmStat->Label27->Caption(), QStringLiteral("Защита"));
            fmStat->Image1Click();
        });
        Form10->Label4Click();
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(CurrentMatch().MatchEvent, meEnded);
}

// After full time of a league match the statistics screen must not freeze the walk-off.
TEST_F(SideScreensFlowTest, StatisticsAfterFullTimeLetTheWalkOffFinish) {
    SetRandomSeed(CurrentMatch().Rng, 12);
    bool opened = false;
    PlayMatch([&] {
        if (CurrentMatch().MatchEvent != meWaitWalk || CurrentMatch().PlayPhase != ppWalkOff) return false;
        opened = true;
        ui::RunAt(ui::Now() + 3000, [] { fmStat->Image1Click(); });
        Form10->Label4Click();
        EXPECT_TRUE(Form10->Timer1.Enabled());
        EXPECT_FALSE(Form10->Timer2.Enabled());
        return true;
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(CurrentMatch().MatchEvent, meEnded);
    EXPECT_EQ(CurrentMatch().MatchMinute, 90);
    for (int i = 1; i <= 22; ++i) EXPECT_EQ(CurrentMatch().WalkState[i], wsIdle) << i;
}

// The clock raises the finish for the next tick; a substitution confirmed in between (the
// link is still there at 89:59) must not make the match run on for ever.
TEST_F(SideScreensFlowTest, SubstitutionConfirmedAsTheFinishIsRaisedIsDropped) {
    SetRandomSeed(CurrentMatch().Rng, 13);
    bool confirmed = false;
    const ui::TMillis bound = 30 * 60 * 1000;  // far beyond any match: closes a runaway one
    ui::RunAt(bound, [] {
        if (Form10->Showing()) Form10->Image1Click();
    });
    PlayMatch([&] {
        if (CurrentMatch().MatchEvent != meFinish) return false;
        ui::RunAt(ui::Now() + 500, [&] {
            confirmed = true;
            fmChange->lb1->SetItemIndex(4);
            fmChange->lb2->SetItemIndex(0);
            fmChange->Button1Click();
        });
        Form10->Label6Click();
        EXPECT_EQ(CurrentMatch().MatchEvent, meFinish);
        return true;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(CurrentMatch().MatchEvent, meEnded);
    EXPECT_EQ(CurrentMatch().MatchMinute, 90);
    EXPECT_EQ(Form10->LblTimer->Caption(), QStringLiteral("90:00"));
}

// A left click as the mouse gives it: press and release in the middle of the control.
void ClickAt(QWidget* control) {
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, control->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    }
}

// The statistics screen's "Выход" lies over the match screen's close picture: the second
// click of a double-click on it lands on the close picture and must not end the match. A
// click after the desktop's double-click time closes the match screen as always.
TEST_F(SideScreensFlowTest, DoubleClickOnStatisticsExitKeepsTheMatchOpen) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(150);
    SetRandomSeed(CurrentMatch().Rng, 14);
    bool checked = false;
    PlayMatch([&] {
        if (CurrentMatch().MatchMinute < 10 || CurrentMatch().PlayPhase != ppOpen) return false;
        ui::RunAt(ui::Now() + 100, [] { ClickAt(fmStat->Image1); });
        Form10->Label4Click();  // returns once the first click has closed the statistics screen
        ClickAt(Form10->Image1);
        EXPECT_TRUE(Form10->Showing());
        QThread::msleep(200);
        ClickAt(Form10->Image1);
        EXPECT_FALSE(Form10->Showing());
        checked = true;
        return true;
    });
    hints->setMouseDoubleClickInterval(interval);
    EXPECT_TRUE(checked);
    EXPECT_EQ(effects.count(QStringLiteral("Click")), 2);  // the link and the deliberate close
    EXPECT_EQ(CurrentMatch().MatchMinute, 10);
}

}  // namespace
}  // namespace kestrava::testing
