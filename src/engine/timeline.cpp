// The match's virtual time: timers and one-shot actions in one queue keyed by (due, enable
// sequence).
#include "timeline.h"

#include <algorithm>
#include <cstddef>

namespace kestrava {

// key and entry must not refer into q: push_back may reallocate it and the shift overwrites its
// slots.
void Timeline::Insert(Queue& q, const Key& key, const Entry& entry) {
    // Latest first: a timer put back after its tick usually lands at the end or next to it.
    q.push_back(Queued{key, entry});
    std::size_t i = q.size() - 1;
    // Smaller keys move one place toward the back, where the earliest entry sits: 30 put into 50,
    // 20 gives 50, 30, 20.
    for (; i > 0 && q[i - 1].key < key; --i) q[i] = q[i - 1];
    q[i] = Queued{key, entry};
}

// Grows the table on demand, so a returned reference is invalid once a larger id makes it grow
// again.
Timeline::Timer& Timeline::At(int id) {
    if (id < 0) id = 0;  // ids come from our own code; a negative one would corrupt the table
    if (static_cast<std::size_t>(id) >= timers_.size()) timers_.resize(static_cast<std::size_t>(id) + 1);
    return timers_[static_cast<std::size_t>(id)];
}

void Timeline::AddTimer(int id, int intervalMs) {
    Timer& t = At(id);
    if (t.enabled) Unschedule(id);
    t = Timer{};
    t.interval = intervalMs;
    t.registered = true;
}

bool Timeline::Enabled(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < timers_.size() && timers_[static_cast<std::size_t>(id)].enabled;
}

int Timeline::Interval(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < timers_.size() ? timers_[static_cast<std::size_t>(id)].interval
                                                                    : 0;
}

// During a hold a parked timer still reports its unshifted time; Release updates it.
Millis Timeline::Due(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < timers_.size() ? timers_[static_cast<std::size_t>(id)].due : 0;
}

void Timeline::SetEnabled(int id, bool enabled) {
    Timer& t = At(id);
    if (enabled == t.enabled) return;
    t.enabled = enabled;
    if (enabled)
        Schedule(id);
    else
        Unschedule(id);
}

void Timeline::SetInterval(int id, int intervalMs) {
    Timer& t = At(id);
    if (intervalMs == t.interval) return;
    // With an interval of 0 or less the timer stays enabled but unqueued, until a positive
    // interval schedules it again.
    if (t.enabled) Unschedule(id);
    t.interval = intervalMs;
    if (t.enabled) Schedule(id);
}

void Timeline::Schedule(int id) {
    Timer& t = At(id);
    if (t.interval <= 0) return;  // never ticks (and must not spin at one instant)
    t.seq = nextSeq_++;
    t.due = now_ + t.interval;
    Insert(queue_, Key{t.due, t.seq}, Entry{true, id});
}

void Timeline::Unschedule(int id) {
    const Timer& t = At(id);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->key.due == t.due && it->key.seq == t.seq) {
            if (it->entry.timer && it->entry.id == id) queue_.erase(it);
            return;
        }
    }
}

// Shares the sequence counter with the timers, so ties between the two kinds follow scheduling
// order.
void Timeline::RunAt(Millis when, int id) { Insert(queue_, Key{std::max(when, now_), nextSeq_++}, Entry{false, id}); }

void Timeline::MoveTo(Millis t) { now_ = std::max(now_, t); }

Timeline::Entry Timeline::PopNext() {
    const Key key = queue_.back().key;
    const Entry entry = queue_.back().entry;
    queue_.pop_back();
    now_ = std::max(now_, key.due);
    if (entry.timer) {
        Timer& t = At(entry.id);
        t.due = key.due + t.interval;
        Insert(queue_, Key{t.due, key.seq}, entry);
    }
    return entry;
}

}  // namespace kestrava
