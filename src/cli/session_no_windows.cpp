// A program without windows (the command line program): every match is played on the engine
// alone, and there is no window to close from outside (a headless match looks for a stop
// signal once a tick).
#include "cli/session_windows.h"

#include "cli/session.h"

namespace kestrava::app {

void PlayInWindows(Match& m, SessionDriver& driver, const SessionOptions&) {
    ShowMatch(m, driver);
    RunUntilIdle(m, driver);
}

void CloseMatchFromOutside() {}

}  // namespace kestrava::app
