// The start-up window and the program block.
#include "startup_window.h"

#include <QApplication>

#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/controls.h"

namespace kestrava {

StartupWindow* startupWindow = nullptr;

namespace {
std::vector<widgets::Window*> windows;

template <class T>
T* CreateWindow(T*& instance) {
    instance = new T();
    windows.push_back(instance);
    instance->Create();
    return instance;
}
}  // namespace

StartupWindow::StartupWindow(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("startupWindow"));
    setWindowTitle(QStringLiteral("Kestrava"));
}

void StartupWindow::Created() {
    setFont(widgets::ScreenFont(11));
    SetColor(QApplication::palette().color(QPalette::Button));  // button face
    // The size is the outer size of a framed window; the frame is the window manager's.
    resize(363, 122);
    CentreOnScreen();
}

// The match has been declared by then (reset, a watched league match, the host's values):
// the match screen shows it until it is closed.
void StartupWindow::Shown() {
    matchScreen->ShowModal();
    Close();
}

void CreateProgramWindows() {
    DestroyProgramWindows();
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrava"));
    CreateWindow(startupWindow);
    CreateWindow(hostHooks);
    CreateWindow(matchScreen);
    CreateWindow(substitutionScreen);
    CreateWindow(statisticsScreen);
    CreateWindow(eventBanner);
}

const std::vector<widgets::Window*>& ProgramWindows() { return windows; }

void DestroyProgramWindows() {
    while (!windows.empty()) {
        delete windows.back();
        windows.pop_back();
    }
    startupWindow = nullptr;
    hostHooks = nullptr;
    matchScreen = nullptr;
    substitutionScreen = nullptr;
    statisticsScreen = nullptr;
    eventBanner = nullptr;
}

void RunProgram(const std::function<void()>& afterCreate, const std::function<void()>& beforeDestroy) {
    CreateProgramWindows();
    if (afterCreate) afterCreate();
    startupWindow->Show();
    if (beforeDestroy) beforeDestroy();
    DestroyProgramWindows();
}

}  // namespace kestrava
