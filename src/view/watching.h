// Watching one match: the one place where the user's watching actions (watch_keys.h) take
// effect. It holds what watching adds to a match (the pause, the Esc waiting for its second,
// looking back over the time machine) and moves the match on a pace step at a time, the past
// instead while it is shown. What only a platform can do (hold its clock, step its window's
// zoom, leave full screen, close a side screen, time a caption on the wall clock, draw) it
// asks of its face, a WatchFace: the view decides what and when, the face only carries it
// out (as a window system's backend does for an immediate-mode interface).
//
// Looking back changes nothing in the match: the past comes from copies kept while it plays
// (engine/time_machine.h), and the live match stands meanwhile.
//
// Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/time_machine.h"
#include "view/futures_worker.h"
#include "view/watch_keys.h"

namespace kestrava::view {

// The paces Faster and Slower step through (times real time).
constexpr double kPaceSteps[] = {0.25, 0.5, 1, 2, 4, 8, 16};
// The next step above (direction > 0) or below `speed`; the last step stays where it is. A
// pace between steps (--speed 3) goes to the step next to it.
double NextSpeed(double speed, int direction);

// Wall-clock times of watching.
constexpr int kCaptionWallMs = 1000;  // a pace, sound or tactic caption stays up
constexpr int kEscWaitWallMs = 2000;  // a second Esc within this closes the match

// Looking back: how far the keys jump, in the match's own time.
constexpr Millis kStepBackMs = 10'000;     // StepBack and StepForward
constexpr Millis kBeforeMomentMs = 3'000;  // PreviousMoment and NextMoment land this long before it
constexpr Millis kBeforeGoalMs = 6'000;    // ReplayGoal starts this long before the goal ...
constexpr Millis kGoalBannerMs = 2'000;    // ... and ends with its banner

// The side screen in front of the match screen, if any.
enum class SideScreen { None, Statistics, Substitution };

// The two lines the user turns on and off (ChancesLine, CommentaryLine; both off at first):
// the chances of the live match, worked out from its futures off the face's thread (a
// worker over a copy, futures_worker.h) and shown when ready, with a what-if of a tactic
// change for the user's team while the tactic keys work; and the commentary's latest line
// with its minute. Both tell of the live match, also while the past is shown.
enum class InfoLine { Chances, Commentary };
// The futures a chances line counts, and how often a face looks whether they are done.
constexpr int kLineFutures = 1000;
constexpr int kFiguresPollWallMs = 100;
// The what-if the chances line shows beside the figures: the user's team going to storm, or
// when it storms already, to fortress; none (-1) where the tactic keys do not work or play is
// over.
int WhatIfTactic(const Match& m);

// What a face does when the view asks.
class WatchFace {
public:
    virtual ~WatchFace() = default;
    // The pause: held, the match's time stands (with everything on it); released, it goes on.
    virtual void HoldTime(bool held) = 0;
    // The pace of the match's time against the wall clock.
    virtual double Pace() const = 0;
    virtual void SetPace(double speed) = 0;
    // A caption on the screen in front for kCaptionWallMs (a pace, the sound, a tactic).
    virtual void ShowCaption(const std::string& text) = 0;
    // The caption over the pitch (empty: none), in a font of `fontHeight` design pixels.
    virtual void ShowOverlay(std::string_view text, int fontHeight) = 0;
    // Calls Watching::EscWaitOver after `wallMs` of the wall clock (started again if running);
    // stopped, it calls nothing.
    virtual void StartEscWait(int wallMs) = 0;
    virtual void StopEscWait() = 0;
    virtual SideScreen OpenSideScreen() const = 0;
    // Closes the side screen in front as its own exit does.
    virtual void CloseSideScreen() = 0;
    virtual bool FullScreen() const = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void StepZoom(int direction) = 0;
    // Turns the sound on or off and says whether it is on now; nothing when there is no sound.
    virtual std::optional<bool> ToggleSound() = 0;
    // Closes the match as the close picture does.
    virtual void CloseMatch() = 0;
    // Shows `shown` (the past while looking back, else the live match): its clock, score,
    // frame, and the replay caption while looking back (ReplayCaption).
    virtual void ShowView(const Match& shown, bool past) = 0;
    // Looking back began (a live banner waits hidden) or ended (it comes back if still up).
    virtual void LookingBack(bool past) = 0;
    // A sound of a moment seen again (a goal), apart from the match's own sounds.
    virtual void ReplaySound(const std::string& cue) = 0;
    // The user's team's tactic changed: a screen showing it reads it again.
    virtual void TacticChanged() = 0;
    // Whether the face shows the lines; a face without them (false) leaves the line keys
    // untaken and the three calls below as they are.
    virtual bool HasLines() const { return false; }
    // Shows `text` in a line of its own (InfoLine), or hides the line when it is empty.
    virtual void ShowLine(InfoLine line, std::string_view text) {
        (void)line;
        (void)text;
    }
    // While `waiting`, the face calls Watching::FiguresDue every kFiguresPollWallMs of the
    // wall clock, on through a pause and a side screen.
    virtual void AwaitFigures(bool waiting) { (void)waiting; }
};

class Watching {
public:
    explicit Watching(WatchFace& face) : face_(face) {}

    // The match watched from now on; `provider` answers if a look back passes its closing.
    void Watch(Match& m, ResultProvider provider);
    Match* Watched() const { return match_; }
    // Keeps a copy of the live match for looking back; after the match is shown and after
    // each step the live match makes.
    void Follow();

    // One pace step, a tick's worth of match time: the live match moves on (its notices go to
    // `o`), or while the past is shown the past plays on. False once nothing is left to run in
    // the live match (the walk-off has ended, or it has closed); no match: nothing runs.
    bool PaceStep(FlowObserver& o);

    // Carries out an action; false when it is not taken here (a look back with a side screen
    // in front, where the keys belong to its lists; the sound where there is none; the lines
    // on a face without them), so the face may pass the key on.
    bool Apply(WatchAction action);
    bool Key(int key, int modifiers) { return Apply(ActionOfKey(key, modifiers)); }

    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    bool EscArmed() const { return escArmed_; }
    // The face's wait for a second Esc is over: one Esc asks again.
    void EscWaitOver();
    // The match screen closes: no pause, no Esc waiting for its second.
    void EndWatching();

    bool LookingBack() const { return viewTime_.has_value(); }
    // The match time shown (the live one when not looking back; 0 with no match).
    Millis ViewTime() const;
    // The match as shown: the past while looking back, else the live match. Needs a match;
    // the reference holds until the next call that shows another time.
    const Match& Shown();
    void SeekTo(Millis time);
    void ReturnToLive();
    void ReplayLastGoal();

    // The lines: whether one is on, and the face's call while it waits for figures: figures
    // worked out are shown, and the next are asked for if the match has moved on since.
    bool LineShown(InfoLine line) const { return line == InfoLine::Chances ? chancesShown_ : commentaryShown_; }
    void FiguresDue();
    // The seed the futures are derived from: the match's own, or for a match seeded from the
    // clock one taken from the clock as watching began.
    std::uint64_t FuturesSeed() const { return futuresSeed_; }
    FuturesWorker& Worker() { return worker_; }

private:
    void Escape();
    void ChangeTactic(int tactic);
    bool LookBack(WatchAction action);
    void StepReplay();
    void ShowView();
    void UpdateOverlay();
    void ToggleLine(InfoLine line);
    void UpdateLines();  // after the live match has moved on
    void AskForFigures();

    WatchFace& face_;
    Match* match_ = nullptr;
    TimeMachine machine_;
    bool paused_ = false;
    bool escArmed_ = false;
    std::optional<Millis> viewTime_;   // the match time shown while looking back
    Millis replayStep_ = TickMs;       // how far the past moves on a pace step (half for ReplayGoal)
    std::optional<Millis> replayEnd_;  // ReplayGoal: back to live here
    int viewGoals_ = 0;                // goals in the past shown, for a goal seen again

    // What a line was last made from: the clock's minute, the events told, the tactics.
    struct LineMoment {
        int minute = 0;
        std::size_t events = 0;
        int tactic1 = 0, tactic2 = 0;
        int followedShot = -1;  // a shot's line is told once what came of it is known
        bool operator==(const LineMoment&) const = default;
    };
    LineMoment MomentNow() const;
    bool chancesShown_ = false;
    bool commentaryShown_ = false;
    std::optional<LineMoment> figuresAsked_;  // the moment the figures worked out (or due) are of
    std::optional<LineMoment> commentaryTold_;
    std::uint64_t futuresSeed_ = 0;
    FuturesWorker worker_;  // last: a job still running is waited for before the rest goes
};

}  // namespace kestrava::view
