// A seeded league match as the window plays it (watched, or one that is not): started,
// shown, and moved on through the view's Watching a pace step at a time, with a recording
// face. No window, no Qt.
#pragma once

#include <cstdint>

#include "../common/started_match.h"
#include "recording_face.h"
#include "view/watching.h"

namespace kestrava::testing {

struct WatchedMatch {
    Match m;
    FlowObserver quiet;  // hears nothing
    RecordingFace face;
    view::Watching watching{face};

    explicit WatchedMatch(std::uint64_t seed = 7, bool watched = true) {
        StartSeededMatch(m, quiet, seed, cmLeague, watched);
        watching.Watch(m, {});
        watching.Follow();
    }

    // Pace steps until the match's own time reaches `ms` (or nothing is left to run).
    void PlayTo(Millis ms) {
        while (m.Time.Now() < ms && watching.PaceStep(quiet)) {
        }
        face.Take();
    }
};

}  // namespace kestrava::testing
