// The statistics screen: layout (96 dpi design), filling the figures on every showing, the
// navy frame, and the exit picture.
#include "statistics_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "screens/current_match.h"
#include "screens/match_figures.h"
#include "screens/pictures.h"
#include "widgets/colours.h"

namespace kestrava {

TfmStat* fmStat = nullptr;

using ui::clBlack;
using ui::clBlue;
using ui::clRed;
using ui::clWhite;

namespace {

constexpr int StatDesignDpi = 96;

// Every label of this screen is 24 high with a bold 19 font.
constexpr int RowHeight = 24;
constexpr int FontHeight = 19;

ui::TLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& caption,
                      const QColor& colour, ui::TAlignment alignment = ui::TAlignment::Left) {
    ui::TLabel* label =
        ui::NewLabel(parent, name, left, top, width, RowHeight, caption, FontHeight, true, colour, alignment, false);
    // The design widths were measured for the old bitmap sans; the sans we draw with is up to
    // a fifth wider in bold, which cut the row titles off mid-word. A left-aligned label whose
    // design text does not fit grows to the right to take it (the titles then still end well
    // before the value column at 297). Centred labels keep their design box: their texts fit.
    label->SetGrowToText(true);
    return label;
}

// Row titles: white, from left 53.
ui::TLabel* MakeTitle(QWidget* parent, const char* name, int top, int width, const QString& caption) {
    return MakeLabel(parent, name, 53, top, width, caption, clWhite);
}

// The two value labels of a figure row: team 1 blue at 297, team 2 red at 488.
ui::TLabel* MakeValue1(QWidget* parent, const char* name, int top) {
    return MakeLabel(parent, name, 297, top, 85, QStringLiteral("0"), clBlue);
}
ui::TLabel* MakeValue2(QWidget* parent, const char* name, int top) {
    return MakeLabel(parent, name, 488, top, 81, QStringLiteral("0"), clRed);
}

}  // namespace

TfmStat::TfmStat(QWidget* parent) : ui::TForm(parent) {
    setObjectName(QStringLiteral("fmStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    // Button face at design; FormCreate turns it black.
    ui::MakeBorderless(*this, palette().color(QPalette::Button));
    SetDesignClientSize(613, 413, StatDesignDpi);
    SetDesignFont(11);

    using ui::TAlignment;
    Label1 = MakeLabel(this, "Label1", 53, 57, 90, QStringLiteral("Команды"), clWhite);
    Label2 = MakeLabel(this, "Label2", 211, 57, 185, QStringLiteral("1-я команда"), clBlue, TAlignment::Center);
    Label3 = MakeLabel(this, "Label3", 406, 57, 178, QStringLiteral("2-я команда"), clRed, TAlignment::Center);

    Label5 = MakeTitle(this, "Label5", 89, 50, QStringLiteral("Голы"));
    Label6 = MakeValue1(this, "Label6", 89);
    Label7 = MakeValue2(this, "Label7", 89);

    Label8 = MakeTitle(this, "Label8", 121, 96, QStringLiteral("Пенальти"));
    Label9 = MakeValue1(this, "Label9", 121);
    Label10 = MakeValue2(this, "Label10", 121);

    Label11 = MakeTitle(this, "Label11", 153, 184, QStringLiteral("Удары по воротам"));
    Label12 = MakeValue1(this, "Label12", 153);
    Label13 = MakeValue2(this, "Label13", 153);

    Label14 = MakeTitle(this, "Label14", 185, 103, QStringLiteral("Штрафные"));
    Label15 = MakeValue1(this, "Label15", 185);
    Label16 = MakeValue2(this, "Label16", 185);

    Label17 = MakeTitle(this, "Label17", 217, 85, QStringLiteral("Угловые"));
    Label18 = MakeValue1(this, "Label18", 217);
    Label19 = MakeValue2(this, "Label19", 217);

    Label20 = MakeTitle(this, "Label20", 249, 201, QStringLiteral("Владение мячем (%)"));
    Label21 = MakeValue1(this, "Label21", 249);
    Label22 = MakeValue2(this, "Label22", 249);

    Label25 = MakeTitle(this, "Label25", 281, 79, QStringLiteral("Тактика"));
    Label26 = MakeLabel(this, "Label26", 250, 281, 120, QStringLiteral("Атака"), clBlue, TAlignment::Center);
    Label27 = MakeLabel(this, "Label27", 443, 281, 112, QStringLiteral("Защита"), clRed, TAlignment::Center);

    Label23 = MakeTitle(this, "Label23", 313, 185, QStringLiteral("Время матча (мин)"));
    Label24 = MakeLabel(this, "Label24", 379, 313, 0, QStringLiteral("00:00"), clWhite);
    Label24->SetAutoSize(true);

    Image1 = new ui::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetPosition(532, 362);
    Image1->SetPicture(ExitPicture());
    Image1->SetHandCursor(true);
    Image1->OnClick = [this] { Image1Click(); };
}

void TfmStat::FormCreate() { SetColor(clBlack); }

// The match is paused while this window is open, so the figures are read once, here.
void TfmStat::FormShow() {
    const TMatchFigures f = MatchFigures(CurrentMatch());
    Label24->SetCaption(f.time);
    const std::pair<ui::TLabel*, ui::TLabel*> values[] = {
        {Label6, Label7},   {Label9, Label10},  {Label12, Label13}, {Label15, Label16},
        {Label18, Label19}, {Label21, Label22}, {Label26, Label27},
    };
    for (std::size_t row = 0; row < std::size(values); ++row) {
        values[row].first->SetCaption(f.rows[row].team1);
        values[row].second->SetCaption(f.rows[row].team2);
    }
}

void TfmStat::FormPaint(QPainter& painter) { ui::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// No sound here, unlike the match screen's links.
void TfmStat::Image1Click() { Close(); }

}  // namespace kestrava
