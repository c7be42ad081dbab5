// A match session: seeds, clock mode, the tick log, the recorder and the highlights, and
// reading the final figures back from the statistics screen.
#include "session.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QTextStream>
#include <charconv>
#include <chrono>
#include <memory>
#include <string>

#include "cli/session_parts.h"
#include "engine/match.h"
#include "engine/random.h"
#include "host/host_checks.h"
#include "host/host_hooks.h"
#include "host/result_provider.h"
#include "media/gif_writer.h"
#include "media/highlights.h"
#include "media/sound_output.h"
#include "media/soundtrack.h"
#include "platform/stop_signals.h"
#include "screens/current_match.h"
#include "screens/event_banner.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/startup_window.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/colours.h"
#include "widgets/controls.h"
#include "widgets/timeline.h"

namespace kestrava::app {

namespace {}  // namespace

void CloseMatchFromOutside() {
    if (!matchScreen || !matchScreen->Showing()) return;
    matchScreen->Close();
    // The windows on top of it end their waits too, so the program unwinds at once.
    for (widgets::Window* screen :
         {static_cast<widgets::Window*>(eventBanner), static_cast<widgets::Window*>(statisticsScreen),
          static_cast<widgets::Window*>(substitutionScreen)})
        if (screen && screen->Showing()) screen->Close();
}

bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error) {
    // Values that mean nothing (a tactic code 7) are refused before anything starts.
    if (options.host) {
        const QString problem = HostValuesProblem(*options.host);
        if (!problem.isEmpty()) {
            if (error) *error = problem;
            return false;
        }
    }
    // A headless match needs no window; only a test that looks into the windows gets them.
    if (options.headless && !options.onWindowsCreated) return RunHeadlessMatch(options, report, error);
    ClearMatchState(CurrentMatch());
    if (options.seed)
        SetRandomSeed(CurrentMatch().Rng, *options.seed);
    else
        UseClockSeed(CurrentMatch().Rng);
    widgets::SetClockMode(options.headless ? widgets::TimelineMode::Drained : widgets::TimelineMode::Paced,
                          options.speed);
    widgets::ResetTimeline();
    widgets::SetScreenZoom(widgets::kMinZoom);  // a headless match is always drawn at its own size

    TTraceWriter trace;
    TGifWriter gif;
    THighlights highlights;
    std::unique_ptr<widgets::Timer> recorder;
    long ticks = 0;
    bool closing = false;       // the run's closing rule has fired
    bool closedByRule = false;  // ... and has clicked the close picture
    std::function<void()> closeNow = [&] {
        if (!matchScreen->Showing()) return;
        // The close picture cannot be reached while a banner or a side screen is up: wait.
        if (eventBanner->Showing() || statisticsScreen->Showing() || substitutionScreen->Showing()) {
            widgets::RunAt(widgets::Now() + 50, closeNow);
            return;
        }
        closedByRule = true;
        matchScreen->CloseButtonClicked();
    };
    // Each output's message says which option it belongs to, since two may fail together.
    const auto failed = [error](const char* option, const QString& message) {
        if (!error) return;
        if (!error->isEmpty()) *error += QLatin1Char('\n');
        *error += QLatin1String(option) + QStringLiteral(": ") + message;
    };
    QString message;
    if (error) error->clear();
    if (!options.tracePath.isEmpty() && !trace.Open(options.tracePath, &message)) {
        failed("--trace", message);
        return false;
    }
    if (!options.recordPath.isEmpty()) {
        const QImage pitch = PitchPicture();
        if (!gif.Open(options.recordPath, pitch.width(), pitch.height() + kStripHeight, &message)) {
            failed("--record", message);
            return false;
        }
    }
    TSoundtrackWriter soundtrack;
    if (!options.soundtrackPath.isEmpty() && !soundtrack.Open(options.soundtrackPath, &message)) {
        failed("--soundtrack", message);
        return false;
    }
    std::unique_ptr<TSoundOutput> sound;
    TEffectHook hostHook;
    long frames = 0;
    if (!options.highlightsPath.isEmpty()) {
        const QImage pitch = PitchPicture();
        if (!highlights.Open(options.highlightsPath, pitch.width(), pitch.height() + kStripHeight, &message)) {
            failed("--highlights", message);
            return false;
        }
    }
    // Every sampled frame goes to the recording and through the highlights' ring.
    // It also counts the frames that measure the soundtrack.
    const auto sample = [&] {
        ++frames;
        if (!gif.IsOpen() && !highlights.IsOpen()) return;
        const QImage frame =
            ComposeFrame(matchScreen->pitchView->Image(), QString::number(DisplayedGoals(CurrentMatch(), 1)),
                         QString::number(DisplayedGoals(CurrentMatch(), 2)), matchScreen->clock->Caption(),
                         eventBanner && eventBanner->Showing() ? eventBanner->word->Caption() : QString());
        if (gif.IsOpen()) gif.AddFrame(frame);
        if (highlights.IsOpen()) highlights.AddFrame(frame, eventBanner && eventBanner->Showing());
    };
    int shotsSoFar = 0;

    const auto afterCreate = [&] {
        if (!options.headless) widgets::SetScreenZoom(WindowStartZoom(options.zoom));
        matchScreen->DrawsPixels = !options.headless || gif.IsOpen() || highlights.IsOpen() || options.drawUnseenFrames;
        if (options.onWindowsCreated) options.onWindowsCreated();
        matchScreen->OnTickMoved = [&] {
            ++ticks;
            if (!options.tracePath.isEmpty()) trace.Write(CurrentMatch(), ticks);
            // A headless run never waits in Qt's event loop, so it looks for a stop signal
            // here, once a tick, after the tick is logged.
            if (StopRequested()) CloseMatchFromOutside();
            // Closed after this tick has been handled, as a user clicking now would.
            if (options.headless && !closing && CloseDue(CurrentMatch(), options.closeAt)) {
                closing = true;
                widgets::RunAt(widgets::Now(), closeNow);
            }
            if (highlights.IsOpen()) {
                // A shot is counted where it is taken; a goal or penalty is the tick's pending event.
                if (CurrentMatch().Shots1 + CurrentMatch().Shots2 > shotsSoFar)
                    highlights.Moment(THighlights::TKind::Shot);
                shotsSoFar = CurrentMatch().Shots1 + CurrentMatch().Shots2;
                if (CurrentMatch().MatchEvent == mePenaltyTo1 || CurrentMatch().MatchEvent == mePenaltyTo2)
                    highlights.Moment(THighlights::TKind::Penalty);
                if (CurrentMatch().MatchEvent == meGoal) highlights.Moment(THighlights::TKind::Goal);
            }
        };
        // Sound: in the window always ready for the M key; headless only when asked for.
        if (!options.headless || options.sound) {
            sound = std::make_unique<TSoundOutput>(options.onMessage);
            sound->SetEnabled(options.sound);
            // M, taken with the other watching keys on every screen, flips it and keeps the
            // choice as the setting.
            if (!options.headless)
                matchScreen->ToggleSound = [&sound] {
                    sound->SetEnabled(!sound->Enabled());
                    StoreSoundEnabled(sound->Enabled());
                    return sound->Enabled();
                };
        }
        if (sound || soundtrack.IsOpen()) {
            // Plugged in as a host would, in front of any hook already installed.
            hostHook = CurrentEffectHook();
            SetEffectHook([&](const QString& name, bool flag) {
                // At the start of the first frame that shows the effect's moment: a frame
                // taken at the same virtual time as an event was taken just before it.
                if (soundtrack.IsOpen()) soundtrack.Add(frames * kFrameMs, name);
                if (sound) sound->Play(name);
                if (hostHook) hostHook(name, flag);
            });
        }
        if (gif.IsOpen() || highlights.IsOpen() || soundtrack.IsOpen()) {
            // The recorder samples the screen on its own 50 ms timer, so banners (during which
            // the match tick stands still) are recorded at their full length too. Its frames
            // also measure the soundtrack, so the two always have the same length.
            recorder = std::make_unique<widgets::Timer>(
                [&] {
                    sample();
                    // The match has ended and its tick has stopped: nothing will change any more,
                    // and a running recorder would keep the timeline from ever running dry.
                    if (CurrentMatch().MatchEvent == meEnded && !matchScreen->tickTimer.Enabled())
                        recorder->SetEnabled(false);
                },
                kFrameMs);
            widgets::RunAt(0, [&] {
                sample();
                recorder->SetEnabled(true);
            });
        }
        for (const auto& [at, listPosition] : options.substitutions)
            widgets::RunAt(at, [listPosition] { matchScreen->RaiseSubstitution(listPosition); });
        // Once nothing is left to happen (the walk-off has ended and every timer has
        // stopped), do what the user would do: close the match screen with its close picture.
        // Only the drained timeline ever runs dry; a watched window waits for the user.
        widgets::SetIdleHandler([&] {
            if (recorder) recorder->SetEnabled(false);
            if (matchScreen->Showing()) matchScreen->CloseButtonClicked();
        });
    };
    const auto beforeDestroy = [&] {
        widgets::SetIdleHandler({});
        matchScreen->ToggleSound = {};
        if (recorder) recorder->SetEnabled(false);
        if (report) {
            report->ended = CurrentMatch().MatchEvent == meEnded;  // closing the screen leaves the code alone
            report->ticks = ticks;
            report->provider = options.provider;
            report->complete = !options.headless || report->ended || closedByRule;
            FillReport(CurrentMatch(), matchScreen->competitionHeader->Caption(), ResultRequests(), report);
        }
    };

    SetHostValues(options.host);
    ResetResultRequests();
    if (options.provider == TProviderKind::Random) {
        // Its own stream, from the match's seed; a clock-seeded match gets a clock-seeded one.
        const std::uint64_t seed =
            options.seed ? *options.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        SetResultProvider(MakeRandomResultProvider(seed));
    }
    RunProgram(afterCreate, beforeDestroy);
    SetHostValues(std::nullopt);
    if (options.provider == TProviderKind::Random) SetResultProvider({});

    recorder.reset();
    if (sound || soundtrack.IsOpen()) SetEffectHook(hostHook);
    sound.reset();
    // Every output is finished, and every one that failed is told.
    bool ok = true;
    const auto check = [&](bool closed, const char* option) {
        if (!closed) failed(option, message);
        ok = ok && closed;
    };
    if (trace.IsOpen()) check(trace.Close(&message), "--trace");
    if (gif.IsOpen()) check(gif.Close(&message), "--record");
    if (soundtrack.IsOpen()) check(soundtrack.Close(frames * kFrameMs, &message), "--soundtrack");
    if (highlights.IsOpen()) check(highlights.Close(&message), "--highlights");
    return ok;
}

}  // namespace kestrava::app
