// Copies kept while the match plays, and the unseen replay from the nearest one.
#include "time_machine.h"

#include <algorithm>

namespace kestrava {

// Plays a copy forward and tells nobody anything: no sound, no frame, no driver's timer
// (their actions that changed the match are in the recorded user actions). Named and all
// inline, so its table of virtual functions is emitted as shared read-only data: the check
// for writable globals would take a table local to this file for one.
class TSilentObserver : public FlowObserver {
public:
    explicit TSilentObserver(const ResultProvider& provider) : provider_(provider) {}
    void ScriptedClose(Match& m, bool stop) override {
        if (stop)
            StopMatch(m, *this, provider_);
        else
            ClickClose(m, *this, provider_);
    }

private:
    const ResultProvider& provider_;
};

void TimeMachine::Follow(const Match& live) {
    if (live.Time.Held()) return;
    if (!snapshots_.empty() && PlayTime(live) < PlayTime(snapshots_.back()) + SnapshotEvery) return;
    snapshots_.push_back(live);
}

const Match& TimeMachine::At(const Match& live, Millis t) {
    if (snapshots_.empty() || t >= PlayTime(live)) return live;
    t = std::max(t, PlayTime(snapshots_.front()));
    // The last copy at or before t; the view already on its way there (a slow replay asks
    // for one time after another) goes on from where it is.
    const auto after = std::upper_bound(snapshots_.begin(), snapshots_.end(), t,
                                        [](Millis time, const Match& s) { return time < PlayTime(s); });
    const Match& nearest = *(after - 1);
    const bool goOn = viewValid_ && PlayTime(view_) <= t && PlayTime(view_) >= PlayTime(nearest);
    if (!goOn) {
        view_ = nearest;
        viewValid_ = true;
    }
    // The user's actions as the live match knows them now; those the view has already come
    // past stay done.
    const std::size_t done = view_.Actions.done.size();
    view_.Actions.script = live.Actions.done;
    view_.Actions.next = std::min(done, view_.Actions.script.size());
    TSilentObserver silent(provider_);
    AdvanceTo(view_, silent, view_.Time.Now() + (t - PlayTime(view_)));
    return view_;
}

void TimeMachine::Forget() {
    snapshots_.clear();
    viewValid_ = false;
}

std::vector<MatchMoment> TimeMachine::Moments(const Match& m) {
    std::vector<MatchMoment> moments;
    for (const MatchEventRecord& e : m.Events)
        if (IsMoment(e.kind)) moments.push_back({e.kind, e.time, e.tick, e.minute, e.team});
    return moments;
}

const MatchMoment* TimeMachine::MomentBefore(const std::vector<MatchMoment>& moments, Millis t) {
    const auto it = std::lower_bound(moments.begin(), moments.end(), t,
                                     [](const MatchMoment& m, Millis time) { return m.time < time; });
    return it == moments.begin() ? nullptr : &*(it - 1);
}

const MatchMoment* TimeMachine::MomentAfter(const std::vector<MatchMoment>& moments, Millis t) {
    const auto it = std::upper_bound(moments.begin(), moments.end(), t,
                                     [](Millis time, const MatchMoment& m) { return time < m.time; });
    return it == moments.end() ? nullptr : &*it;
}

}  // namespace kestrava
