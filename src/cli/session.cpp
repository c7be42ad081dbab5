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
#include "engine/random_result.h"
#include "host/result_hooks.h"
#include "view/texts.h"

namespace kestrava::app {

namespace {

// The result provider: ours from the match's seed (a clock-seeded match gets a clock-seeded
// one), or the host's as installed.
ResultProvider SessionProvider(const SessionOptions& options) {
    if (options.provider == ProviderKind::Random) {
        const std::uint64_t seed =
            options.seed ? *options.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        return MakeRandomResultProvider(seed);
    }
    return SimulateResult;
}

}  // namespace

bool RunMatchSession(const SessionOptions& options, MatchReport* report, QString* error) {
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
    MatchFileSaver saver;
    if (!options.saveMatchPath.isEmpty()) {
        QString message = QStringLiteral("cannot save a match seeded from the clock: give it a seed");
        if (!options.seed || !saver.Open(options.saveMatchPath, &message)) {
            if (error) *error = QStringLiteral("--save-match: ") + message;
            return false;
        }
    }
    SessionDriver driver(options, SessionProvider(options));
    if (!driver.Open(error)) return false;

    // Seeded, its flow created, the recorder and substitutions on its timeline, declared with
    // the host's values, its user's team and squads, and a match file's actions to perform
    // where they came.
    driver.Prepare(m, {options.seed, options.host, options.script, options.squads, options.userTeam});
    const std::string header = view::CompetitionHeader(m, view::DesignCompetitionHeader());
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
    const bool finished = driver.Finish(m);
    QString message;
    const bool saved = !saver.IsOpen() || saver.Save(m, options, &message);
    if (!saved && error) *error += (error->isEmpty() ? QString() : QStringLiteral("\n")) + "--save-match: " + message;
    return finished && saved;
}

}  // namespace kestrava::app
