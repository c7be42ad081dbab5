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

MatchScreen* matchScreen = nullptr;

using widgets::clBlack;
using widgets::clBlue;
using widgets::clNavy;
using widgets::clRed;
using widgets::clWhite;
using widgets::clYellow;

namespace {

// The layout is designed at 120 dpi; controls scale from it, the pictures do not.
constexpr int MatchDesignDpi = 120;

}  // namespace

void SetLinkPlain(widgets::Label* link) {
    link->SetFontStyle(true, false);
    link->SetFontColor(clBlue);
}

void SetLinkHot(widgets::Label* link) {
    link->SetFontStyle(true, true);
    link->SetFontColor(clRed);
}

// ---- Layout ------------------------------------------------------------------------------

MatchScreen::MatchScreen(QWidget* parent)
    : widgets::Window(parent),
      tickTimer([this] { Tick(); }, 50, false),
      clockTimer([this] { ClockTick(); }),  // interval left at the default
      callOutTimer([this] { CallOutTick(); }, 800, false) {
    setObjectName(QStringLiteral("matchScreen"));
    setWindowTitle(QStringLiteral("Игра"));
    // Button face at design; Created turns it black.
    widgets::MakeBorderless(*this, palette().color(QPalette::Button));
    SetDesignClientSize(754, 508, MatchDesignDpi);
    OnMouseMove = [this] { BackgroundHovered(); };

    using widgets::NewLabel;
    using widgets::TextAlignment;
    competitionHeader = NewLabel(this, "competitionHeader", 197, 50, 365, 20, DesignCompetitionHeader(), 17, true,
                                 clBlue, TextAlignment::Center, false);
    walkCounter = NewLabel(this, "walkCounter", 49, 39, 66, 25, QStringLiteral("Label9"), 23, true, clWhite);
    walkCounter->SetBackground(clBlack);
    clock = NewLabel(this, "clock", 644, 87, 51, 20, QStringLiteral("00:00"), 17, true, clWhite);
    team1Name = NewLabel(this, "team1Name", 224, 117, 116, 20, QStringLiteral("1-я команда"), 17, true, clWhite,
                         TextAlignment::Right);
    team2Name = NewLabel(this, "team2Name", 425, 117, 116, 20, QStringLiteral("2-я команда"), 17, true, clWhite);
    scoreTeam1 = NewLabel(this, "scoreTeam1", 354, 113, 13, 25, QStringLiteral("0"), 23, true, clYellow);
    scoreDash = NewLabel(this, "scoreDash", 375, 101, 13, 46, QStringLiteral("-"), 38, false, clYellow);
    scoreTeam2 = NewLabel(this, "scoreTeam2", 394, 113, 13, 25, QStringLiteral("0"), 23, true, clYellow);

    // The paint box takes the pitch picture's size at creation; its design size is unused.
    pitchView = new PitchView(this);
    pitchView->setObjectName(QStringLiteral("pitchView"));
    pitchView->SetPlace(QPoint(widgets::Scaled(144, MatchDesignDpi), widgets::Scaled(184, MatchDesignDpi)));
    pitchView->SetOnPaint([this] { PitchViewPainting(); });

    pitchPicture = new widgets::PictureBox(this);
    pitchPicture->setObjectName(QStringLiteral("pitchPicture"));
    pitchPicture->SetPosition(152, 192);
    pitchPicture->SetPicture(PitchPicture());
    pitchPicture->SetVisible(false);

    statisticsLink = NewLabel(this, "statisticsLink", 61, 402, 111, 20, QStringLiteral("Статистика"), 17, true, clBlue,
                              TextAlignment::Right);
    substitutionsLink = NewLabel(this, "substitutionsLink", 80, 422, 73, 20, QStringLiteral("Замены"), 17, true, clBlue,
                                 TextAlignment::Right);
    for (widgets::Label* link : {statisticsLink, substitutionsLink}) {
        link->SetHandCursor(true);
        link->SetVisible(false);
    }
    statisticsLink->OnClick = [this] { UserClick(&MatchScreen::StatisticsLinkClicked); };
    statisticsLink->OnMouseMove = [this] { StatisticsLinkHovered(); };
    substitutionsLink->OnClick = [this] { UserClick(&MatchScreen::SubstitutionsLinkClicked); };
    substitutionsLink->OnMouseMove = [this] { SubstitutionsLinkHovered(); };

    creditAuthor =
        NewLabel(this, "creditAuthor", 283, 401, 212, 20, QStringLiteral("Автор: студия Kestrava"), 17, true, clNavy);
    creditAddress =
        NewLabel(this, "creditAddress", 254, 421, 286, 20, QStringLiteral("www.kestrava.example"), 17, true, clNavy);
    creditAuthor->OnMouseMove = [this] { CreditAuthorHovered(); };
    creditAddress->OnMouseMove = [this] { CreditAddressHovered(); };

    closeButton = new widgets::PictureBox(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->SetPosition(684, 462);
    closeButton->SetPicture(ClosePicture());
    closeButton->SetHandCursor(true);
    closeButton->OnClick = [this] { UserClick(&MatchScreen::CloseButtonClicked); };
    closeButton->OnMouseMove = [this] { CloseButtonHovered(); };

    // The match's notices, answered while this screen exists.
    CurrentMatch().OnScoreShown = [this](int team) {
        (team == 2 ? scoreTeam2 : scoreTeam1)->SetCaption(QString::number(DisplayedGoals(CurrentMatch(), team)));
    };
    CurrentMatch().OnSubstitutionWalkEnded = [this] {
        substitutionsLink->SetVisible(waitingSubOut_ == 0);  // the next one is already on its way
        clockTimer.SetEnabled(true);
    };
    CreateWatchControls();
}

MatchScreen::~MatchScreen() {
    CurrentMatch().OnScoreShown = nullptr;
    CurrentMatch().OnSubstitutionWalkEnded = nullptr;
}

// ---- Creation and showing ------------------------------------------------------------------

void MatchScreen::Created() {
    SetColor(clBlack);
    CurrentMatch().Goals1 = 0;
    CurrentMatch().Goals2 = 0;
    CurrentMatch().ShownGoals1 = CurrentMatch().Goals1;
    CurrentMatch().ShownGoals2 = CurrentMatch().Goals2;
    scoreTeam1->SetCaption(QString::number(CurrentMatch().Goals1));
    scoreTeam2->SetCaption(QString::number(CurrentMatch().Goals2));
    CurrentMatch().CompetitionMode = cmLeague;
    pitchView->SetPaintSize(pitchPicture->Picture().width(), pitchPicture->Picture().height());
}

void MatchScreen::Shown() {
    competitionHeader->SetCaption(CompetitionHeader(CurrentMatch(), competitionHeader->Caption()));

    clock->SetCaption(ClockText(0));
    substitutionsLink->SetVisible(true);
    statisticsLink->SetVisible(true);
    tickTimer.SetEnabled(true);
    if (!CurrentMatch().WatchMatch) {
        clock->SetCaption(ClockText(90));
        clockTimer.SetEnabled(false);
        substitutionsLink->SetVisible(false);
        statisticsLink->SetVisible(false);
    }
    DrawFrame();
}

void MatchScreen::Painting(QPainter& painter) { widgets::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// ---- Drawing -------------------------------------------------------------------------------

void MatchScreen::RenderFrame() {
    if (!DrawsPixels) {
        // The same pass over the entities with nowhere to draw: the walk-on still makes each
        // player the designated one in turn, so the match goes on exactly as when watched.
        DrawEntities(CurrentMatch(), TPixelBuffer{});
        return;
    }
    QImage& frame = pitchView->Image();
    {
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, pitchPicture->Picture());
    }
    DrawEntities(CurrentMatch(), pitchView->Buffer());
}

void MatchScreen::DrawFrame() {
    RenderFrame();
    if (DrawsPixels) pitchView->update();
}

// The paint box redraws the entities where they stand (after a restart set-up that is the
// new placement), but does not ask for another paint as DrawFrame does: that would repaint
// forever.
void MatchScreen::PitchViewPainting() { RenderFrame(); }

// ---- Links ---------------------------------------------------------------------------------

void MatchScreen::StatisticsLinkHovered() {
    SetLinkHot(statisticsLink);
    SetLinkPlain(substitutionsLink);
}

void MatchScreen::SubstitutionsLinkHovered() {
    SetLinkHot(substitutionsLink);
    SetLinkPlain(statisticsLink);
}

void MatchScreen::BackgroundHovered() {
    SetLinkPlain(statisticsLink);
    SetLinkPlain(substitutionsLink);
}

void MatchScreen::CreditAuthorHovered() { BackgroundHovered(); }
void MatchScreen::CreditAddressHovered() { BackgroundHovered(); }
void MatchScreen::CloseButtonHovered() { BackgroundHovered(); }

void MatchScreen::CloseButtonClicked() {
    hostHooks->PlayEffect(QStringLiteral("Click"), true);
    Close();
}

// The statistics screen's exit picture lies right over this screen's close picture, so the
// second click of a double-click on "Выход" lands here once the side screen has gone. Within
// the desktop's double-click time of a side screen closing, a click on this screen is that
// second click, not a decision to end the match, and is ignored.
void MatchScreen::UserClick(void (MatchScreen::*handler)()) {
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
void MatchScreen::ShowSideScreen(widgets::Window& screen) {
    {
        widgets::TimelineHold hold;
        screen.ShowModal();
    }
    sideScreenClosed_.start();
}

void MatchScreen::StatisticsLinkClicked() {
    hostHooks->PlayEffect(QStringLiteral("Click"), true);
    ShowSideScreen(*statisticsScreen);
    // Only the colour: an underline from hovering stays until the next hover reset.
    statisticsLink->SetFontColor(clBlue);
}

void MatchScreen::SubstitutionsLinkClicked() {
    hostHooks->PlayEffect(QStringLiteral("Click"), true);
    if (CurrentMatch().PlayPhase != ppOpen) return;  // substitutions only in open play
    ShowSideScreen(*substitutionScreen);
    substitutionsLink->SetFontColor(clBlue);
}

// ---- Result hand-back ----------------------------------------------------------------------

void MatchScreen::Closing() {
    EndWatchingKeys();
    tickTimer.SetEnabled(false);
    clockTimer.SetEnabled(false);
    HandBack(CurrentMatch(), [](int team1Id, int team2Id, int& goals1, int& goals2) {
        SimulateResult(team1Id, team2Id, goals1, goals2);
    });
}

}  // namespace kestrava
