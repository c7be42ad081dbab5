// The match screen: the one window in which a match is watched. It holds the
// layout (header, team captions, score, clock, walk counter, pitch, links, credits, close
// picture), the three match timers, the link and hover handlers, the opening of the side
// screens, the frame drawing, the result hand-back on closing, and what the screen does on
// the match's notices (a goal shown, the end of a substitution walk).
//
// The tick, clock and call-out handlers (Tick, ClockTick, CallOutTick,
// CallOutScore) are defined in match_loop.cpp and match_clock.cpp.
#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QImage>

#include "engine/flow.h"  // the hand-back and its bound, CupDecisionRequests
#include "screens/match_figures.h"
#include "screens/pitch_view.h"
#include "widgets/controls.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava {

class MatchScreen : public widgets::Window {
    Q_OBJECT
public:
    explicit MatchScreen(QWidget* parent = nullptr);
    ~MatchScreen() override;

    // Controls, named for what they show. Public: the match loop, the clock, the side screens
    // and the tests use them directly.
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

    widgets::Timer tickTimer;     // match tick, 50 ms
    widgets::Timer clockTimer;    // match clock, default interval (1000 ms)
    widgets::Timer callOutTimer;  // second score call-out, 800 ms

    // Timers (match_loop.cpp, match_clock.cpp).
    void Tick();
    void ClockTick();
    void CallOutTick();
    void CallOutScore(int goals);
    // Handles one pending event; `nextEvent` is what MatchEvent becomes afterwards (open play,
    // or a held code that this tick's step displaced).
    void DispatchEvent(int event, int nextEvent);
    // Observer called in every tick after the movement and before the dispatch (match logs).
    std::function<void()> OnTickMoved;

    // Drawing: the pitch picture, then every entity, into pitchView's image; then pitchView is repainted.
    void DrawFrame();
    void PitchViewPainting();
    // False when no frame of this match is ever seen (a headless run that records nothing):
    // drawing then keeps only what the match depends on (the walk-on's writes of BallHolder)
    // and leaves the pixels alone.
    bool DrawsPixels = true;

    // The user confirmed a substitution of list position `listPosition` (1..11). Raised for
    // the next tick in open play; behind a code the loop holds for its next tick it waits
    // until play is open again, and once the finish has been raised it is dropped: the match
    // is over. SubOutIndex is set when the substitution is raised.
    void RaiseSubstitution(int listPosition);
    bool SubstitutionWaiting() const { return waitingSubOut_ != 0; }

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
    void ShowBanner(const QString& text, bool stopClock);  // caption, then stop the tick (and clock)
    void ResumeAfterBanner(int nextEvent);                 // tick, and the clock unless it is over
    void RenderFrame();
    void ShowSideScreen(widgets::Window& screen);
    // A mouse click on one of this screen's controls, unless it is the second click of a
    // double-click whose first one closed a side screen lying on top of it.
    void UserClick(void (MatchScreen::*handler)());
    void CreateWatchControls();

    int waitingSubOut_ = 0;           // list position of a substitution waiting behind another code
    QElapsedTimer sideScreenClosed_;  // wall time since a side screen last closed
    std::unique_ptr<QObject> keys_;   // the application-wide key filter
    void UpdateOverlay();             // "Пауза", the second-Esc prompt, or nothing
    void EndWatchingKeys();           // on closing: no pause, no Esc waiting for its second
    bool paused_ = false;
    bool escArmed_ = false;
    int windowZoom_ = 1;
    widgets::Label* statCaption_ = nullptr;  // the caption on the statistics screen
    widgets::Label* changeCaption_ =
        nullptr;  // the caption on the substitution screen  // the zoom to go back to when full screen ends
};

extern MatchScreen* matchScreen;

// Link styles of the two links: plain (bold, blue) or hot (bold, underlined, red).
void SetLinkPlain(widgets::Label* link);
void SetLinkHot(widgets::Label* link);

}  // namespace kestrava
