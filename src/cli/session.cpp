// A match session: the match on the engine, the session's outputs as a driver on its
// timeline, and either nobody watching (the timeline drained as fast as it goes) or the
// program's windows, which show the match and pace it against the wall clock.
#include "session.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "cli/match_files.h"
#include "cli/session_driver.h"
#include "cli/session_parts.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/random_result.h"
#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/match_figures.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/startup_window.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava::app {

namespace {

// The result provider: ours from the match's seed (a clock-seeded match gets a clock-seeded
// one), or the host's as installed.
ResultProvider SessionProvider(const TSessionOptions& options) {
    if (options.provider == TProviderKind::Random) {
        const std::uint64_t seed =
            options.seed ? *options.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        return MakeRandomResultProvider(seed);
    }
    return SimulateResult;
}

// A notice for the user (default: standard error).
void Notice(const TSessionOptions& options, const QString& text) {
    if (options.onMessage)
        options.onMessage(text);
    else
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
}

// The window's zoom at the start: --zoom when the window fits the screen at it, else the
// largest zoom that fits, said in one line; without --zoom the one remembered (which
// WindowStartZoom fits quietly, as the screen may have changed since).
int WindowZoom(const TSessionOptions& options) {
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

// The program's windows show the match: the start-up, the match screen on top of it and the
// screens it opens. The match screen paces the match; the driver hears everything after it.
void PlayInWindows(Match& m, TSessionDriver& driver, const TSessionOptions& options) {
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
        driver.SetFront(nullptr);
    };
    RunProgram(afterCreate, beforeDestroy);
}

}  // namespace

void CloseMatchFromOutside() {
    if (!matchScreen || !matchScreen->Showing()) return;
    matchScreen->Close();
    // The side screens on top of it end their waits too, so the program unwinds at once.
    for (widgets::Window* screen :
         {static_cast<widgets::Window*>(statisticsScreen), static_cast<widgets::Window*>(substitutionScreen)})
        if (screen && screen->Showing()) screen->Close();
}

bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error) {
    // Values that mean nothing (a tactic code 7) are refused before anything starts.
    if (options.host) {
        const std::vector<std::string> problems = HostValuesProblems(*options.host);
        if (!problems.empty()) {
            if (error) *error = QString::fromStdString(JoinProblems(problems, "\n"));
            return false;
        }
    }
    auto match = std::make_unique<Match>();
    Match& m = *match;

    // The match file is checked with the other outputs, before the match: a file that cannot
    // be written is told now, not after the whole match has been played.
    TMatchFileSaver saver;
    if (!options.saveMatchPath.isEmpty()) {
        QString message = QStringLiteral("cannot save a match seeded from the clock: give it a seed");
        if (!options.seed || !saver.Open(options.saveMatchPath, &message)) {
            if (error) *error = QStringLiteral("--save-match: ") + message;
            return false;
        }
    }
    TSessionDriver driver(options, SessionProvider(options));
    if (!driver.Open(error)) return false;

    // Seeded, its flow created, the recorder and substitutions on its timeline, declared with
    // the host's values, its user's team and squads, and a match file's actions to perform
    // where they came.
    driver.Prepare(m, {options.seed, options.host, options.script, options.squads, options.userTeam});
    const QString header = CompetitionHeader(m, DesignCompetitionHeader());
    // A headless match needs no window; only a test that looks into the windows gets them.
    if (options.headless && !options.onWindowsCreated) {
        ShowMatch(m, driver);
        // The futures are played between two steps of the match where its clock has come to a
        // new minute (--chances): before the first and after each step.
        if (options.chances > 0) driver.CountChancesBetweenSteps(m);
        driver.RunUntilIdle(m);
    } else {
        PlayInWindows(m, driver, options);
    }

    if (report) {
        FillReport(m, header, report);
        report->ticks = driver.ticks;
        report->provider = options.provider;
        report->complete = !options.headless || report->result.walkedOff || driver.ClosedByDriver();
        report->chances = driver.chances;
    }
    if (options.finalMatch) *options.finalMatch = m;
    const bool finished = driver.Finish();
    QString message;
    const bool saved = !saver.IsOpen() || saver.Save(m, options, &message);
    if (!saved && error) *error += (error->isEmpty() ? QString() : QStringLiteral("\n")) + "--save-match: " + message;
    return finished && saved;
}

}  // namespace kestrava::app
