// Copies kept while the match plays, and the unseen replay from the nearest one.
#include "time_machine.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace kestrava {

// Plays a copy forward and tells nobody anything: no sound, no frame, no driver's timer
// (their actions that changed the match are in the recorded user actions). Named and all
// inline, so its table of virtual functions is emitted as shared read-only data: the check
// for writable globals would take a table local to this file for one.
class SilentObserver : public FlowObserver {
public:
    explicit SilentObserver(const ResultProvider& provider) : provider_(provider) {}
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
    if (!snapshots_.empty() && live.Time.Now() < snapshots_.back().time + SnapshotEvery) return;
    auto copy = std::make_shared<Match>(live);
    // The lists are taken back from the live match when needed: a copy keeps only its counts.
    std::vector<MatchEventRecord>().swap(copy->Events);
    std::vector<UserAction>().swap(copy->Actions.done);
    std::vector<UserAction>().swap(copy->Actions.script);
    snapshots_.push_back({live.Time.Now(), std::move(copy), live.Events.size(), live.Actions.done.size()});
    if (snapshots_.size() > MaxSnapshots) Thin();
}

// Drops the copy (neither the first nor the newest) whose gap to its neighbours, were it
// gone, is smallest against the age of that gap: gaps grow in step with their age.
void TimeMachine::Thin() {
    const Millis newest = snapshots_.back().time;
    std::size_t drop = 0;
    double best = 0.0;
    for (std::size_t i = 1; i + 1 < snapshots_.size(); ++i) {
        const Millis gap = snapshots_[i + 1].time - snapshots_[i - 1].time;
        const Millis age = newest - snapshots_[i - 1].time;
        const double cost = static_cast<double>(gap) / static_cast<double>(std::max<Millis>(age, 1));
        if (drop == 0 || cost < best) drop = i, best = cost;
    }
    if (drop != 0) snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(drop));
}

const Match& TimeMachine::At(const Match& live, Millis t) {
    if (snapshots_.empty() || t >= live.Time.Now()) return live;
    t = std::max(t, snapshots_.front().time);
    // The last copy at or before t; the view already on its way there (a slow replay asks
    // for one time after another) goes on from where it is.
    const auto after = std::upper_bound(snapshots_.begin(), snapshots_.end(), t,
                                        [](Millis time, const Snapshot& s) { return time < s.time; });
    const Snapshot& nearest = *(after - 1);
    const bool goOn = viewValid_ && view_.Time.Now() <= t && view_.Time.Now() >= nearest.time;
    if (!goOn) {
        view_ = *nearest.match;
        // The copy's lists as they stood: the first so many of the live match's.
        const std::size_t events = std::min(nearest.events, live.Events.size());
        const std::size_t actions = std::min(nearest.actions, live.Actions.done.size());
        view_.Events.assign(live.Events.begin(), live.Events.begin() + static_cast<std::ptrdiff_t>(events));
        // The shot the copy still follows is settled in the live match: not yet here.
        if (view_.Shot.event >= 0 && static_cast<std::size_t>(view_.Shot.event) < view_.Events.size()) {
            MatchEventRecord& open = view_.Events[static_cast<std::size_t>(view_.Shot.event)];
            open.outcome = ShotOutcome::Open;
            open.stopper = 0;
            open.stopperNumber = 0;
        }
        view_.Actions.done.assign(live.Actions.done.begin(),
                                  live.Actions.done.begin() + static_cast<std::ptrdiff_t>(actions));
        viewValid_ = true;
    }
    // The user's actions as the live match knows them now; those the view has already come
    // past stay done.
    const std::size_t done = view_.Actions.done.size();
    view_.Actions.script = live.Actions.done;
    view_.Actions.next = std::min(done, view_.Actions.script.size());
    // A close on the way takes the answers the provider gave the live match then: it is not
    // asked again, so the match shows what it showed.
    view_.Flow.providerAnswers = live.Flow.providerAnswers;
    SilentObserver silent(provider_);
    AdvanceTo(view_, silent, t);
    view_.Flow.providerAnswers.resize(
        std::min(view_.Flow.providerAnswers.size(), static_cast<std::size_t>(view_.Flow.providerRequests)));
    return view_;
}

void TimeMachine::Forget() {
    snapshots_.clear();
    viewValid_ = false;
}

std::vector<Millis> TimeMachine::SnapshotTimes() const {
    std::vector<Millis> times;
    times.reserve(snapshots_.size());
    for (const Snapshot& s : snapshots_) times.push_back(s.time);
    return times;
}

std::size_t TimeMachine::SnapshotBytes() const {
    std::size_t bytes = snapshots_.capacity() * sizeof(Snapshot);
    for (const Snapshot& s : snapshots_) {
        const Match& m = *s.match;
        bytes += sizeof(Match) + m.Events.capacity() * sizeof(MatchEventRecord) +
                 (m.Actions.done.capacity() + m.Actions.script.capacity()) * sizeof(UserAction) +
                 m.Time.HeapBytes() + m.Flow.bannerWord.capacity();  // a short word needs no more
    }
    return bytes;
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
