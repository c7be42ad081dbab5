// Ending the program from outside. SIGINT (a terminal's Ctrl-C), SIGTERM (a host or the
// system stopping it) and, where the system has it, SIGHUP (the terminal or ssh session has
// gone) are taken as the user closing the match screen: the result is handed
// back, every output file is finished and closed, and only then does the program end, with
// the status the signal gives. A second signal ends the program at once.
#pragma once

#include <functional>

namespace kestrava::app {

// Installs the handlers. `onStop` runs on the user-interface thread when the first signal
// arrives while Qt's event loop runs (a watched match); a headless run polls StopRequested()
// between ticks and matches. Call once, after the application object exists (a program
// without one, which runs no event loop, gets the handlers alone).
void InstallStopSignals(std::function<void()> onStop);

// The first signal received (0: none yet).
int StopSignal();
inline bool StopRequested() { return StopSignal() != 0; }

// Records a signal as the handler does (tests; the handler itself).
void RequestStop(int signal);
// Forgets a recorded signal (between tests).
void ClearStopRequest();

// Ends the process as the recorded signal would have, once everything is written: standard
// streams flushed, the default action of the signal restored and the signal raised again.
[[noreturn]] void ExitForStopSignal();

}  // namespace kestrava::app
