// The match screen: its controls made from the view's layout, creation and showing, the pace,
// what the screen shows of the match's notices, links and hover styles, the side screens, the
// frame drawing (the past while looking back) and the closing. The keys are in match_keys.cpp.
#include "match_screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "screens/view_widgets.h"
#include "view/offers.h"
#include "view/texts.h"
#include "widgets/colours.h"

namespace kestrava {

MatchScreen* matchScreen = nullptr;

void SetLinkPlain(widgets::Label* link) { SetTextStyle(link, view::LinkPlain); }

void SetLinkHot(widgets::Label* link) { SetTextStyle(link, view::LinkHot); }

// ---- Layout ------------------------------------------------------------------------------

MatchScreen::MatchScreen(QWidget* parent)
    : widgets::Window(parent),
      paceTimer([this] { PaceTick(); }, TickMs, false),
      face_(NewMatchScreenFace(*this)),
      watching_(*face_) {
    const view::ScreenLayout layout = view::MatchScreenLayout();
    // Button face at design; Created turns it black.
    SetUpScreen(*this, layout, palette().color(QPalette::Button));
    OnMouseMove = [this] { BackgroundHovered(); };

    // The paint box takes the pitch picture's size at creation; its design size is unused.
    NewControls(this, layout, [this, &layout](const view::Control& box) {
        pitchView = new PitchView(this);
        pitchView->setObjectName(ViewText(box.name));
        pitchView->SetPlace(
            QPoint(widgets::Scaled(box.left, layout.designDpi), widgets::Scaled(box.top, layout.designDpi)));
        pitchView->SetOnPaint([this] { PitchViewPainting(); });
    });
    competitionHeader = ControlNamed<widgets::Label>(this, "competitionHeader");
    walkCounter = ControlNamed<widgets::Label>(this, "walkCounter");
    clock = ControlNamed<widgets::Label>(this, "clock");
    team1Name = ControlNamed<widgets::Label>(this, "team1Name");
    team2Name = ControlNamed<widgets::Label>(this, "team2Name");
    scoreTeam1 = ControlNamed<widgets::Label>(this, "scoreTeam1");
    scoreDash = ControlNamed<widgets::Label>(this, "scoreDash");
    scoreTeam2 = ControlNamed<widgets::Label>(this, "scoreTeam2");
    pitchPicture = ControlNamed<widgets::PictureBox>(this, "pitchPicture");
    statisticsLink = ControlNamed<widgets::Label>(this, "statisticsLink");
    substitutionsLink = ControlNamed<widgets::Label>(this, "substitutionsLink");
    creditAuthor = ControlNamed<widgets::Label>(this, "creditAuthor");
    creditAddress = ControlNamed<widgets::Label>(this, "creditAddress");
    closeButton = ControlNamed<widgets::PictureBox>(this, "closeButton");
    speedBadge = ControlNamed<widgets::Label>(this, "speedBadge");
    replayCaption = ControlNamed<widgets::Label>(this, "replayCaption");
    chancesLine = ControlNamed<widgets::Label>(this, "chancesLine");
    commentaryLine = ControlNamed<widgets::Label>(this, "commentaryLine");

    statisticsLink->OnClick = [this] { UserClick(&MatchScreen::StatisticsLinkClicked); };
    statisticsLink->OnMouseMove = [this] { StatisticsLinkHovered(); };
    substitutionsLink->OnClick = [this] { UserClick(&MatchScreen::SubstitutionsLinkClicked); };
    substitutionsLink->OnMouseMove = [this] { SubstitutionsLinkHovered(); };
    creditAuthor->OnMouseMove = [this] { CreditAuthorHovered(); };
    creditAddress->OnMouseMove = [this] { CreditAddressHovered(); };
    closeButton->OnClick = [this] { UserClick(&MatchScreen::CloseButtonClicked); };
    closeButton->OnMouseMove = [this] { CloseButtonHovered(); };

    CreateWatchControls();
}

MatchScreen::~MatchScreen() = default;

// ---- Creation and showing ------------------------------------------------------------------

void MatchScreen::Created() {
    SetColor(ViewColour(view::MatchScreenLayout().colour));
    pitchView->SetPaintSize(pitchPicture->Picture().width(), pitchPicture->Picture().height());
}

void MatchScreen::Watch(Match& m, FlowObserver* outputs, ResultProvider provider) {
    match_ = &m;
    SetNext(outputs);
    provider_ = std::move(provider);
    watching_.Watch(m, provider_);
    scoreTeam1->SetCaption(ViewText(view::ScoreText(m, 1)));
    scoreTeam2->SetCaption(ViewText(view::ScoreText(m, 2)));
}

void MatchScreen::Shown() {
    if (!match_) return;
    // A mode other than league or cup keeps the header shown before.
    shownHeader_ = CompetitionHeader(*match_, shownHeader_);
    competitionHeader->SetCaption(shownHeader_);
    ShowMatch(*match_, *this);
    watching_.Follow();
    paceTimer.SetEnabled(true);
}

// The live match moves on, or the past while looking back. Once nothing is left to happen
// (the walk-off has ended, or the match has closed) the pace stops, so a drained timeline
// runs dry and its idle handler can do what the user would.
void MatchScreen::PaceTick() {
    if (!match_) return;
    if (!watching_.PaceStep(*this)) paceTimer.SetEnabled(false);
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
    clock->SetCaption(ViewText(view::ClockText(minute)));
    RelayObserver::ClockShown(minute);
}

void MatchScreen::GoalsShown(int team) {
    (team == 2 ? scoreTeam2 : scoreTeam1)->SetCaption(ViewText(view::ScoreText(*match_, team)));
    RelayObserver::GoalsShown(team);
}

void MatchScreen::LinkShown(FlowLink link, bool visible) {
    (link == FlowLink::Statistics ? statisticsLink : substitutionsLink)->SetVisible(visible);
    RelayObserver::LinkShown(link, visible);
}

void MatchScreen::WalkCounter(int walking) {
    walkCounter->SetCaption(ViewText(view::WalkCounterText(walking)));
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
    DrawEntities(watching_.Shown(), pitchView->Buffer());
}

void MatchScreen::DrawFrame() {
    RenderFrame();
    pitchView->update();
}

// The clock, the score, the frame and the caption of what is shown: the past while looking
// back (view/watching.h), the live match otherwise.
void MatchScreen::ShowView(const Match& shown, bool past) {
    clock->SetCaption(ViewText(view::ClockText(shown.Flow.shownMinute)));
    scoreTeam1->SetCaption(ViewText(view::ScoreText(shown, 1)));
    scoreTeam2->SetCaption(ViewText(view::ScoreText(shown, 2)));
    if (past) replayCaption->SetCaption(ViewText(view::ReplayCaption(shown)));
    replayCaption->SetVisible(past);
    DrawFrame();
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
    watching_.ReturnToLive();  // the side screens are about the match as it stands
    ShowSideScreen(*statisticsScreen);
    // Only the colour: an underline from hovering stays until the next hover reset.
    statisticsLink->SetFontColor(ViewColour(*view::LinkPlain.colour));
}

void MatchScreen::SubstitutionsLinkClicked() {
    PlayEffect("Click");
    watching_.ReturnToLive();                                       // a substitution is made in the live match
    if (match_ && !view::SubstitutionScreenOpens(*match_)) return;  // only in open play: else only the click
    ShowSideScreen(*substitutionScreen);
    substitutionsLink->SetFontColor(ViewColour(*view::LinkPlain.colour));
}

// ---- Closing -------------------------------------------------------------------------------

// However the screen closes (the close picture, Esc, the window manager, a stop signal), the
// match is handed back, and a banner still up goes with it.
void MatchScreen::Closing() {
    watching_.EndWatching();
    watching_.ReturnToLive();
    paceTimer.SetEnabled(false);
    if (!match_) return;
    CloseMatch(*match_, *this, provider_);
    CloseBanner(*match_, *this);
}

}  // namespace kestrava
