// One match as a session: on the engine alone (headless) or shown in the program's windows,
// with optional seed, tick log, GIF recording, live sound and soundtrack. The command line
// and batch runs are built on this, so a match is the same whether it is watched,
// fast-forwarded or run with no display.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/flow.h"
#include "engine/host_values.h"

namespace kestrava::app {

// Which result provider answers when the result is not played out.
enum class TProviderKind {
    Zero,    // the built-in one: always 0:0
    Random,  // ours: plausible scores from a stream of the match's seed (engine/random_result.h)
};

// A headless cup match still level in extra time is closed when the clock reaches this.
constexpr int CupCloseMinute = 120;

struct TSessionOptions {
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
    // Headless: close the screen once the clock has reached this minute (0: only after the
    // walk-off, or at CupCloseMinute in a cup match's extra time), unless the script closes it.
    int closeAt = 0;
    TProviderKind provider = TProviderKind::Zero;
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
};

// How the result handed back came about.
enum class TMatchEnd {
    Finished,          // played to the final whistle: the score shown is the result
    ClosedEarly,       // a league match closed before minute 90: the provider was asked once
    DecidedOnClosing,  // a cup match still open at closing: decided with the provider's help
};

// A figure of the statistics screen: its title and the two teams' values as shown.
struct TFigure {
    QString title;
    QString team1;
    QString team2;
};

struct TMatchReport {
    bool ended = false;   // the walk-off finished (code 101) before the screen closed
    int finalGoals1 = 0;  // the result handed back on closing
    int finalGoals2 = 0;
    QString time;  // match time as the statistics screen shows it
    // The statistics screen's header row: "Команды" over the titles, then the two teams.
    TFigure header;
    // Its rows as shown: goals, penalties, shots, free kicks, corners, possession, tactics,
    // then the match time (in team1; team2 empty).
    std::vector<TFigure> figures;
    // The same figures as numbers per team, for summaries: goals, penalties, penalty goals,
    // shots, free kicks, corners, possession per cent.
    std::vector<std::pair<QString, std::pair<double, double>>> numbers;
    long ticks = 0;

    // The host's side: what the match was (its host values, as the match read them) and how
    // its result came about.
    QString competitionHeader;  // the match screen's header as shown ("Кубок России :  1/4 финала")
    int competition = 0;        // 0 league, 1 cup
    int roundCode = 0;          // league matchday or cup stage code
    int team1Id = 0;
    int team2Id = 0;
    int userClubId = 0;
    int userTeam = 2;  // 1 or 2: the side the substitution screen stands for
    bool watched = true;
    TProviderKind provider = TProviderKind::Zero;
    int decidedGoals1 = 0;  // Goals1, Goals2 after closing: for a cup match the decided score
    int decidedGoals2 = 0;
    int competitionMode = 0;  // after closing: 0 league, 2 cup decided
    TMatchEnd endedBy = TMatchEnd::Finished;
    int providerRequests = 0;  // provider answers the closing asked for
    int minute = 0;            // the clock's minute when the screen closed
    int tactic1 = 2;           // tactic codes (0 storm, 1 attack, 2 defence, 3 fortress)
    int tactic2 = 2;
    // The screen closed where the run meant it to: after the walk-off, at the closing minute,
    // or at once when not watched (a watched window: whenever the user closed it).
    bool complete = false;
    // What happened, in order (engine/match_events.h).
    std::vector<MatchEventRecord> events;
};

// One played headless match: the seed it ran with (none: clock-seeded) and its report.
struct TPlayedMatch {
    std::optional<std::uint64_t> seed;
    TMatchReport report;
};

// Closes the running match's screen as the user would, from outside the window (a stop
// signal): the hand-back runs, and any banner or side screen on top of it goes too. Nothing
// when no match screen is showing.
void CloseMatchFromOutside();

// Plays one match. Needs a QApplication only when windows show it. Returns false when an output file cannot be
// written, with one line per output that failed, each starting with its option ("--record:
// writing m.gif failed: ..."), and, playing nothing, when the host's values are refused
// (host/host_checks.h); the match itself has no failure path.
bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error);

}  // namespace kestrava::app
