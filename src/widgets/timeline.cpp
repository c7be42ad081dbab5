// The one virtual timeline behind every timer: a queue keyed by (due time, enable sequence),
// drained at once or paced against the wall clock by a single Qt timer.
#include "widgets/timeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kestrava::widgets {

struct TimelineAccess {
    static std::uint64_t& Seq(Timer& t) { return t.generation_; }
    static Millis& Due(Timer& t) { return t.due_; }
    static bool& Enabled(Timer& t) { return t.enabled_; }
    static int Interval(const Timer& t) { return t.interval_; }
    static bool Holdable(const Timer& t) { return !t.runsWhileHeld_; }
    static const std::function<void()>& Handler(const Timer& t) { return t.onTimer_; }
};

namespace {

struct DueKey {
    Millis due;
    std::uint64_t seq;
    bool operator<(const DueKey& o) const { return due != o.due ? due < o.due : seq < o.seq; }
};

// Either a timer (action empty) or a one-shot action (timer null).
struct TimerEntry {
    Timer* timer = nullptr;
    std::function<void()> action;
};

using A = TimelineAccess;

class WindowTimeline {
public:
    TimelineMode mode = TimelineMode::Drained;
    double speed = 1.0;
    Millis now = 0;
    std::uint64_t nextSeq = 1;
    std::map<DueKey, TimerEntry> queue;
    std::function<void()> idle;

    // Paced mode: virtual time = base + wall milliseconds since `wall` started x speed.
    QElapsedTimer wall;
    Millis base = 0;
    QPointer<QTimer> wake;
    // True while a timeline event's handler runs: Now() is then the event's nominal time,
    // so a handler running a little late in paced mode schedules exactly as when drained.
    bool inHandler = false;
    // Paced mode: the `done` of every RunUntil in progress, innermost last. A wake stops as
    // soon as the innermost one is done, so the code that opened a modal window resumes
    // before anything else of the same instant runs, exactly as in drained mode.
    std::vector<const std::function<bool()>*> waits;
    // Holds in place, the time the first of them began, and the timers standing meanwhile
    // (keyed as they were, so their order and distances survive the hold).
    int holds = 0;
    Millis holdStart = 0;
    std::map<DueKey, TimerEntry> parked;

    bool Paced() const { return mode == TimelineMode::Paced && QCoreApplication::instance() != nullptr; }

    double WallVirtual() const {
        return static_cast<double>(base) + static_cast<double>(wall.nsecsElapsed()) / 1e6 * speed;
    }

    Millis CurrentTime() {
        if (Paced() && !inHandler) now = std::max(now, static_cast<Millis>(std::floor(WallVirtual())));
        return now;
    }

    void StartPacing() {
        base = now;
        wall.start();
    }

    void Schedule(Timer& t) {
        if (A::Interval(t) <= 0) return;  // never ticks (and must not spin at one instant)
        A::Seq(t) = nextSeq++;
        if (holds > 0 && A::Holdable(t)) {
            // Enabled while time stands for it: as if enabled when the hold began.
            A::Due(t) = holdStart + A::Interval(t);
            parked.emplace(DueKey{A::Due(t), A::Seq(t)}, TimerEntry{&t, {}});
            return;
        }
        A::Due(t) = CurrentTime() + A::Interval(t);
        queue.emplace(DueKey{A::Due(t), A::Seq(t)}, TimerEntry{&t, {}});
        Rearm();
    }

    void Unschedule(Timer& t) {
        const DueKey key{A::Due(t), A::Seq(t)};
        auto it = queue.find(key);
        if (it != queue.end() && it->second.timer == &t) {
            queue.erase(it);
            Rearm();
            return;
        }
        auto held = parked.find(key);
        if (held != parked.end() && held->second.timer == &t) parked.erase(held);
    }

    void Hold() {
        if (holds++ > 0) return;
        holdStart = CurrentTime();
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->second.timer && A::Holdable(*it->second.timer)) {
                parked.insert(queue.extract(it++));
            } else {
                ++it;
            }
        }
        Rearm();
    }

    void Release() {
        if (holds == 0 || --holds > 0) return;
        const Millis shift = CurrentTime() - holdStart;
        for (auto& [key, entry] : parked) {
            A::Due(*entry.timer) = key.due + shift;
            queue.emplace(DueKey{key.due + shift, key.seq}, std::move(entry));
        }
        parked.clear();
        Rearm();
    }

    void Add(Millis when, std::function<void()> action) {
        DueKey key{std::max(when, CurrentTime()), nextSeq++};
        queue.emplace(key, TimerEntry{nullptr, std::move(action)});
        Rearm();
    }

    // Pops the earliest event, moves the time to it and runs it. A timer is put back at its
    // next nominal time before its handler runs, so the handler sees itself enabled and may
    // disable, re-enable or destroy it, or open a nested modal loop that meets its next tick.
    void RunNext() {
        auto it = queue.begin();
        DueKey key = it->first;
        TimerEntry entry = std::move(it->second);
        queue.erase(it);
        now = std::max(now, key.due);
        std::function<void()> run;
        if (entry.timer) {
            Timer& t = *entry.timer;
            A::Due(t) = key.due + A::Interval(t);
            (holds > 0 && A::Holdable(t) ? parked : queue).emplace(DueKey{A::Due(t), key.seq}, TimerEntry{&t, {}});
            run = A::Handler(t);  // a copy: the handler may replace or destroy its own timer
        } else {
            run = std::move(entry.action);
        }
        Rearm();
        if (!run) return;
        bool outer = std::exchange(inHandler, true);
        run();
        inHandler = outer;
    }

    void Rearm() {
        if (!Paced()) {
            if (wake) wake->stop();
            return;
        }
        if (!wake) {
            wake = new QTimer(QCoreApplication::instance());
            wake->setSingleShot(true);
            wake->setTimerType(Qt::PreciseTimer);
            QObject::connect(wake.data(), &QTimer::timeout, [this] { Wake(); });
        }
        if (queue.empty()) {
            wake->stop();
            return;
        }
        double ms = std::ceil((static_cast<double>(queue.begin()->first.due) - WallVirtual()) / speed);
        wake->start(static_cast<int>(std::clamp(ms, 0.0, static_cast<double>(INT_MAX))));
    }

    // Runs what is due by now; later events (also those the handlers add) wait for the next
    // wake, so paints and input get their turn between ticks even when the clock is behind.
    void Wake() {
        double limit = WallVirtual();
        while (Paced() && !queue.empty() && static_cast<double>(queue.begin()->first.due) <= limit) {
            if (!waits.empty() && (*waits.back())()) break;
            RunNext();
        }
        Rearm();
    }

    void RunDrained(const std::function<bool()>& done) {
        while (!done()) {
            if (queue.empty()) {
                if (idle) {
                    auto handler = idle;
                    handler();
                }
                if (done() || queue.empty()) return;
                continue;
            }
            RunNext();
        }
    }

    void RunPaced(const std::function<bool()>& done) {
        Rearm();
        // Input and paints arrive here as well: Now() follows the wall clock meanwhile.
        bool outer = std::exchange(inHandler, false);
        waits.push_back(&done);
        QEventLoop loop;
        while (!done()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        waits.pop_back();
        inHandler = outer;
        Rearm();  // the enclosing loop carries on with what is still due
    }
};

// Never destroyed: timers owned by static windows may outlive any static order.
WindowTimeline& Line() {
    static WindowTimeline* line = new WindowTimeline;
    return *line;
}

}  // namespace

void SetClockMode(TimelineMode mode, double speed) {
    WindowTimeline& l = Line();
    l.CurrentTime();  // fold the wall time run so far into Now() before the pace changes
    l.mode = mode;
    l.speed = speed > 0 ? speed : 1.0;
    if (mode == TimelineMode::Paced) l.StartPacing();
    l.Rearm();
}

TimelineMode ClockMode() { return Line().mode; }

Millis Now() { return Line().CurrentTime(); }

void ResetTimeline() {
    WindowTimeline& l = Line();
    for (auto* q : {&l.queue, &l.parked})
        for (auto& [key, entry] : *q)
            if (entry.timer) A::Enabled(*entry.timer) = false;
    l.queue.clear();
    l.parked.clear();
    l.holds = 0;
    l.now = 0;
    l.nextSeq = 1;
    l.inHandler = false;
    if (l.mode == TimelineMode::Paced) l.StartPacing();
    l.Rearm();
}

void HoldTimeline() { Line().Hold(); }
void ReleaseTimeline() { Line().Release(); }
bool TimelineHeld() { return Line().holds > 0; }

void SetClockSpeed(double speed) { SetClockMode(Line().mode, speed); }
double ClockSpeed() { return Line().speed; }

void RunAt(Millis when, std::function<void()> action) { Line().Add(when, std::move(action)); }

void SetIdleHandler(std::function<void()> handler) { Line().idle = std::move(handler); }

void RunUntil(const std::function<bool()>& done) {
    WindowTimeline& l = Line();
    if (l.Paced())
        l.RunPaced(done);
    else
        l.RunDrained(done);
}

// ---- Timer ------------------------------------------------------------------------------

Timer::Timer(std::function<void()> onTimer, int intervalMs, bool enabled)
    : onTimer_(std::move(onTimer)), interval_(intervalMs) {
    SetEnabled(enabled);
}

Timer::~Timer() {
    if (enabled_) Line().Unschedule(*this);
}

void Timer::SetOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }

void Timer::SetInterval(int ms) {
    if (ms == interval_) return;
    if (enabled_) Line().Unschedule(*this);
    interval_ = ms;
    if (enabled_) Line().Schedule(*this);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled)
        Line().Schedule(*this);
    else
        Line().Unschedule(*this);
}

}  // namespace kestrava::widgets
