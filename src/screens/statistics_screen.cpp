// The statistics screen: layout (96 dpi design), filling the figures on every showing, the
// navy frame, and the exit picture.
#include "statistics_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "screens/match_figures.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "widgets/colours.h"

namespace kestrava {

StatisticsScreen* statisticsScreen = nullptr;

using widgets::clBlack;
using widgets::clBlue;
using widgets::clRed;
using widgets::clWhite;

namespace {

constexpr int StatDesignDpi = 96;

// Every label of this screen is 24 high with a bold 19 font.
constexpr int RowHeight = 24;
constexpr int FontHeight = 19;

widgets::Label* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& caption,
                          const QColor& colour, widgets::TextAlignment alignment = widgets::TextAlignment::Left) {
    widgets::Label* label = widgets::NewLabel(parent, name, left, top, width, RowHeight, caption, FontHeight, true,
                                              colour, alignment, false);
    // The design widths were measured for the old bitmap sans; the sans we draw with is up to
    // a fifth wider in bold, which cut the row titles off mid-word. A left-aligned label whose
    // design text does not fit grows to the right to take it (the titles then still end well
    // before the value column at 297). Centred labels keep their design box: their texts fit.
    label->SetGrowToText(true);
    return label;
}

// Row titles: white, from left 53.
widgets::Label* MakeTitle(QWidget* parent, const char* name, int top, int width, const QString& caption) {
    return MakeLabel(parent, name, 53, top, width, caption, clWhite);
}

// The two value labels of a figure row: team 1 blue at 297, team 2 red at 488.
widgets::Label* MakeValue1(QWidget* parent, const char* name, int top) {
    return MakeLabel(parent, name, 297, top, 85, QStringLiteral("0"), clBlue);
}
widgets::Label* MakeValue2(QWidget* parent, const char* name, int top) {
    return MakeLabel(parent, name, 488, top, 81, QStringLiteral("0"), clRed);
}

}  // namespace

StatisticsScreen::StatisticsScreen(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("statisticsScreen"));
    setWindowTitle(QStringLiteral("Статистика"));
    // Button face at design; Created turns it black.
    widgets::MakeBorderless(*this, palette().color(QPalette::Button));
    SetDesignClientSize(613, 413, StatDesignDpi);
    SetDesignFont(11);

    using widgets::TextAlignment;
    teamsHeader = MakeLabel(this, "teamsHeader", 53, 57, 90, QStringLiteral("Команды"), clWhite);
    team1Name =
        MakeLabel(this, "team1Name", 211, 57, 185, QStringLiteral("1-я команда"), clBlue, TextAlignment::Center);
    team2Name = MakeLabel(this, "team2Name", 406, 57, 178, QStringLiteral("2-я команда"), clRed, TextAlignment::Center);

    goalsTitle = MakeTitle(this, "goalsTitle", 89, 50, QStringLiteral("Голы"));
    goalsTeam1 = MakeValue1(this, "goalsTeam1", 89);
    goalsTeam2 = MakeValue2(this, "goalsTeam2", 89);

    penaltiesTitle = MakeTitle(this, "penaltiesTitle", 121, 96, QStringLiteral("Пенальти"));
    penaltiesTeam1 = MakeValue1(this, "penaltiesTeam1", 121);
    penaltiesTeam2 = MakeValue2(this, "penaltiesTeam2", 121);

    shotsTitle = MakeTitle(this, "shotsTitle", 153, 184, QStringLiteral("Удары по воротам"));
    shotsTeam1 = MakeValue1(this, "shotsTeam1", 153);
    shotsTeam2 = MakeValue2(this, "shotsTeam2", 153);

    freeKicksTitle = MakeTitle(this, "freeKicksTitle", 185, 103, QStringLiteral("Штрафные"));
    freeKicksTeam1 = MakeValue1(this, "freeKicksTeam1", 185);
    freeKicksTeam2 = MakeValue2(this, "freeKicksTeam2", 185);

    cornersTitle = MakeTitle(this, "cornersTitle", 217, 85, QStringLiteral("Угловые"));
    cornersTeam1 = MakeValue1(this, "cornersTeam1", 217);
    cornersTeam2 = MakeValue2(this, "cornersTeam2", 217);

    possessionTitle = MakeTitle(this, "possessionTitle", 249, 201, QStringLiteral("Владение мячем (%)"));
    possessionTeam1 = MakeValue1(this, "possessionTeam1", 249);
    possessionTeam2 = MakeValue2(this, "possessionTeam2", 249);

    tacticsTitle = MakeTitle(this, "tacticsTitle", 281, 79, QStringLiteral("Тактика"));
    tacticsTeam1 =
        MakeLabel(this, "tacticsTeam1", 250, 281, 120, QStringLiteral("Атака"), clBlue, TextAlignment::Center);
    tacticsTeam2 =
        MakeLabel(this, "tacticsTeam2", 443, 281, 112, QStringLiteral("Защита"), clRed, TextAlignment::Center);

    matchTimeTitle = MakeTitle(this, "matchTimeTitle", 313, 185, QStringLiteral("Время матча (мин)"));
    matchTime = MakeLabel(this, "matchTime", 379, 313, 0, QStringLiteral("00:00"), clWhite);
    matchTime->SetAutoSize(true);

    exitButton = new widgets::PictureBox(this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->SetPosition(532, 362);
    exitButton->SetPicture(ExitPicture());
    exitButton->SetHandCursor(true);
    exitButton->OnClick = [this] { ExitButtonClicked(); };
}

void StatisticsScreen::Created() { SetColor(clBlack); }

// The match stands while this window is open, so the figures are read here, and again when
// the user changes the tactic over it (ShowFigures).
void StatisticsScreen::Shown() { ShowFigures(); }

void StatisticsScreen::ShowFigures() {
    if (!matchScreen || !matchScreen->ShownMatch()) return;
    const TMatchFigures f = MatchFigures(*matchScreen->ShownMatch());
    matchTime->SetCaption(f.time);
    const std::pair<widgets::Label*, widgets::Label*> values[] = {
        {goalsTeam1, goalsTeam2},         {penaltiesTeam1, penaltiesTeam2}, {shotsTeam1, shotsTeam2},
        {freeKicksTeam1, freeKicksTeam2}, {cornersTeam1, cornersTeam2},     {possessionTeam1, possessionTeam2},
        {tacticsTeam1, tacticsTeam2},
    };
    for (std::size_t row = 0; row < std::size(values); ++row) {
        values[row].first->SetCaption(f.rows[row].team1);
        values[row].second->SetCaption(f.rows[row].team2);
    }
}

void StatisticsScreen::Painting(QPainter& painter) { widgets::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// No sound here, unlike the match screen's links.
void StatisticsScreen::ExitButtonClicked() { Close(); }

}  // namespace kestrava
