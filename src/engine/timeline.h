// The match's own virtual time: a deterministic queue of timers and one-shot actions, ordered
// by due time and, at one instant, by the order in which they were enabled (scheduled).
// Everything in it is named by a small integer id, never by a pointer or a callable, so a
// Timeline is plain data: copying a match copies where its time stands.
//
// Nothing here runs anything: PopNext hands the caller the earliest entry and the caller
// (the flow, engine/flow.h) runs what that id means. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrava {

using Millis = std::int64_t;

class Timeline {
public:
    // What PopNext took off the queue: a timer's tick or a one-shot action, and its id.
    struct Entry {
        bool timer = false;
        int id = 0;
    };

    // Registers timer `id` (0, 1, 2, ... in any order; gaps are allowed) with its interval.
    // Registered timers start disabled.
    void AddTimer(int id, int intervalMs);
    // Enabling an enabled timer does not restart it; disabling a disabled one does nothing.
    void SetEnabled(int id, bool enabled);
    bool Enabled(int id) const;
    // A new interval restarts an enabled timer; the same interval changes nothing.
    void SetInterval(int id, int intervalMs);
    int Interval(int id) const;
    // When an enabled timer next ticks.
    Millis Due(int id) const;

    // A one-shot action `id` at `when` (at Now() if that lies in the past). Ties as for timers.
    void RunAt(Millis when, int id);

    // The match's time. It moves only when the match is run: a pause is its driver not running
    // it (the window's timeline stands, widgets/timeline.h), so no pause is ever counted in it.
    Millis Now() const { return now_; }
    // What its timers and queue hold outside the Timeline itself, in bytes.
    std::size_t HeapBytes() const { return timers_.capacity() * sizeof(Timer) + queue_.capacity() * sizeof(Queued); }
    // Moves the time forward to `t` without running anything (a paced window between two
    // events). Never moves it back.
    void MoveTo(Millis t);

    bool Empty() const { return queue_.empty(); }
    // Due time of the earliest entry, and the entry; only meaningful when !Empty().
    Millis NextDue() const { return queue_.back().key.due; }
    Entry Next() const { return queue_.back().entry; }
    // Takes the earliest entry off the queue and moves the time to it. A timer is put back at
    // its next nominal time (due + interval, no drift) before the caller runs it, so the
    // handler sees itself enabled and may disable or re-enable it. Requires !Empty().
    Entry PopNext();

private:
    struct Key {
        Millis due;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Timer {
        int interval = 1000;
        bool enabled = false;
        bool registered = false;
        std::uint64_t seq = 0;  // enable sequence of the current arming: breaks ties of due
        Millis due = 0;
    };

    // A queue holds a handful of entries (the match's four timers, a driver's few), so it is
    // a vector kept sorted by key, the earliest last: no allocation per tick, and a copy is
    // one block.
    struct Queued {
        Key key;
        Entry entry;
    };
    using Queue = std::vector<Queued>;
    static void Insert(Queue& q, const Key& key, const Entry& entry);

    Timer& At(int id);
    void Schedule(int id);
    void Unschedule(int id);

    std::vector<Timer> timers_;
    Queue queue_;
    Millis now_ = 0;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace kestrava
