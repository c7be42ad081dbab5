// The start-up window and the program's main block: create the six windows in their fixed
// order, show the start-up window (which plays the one match inside the modal match
// screen), then destroy the windows again. The block can run any number of times in one
// process (tests run the whole program flow repeatedly).
#pragma once

#include <functional>
#include <vector>

#include "widgets/window.h"

namespace kestrava {

// The start-up (main) window: on being shown it shows the match screen modally and closes
// itself when the match screen has closed.
class StartupWindow : public widgets::Window {
    Q_OBJECT
public:
    explicit StartupWindow(QWidget* parent = nullptr);

protected:
    void Created() override;
    void Shown() override;
};

extern StartupWindow* startupWindow;

// Sets the application title and creates startupWindow, hostHooks, matchScreen, substitutionScreen, statisticsScreen and
// eventBanner in that order (each Create() runs its Created). Replaces any earlier set.
void CreateProgramWindows();
// The windows in their order of creation (empty when none exist).
const std::vector<widgets::Window*>& ProgramWindows();
// Destroys the windows (last created first) and clears the instance pointers.
void DestroyProgramWindows();

// The whole program block: create the windows, show startupWindow (the match runs inside it),
// destroy the windows. Needs a QApplication; the clock mode is chosen by the caller.
// `afterCreate` runs once the six windows exist, before startupWindow is shown; `beforeDestroy`
// after the match screen and startupWindow have closed, while the windows still exist.
void RunProgram(const std::function<void()>& afterCreate = {}, const std::function<void()>& beforeDestroy = {});

}  // namespace kestrava
