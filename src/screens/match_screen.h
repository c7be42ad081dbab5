// The match screen TForm10: the one window in which a match is watched. It holds the
// layout (header, team captions, score, clock, walk counter, pitch, links, credits, close
// picture), the three match timers, the link and hover handlers, the opening of the side
// screens, the frame drawing, the result hand-back on closing, and what the screen does on
// the match's notices (a goal shown, the end of a substitution walk).
//
// The tick, clock and call-out handlers (Timer1Timer, Timer2Timer, Timer3Timer,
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

class TForm10 : public ui::TForm {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    // Controls, named as in the layout. Public: the match loop, the clock, the side screens
    // and the tests use them directly.
    ui::TLabel* Label8 = nullptr;    // competition header
    ui::TLabel* Label9 = nullptr;    // players still walking on or off
    ui::TLabel* LblTimer = nullptr;  // match clock
    ui::TLabel* Label1 = nullptr;    // "1-я команда"
    ui::TLabel* Label2 = nullptr;    // "2-я команда"
    ui::TLabel* D1 = nullptr;        // displayed goals of team 1
    ui::TLabel* Label3 = nullptr;    // "-"
    ui::TLabel* D2 = nullptr;        // displayed goals of team 2
    TPaintBox* pb = nullptr;         // the pitch with all entities
    ui::TImage* imgFld = nullptr;    // the pitch picture, never visible
    ui::TLabel* Label4 = nullptr;    // link "Статистика"
    ui::TLabel* Label6 = nullptr;    // link "Замены"
    ui::TLabel* Label7 = nullptr;    // credit line (author)
    ui::TLabel* Label5 = nullptr;    // credit line (web address)
    ui::TImage* Image1 = nullptr;    // the close picture

    ui::TTimer Timer1;  // match tick, 50 ms
    ui::TTimer Timer2;  // match clock, default interval (1000 ms)
    ui::TTimer Timer3;  // second score call-out, 800 ms

    // Timers (match_loop.cpp, match_clock.cpp).
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void CallOutScore(int goals);
    // Handles one pending event; `nextEvent` is what MatchEvent becomes afterwards (open play,
    // or a held code that this tick's step displaced).
    void DispatchEvent(int event, int nextEvent);
    // Observer called in every tick after the movement and before the dispatch (match logs).
    std::function<void()> OnTickMoved;

    // Drawing: the pitch picture, then every entity, into pb's image; then pb is repainted.
    void DrawFrame();
    void pbPaint();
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
    void Image1Click();
    void Label4Click();
    void Label6Click();

    // Watching from the keyboard (match_keys.cpp): Space pauses by holding the timeline,
    // Plus/Minus step the pace, Ctrl+Plus/Minus the zoom, F11 full screen, M the sound, Esc
    // leaves full screen, closes a side screen, or asks for a second Esc to close the match.
    // Every key works the same on every screen; pace and sound answer with a caption on the
    // screen in front (the match screen or the side screen that covers it).
    ui::TLabel* LblSpeed = nullptr;  // "x4" in the top right corner for a second after a change
    ui::TTimer SpeedTimer;           // hides the caption; runs on through a pause
    ui::TTimer EscTimer;             // ends the two seconds in which a second Esc closes
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    void StepSpeed(int direction);  // +1 faster, -1 slower, through kSpeedSteps
    void StepZoom(int direction);   // +1 / -1; the window keeps its centre; the zoom is saved
    void ToggleFullScreen();
    void EscapeKey();
    bool EscapeArmed() const { return escArmed_; }  // one Esc seen, a second one closes
    // Shows `text` for about a second in the caption of the screen in front.
    void ShowCaption(const QString& text);
    // The caption label of the screen in front (created on a side screen when first needed).
    ui::TLabel* FrontCaption();
    // Turns the sound on or off and answers whether it is on now (set by the session when the
    // window has sound; without it M does nothing).
    std::function<bool()> ToggleSound;
    // Handles one of the watching keys; false for any other key.
    bool WatchKey(int key, Qt::KeyboardModifiers modifiers);

    // Hover styles of the two links.
    void Label4MouseMove();
    void Label6MouseMove();
    void FormMouseMove();
    void Label7MouseMove();
    void Label5MouseMove();
    void Image1MouseMove();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormPaint(QPainter& painter) override;

private:
    void ShowBanner(const QString& text, bool stopClock);  // caption, then stop the tick (and clock)
    void ResumeAfterBanner(int nextEvent);                 // tick, and the clock unless it is over
    void RenderFrame();
    void ShowSideScreen(ui::TForm& screen);
    // A mouse click on one of this screen's controls, unless it is the second click of a
    // double-click whose first one closed a side screen lying on top of it.
    void UserClick(void (TForm10::*handler)());
    void CreateWatchControls();

    int waitingSubOut_ = 0;           // list position of a substitution waiting behind another code
    QElapsedTimer sideScreenClosed_;  // wall time since a side screen last closed
    std::unique_ptr<QObject> keys_;   // the application-wide key filter
    void UpdateOverlay();             // "Пауза", the second-Esc prompt, or nothing
    void EndWatchingKeys();           // on closing: no pause, no Esc waiting for its second
    bool paused_ = false;
    bool escArmed_ = false;
    int windowZoom_ = 1;
    ui::TLabel* statCaption_ = nullptr;  // the caption on the statistics screen
    ui::TLabel* changeCaption_ =
        nullptr;  // the caption on the substitution screen  // the zoom to go back to when full screen ends
};

extern TForm10* Form10;

// Link styles of the two links: plain (bold, blue) or hot (bold, underlined, red).
void SetLinkPlain(ui::TLabel* link);
void SetLinkHot(ui::TLabel* link);

}  // namespace kestrava
