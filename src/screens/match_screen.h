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
#include "engine/time_machine.h"
#include "screens/match_figures.h"
#include "screens/pitch_view.h"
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

    // Watching from the keyboard (match_keys.cpp): Space pauses by holding the timeline,
    // Plus/Minus step the pace, Ctrl+Plus/Minus the zoom, F11 full screen, M the sound, Esc
    // leaves full screen, closes a side screen, or asks for a second Esc to close the match.
    // Every key works the same on every screen; pace and sound answer with a caption on the
    // screen in front (the match screen or the side screen that covers it).
    widgets::Label* speedBadge = nullptr;  // "x4" in the top right corner for a second after a change
    widgets::Timer speedBadgeTimer;        // hides the caption; runs on through a pause
    widgets::Timer EscTimer;               // ends the two seconds in which a second Esc closes
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    void StepSpeed(int direction);  // +1 faster, -1 slower, through kSpeedSteps
    void StepZoom(int direction);   // +1 / -1; the window keeps its centre; the zoom is saved
    void ToggleFullScreen();
    void KeepScreensInFront();  // side screens and the banner above the match window
    void EscapeKey();
    bool EscapeArmed() const { return escArmed_; }  // one Esc seen, a second one closes
    // Shows `text` for about a second in the caption of the screen in front.
    void ShowCaption(const QString& text);
    // The caption label of the screen in front (created on a side screen when first needed).
    widgets::Label* FrontCaption();
    // Turns the sound on or off and answers whether it is on now (set by the session when the
    // window has sound; without it M does nothing).
    std::function<bool()> ToggleSound;
    // Looking back (match_replay.cpp): Left and Right step ten seconds of match time back and
    // forward, Home goes back to the walk-on, PageUp and PageDown jump to the previous and next
    // moment (goal, penalty, shot), End returns to live, R shows the last goal again at half
    // speed. Behind the live moment the live match stands and the screen shows the match as
    // it stood then, playing forward, with "Повтор" over the pitch; once it catches up it is
    // live again. Looking back changes nothing in the match.
    bool Replaying() const { return viewTime_.has_value(); }
    Millis ViewTime() const;  // the match time shown (the live one when not looking back)
    void SeekTo(Millis time);
    void ReturnToLive();
    void ReplayLastGoal();
    bool ReplayKey(int key);                  // one of the keys above; false for any other
    widgets::Label* replayCaption = nullptr;  // "Повтор" over the pitch while looking back
    // Plays a sound of a moment seen again (not part of the match's own sounds; set by the
    // session when the window has sound).
    std::function<void(const QString&)> ReplaySound;

    // Keys 1 to 4: the user's team's tactic (0 storm .. 3 fortress) from the next tick on.
    void ChangeTactic(int tactic);
    // Handles one of the watching keys; false for any other key.
    bool WatchKey(int key, Qt::KeyboardModifiers modifiers);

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
    void RenderFrame();
    void ShowSideScreen(widgets::Window& screen);
    // A mouse click on one of this screen's controls, unless it is the second click of a
    // double-click whose first one closed a side screen lying on top of it.
    void UserClick(void (MatchScreen::*handler)());
    void CreateWatchControls();
    void CreateReplayCaption();

    Match* match_ = nullptr;
    ResultProvider provider_;
    QString shownHeader_ = DesignCompetitionHeader();  // the competition header as last shown
    TimeMachine timeMachine_;
    std::optional<Millis> viewTime_;   // the match time shown while looking back
    Millis replayStep_ = TickMs;       // how far the view moves on a pace step (half for R)
    std::optional<Millis> replayEnd_;  // R: back to live here
    int viewGoals_ = 0;                // goals shown in the view, for a replayed goal's sound
    void ShowView();                   // the captions and the frame of the match as shown
    void StepReplay();
    QElapsedTimer sideScreenClosed_;  // wall time since a side screen last closed
    std::unique_ptr<QObject> keys_;   // the application-wide key filter
    void UpdateOverlay();             // "Пауза", the second-Esc prompt, or nothing
    void EndWatchingKeys();           // on closing: no pause, no Esc waiting for its second
    bool paused_ = false;
    bool escArmed_ = false;
    int windowZoom_ = 1;                       // the zoom to go back to when full screen ends
    widgets::Label* statCaption_ = nullptr;    // the caption on the statistics screen
    widgets::Label* changeCaption_ = nullptr;  // the caption on the substitution screen
};

extern MatchScreen* matchScreen;

// Link styles of the two links: plain (bold, blue) or hot (bold, underlined, red).
void SetLinkPlain(widgets::Label* link);
void SetLinkHot(widgets::Label* link);

}  // namespace kestrava
