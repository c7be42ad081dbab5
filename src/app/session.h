// One match as a session of the whole program flow (start-up, match screen, banners, all
// timers), watched in a window or played headless on the drained timeline, with optional
// seed, tick log and GIF recording. The command line and batch runs are built on this, so
// a match is the same whether it is watched, fast-forwarded or run with no display.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kestrava::app {

struct TSessionOptions {
    std::optional<std::uint64_t> seed;  // none: the clock seeds the match
    bool headless = false;              // drained timeline, the screen closed at the end
    double speed = 1.0;                 // paced windows only: virtual time runs this much faster
    int zoom = 0;                       // windows only: 1..4, or 0 for the zoom remembered from the last run
    QString tracePath;                  // one CSV line per tick (empty: none)
    QString recordPath;                 // animated GIF of the match (empty: none)
    std::function<void()> onWindowsCreated;  // e.g. a test's probes, once the windows exist
};

// A figure of the statistics screen: its title and the two teams' values as shown.
struct TFigure {
    QString title;
    QString team1;
    QString team2;
};

struct TMatchReport {
    bool ended = false;          // the walk-off finished (code 101) before the screen closed
    int finalGoals1 = 0;         // the result handed back on closing
    int finalGoals2 = 0;
    QString time;                // match time as the statistics screen shows it
    // The statistics screen's header row: "Команды" over the titles, then the two teams.
    TFigure header;
    // Its rows as shown: goals, penalties, shots, free kicks, corners, possession, tactics,
    // then the match time (in team1; team2 empty).
    std::vector<TFigure> figures;
    // The same figures as numbers per team, for summaries: goals, penalties, penalty goals,
    // shots, free kicks, corners, possession per cent.
    std::vector<std::pair<QString, std::pair<double, double>>> numbers;
    long ticks = 0;
};

// Plays one match. Needs a QApplication. Returns false with a message when an output file
// cannot be written; the match itself has no failure path.
bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error);

}  // namespace kestrava::app
