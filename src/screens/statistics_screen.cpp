// The statistics screen: its controls made from the view's layout (96 dpi design), filling
// the view's figures on every showing, the navy frame, and the exit picture.
#include "statistics_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "screens/match_screen.h"
#include "screens/view_widgets.h"
#include "view/figures.h"
#include "view/layouts.h"

namespace kestrava {

StatisticsScreen* statisticsScreen = nullptr;

StatisticsScreen::StatisticsScreen(QWidget* parent) : widgets::Window(parent) {
    const view::ScreenLayout layout = view::StatisticsScreenLayout();
    // Button face at design; Created turns it black.
    SetUpScreen(*this, layout, palette().color(QPalette::Button));
    NewControls(this, layout);
    const auto label = [this](std::string_view name) { return ControlNamed<widgets::Label>(this, name); };
    teamsHeader = label("teamsHeader");
    team1Name = label("team1Name");
    team2Name = label("team2Name");
    goalsTitle = label("goalsTitle");
    goalsTeam1 = label("goalsTeam1");
    goalsTeam2 = label("goalsTeam2");
    penaltiesTitle = label("penaltiesTitle");
    penaltiesTeam1 = label("penaltiesTeam1");
    penaltiesTeam2 = label("penaltiesTeam2");
    shotsTitle = label("shotsTitle");
    shotsTeam1 = label("shotsTeam1");
    shotsTeam2 = label("shotsTeam2");
    freeKicksTitle = label("freeKicksTitle");
    freeKicksTeam1 = label("freeKicksTeam1");
    freeKicksTeam2 = label("freeKicksTeam2");
    cornersTitle = label("cornersTitle");
    cornersTeam1 = label("cornersTeam1");
    cornersTeam2 = label("cornersTeam2");
    possessionTitle = label("possessionTitle");
    possessionTeam1 = label("possessionTeam1");
    possessionTeam2 = label("possessionTeam2");
    tacticsTitle = label("tacticsTitle");
    tacticsTeam1 = label("tacticsTeam1");
    tacticsTeam2 = label("tacticsTeam2");
    matchTimeTitle = label("matchTimeTitle");
    matchTime = label("matchTime");
    exitButton = ControlNamed<widgets::PictureBox>(this, "exitButton");
    exitButton->OnClick = [this] { ExitButtonClicked(); };
}

void StatisticsScreen::Created() { SetColor(ViewColour(view::StatisticsScreenLayout().colour)); }

// The match stands while this window is open, so the figures are read here, and again when
// the user changes the tactic over it (ShowFigures).
void StatisticsScreen::Shown() { ShowFigures(); }

void StatisticsScreen::ShowFigures() {
    if (!matchScreen || !matchScreen->ShownMatch()) return;
    const view::MatchFigures f = view::FiguresOf(*matchScreen->ShownMatch());
    matchTime->SetCaption(ViewText(f.time));
    const std::pair<widgets::Label*, widgets::Label*> values[] = {
        {goalsTeam1, goalsTeam2},         {penaltiesTeam1, penaltiesTeam2}, {shotsTeam1, shotsTeam2},
        {freeKicksTeam1, freeKicksTeam2}, {cornersTeam1, cornersTeam2},     {possessionTeam1, possessionTeam2},
        {tacticsTeam1, tacticsTeam2},
    };
    for (std::size_t row = 0; row < std::size(values); ++row) {
        values[row].first->SetCaption(ViewText(f.rows[row].team1));
        values[row].second->SetCaption(ViewText(f.rows[row].team2));
    }
}

void StatisticsScreen::Painting(QPainter& painter) { widgets::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// No sound here, unlike the match screen's links.
void StatisticsScreen::ExitButtonClicked() { Close(); }

}  // namespace kestrava
