// The program's command line: the options read from one table, their checks and the rules
// between them, into a CommandLine. What a line asks for is done by program/run.h. Needs no
// application object, so main() can look at the line before choosing a window platform.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/fixtures.h"
#include "cli/squads_file.h"
#include "engine/host_values.h"
#include "engine/match_file.h"
#include "report/match_report.h"
#include "report/option_table.h"  // ProgramKind, the options and their rules
#include "report/option_values.h"

namespace kestrava::app {

// The exit codes and the values' limits: report/option_values.h.

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString message;        // the help or version text, or what is wrong (Help, Version / Error)
    bool usageHint = true;  // Error: the fault is in the line (not in a file it names): point to --help

    std::optional<std::uint64_t> seed;  // of the first match; the next ones count up from it
    double speed = 1.0;                 // the window's pace; a headless run ignores it
    int zoom = 0;                       // the window's zoom 1..4 (0: remembered); headless ignores it
    bool headless = false;
    int matches = 1;
    bool json = false;
    bool jsonLines = false;  // one JSON object per line as each match ends, nothing else
    int jobs = 0;            // threads for --matches (0: one per core)
    QString tracePath;
    QString recordPath;
    bool sound = false;
    QString soundtrackPath;
    // The host's side: the values a host game would fill in (a watched league match between
    // clubs 0 and 0 unless the line says otherwise), when a headless run closes the screen,
    // and which provider answers for a result that is not played out.
    HostValues host;
    int closeAt = 0;  // 0: after the walk-off (a cup match level in extra time: at 120)
    ProviderKind provider = ProviderKind::Zero;
    QString highlightsPath;
    QString heatmapPath;    // the heat maps' PNG (empty: none)
    QString saveMatchPath;  // write the match file when the match has closed
    // The match file played again (--replay FILE, or FILE alone); its seed, host values and
    // provider are in the fields above.
    std::optional<MatchFile> replay;
    // --chances N: futures played once a minute for the JSON's chances timeline (0: none);
    // --chances-chart: a PNG of that timeline.
    int chances = 0;
    QString chancesChartPath;
    // The host's squads (--squads FILE, or the match file's); none: the default squad.
    QString squadsPath;
    TeamSquads squads;
    int userTeam = 0;  // --user-team 1 or 2 (or the match file's); 0: by the club ids
    // The matches of a fixture list (--fixtures FILE), each with its seed and host values
    // over the line's; `matches` is their number. Empty: the line's matches.
    QString fixturesPath;
    std::vector<Fixture> fixtures;
    bool events = true;  // the events in the JSON and the text's match report (--no-events: none)
};

// Parses `arguments` as QCoreApplication::arguments() gives them (the program name first).
CommandLine ParseCommandLine(const QStringList& arguments, ProgramKind program = ProgramKind::Desktop);

// True when the line asks for the match window (a run that is not headless).
bool NeedsDisplay(const CommandLine& line);

// True when `text` is digits only, and at least one.
bool IsDigits(const QString& text);

// True when a run of this line can hand back a result other than the goals shown.
bool ResultMayDifferFromGoals(const CommandLine& line);

}  // namespace kestrava::app
