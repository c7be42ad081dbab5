// Where a session's match is shown when it has windows. The desktop program links the screens'
// windows (session_windows.cpp); the command line program, which has none, links
// session_no_windows.cpp, where a match is only ever played headless. One of the two is linked
// into each program, as a platform layer is.
#pragma once

#include "cli/session_driver.h"
#include "cli/session_options.h"
#include "engine/match.h"

namespace kestrava::app {

// Plays the declared match in the program's windows until they close: the start-up, the
// match screen on top of it and the screens it opens, paced against the wall clock (drained
// when the options are headless, for a test that looks into the windows). The driver hears
// everything after the match screen.
void PlayInWindows(Match& m, SessionDriver& driver, const SessionOptions& options);

}  // namespace kestrava::app
