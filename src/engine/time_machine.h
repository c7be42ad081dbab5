// Looking back at a match: the match as it stood at any earlier moment of its own time,
// without touching the live match. Nothing is stored frame by frame: a copy of the match is
// kept every few seconds while it plays, and a past moment is reached by copying the nearest
// earlier one and playing it forward, unseen, with the user's actions the live match has
// recorded (engine/user_actions.h) performed where they came. A match is deterministic, so
// what comes out is the live match as it was, entity for entity.
//
// The copies stay within a fixed budget however long the match runs (a level cup match's
// extra time runs until the user closes it): at most MaxSnapshots of them, each without the
// match's event list and user actions (only ever appended to, so a copy's are the first so
// many of the live match's, taken back from it when a look starts there). When the budget is
// full, the copy whose gap to its neighbours is smallest for its age goes: recent copies stay
// every SnapshotEvery, older ones grow sparser with their age, and the first one stays, so
// every moment is still reached, playing forward from further back the older it is.
//
// The driver of the live match calls Follow after each step it makes (between the engine's
// events, never from inside an observer's callback) and asks At for a past time; a window
// shows the Match it gets back as it shows the live one. Moments lists what is worth seeing
// again (goals, penalties, shots) for jumping from one to the next.
//
// Standard library only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "flow.h"
#include "match.h"

namespace kestrava {

struct MatchMoment {
    MatchEventKind kind = MatchEventKind::Goal;
    Millis time = 0;  // the match's own time of the tick it came in
    std::int64_t tick = 0;
    std::int32_t minute = 0;
    std::int32_t team = 0;
};

class TimeMachine {
public:
    // The match's own time between two kept copies: a seek plays at most this much forward.
    static constexpr Millis SnapshotEvery = 2000;
    // The most copies kept at once (a copy without its lists is a few kilobytes).
    static constexpr std::size_t MaxSnapshots = 512;

    // `provider` answers if a look back passes a closing (the built-in 0:0 when empty).
    explicit TimeMachine(ResultProvider provider = {}) : provider_(std::move(provider)) {}

    // Keeps a copy of the live match when SnapshotEvery has passed since the last one (and
    // the first time it is called; best right after the match is shown), dropping one when
    // the budget is full.
    void Follow(const Match& live);

    // The match as it stood at its own time t: everything due by then has run, and every
    // user action that came by then is in. A time past the live match's gives the live match
    // itself, one before the first copy gives that copy. The reference holds until the next
    // call of At or Forget.
    const Match& At(const Match& live, Millis t);

    // Drops every copy (a new match is followed).
    void Forget();

    std::size_t Snapshots() const { return snapshots_.size(); }
    // The match's own times of the copies kept, oldest first.
    std::vector<Millis> SnapshotTimes() const;
    // What the copies take: each copy's own size and what its members hold outside it (a
    // string's own buffer counted as if it were outside: a little more than it is).
    std::size_t SnapshotBytes() const;

    // Goals, penalties and shots at goal, in the order they came.
    static std::vector<MatchMoment> Moments(const Match& m);
    // The last moment before t, and the first after it; nullptr when there is none.
    static const MatchMoment* MomentBefore(const std::vector<MatchMoment>& moments, Millis t);
    static const MatchMoment* MomentAfter(const std::vector<MatchMoment>& moments, Millis t);

private:
    struct Snapshot {
        Millis time = 0;
        // Shared and never changed: a copy of the TimeMachine keeps the same copies.
        std::shared_ptr<const Match> match;  // without Events, Actions.done and Actions.script
        std::size_t events = 0;              // how many of the live match's events it had
        std::size_t actions = 0;             // and how many of its user actions
    };
    void Thin();

    ResultProvider provider_;
    std::vector<Snapshot> snapshots_;  // in order of their time
    Match view_;
    bool viewValid_ = false;
};

}  // namespace kestrava
