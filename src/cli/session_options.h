// What one match session is asked for: the seed, the window's pace and zoom, the outputs
// (tick log, GIF, sound, soundtrack, highlights, match file), the host's values and closing,
// a replay's script, and a test's probes.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "report/match_report.h"
#include "engine/closing_rule.h"  // CupCloseMinute: when a headless cup match's extra time is closed
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/squads.h"

namespace kestrava::app {

struct SessionOptions {
    std::optional<std::uint64_t> seed;  // none: the clock seeds the match
    bool headless = false;              // drained timeline, the screen closed at the end
    double speed = 1.0;                 // paced windows only: virtual time runs this much faster
    int zoom = 0;                       // windows only: 1..4, or 0 for the zoom remembered from the last run
    QString tracePath;                  // one CSV line per tick (empty: none)
    QString recordPath;                 // animated GIF of the match (empty: none)
    bool sound = false;                 // play the effects live (in the window the M key toggles it)
    QString soundtrackPath;             // WAV of every effect at its moment (empty: none)
    std::function<void(const QString&)> onMessage;  // notices, e.g. no audio output (default: stderr)
    QString highlightsPath;                         // animated GIF of the match's moments (empty: none)
    // A headless match that records nothing is never seen, so its frames are not drawn (the
    // match itself is the same either way). True draws them all the same (measurements).
    bool drawUnseenFrames = false;
    std::function<void()> onWindowsCreated;  // e.g. a test's probes, once the windows exist
    std::optional<HostValues> host;          // the host's values (none: the start-up's league match)
    // The host's squads, checked (none: that team plays the default squad).
    std::array<std::optional<TeamSquad>, 2> squads;
    int userTeam = 0;  // the user's team named directly, 1 or 2; 0: by the club ids
    // Headless: close the screen once the clock has reached this minute (0: only after the
    // walk-off, or at CupCloseMinute in a cup match's extra time), unless the script closes it.
    int closeAt = 0;
    ProviderKind provider = ProviderKind::Zero;
    // Headless: substitutions the user confirms, as (virtual ms, list position 1..11), raised
    // at those moments as the substitution screen would raise them.
    std::vector<std::pair<int, int>> substitutions;
    // Receives the match as it stood when the session ended (a host reading it back, tests).
    Match* finalMatch = nullptr;
    // Hears everything the match tells, after the session's own outputs (a test's probes).
    FlowObserver* watcher = nullptr;
    // Write the match file (engine/match_file.h) once the match has closed. It needs a seeded
    // match, and is checked with the other outputs before the match starts.
    QString saveMatchPath;
    // A match file's user actions, performed where they came (a replay); the file's seed,
    // host values and provider go in the fields above. A script that ends with a close (or a
    // stop) closes the match there: the headless closing rule then acts only on a match that
    // is not watched.
    std::vector<UserAction> script;
    // Headless: play this many of the match's futures at every new minute of its clock and
    // keep what they said in the report (0: none). The match itself is only read.
    int chances = 0;
    QString chancesChartPath;  // a PNG of those chances (empty: none)
    QString heatmapPath;       // a PNG of the heat maps (empty: none)
};

}  // namespace kestrava::app
