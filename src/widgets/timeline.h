// Our window layer's notion of time: every timer of every screen lives on one virtual
// timeline, a deterministic queue ordered by due time (ties in the order the timers were
// enabled). The program paces that queue against the wall clock; tests and headless runs
// drain it as fast as it goes. Either way the order of ticks is the same.
//
// It is not the match's time. A match keeps its own timeline (engine/timeline.h) and moves only
// when it is told to; this one is the window's clock around it: one timer here (the match
// screen's paceTimer) moves the match 50 ms at a time, and a hold here (a pause, an open side
// screen) stands that timer, so the match stands too. Captions that time out on the wall clock
// (the pace, sound and tactic captions) keep running through a hold.
#pragma once

#include <cstdint>
#include <functional>

namespace kestrava::widgets {

using Millis = std::int64_t;

enum class TimelineMode {
    Drained,  // no waiting: the next due event runs at once (tests, headless runs)
    Paced,    // events run when the wall clock reaches them (the program's window)
};

// Chooses how the timeline runs. `speed` (paced only) makes virtual time run that many
// times faster than the wall clock. Call before any window is shown.
void SetClockMode(TimelineMode mode, double speed = 1.0);
TimelineMode ClockMode();

// Virtual time in milliseconds since the timeline started (or was last reset).
Millis Now();

// Forgets every scheduled event and timer and sets the time back to 0 (between test cases).
// Timers that were scheduled are left disabled (Enabled() false), so enabling them again
// schedules them afresh; an enabled timer whose interval never ticks (0 or less) was never
// scheduled and still reports Enabled(). Every hold is dropped. The clock mode and the idle handler are kept.
void ResetTimeline();

// A one-shot action at a virtual time (at Now() if `when` lies in the past). Tests and
// headless runs use it to click a link at a given moment. Ties as for timers.
void RunAt(Millis when, std::function<void()> action);

// Drained mode: called when a modal window is open and nothing at all is scheduled, so a
// headless run can decide what the user would do (close the window). If it schedules
// nothing and the window is still open, the modal call gives up and returns rather than hang.
void SetIdleHandler(std::function<void()> handler);

// Holding the timeline: while at least one hold is in place the timers stand (a pause, an
// open side screen). Virtual time itself goes on, so one-shot actions (RunAt) still run at
// their times and so do timers marked SetRunsWhileHeld; when the last hold is released every
// held timer is put back exactly as far ahead as it was, so the ticks that follow come in
// the same order and at the same distance from each other as if no hold had been. A timer
// enabled during a hold counts as enabled at the moment the hold began. Holds nest.
void HoldTimeline();
void ReleaseTimeline();  // a release without a hold is ignored
bool TimelineHeld();

// A hold for the lifetime of a scope.
class TimelineHold {
public:
    TimelineHold() { HoldTimeline(); }
    ~TimelineHold() { ReleaseTimeline(); }
    TimelineHold(const TimelineHold&) = delete;
    TimelineHold& operator=(const TimelineHold&) = delete;
};

// The pace of the paced clock (virtual ms per wall ms), changeable while it runs; drained
// mode keeps the value but ignores it.
void SetClockSpeed(double speed);
double ClockSpeed();

// Runs the queue until `done()` is true or nothing is left (drained) / forever (paced:
// until done). Used by ShowModal; exposed for tests of the layer itself. Re-entrant: a
// handler may call it again (a nested modal window) and the queue stays consistent.
// Drained: a timer that keeps ticking while `done()` stays false keeps the loop going; a
// headless run that never closes its window must bound it itself (RunAt).
void RunUntil(const std::function<bool()>& done);

// A timer as the screens expect it: an interval (1000 ms unless set), an enabled flag and
// a tick handler. Enabling an enabled timer does not restart it; setting the interval of an
// enabled timer to a new value restarts it (setting the same value changes nothing). Ticks
// keep coming while a modal window is open, and stay on their nominal times (due + interval,
// no drift). A handler may enable, disable or destroy any timer, itself included.
// An interval of 0 or less never ticks, although the timer still reports Enabled().
class Timer {
public:
    Timer() = default;
    explicit Timer(std::function<void()> onTimer, int intervalMs = 1000, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetOnTimer(std::function<void()> onTimer);
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // True: the timer keeps ticking while the timeline is held (a caption that times out
    // on the wall clock, not a part of the match). Set before enabling it.
    void SetRunsWhileHeld(bool runs) { runsWhileHeld_ = runs; }
    bool RunsWhileHeld() const { return runsWhileHeld_; }

private:
    friend struct TimelineAccess;
    std::function<void()> onTimer_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool runsWhileHeld_ = false;
    std::uint64_t generation_ = 0;  // enable sequence of the current arming: breaks ties of due
    Millis due_ = 0;                // next tick while enabled and scheduled
};

}  // namespace kestrava::widgets
