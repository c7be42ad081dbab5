// The program block and the start-up window: window order, title, the one match shown
// modally from startupWindow, and the host hooks' built-in behaviour.
#include "program_fixture.h"

#include <QApplication>

#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

TEST(HostHooks, BuiltInHooksAreSilentAndAnswerNil) {
    SetEffectHook({});
    SetResultProvider({});
    HostHooks menu;
    menu.PlayEffect(QStringLiteral("Goal"), true);  // nothing to observe, must simply return
    for (auto [id1, id2] : {std::pair{0, 0}, std::pair{3, 7}, std::pair{5, 5}}) {
        int g1 = -1, g2 = -1;
        SimulateResult(id1, id2, g1, g2);
        EXPECT_EQ(g1, 0);
        EXPECT_EQ(g2, 0);
    }
    EXPECT_TRUE(menu.windowTitle().startsWith(QStringLiteral("Футбольный клуб ")));
    EXPECT_TRUE(menu.windowTitle().contains(QStringLiteral("Dolmar")));
}

TEST_F(ProgramTest, WindowsAreCreatedInOrderWithTheTitle) {
    const QStringList expected{"startupWindow",      "hostHooks",        "matchScreen",
                               "substitutionScreen", "statisticsScreen", "eventBanner"};
    QStringList names;
    for (widgets::Window* w : ProgramWindows()) names << w->objectName();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ProgramWindows()[0], startupWindow);
    EXPECT_EQ(ProgramWindows()[2], matchScreen);
    EXPECT_EQ(ProgramWindows()[5], eventBanner);
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Kestrava"));
    EXPECT_EQ(startupWindow->windowTitle(), QStringLiteral("Kestrava"));
    EXPECT_EQ(matchScreen->windowTitle(), QStringLiteral("Игра"));
    for (widgets::Window* w : ProgramWindows()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(ProgramTest, CreatingTheMatchScreenResetsScoreAndMode) {
    DestroyProgramWindows();
    CurrentMatch().CompetitionMode = cmCup;
    CurrentMatch().Goals1 = 3;
    CurrentMatch().Goals2 = 4;
    CreateProgramWindows();
    EXPECT_EQ(CurrentMatch().CompetitionMode, cmLeague);
    EXPECT_EQ(CurrentMatch().Goals1, 0);
    EXPECT_EQ(CurrentMatch().Goals2, 0);
    EXPECT_EQ(matchScreen->scoreTeam1->Caption(), QStringLiteral("0"));
    EXPECT_EQ(matchScreen->scoreTeam2->Caption(), QStringLiteral("0"));
    EXPECT_EQ(matchScreen->pitchView->Image().size(), QSize(465, 145));
    EXPECT_EQ(matchScreen->pitchView->size(), QSize(465, 145));
}

// The whole flow: startupWindow's Shown resets the match, declares a watched league match and
// waits in the modal match screen; closing it closes startupWindow and the block returns.
TEST_F(ProgramTest, StartUpRunsOneWatchedLeagueMatchUntilTheScreenCloses) {
    DestroyProgramWindows();
    createWindows = false;
    CurrentMatch().CompetitionMode = cmCup;  // a leftover the start-up must override
    bool checkedStart = false;
    widgets::RunAt(0, [&] {
        checkedStart = true;
        EXPECT_TRUE(startupWindow->Showing());
        EXPECT_TRUE(matchScreen->Showing());
        EXPECT_EQ(CurrentMatch().MatchEvent, meWalkOn);
        EXPECT_EQ(CurrentMatch().CompetitionMode, cmLeague);
        EXPECT_TRUE(CurrentMatch().WatchMatch);
        EXPECT_EQ(CurrentMatch().AnimFrame, 1);
        EXPECT_EQ(CurrentMatch().Tactic1, tcDefence);
        EXPECT_EQ(CurrentMatch().Tactic2, tcDefence);
        for (int c : {CurrentMatch().Penalties1, CurrentMatch().Penalties2, CurrentMatch().PenaltyGoals1,
                      CurrentMatch().PenaltyGoals2, CurrentMatch().Shots1, CurrentMatch().Shots2,
                      CurrentMatch().Possession1, CurrentMatch().Possession2, CurrentMatch().Corners1,
                      CurrentMatch().Corners2, CurrentMatch().FreeKicks1, CurrentMatch().FreeKicks2})
            EXPECT_EQ(c, 0);
        EXPECT_TRUE(matchScreen->tickTimer.Enabled());
    });
    // The user closes the match screen mid-walk-on.
    widgets::RunAt(1000, [] { matchScreen->CloseButtonClicked(); });
    RunProgram();
    EXPECT_TRUE(checkedStart);
    EXPECT_EQ(widgets::Now(), 1000);
    EXPECT_EQ(effects, QStringList{"Click"});
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(requests.size(), 1u);  // a league match closed before minute 90
    EXPECT_TRUE(ProgramWindows().empty());
    EXPECT_EQ(matchScreen, nullptr);
}

TEST_F(ProgramTest, TheProgramBlockCanRunAgainInTheSameProcess) {
    DestroyProgramWindows();
    for (int run = 0; run < 2; ++run) {
        widgets::ResetTimeline();
        answers = {{0, run + 1}};
        widgets::RunAt(500, [] { matchScreen->CloseButtonClicked(); });
        RunProgram();
        EXPECT_EQ(CurrentMatch().FinalGoals1, 0);
        EXPECT_EQ(CurrentMatch().FinalGoals2, run + 1);
        EXPECT_FALSE(CurrentMatch().OnScoreShown);  // the destroyed screen let go of the notices
        EXPECT_FALSE(CurrentMatch().OnSubstitutionWalkEnded);
    }
}

}  // namespace
}  // namespace kestrava::testing
