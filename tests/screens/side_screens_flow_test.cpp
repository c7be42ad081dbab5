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
#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

// Hears the match after the screen: calls `onTick` after every tick's movement, and plays
// the match's sounds on the effect hook as the screen does when it has no outputs.
struct TTickProbe : FlowObserver {
    std::function<void()> onTick;
    void TickMoved(Match&) override {
        if (onTick) onTick();
    }
    void Effect(const std::string& name) override { hostHooks->PlayEffect(name); }
};

class SideScreensFlowTest : public ProgramTest {
protected:
    // Runs the whole program flow over the fixture's match, declared as the start-up does;
    // `action` is called from a probe every 10 ms of virtual time (never while a banner is up)
    // until it returns true. Closes the match screen once the match has ended.
    void PlayMatch(const std::function<bool()>& action) {
        matchScreen->Watch(match, &tickProbe, SimulateResult);
        DeclareMatch(match, std::nullopt);
        bool done = false, busy = false;
        widgets::Timer probe;
        probe.SetInterval(10);
        probe.SetOnTimer([&] {
            if (busy) return;  // the action's own modal screen keeps the probe ticking
            if (!done && !eventBanner->Showing()) {
                busy = true;
                done = action();
                busy = false;
            }
            if (done) probe.SetEnabled(false);
        });
        widgets::RunAt(0, [&] { probe.SetEnabled(true); });
        widgets::SetIdleHandler([] { matchScreen->CloseButtonClicked(); });
        startupWindow->Show();
    }

    TTickProbe tickProbe;
};

TEST_F(SideScreensFlowTest, StatisticsDuringPlayShowTheMatchAndPauseIt) {
    SetRandomSeed(match.Rng, 8);
    long ticks = 0;
    tickProbe.onTick = [&] { ++ticks; };
    bool checked = false;
    PlayMatch([&] {
        if (match.MatchMinute < 30 || match.PlayPhase != ppOpen) return false;
        const long ticksBefore = ticks;
        const int minute = match.MatchMinute;
        const auto entities = match.Entities;
        widgets::RunAt(widgets::Now() + 5000, [this, &checked, &ticks, ticksBefore, minute, entities] {
            checked = true;
            EXPECT_TRUE(statisticsScreen->Showing());
            EXPECT_EQ(ticks, ticksBefore);  // nothing ran behind the screen
            EXPECT_EQ(match.MatchMinute, minute);
            EXPECT_EQ(match.Entities[BallIndex].X, entities[BallIndex].X);
            EXPECT_EQ(statisticsScreen->goalsTeam1->Caption(), matchScreen->scoreTeam1->Caption());
            EXPECT_EQ(statisticsScreen->goalsTeam2->Caption(), matchScreen->scoreTeam2->Caption());
            EXPECT_EQ(statisticsScreen->penaltiesTeam1->Caption(),
                      QStringLiteral("%1 (%2)").arg(match.Penalties1).arg(match.PenaltyGoals1));
            EXPECT_EQ(statisticsScreen->shotsTeam1->Caption(), QString::number(match.Shots1));
            EXPECT_EQ(statisticsScreen->freeKicksTeam2->Caption(), QString::number(match.FreeKicks2));
            EXPECT_EQ(statisticsScreen->cornersTeam2->Caption(), QString::number(match.Corners2));
            EXPECT_EQ(statisticsScreen->possessionTeam1->Caption(),
                      QString::number(int(std::nearbyint(100.0 * match.Possession1 / match.MatchMinute))));
            EXPECT_EQ(statisticsScreen->matchTime->Caption(), ClockText(minute));
            EXPECT_EQ(statisticsScreen->tacticsTeam1->Caption(), QStringLiteral("Защита"));
            statisticsScreen->ExitButtonClicked();
        });
        matchScreen->StatisticsLinkClicked();
        EXPECT_TRUE(match.Time.Enabled(TickTimer));  // and the match goes on
        EXPECT_TRUE(match.Time.Enabled(ClockTimer));
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(match.MatchEvent, meEnded);
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("90:00"));
}

TEST_F(SideScreensFlowTest, SubstitutionWalksOutAndBackWhileEverythingElseStands) {
    SetRandomSeed(match.Rng, 9);
    const int walker = 3 + 11;  // row 3; with the start-up's ids the user's team is team 2
    std::array<Entity, EntityCount + 1> standing{};
    int walkTicks = 0;
    bool reachedExit = false, back = false;
    tickProbe.onTick = [&] {
        if (match.PlayPhase != ppSubWalkOut && match.PlayPhase != ppSubWalkBack) return;
        ++walkTicks;
        EXPECT_EQ(match.BallHolder, walker);
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
        for (int i = 1; i <= EntityCount; ++i) {
            if (i == walker) continue;
            EXPECT_EQ(match.Entities[i].X, standing[i].X) << i;
            EXPECT_EQ(match.Entities[i].Y, standing[i].Y) << i;
        }
        if (match.PlayPhase == ppSubWalkBack) reachedExit = true;
    };
    int savedX = 0, savedY = 0;
    PlayMatch([&] {
        if (match.MatchMinute < 20 || match.PlayPhase != ppOpen) return false;
        widgets::RunAt(widgets::Now(), [&] {
            substitutionScreen->fieldPlayers->SetItemIndex(2);
            substitutionScreen->bench->SetItemIndex(1);
            substitutionScreen->substituteButton->Click();
        });
        matchScreen->SubstitutionsLinkClicked();
        EXPECT_EQ(match.MatchEvent, meSubstitution);
        EXPECT_EQ(match.SubOutIndex, 3);
        EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
        EXPECT_EQ(substitutionScreen->fieldPlayers->ItemText(2), QStringLiteral("Игрок 13"));
        // The next tick announces it and sends him off; note where everybody stands then.
        widgets::RunAt(widgets::Now() + 1, [&] {
            widgets::RunUntil([this] { return match.PlayPhase == ppSubWalkOut && !eventBanner->Showing(); });
            standing = match.Entities;
            savedX = match.Entities[walker].SavedX;
            savedY = match.Entities[walker].SavedY;
            widgets::RunUntil([this] { return match.PlayPhase == ppOpen; });
            back = true;
            EXPECT_EQ(match.Entities[walker].X, savedX);
            EXPECT_EQ(match.Entities[walker].Y, savedY);
            EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
            EXPECT_TRUE(match.Time.Enabled(ClockTimer));
            EXPECT_EQ(match.BallHolder, walker);
        });
        return true;
    });
    EXPECT_TRUE(back);
    EXPECT_TRUE(reachedExit);
    EXPECT_GT(walkTicks, 10);
    EXPECT_EQ(match.MatchEvent, meEnded);
}

TEST_F(SideScreensFlowTest, StatisticsBeforeKickOff) {
    SetRandomSeed(match.Rng, 10);
    bool checked = false;
    PlayMatch([&] {
        widgets::RunAt(widgets::Now(), [&] {
            checked = true;
            EXPECT_EQ(statisticsScreen->matchTime->Caption(), QStringLiteral("00:00"));
            EXPECT_EQ(statisticsScreen->goalsTeam1->Caption(), QStringLiteral("0"));
            EXPECT_EQ(statisticsScreen->penaltiesTeam1->Caption(), QStringLiteral("0 (0)"));
            EXPECT_EQ(statisticsScreen->penaltiesTeam2->Caption(), QStringLiteral("0 (0)"));
            EXPECT_EQ(statisticsScreen->possessionTeam1->Caption(), QStringLiteral("0"));
            EXPECT_EQ(statisticsScreen->possessionTeam2->Caption(), QStringLiteral("0"));
            EXPECT_EQ(statisticsScreen->tacticsTeam1->Caption(), QStringLiteral("Защита"));
            EXPECT_EQ(statisticsScreen->tacticsTeam2->Caption(), QStringLiteral("Защита"));
            statisticsScreen->ExitButtonClicked();
        });
        matchScreen->StatisticsLinkClicked();
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(match.MatchEvent, meEnded);
}

// After full time of a league match the statistics screen must not freeze the walk-off.
TEST_F(SideScreensFlowTest, StatisticsAfterFullTimeLetTheWalkOffFinish) {
    SetRandomSeed(match.Rng, 12);
    bool opened = false;
    PlayMatch([&] {
        if (match.MatchEvent != meWaitWalk || match.PlayPhase != ppWalkOff) return false;
        opened = true;
        widgets::RunAt(widgets::Now() + 3000, [] { statisticsScreen->ExitButtonClicked(); });
        matchScreen->StatisticsLinkClicked();
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
        EXPECT_FALSE(match.Time.Enabled(ClockTimer));
        return true;
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(match.MatchEvent, meEnded);
    EXPECT_EQ(match.MatchMinute, 90);
    for (int i = 1; i <= 22; ++i) EXPECT_EQ(match.WalkState[i], wsIdle) << i;
}

// The clock raises the finish for the next tick; a substitution confirmed in between (the
// link is still there at 89:59) must not make the match run on for ever.
TEST_F(SideScreensFlowTest, SubstitutionConfirmedAsTheFinishIsRaisedIsDropped) {
    SetRandomSeed(match.Rng, 13);
    bool confirmed = false;
    const widgets::Millis bound = 30 * 60 * 1000;  // far beyond any match: closes a runaway one
    widgets::RunAt(bound, [] {
        if (matchScreen->Showing()) matchScreen->CloseButtonClicked();
    });
    PlayMatch([&] {
        if (match.MatchEvent != meFinish) return false;
        widgets::RunAt(widgets::Now() + 500, [&] {
            confirmed = true;
            substitutionScreen->fieldPlayers->SetItemIndex(4);
            substitutionScreen->bench->SetItemIndex(0);
            substitutionScreen->SubstituteClicked();
        });
        matchScreen->SubstitutionsLinkClicked();
        EXPECT_EQ(match.MatchEvent, meFinish);
        return true;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(match.MatchEvent, meEnded);
    EXPECT_EQ(match.MatchMinute, 90);
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("90:00"));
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
    SetRandomSeed(match.Rng, 14);
    bool checked = false;
    PlayMatch([&] {
        if (match.MatchMinute < 10 || match.PlayPhase != ppOpen) return false;
        widgets::RunAt(widgets::Now() + 100, [] { ClickAt(statisticsScreen->exitButton); });
        matchScreen->StatisticsLinkClicked();  // returns once the first click has closed the statistics screen
        ClickAt(matchScreen->closeButton);
        EXPECT_TRUE(matchScreen->Showing());
        QThread::msleep(200);
        ClickAt(matchScreen->closeButton);
        EXPECT_FALSE(matchScreen->Showing());
        checked = true;
        return true;
    });
    hints->setMouseDoubleClickInterval(interval);
    EXPECT_TRUE(checked);
    EXPECT_EQ(effects.count(QStringLiteral("Click")), 2);  // the link and the deliberate close
    EXPECT_EQ(match.MatchMinute, 10);
}

}  // namespace
}  // namespace kestrava::testing
