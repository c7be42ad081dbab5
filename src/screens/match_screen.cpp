// The match screen: layout, creation and showing, the pace, what the screen shows of the
// match's notices, links and hover styles, the side screens, the frame drawing and the
// closing. The keys are in match_keys.cpp.
#include "match_screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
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

MatchScreen::MatchScreen(QWidget* parent) : widgets::Window(parent), paceTimer([this] { PaceTick(); }, TickMs, false) {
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

    CreateWatchControls();
    CreateReplayCaption();
}

MatchScreen::~MatchScreen() = default;

// ---- Creation and showing ------------------------------------------------------------------

void MatchScreen::Created() {
    SetColor(clBlack);
    pitchView->SetPaintSize(pitchPicture->Picture().width(), pitchPicture->Picture().height());
}

void MatchScreen::Watch(Match& m, FlowObserver* outputs, ResultProvider provider) {
    match_ = &m;
    SetNext(outputs);
    provider_ = std::move(provider);
    timeMachine_ = TimeMachine(provider_);
    scoreTeam1->SetCaption(QString::number(DisplayedGoals(m, 1)));
    scoreTeam2->SetCaption(QString::number(DisplayedGoals(m, 2)));
}

void MatchScreen::Shown() {
    if (!match_) return;
    // A mode other than league or cup keeps the header shown before.
    shownHeader_ = CompetitionHeader(*match_, shownHeader_);
    competitionHeader->SetCaption(shownHeader_);
    ShowMatch(*match_, *this);
    timeMachine_.Follow(*match_);
    paceTimer.SetEnabled(true);
}

void MatchScreen::PaceTick() {
    if (!match_) return;
    if (viewTime_) {
        StepReplay();
        return;
    }
    AdvanceTo(*match_, *this, match_->Time.Now() + TickMs);
    timeMachine_.Follow(*match_);
    // Nothing is left to happen (the walk-off has ended, or the match has closed): the pace
    // stops, so a drained timeline runs dry and its idle handler can do what the user would.
    if (!FlowRunning(*match_) || match_->Time.Empty()) paceTimer.SetEnabled(false);
}

// ---- What the match tells --------------------------------------------------------------------

void MatchScreen::BannerShown(const std::string& word) {
    eventBanner->word->SetCaption(QString::fromStdString(word));
    eventBanner->ShowOverOthers();
    RelayObserver::BannerShown(word);
}

void MatchScreen::BannerHidden() {
    if (eventBanner->Showing()) eventBanner->Close();
    RelayObserver::BannerHidden();
}

void MatchScreen::Effect(const std::string& name) {
    if (Next())
        RelayObserver::Effect(name);
    else
        hostHooks->PlayEffect(name);
}

void MatchScreen::ClockShown(int minute) {
    clock->SetCaption(ClockText(minute));
    RelayObserver::ClockShown(minute);
}

void MatchScreen::GoalsShown(int team) {
    (team == 2 ? scoreTeam2 : scoreTeam1)->SetCaption(QString::number(DisplayedGoals(*match_, team)));
    RelayObserver::GoalsShown(team);
}

void MatchScreen::LinkShown(FlowLink link, bool visible) {
    (link == FlowLink::Statistics ? statisticsLink : substitutionsLink)->SetVisible(visible);
    RelayObserver::LinkShown(link, visible);
}

void MatchScreen::WalkCounter(int walking) {
    walkCounter->SetCaption(QString::number(walking));
    RelayObserver::WalkCounter(walking);
}

void MatchScreen::FrameDue(Match& m) {
    DrawFrame();
    RelayObserver::FrameDue(m);
}

void MatchScreen::Closed() {
    if (Showing()) Close();
    RelayObserver::Closed();
}

void MatchScreen::RaiseSubstitution(int listPosition, int benchRow) {
    if (match_) kestrava::RaiseSubstitution(*match_, listPosition, benchRow);
}

bool MatchScreen::SubstitutionWaiting() const { return match_ && kestrava::SubstitutionWaiting(*match_); }

void MatchScreen::PlayEffect(const std::string& name) { Effect(name); }

void MatchScreen::Painting(QPainter& painter) { widgets::PaintNavyFrame(painter, ContentRect(), Zoom()); }

// ---- Drawing -------------------------------------------------------------------------------

void MatchScreen::RenderFrame() {
    QImage& frame = pitchView->Image();
    {
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, pitchPicture->Picture());
    }
    if (!match_) return;
    DrawEntities(viewTime_ ? timeMachine_.At(*match_, *viewTime_) : *match_, pitchView->Buffer());
}

void MatchScreen::DrawFrame() {
    RenderFrame();
    pitchView->update();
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
    if (match_) {
        ClickClose(*match_, *this, provider_);  // the engine's closing closes this screen
        if (!Showing()) return;
    } else {
        PlayEffect("Click");
    }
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
    PlayEffect("Click");
    ReturnToLive();  // the side screens are about the match as it stands
    ShowSideScreen(*statisticsScreen);
    // Only the colour: an underline from hovering stays until the next hover reset.
    statisticsLink->SetFontColor(clBlue);
}

void MatchScreen::SubstitutionsLinkClicked() {
    PlayEffect("Click");
    ReturnToLive();                                     // a substitution is made in the live match
    if (match_ && match_->PlayPhase != ppOpen) return;  // substitutions only in open play
    ShowSideScreen(*substitutionScreen);
    substitutionsLink->SetFontColor(clBlue);
}

// ---- Closing -------------------------------------------------------------------------------

// However the screen closes (the close picture, Esc, the window manager, a stop signal), the
// match is handed back, and a banner still up goes with it.
void MatchScreen::Closing() {
    EndWatchingKeys();
    ReturnToLive();
    paceTimer.SetEnabled(false);
    if (!match_) return;
    CloseMatch(*match_, *this, provider_);
    CloseBanner(*match_, *this);
}

}  // namespace kestrava
