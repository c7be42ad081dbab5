// Kestrava: the program's main block. Creates the application and runs the one match in a
// window, its timers paced by the wall clock.
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "Unit1/startup.h"
#include "ui/timeline.h"

namespace {

void PrintNoDisplay() {
    std::fputs(
        "kestrava: no display found. Kestrava shows its match in a window; without a display,\n"
        "run it inside a virtual X server:  xvfb-run -a build/kestrava\n",
        stderr);
}

bool PlatformRequested() { return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"); }

}  // namespace

int main(int argc, char** argv) {
    // Without a display and without an explicit platform, Qt would stop with a terse error.
    if (!PlatformRequested() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        PrintNoDisplay();
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !PlatformRequested()) {
        PrintNoDisplay();
        return EXIT_FAILURE;
    }
    kestrava::ui::SetClockMode(kestrava::ui::TClockMode::Paced);
    kestrava::RunProgram();
    return EXIT_SUCCESS;
}
