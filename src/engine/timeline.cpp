// The match's virtual time: timers and one-shot actions in one queue keyed by (due, enable
// sequence), with holds that park the holdable timers and put them back shifted.
#include "timeline.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kestrava {

Timeline::Timer& Timeline::At(int id) {
    if (id < 0) id = 0;  // ids come from our own code; a negative one would corrupt the table
    if (static_cast<std::size_t>(id) >= timers_.size()) timers_.resize(static_cast<std::size_t>(id) + 1);
    return timers_[static_cast<std::size_t>(id)];
}

void Timeline::AddTimer(int id, int intervalMs, bool holdable) {
    Timer& t = At(id);
    if (t.enabled) Unschedule(id);
    t = Timer{};
    t.interval = intervalMs;
    t.holdable = holdable;
    t.registered = true;
}

bool Timeline::Enabled(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < timers_.size() && timers_[static_cast<std::size_t>(id)].enabled;
}

int Timeline::Interval(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < timers_.size() ? timers_[static_cast<std::size_t>(id)].interval
                                                                    : 0;
}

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
    if (t.enabled) Unschedule(id);
    t.interval = intervalMs;
    if (t.enabled) Schedule(id);
}

void Timeline::Schedule(int id) {
    Timer& t = At(id);
    if (t.interval <= 0) return;  // never ticks (and must not spin at one instant)
    t.seq = nextSeq_++;
    if (holds_ > 0 && t.holdable) {
        t.due = holdStart_ + t.interval;
        parked_.emplace(Key{t.due, t.seq}, Entry{true, id});
        return;
    }
    t.due = now_ + t.interval;
    queue_.emplace(Key{t.due, t.seq}, Entry{true, id});
}

void Timeline::Unschedule(int id) {
    const Timer& t = At(id);
    const Key key{t.due, t.seq};
    for (auto* q : {&queue_, &parked_}) {
        auto it = q->find(key);
        if (it != q->end() && it->second.timer && it->second.id == id) {
            q->erase(it);
            return;
        }
    }
}

void Timeline::RunAt(Millis when, int id) { queue_.emplace(Key{std::max(when, now_), nextSeq_++}, Entry{false, id}); }

void Timeline::Hold() {
    if (holds_++ > 0) return;
    holdStart_ = now_;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->second.timer && At(it->second.id).holdable)
            parked_.insert(queue_.extract(it++));
        else
            ++it;
    }
}

void Timeline::Release() {
    if (holds_ == 0 || --holds_ > 0) return;
    const Millis shift = now_ - holdStart_;
    heldTotal_ += shift;
    for (auto& [key, entry] : parked_) {
        At(entry.id).due = key.due + shift;
        queue_.emplace(Key{key.due + shift, key.seq}, entry);
    }
    parked_.clear();
}

void Timeline::MoveTo(Millis t) { now_ = std::max(now_, t); }

Timeline::Entry Timeline::PopNext() {
    auto it = queue_.begin();
    const Key key = it->first;
    const Entry entry = it->second;
    queue_.erase(it);
    now_ = std::max(now_, key.due);
    if (entry.timer) {
        Timer& t = At(entry.id);
        t.due = key.due + t.interval;
        (holds_ > 0 && t.holdable ? parked_ : queue_).emplace(Key{t.due, key.seq}, entry);
    }
    return entry;
}

}  // namespace kestrava
