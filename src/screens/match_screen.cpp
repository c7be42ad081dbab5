// The match screen: layout, creation and showing, links and hover styles, the side
// screens, the frame drawing, the result hand-back, and the answers to the match's notices
// (a goal shown, a substitution walk ended). The match tick and clock handlers are in
// match_loop.cpp and match_clock.cpp.
#include "match_screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
#include "screens/event_banner.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/colours.h"

namespace kestrava {

TForm10* Form10 = nullptr;

using ui::clBlack;
using ui::clBlue;
using ui::clNavy;
using ui::clRed;
using ui::clWhite;
using ui::clYellow;

namespace {

// The layout is designed at 120 dpi; controls scale from it, the pictures do not.
constexpr int MatchDesignDpi = 120;

}  // namespace

void SetLinkPlain(ui::TLabel* link) {
    link->SetFontStyle(true, false);
    link->SetFontColor(clBlue);
}

void SetLinkHot(ui::TLabel* link) {
    link->SetFontStyle(true, true);
    link->SetFontColor(clRed);
}

// ---- Layout ------------------------------------------------------------------------------

TForm10::TForm10(QWidget* parent)
    : ui::TForm(parent),
      Timer1([this] { Timer1Timer(); }, 50, false),
      Timer2([this] { Timer2Timer(); }),  // interval left at the default
      Timer3([this] { Timer3Timer(); }, 800, false) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Игра"));
    // Button face at design; FormCreate turns it black.
    ui::MakeBorderless(*this, palette().color(QPalette::Button));
    SetDesignClientSize(754, 508, MatchDesignDpi);
    OnMouseMove = [this] { FormMouseMove(); };

    using ui::NewLabel;
    using ui::TAlignment;
    Label8 = NewLabel(this, "Label8", 197, 50, 365, 20, DesignCompetitionHeader(), 17, true, clBlue, TAlignment::Center,
                      false);
    Label9 = NewLabel(this, "Label9", 49, 39, 66, 25, QStringLiteral("Label9"), 23, true, clWhite);
    Label9->SetBackground(clBlack);
    LblTimer = NewLabel(this, "LblTimer", 644, 87, 51, 20, QStringLiteral("00:00"), 17, true, clWhite);
    Label1 = NewLabel(this, "Label1", 224, 117, 116, 20, QStringLiteral("1-я команда"), 17, true, clWhite,
                      TAlignment::Right);
    Label2 = NewLabel(this, "Label2", 425, 117, 116, 20, QStringLiteral("2-я команда"), 17, true, clWhite);
    D1 = NewLabel(this, "D1", 354, 113, 13, 25, QStringLiteral("0"), 23, true, clYellow);
    Label3 = NewLabel(this, "Label3", 375, 101, 13, 46, QStringLiteral("-"), 38, false, clYellow);
    D2 = NewLabel(this, "D2", 394, 113, 13, 25, QStringLiteral("0"), 23, true, clYellow);

    // The paint box takes the pitch picture's size at creation; its design size is unused.
    pb = new TPaintBox(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->SetPlace(QPoint(ui::Scaled(144, MatchDesignDpi), ui::Scaled(184, MatchDesignDpi)));
    pb->SetOnPaint([this] { pbPaint(); });

    imgFld = new ui::TImage(this);
    imgFld->setObjectName(QStringLiteral("imgFld"));
    imgFld->SetPosition(152, 192);
    imgFld->SetPicture(PitchPicture());
    imgFld->SetVisible(false);

    Label4 =
        NewLabel(this, "Label4", 61, 402, 111, 20, QStringLiteral("Статистика"), 17, true, clBlue, TAlignment::Right);
    Label6 = NewLabel(this, "Label6", 80, 422, 73, 20, QStringLiteral("Замены"), 17, true, clBlue, TAlignment::Right);
    for (ui::TLabel* link : {Label4, Label6}) {
        link->SetHandCursor(true);
        link->SetVisible(false);
    }
    Label4->OnClick = [this] { UserClick(&TForm10::Label4Click); };
    Label4->OnMouseMove = [this] { Label4MouseMove(); };
    Label6->OnClick = [this] { UserClick(&TForm10::Label6Click); };
    Label6->OnMouseMove = [this] { Label6MouseMove(); };

    Label7 = NewLabel(this, "Label7", 283, 401, 212, 20, QStringLiteral("Автор: студия Kestrava"), 17, true, clNavy);
    Label5 = NewLabel(this, "Label5", 254, 421, 286, 20, QStringLiteral("www.kestrava.example"), 17, true, clNavy);
    Label7->OnMouseMove = [this] { Label7MouseMove(); };
    Label5->OnMouseMove = [this] { Label5MouseMove(); };

    Image1 = new ui::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetPosition(684, 462);
    Image1->SetPicture(ClosePicture());
    Image1->SetHandCursor(true);
    Image1->OnClick = [this] { UserClick(&TForm10::Image1Click); };
    Image1->OnMouseMove = [this] { Image1MouseMove(); };

    // The match's notices, answered while this screen exists.
    CurrentMatch().OnScoreShown = [this](int team) {
        (team == 2 ? D2 : D1)->SetCaption(QString::number(DisplayedGoals(CurrentMatch(), team)));
    };
    CurrentMatch().OnSubstitutionWalkEnded = [this] {
        Label6->SetVisible(waitingSubOut_ == 0);  // the next one is already on its way
        Timer2.SetEnabled(true);
    };
    CreateWatchControls();
}

TForm10::~TForm10() {
    CurrentMatch().OnScoreShown = nullptr;
    CurrentMatch().OnSubstitutionWalkEnded = nullptr;
}

// ---- Creation and showing ------------------------------------------------------------------

void TForm10::FormCreate() {
    SetColor(clBlack);
    CurrentMatch().Goals1 = 0;
    CurrentMatch().Goals2 = 0;
    CurrentMatch().ShownGoals1 = CurrentMatch().Goals1;
    CurrentMatch().ShownGoals2 = CurrentMatch().Goals2;
    D1->SetCaption(QString::number(CurrentMatch().Goals1));
    D2->SetCaption(QString::number(CurrentMatch().Goals2));
    CurrentMatch().CompetitionMode = cmLeague;
    pb->SetPaintSize(imgFld->Picture().width(), imgFld->Picture().height());
}

void TForm10::FormShow() {
    Label8->SetCaption(CompetitionHeader(CurrentMatch(), Label8->Caption()));

    LblTimer->SetCaption(ClockText(0));
    Label6->SetVisible(true);
    Label4->SetVisible(true);
    Timer1.SetEnabled(true);
    if (!CurrentMatch().WatchMatch) {
        LblTimer->SetCaption(ClockText(90));
        Timer2.SetEnabled(false);
        Label6->SetVisible(false);
        Label4->SetVisible(false);
    }
    DrawFrame();
}

void TForm10::FormPaint(QPainter& painter) { ui::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// ---- Drawing -------------------------------------------------------------------------------

void TForm10::RenderFrame() {
    if (!DrawsPixels) {
        // The same pass over the entities with nowhere to draw: the walk-on still makes each
        // player the designated one in turn, so the match goes on exactly as when watched.
        DrawEntities(CurrentMatch(), TPixelBuffer{});
        return;
    }
    QImage& frame = pb->Image();
    {
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, imgFld->Picture());
    }
    DrawEntities(CurrentMatch(), pb->Buffer());
}

void TForm10::DrawFrame() {
    RenderFrame();
    if (DrawsPixels) pb->update();
}

// The paint box redraws the entities where they stand (after a restart set-up that is the
// new placement), but does not ask for another paint as DrawFrame does: that would repaint
// forever.
void TForm10::pbPaint() { RenderFrame(); }

// ---- Links ---------------------------------------------------------------------------------

void TForm10::Label4MouseMove() {
    SetLinkHot(Label4);
    SetLinkPlain(Label6);
}

void TForm10::Label6MouseMove() {
    SetLinkHot(Label6);
    SetLinkPlain(Label4);
}

void TForm10::FormMouseMove() {
    SetLinkPlain(Label4);
    SetLinkPlain(Label6);
}

void TForm10::Label7MouseMove() { FormMouseMove(); }
void TForm10::Label5MouseMove() { FormMouseMove(); }
void TForm10::Image1MouseMove() { FormMouseMove(); }

void TForm10::Image1Click() {
    fmMainMenu->PlayEffect(QStringLiteral("Click"), true);
    Close();
}

// The statistics screen's exit picture lies right over this screen's close picture, so the
// second click of a double-click on "Выход" lands here once the side screen has gone. Within
// the desktop's double-click time of a side screen closing, a click on this screen is that
// second click, not a decision to end the match, and is ignored.
void TForm10::UserClick(void (TForm10::*handler)()) {
    if (sideScreenClosed_.isValid() &&
        sideScreenClosed_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return;
    (this->*handler)();
}

// A side screen is modal: nothing of the match may run behind it. It holds the timeline
// rather than switching timers off and on, so everything (tick, clock, a banner's two
// seconds) stands while it is open and goes on exactly as it was when it closes: a visit
// during the walk-on cannot start the clock early, a banner is never cut short, and the
// match is the same match whether or not the screen was looked at.
void TForm10::ShowSideScreen(ui::TForm& screen) {
    {
        ui::TTimelineHold hold;
        screen.ShowModal();
    }
    sideScreenClosed_.start();
}

void TForm10::Label4Click() {
    fmMainMenu->PlayEffect(QStringLiteral("Click"), true);
    ShowSideScreen(*fmStat);
    // Only the colour: an underline from hovering stays until the next hover reset.
    Label4->SetFontColor(clBlue);
}

void TForm10::Label6Click() {
    fmMainMenu->PlayEffect(QStringLiteral("Click"), true);
    if (CurrentMatch().PlayPhase != ppOpen) return;  // substitutions only in open play
    ShowSideScreen(*fmChange);
    Label6->SetFontColor(clBlue);
}

// ---- Result hand-back ----------------------------------------------------------------------

void TForm10::FormClose() {
    EndWatchingKeys();
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    HandBack(CurrentMatch(), [](int team1Id, int team2Id, int& goals1, int& goals2) {
        SimulateResult(team1Id, team2Id, goals1, goals2);
    });
}

}  // namespace kestrava
