// The start-up window and the program block.
#include "startup.h"

#include <QApplication>

#include "app/current_match.h"
#include "engine/match.h"
#include "engine/restarts.h"
#include "uChange/change_screen.h"
#include "uDolmar/host_values.h"
#include "uDolmar/main_menu.h"
#include "uResults/banner.h"
#include "uStatistics/stat_screen.h"
#include "uVisual2/match_screen.h"
#include "ui/controls.h"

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
