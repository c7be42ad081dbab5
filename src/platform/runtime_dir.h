// Qt's private runtime folder. Qt wants one on every start and warns when the session has
// none (a bare xvfb-run, CI, a service); the program then makes one of its own.
#pragma once

namespace kestrava::app {

// When XDG_RUNTIME_DIR is unset, creates a fresh folder that only this user can enter, under
// the system's temporary folder and with a name nobody can guess beforehand, and points
// XDG_RUNTIME_DIR at it for the rest of the run. It is removed when the program ends. A
// folder another user might have prepared is never taken over.
void EnsurePrivateRuntimeDir();

// Removes that folder now (before an exit that skips the program's normal end).
void RemovePrivateRuntimeDir();

}  // namespace kestrava::app
