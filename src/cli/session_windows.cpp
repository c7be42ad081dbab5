// The desktop program's windows showing a session's match: the start-up, the match screen on
// top of it and the screens it opens, paced against the wall clock (or drained, for a test
// that looks into a headless match's windows).
#include "cli/session_windows.h"

#include <cstdio>

#include "screens/event_banner.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/startup_window.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava::app {

namespace {

// A notice for the user (default: standard error).
void Notice(const SessionOptions& options, const QString& text) {
    if (options.onMessage)
        options.onMessage(text);
    else
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
}

// The window's zoom at the start: --zoom when the window fits the screen at it, else the
// largest zoom that fits, said in one line; without --zoom the one remembered (which
// WindowStartZoom fits quietly, as the screen may have changed since).
int WindowZoom(const SessionOptions& options) {
    const int zoom = WindowStartZoom(options.zoom);
    if (options.zoom > zoom) {
        const QSize asked = matchScreen->BaseSize() * options.zoom, free = widgets::WindowArea().size();
        Notice(options, QStringLiteral("--zoom %1 would make the window %2 x %3, larger than the screen (%4 x %5 "
                                       "free): zoom %6 is used.")
                            .arg(options.zoom)
                            .arg(asked.width())
                            .arg(asked.height())
                            .arg(free.width())
                            .arg(free.height())
                            .arg(zoom));
    }
    return zoom;
}

}  // namespace

// The match screen paces the match; the driver hears everything after it.
void PlayInWindows(Match& m, SessionDriver& driver, const SessionOptions& options) {
    widgets::SetClockMode(options.headless ? widgets::TimelineMode::Drained : widgets::TimelineMode::Paced,
                          options.speed);
    widgets::ResetTimeline();
    widgets::SetScreenZoom(widgets::kMinZoom);  // a headless match is always drawn at its own size
    const auto afterCreate = [&] {
        if (!options.headless) widgets::SetScreenZoom(WindowZoom(options));
        matchScreen->Watch(m, &driver, driver.Provider());
        driver.SetFront(matchScreen);
        // M, taken with the other watching keys on every screen, flips the sound and keeps the
        // choice as the setting.
        if (!options.headless) {
            matchScreen->ToggleSound = [&driver] { return driver.ToggleSound(); };
            matchScreen->ReplaySound = [&driver](const QString& name) { driver.PlaySoundOnly(name); };
        }
        if (options.onWindowsCreated) options.onWindowsCreated();
        // Only a drained timeline runs dry: once nothing is left to happen, do what the user
        // would do.
        widgets::SetIdleHandler([&] {
            if (!m.Flow.closed) driver.Idle(m);
        });
    };
    const auto beforeDestroy = [&] {
        widgets::SetIdleHandler({});
        matchScreen->ToggleSound = {};
        matchScreen->ReplaySound = {};
        driver.SetFront(&driver);
    };
    RunProgram(afterCreate, beforeDestroy);
}

void CloseMatchFromOutside() {
    if (!matchScreen || !matchScreen->Showing()) return;
    matchScreen->Close();
    // The side screens on top of it end their waits too, so the program unwinds at once.
    for (widgets::Window* screen :
         {static_cast<widgets::Window*>(statisticsScreen), static_cast<widgets::Window*>(substitutionScreen)})
        if (screen && screen->Showing()) screen->Close();
}

}  // namespace kestrava::app
