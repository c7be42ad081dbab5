// Our window layer's notion of time: every timer of every screen lives on one virtual
// timeline, a deterministic queue ordered by due time (ties in the order the timers were
// enabled). The program paces that queue against the wall clock; tests and headless runs
// drain it as fast as it goes. Either way the order of ticks is the same.
#pragma once

#include <cstdint>
#include <functional>

namespace kestrava::ui {

using TMillis = std::int64_t;

enum class TClockMode {
    Drained,  // no waiting: the next due event runs at once (tests, headless runs)
    Paced,    // events run when the wall clock reaches them (the program's window)
};

// Chooses how the timeline runs. `speed` (paced only) makes virtual time run that many
// times faster than the wall clock. Call before any window is shown.
void SetClockMode(TClockMode mode, double speed = 1.0);
TClockMode ClockMode();

// Virtual time in milliseconds since the timeline started (or was last reset).
TMillis Now();

// Forgets every scheduled event and timer and sets the time back to 0 (between test cases).
// Timers that were enabled are left disabled (Enabled() false), so enabling them again
// schedules them afresh. The clock mode and the idle handler are kept.
void ResetTimeline();

// A one-shot action at a virtual time (at Now() if `when` lies in the past). Tests and
// headless runs use it to click a link at a given moment. Ties as for timers.
void RunAt(TMillis when, std::function<void()> action);

// Drained mode: called when a modal window is open and nothing at all is scheduled, so a
// headless run can decide what the user would do (close the window). If it schedules
// nothing and the window is still open, the modal call gives up and returns rather than hang.
void SetIdleHandler(std::function<void()> handler);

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
class TTimer {
public:
    TTimer() = default;
    explicit TTimer(std::function<void()> onTimer, int intervalMs = 1000, bool enabled = false);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void SetOnTimer(std::function<void()> onTimer);
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    friend struct TimelineAccess;
    std::function<void()> onTimer_;
    int interval_ = 1000;
    bool enabled_ = false;
    std::uint64_t generation_ = 0;  // enable sequence of the current arming: breaks ties of due
    TMillis due_ = 0;               // next tick while enabled and scheduled
};

}  // namespace kestrava::ui
