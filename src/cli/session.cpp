// A match session: the match on the engine, the session's outputs as a driver on its
// timeline, and either nobody watching (the timeline drained as fast as it goes) or the
// program's windows (session_windows.h), which show the match and pace it against the wall
// clock.
#include "session.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "cli/match_files.h"
#include "cli/session_driver.h"
#include "cli/session_parts.h"
#include "cli/session_windows.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/random.h"
#include "engine/random_result.h"
#include "engine/user_actions.h"
#include "host/host_checks.h"
#include "host/result_hooks.h"
#include "view/texts.h"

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

}  // namespace

namespace {

// RunUntilIdle, with the match's futures played between two of its steps whenever the clock
// has come to a new minute: the moment MatchEngine::AdvanceToMinute stops at, so the figures
// are the ones a host asking there is given.
void RunCountingChances(Match& m, TSessionDriver& driver) {
    driver.CountChances(m);
    while (FlowRunning(m)) {
        if (m.Time.Empty()) {
            PlayRestOfScript(m, driver);
            if (!FlowRunning(m)) return;
            if (!m.Time.Empty()) continue;
            driver.Idle(m);
            if (!FlowRunning(m) || m.Time.Empty()) return;
            continue;
        }
        RunNext(m, driver);
        driver.CountChances(m);
    }
}

}  // namespace

bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error) {
    // Values that mean nothing (a tactic code 7) are refused before anything starts.
    if (options.host) {
        const QString problem = HostValuesProblem(*options.host);
        if (!problem.isEmpty()) {
            if (error) *error = problem;
            return false;
        }
    }
    auto match = std::make_unique<Match>();
    Match& m = *match;
    if (options.seed)
        SetRandomSeed(m.Rng, *options.seed);
    else
        UseClockSeed(m.Rng);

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

    CreateFlow(m);
    driver.Schedule(m);
    DeclareMatch(m, options.host);
    NameUserTeam(m, options.userTeam);
    DeclareSquads(m, options.squads[0], options.squads[1]);
    SetScript(m, options.script);  // a match file's actions, performed where they came
    const QString header = QString::fromStdString(view::CompetitionHeader(m, view::DesignCompetitionHeader()));
    // A headless match needs no window; only a test that looks into the windows gets them.
    if (options.headless && !options.onWindowsCreated) {
        ShowMatch(m, driver);
        if (options.chances > 0)
            RunCountingChances(m, driver);
        else
            RunUntilIdle(m, driver);
    } else {
        PlayInWindows(m, driver, options);
    }

    if (report) {
        report->ended = m.MatchEvent == meEnded;  // closing leaves the code alone
        report->ticks = driver.ticks;
        report->provider = options.provider;
        report->complete = !options.headless || report->ended || driver.closedByRule;
        FillReport(m, header, m.Flow.providerRequests, report);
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
