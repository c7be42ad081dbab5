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

// The program block over `m` as a session runs it: the match declared (a watched league
// match), the windows created and the match screen given the match.
void RunProgramOver(Match& m) {
    DeclareMatch(m, std::nullopt);
    RunProgram([&m] { matchScreen->Watch(m, nullptr, SimulateResult); });
}

TEST(HostHooks, BuiltInHooksAreSilentAndAnswerNil) {
    SetEffectHook({});
    SetResultProvider({});
    HostHooks menu;
    menu.PlayEffect("Goal");  // nothing to observe, must simply return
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

// A match's flow starts from a clean score and a league match, and the screen given it
// shows that score.
TEST_F(ProgramTest, CreatingTheFlowResetsScoreAndModeAndTheScreenShowsIt) {
    DestroyProgramWindows();
    match.CompetitionMode = cmCup;
    match.Goals1 = 3;
    match.Goals2 = 4;
    match.ShownGoals1 = 3;
    match.ShownGoals2 = 4;
    CreateFlow(match);
    CreateProgramWindows();
    matchScreen->Watch(match, nullptr, {});
    EXPECT_EQ(match.CompetitionMode, cmLeague);
    EXPECT_EQ(match.Goals1, 0);
    EXPECT_EQ(match.Goals2, 0);
    EXPECT_EQ(matchScreen->scoreTeam1->Caption(), QStringLiteral("0"));
    EXPECT_EQ(matchScreen->scoreTeam2->Caption(), QStringLiteral("0"));
    EXPECT_EQ(matchScreen->pitchView->Image().size(), QSize(465, 145));
    EXPECT_EQ(matchScreen->pitchView->size(), QSize(465, 145));
}

// The whole flow: the match declared (reset, a watched league match), startupWindow's Shown
// waits in the modal match screen; closing it closes startupWindow and the block returns.
TEST_F(ProgramTest, StartUpRunsOneWatchedLeagueMatchUntilTheScreenCloses) {
    DestroyProgramWindows();
    createWindows = false;
    match.CompetitionMode = cmCup;  // a leftover the start-up must override
    bool checkedStart = false;
    widgets::RunAt(0, [&] {
        checkedStart = true;
        EXPECT_TRUE(startupWindow->Showing());
        EXPECT_TRUE(matchScreen->Showing());
        EXPECT_EQ(match.MatchEvent, meWalkOn);
        EXPECT_EQ(match.CompetitionMode, cmLeague);
        EXPECT_TRUE(match.WatchMatch);
        EXPECT_EQ(match.AnimFrame, 1);
        EXPECT_EQ(match.Tactic1, tcDefence);
        EXPECT_EQ(match.Tactic2, tcDefence);
        for (int c :
             {match.Penalties1, match.Penalties2, match.PenaltyGoals1, match.PenaltyGoals2, match.Shots1, match.Shots2,
              match.Possession1, match.Possession2, match.Corners1, match.Corners2, match.FreeKicks1, match.FreeKicks2})
            EXPECT_EQ(c, 0);
        EXPECT_TRUE(match.Time.Enabled(TickTimer));
    });
    // The user closes the match screen mid-walk-on.
    widgets::RunAt(1000, [] { matchScreen->CloseButtonClicked(); });
    RunProgramOver(match);
    EXPECT_TRUE(checkedStart);
    EXPECT_EQ(widgets::Now(), 1000);
    EXPECT_EQ(effects, QStringList{"Click"});
    EXPECT_EQ(requests.size(), 1u);  // a league match closed before minute 90
    EXPECT_TRUE(ProgramWindows().empty());
    EXPECT_EQ(matchScreen, nullptr);
}

TEST_F(ProgramTest, TheProgramBlockCanRunAgainInTheSameProcess) {
    DestroyProgramWindows();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        widgets::ResetTimeline();
        answers = {{0, run + 1}};
        Match m;
        CreateFlow(m);
        widgets::RunAt(500, [] { matchScreen->CloseButtonClicked(); });
        RunProgramOver(m);
        EXPECT_EQ(m.FinalGoals1, 0);
        EXPECT_EQ(m.FinalGoals2, run + 1);
        EXPECT_TRUE(m.Flow.closed);
        EXPECT_EQ(matchScreen, nullptr);
    }
}

}  // namespace
}  // namespace kestrava::testing
