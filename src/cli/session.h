// One match as a session: on the engine alone (headless) or shown in the program's windows,
// with optional seed, tick log, GIF recording, live sound and soundtrack. The command line
// and batch runs are built on this, so a match is the same whether it is watched,
// fast-forwarded or run with no display.
#pragma once

#include <QString>

#include "report/match_report.h"
#include "cli/session_options.h"

namespace kestrava::app {

// Closes the running match's screen as the user would, from outside the window (a stop
// signal): the hand-back runs, and any banner or side screen on top of it goes too. Nothing
// when no match screen is showing.
void CloseMatchFromOutside();

// Plays one match. Needs a QApplication only when windows show it. Returns false when an output file cannot be
// written, with one line per output that failed, each starting with its option ("--record:
// writing m.gif failed: ..."), and, playing nothing, when the host's values are refused
// (engine/host_values.h); the match itself has no failure path.
bool RunMatchSession(const SessionOptions& options, MatchReport* report, QString* error);

}  // namespace kestrava::app
