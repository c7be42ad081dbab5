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
    // A holdable timer stands while the timeline is held; one that is not keeps ticking (a
    // caption that times out on the wall clock). Registered timers start disabled.
    void AddTimer(int id, int intervalMs, bool holdable = true);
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

    // While at least one hold is in place holdable timers stand; one-shot actions and other
    // timers run on. The last release puts every held timer back exactly as far ahead as it
    // was, so the ticks that follow keep their order and spacing. A timer enabled during a
    // hold counts as enabled when the hold began. Holds nest; a release without a hold is ignored.
    void Hold();
    void Release();
    bool Held() const { return holds_ > 0; }

    Millis Now() const { return now_; }
    // The time less every hold: what the held timers have seen. It stands still during a
    // hold, so a match paced with pauses and the same match drained without them agree on it.
    Millis PlayTime() const { return holds_ > 0 ? holdStart_ - heldTotal_ : now_ - heldTotal_; }
    // What its timers and queues hold outside the Timeline itself, in bytes.
    std::size_t HeapBytes() const {
        return timers_.capacity() * sizeof(Timer) + (queue_.capacity() + parked_.capacity()) * sizeof(Queued);
    }
    // Moves the time forward to `t` without running anything (a paced window between two
    // events: a hold then begins at the wall clock's time). Never moves it back.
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
        bool holdable = true;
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
    Queue parked_;  // held timers, keyed as they stood when the hold began
    Millis now_ = 0;
    std::uint64_t nextSeq_ = 1;
    int holds_ = 0;
    Millis holdStart_ = 0;
    Millis heldTotal_ = 0;  // how long past holds lasted
};

}  // namespace kestrava
