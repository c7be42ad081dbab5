// The match screen: the one window in which a match is watched. It shows the match the
// engine plays (header, team captions, score, clock, walk counter, pitch, links, credits,
// close picture), paces it against the wall clock with one timer, and passes on what the
// user does: a click on a link opens a side screen (the match stands while it is open), a
// confirmed substitution and the close picture go to the engine. Everything the match tells
// (banners, clock, goals, links, frames, sounds) reaches the screen as its observer, and the
// screen passes it on to the session's outputs.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QImage>

#include "engine/flow.h"
#include "screens/match_figures.h"
#include "screens/pitch_view.h"
#include "view/watching.h"
#include "widgets/controls.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava {

class MatchScreen : public widgets::Window, public RelayObserver {
    Q_OBJECT
public:
    explicit MatchScreen(QWidget* parent = nullptr);
    ~MatchScreen() override;

    // Controls, named for what they show. Public: the side screens and the tests read them.
    widgets::Label* competitionHeader = nullptr;  // competition header
    widgets::Label* walkCounter = nullptr;        // players still walking on or off
    widgets::Label* clock = nullptr;              // match clock
    widgets::Label* team1Name = nullptr;          // "1-я команда"
    widgets::Label* team2Name = nullptr;          // "2-я команда"
    widgets::Label* scoreTeam1 = nullptr;         // displayed goals of team 1
    widgets::Label* scoreDash = nullptr;          // "-"
    widgets::Label* scoreTeam2 = nullptr;         // displayed goals of team 2
    PitchView* pitchView = nullptr;               // the pitch with all entities
    widgets::PictureBox* pitchPicture = nullptr;  // the pitch picture, never visible
    widgets::Label* statisticsLink = nullptr;     // link "Статистика"
    widgets::Label* substitutionsLink = nullptr;  // link "Замены"
    widgets::Label* creditAuthor = nullptr;       // credit line (author)
    widgets::Label* creditAddress = nullptr;      // credit line (web address)
    widgets::PictureBox* closeButton = nullptr;   // the close picture

    // Advances the match by one tick's time (50 ms) at a time, against the wall clock when
    // paced. Held with the timeline, so a pause or an open side screen stops the match.
    widgets::Timer paceTimer;

    // The match this screen shows and drives, from now until it is destroyed or another is
    // given. `outputs` (may be null) hears everything the match tells, after the screen;
    // `provider` answers the hand-back on closing.
    void Watch(Match& m, FlowObserver* outputs, ResultProvider provider);
    const Match* ShownMatch() const { return match_; }
    // One pace step: the match's time moves on by a tick.
    void PaceTick();

    // What the match tells, shown here and passed on to the outputs.
    void BannerShown(const std::string& word) override;
    void BannerHidden() override;
    void Effect(const std::string& name) override;
    void ClockShown(int minute) override;
    void GoalsShown(int team) override;
    void LinkShown(FlowLink link, bool visible) override;
    void WalkCounter(int walking) override;
    void FrameDue(Match& m) override;
    void Closed() override;

    // Drawing: the pitch picture, then every entity, into pitchView's image; then pitchView is repainted.
    void DrawFrame();
    void PitchViewPainting();

    // The user confirmed a substitution of list position `listPosition` (1..11) for bench row
    // `benchRow` (1..4): the engine raises it, lets it wait behind a pending code, or drops it
    // after the finish.
    void RaiseSubstitution(int listPosition, int benchRow = 1);
    bool SubstitutionWaiting() const;
    // A sound of the screens (a click) on the way the match's own sounds go.
    void PlayEffect(const std::string& name);

    // Clicks.
    void CloseButtonClicked();
    void StatisticsLinkClicked();
    void SubstitutionsLinkClicked();

    // Watching (match_keys.cpp): the user's watching actions and what they
    // do are the view's (view/watching.h: pause, pace, zoom, full screen, sound, tactics, Esc
    // and its second, looking back); the screen maps its keys to them and carries out what
    // only the window can (the timeline's hold and pace, the zoom and full screen, the
    // side screens, the captions). Every key works the same on every screen; pace and sound
    // answer with a caption on the screen in front (the match screen or the side screen that
    // covers it). Looking back changes nothing in the match: behind the live moment the live
    // match stands and the screen shows the match as it stood then, playing forward, with
    // "Повтор" over the pitch; once it catches up it is live again.
    view::Watching& Watcher() { return watching_; }
    // Handles one of the watching keys (view/watch_keys.h); false for any other key.
    bool WatchKey(int key, Qt::KeyboardModifiers modifiers);
    bool Paused() const { return watching_.Paused(); }
    bool EscapeArmed() const { return watching_.EscArmed(); }  // one Esc seen, a second one closes
    bool Replaying() const { return watching_.LookingBack(); }
    Millis ViewTime() const { return watching_.ViewTime(); }  // the match time shown
    widgets::Label* speedBadge = nullptr;     // "x4" in the top right corner for a second after a change
    widgets::Label* replayCaption = nullptr;  // "Повтор" over the pitch while looking back
    widgets::Label* chancesLine = nullptr;     // the chances from the match's futures (C), off at first
    widgets::Label* commentaryLine = nullptr;  // the commentary's latest line (K), off at first
    // Shows `text` for about a second in the caption of the screen in front.
    void ShowCaption(const QString& text);
    // The caption label of the screen in front (created on a side screen when first needed).
    widgets::Label* FrontCaption();
    // Turns the sound on or off and answers whether it is on now (set by the session when the
    // window has sound; without it M does nothing).
    std::function<bool()> ToggleSound;
    // Plays a sound of a moment seen again (not part of the match's own sounds; set by the
    // session when the window has sound).
    std::function<void(const QString&)> ReplaySound;

    // Hover styles of the two links.
    void StatisticsLinkHovered();
    void SubstitutionsLinkHovered();
    void BackgroundHovered();
    void CreditAuthorHovered();
    void CreditAddressHovered();
    void CloseButtonHovered();

protected:
    void Created() override;
    void Shown() override;
    void Closing() override;
    void Painting(QPainter& painter) override;

private:
    friend class MatchScreenFace;
    void RenderFrame();
    void ShowSideScreen(widgets::Window& screen);
    // A mouse click on one of this screen's controls, unless it is the second click of a
    // double-click whose first one closed a side screen lying on top of it.
    void UserClick(void (MatchScreen::*handler)());
    void CreateWatchControls();
    // What only the window does for the watching actions (match_keys.cpp).
    void StepZoom(int direction);  // +1 / -1; the window keeps its centre; the zoom is saved
    void ToggleFullScreen();
    void KeepScreensInFront();                     // side screens and the banner above the match window
    void ShowView(const Match& shown, bool past);  // the captions and the frame of the match as shown

    Match* match_ = nullptr;
    ResultProvider provider_;
    QString shownHeader_ = DesignCompetitionHeader();  // the competition header as last shown
    std::unique_ptr<view::WatchFace> face_;            // this window as the watching's face
    view::Watching watching_;
    widgets::Timer speedBadgeTimer_;           // hides the caption; runs on through a pause
    widgets::Timer escTimer_;                  // ends the two seconds in which a second Esc closes
    widgets::Timer figuresTimer_;              // looks for the chances' figures while they are worked out
    QElapsedTimer sideScreenClosed_;           // wall time since a side screen last closed
    std::unique_ptr<QObject> keys_;            // the application-wide key filter
    int windowZoom_ = 1;                       // the zoom to go back to when full screen ends
    widgets::Label* statCaption_ = nullptr;    // the caption on the statistics screen
    widgets::Label* changeCaption_ = nullptr;  // the caption on the substitution screen
};

extern MatchScreen* matchScreen;

// The match screen as the face of its watching: what the view asks of a window (match_keys.cpp).
std::unique_ptr<view::WatchFace> NewMatchScreenFace(MatchScreen& screen);

// Link styles of the two links (view/layouts.h): plain (bold, blue) or hot (bold, underlined, red).
void SetLinkPlain(widgets::Label* link);
void SetLinkHot(widgets::Label* link);

}  // namespace kestrava
