// The start-up window and the program block.
#include "startup_window.h"

#include <QApplication>

#include "engine/match.h"
#include "engine/restarts.h"
#include "host/host_hooks.h"
#include "host/host_values.h"
#include "screens/current_match.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/controls.h"

namespace kestrava {

TForm1* Form1 = nullptr;

namespace {
std::vector<ui::TForm*> windows;

template <class T>
T* CreateWindow(T*& instance) {
    instance = new T();
    windows.push_back(instance);
    instance->Create();
    return instance;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : ui::TForm(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrava"));
}

void TForm1::FormCreate() {
    setFont(ui::ScreenFont(11));
    SetColor(QApplication::palette().color(QPalette::Button));  // button face
    // The size is the outer size of a framed window; the frame is the window manager's.
    resize(363, 122);
    CentreOnScreen();
}

void TForm1::FormShow() {
    // ResetMatch runs while WatchMatch is still false; the match screen's FormShow reads
    // CompetitionMode and WatchMatch, so both are set before it is shown.
    ResetMatch(CurrentMatch());
    CurrentMatch().CompetitionMode = cmLeague;
    CurrentMatch().WatchMatch = true;
    // A host (the command line) fills in its own ids, competition, round, user's club and
    // watching here, where a host game sets them: after the reset, before the screen shows.
    ApplyHostValues();
    Form10->ShowModal();
    Close();
}

void CreateProgramWindows() {
    DestroyProgramWindows();
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrava"));
    CreateWindow(Form1);
    CreateWindow(fmMainMenu);
    CreateWindow(Form10);
    CreateWindow(fmChange);
    CreateWindow(fmStat);
    CreateWindow(fmResults);
}

const std::vector<ui::TForm*>& ProgramWindows() { return windows; }

void DestroyProgramWindows() {
    while (!windows.empty()) {
        delete windows.back();
        windows.pop_back();
    }
    Form1 = nullptr;
    fmMainMenu = nullptr;
    Form10 = nullptr;
    fmChange = nullptr;
    fmStat = nullptr;
    fmResults = nullptr;
}

void RunProgram(const std::function<void()>& afterCreate, const std::function<void()>& beforeDestroy) {
    CreateProgramWindows();
    if (afterCreate) afterCreate();
    Form1->Show();
    if (beforeDestroy) beforeDestroy();
    DestroyProgramWindows();
}

}  // namespace kestrava
