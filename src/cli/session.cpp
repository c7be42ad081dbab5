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

#include "engine/match.h"
#include "engine/random.h"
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

namespace {

// ---- Tick log -----------------------------------------------------------------------------
class TTraceWriter {
public:
    bool Open(const QString& path, QString* error) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file_.errorString());
            return false;
        }
        QString header = QStringLiteral("tick,MatchEvent,PlayPhase,BallHolder,MatchMinute");
        for (int i = 1; i <= EntityCount; ++i) header += QStringLiteral(",X%1,Y%1,VX%1,VY%1,HasBall%1").arg(i);
        file_.write(header.toUtf8() + '\n');
        return true;
    }
    // Taken after the tick's movement and before its dispatch.
    void Write(long tick) {
        std::string line;
        Append(line, tick);
        for (long v : {long(CurrentMatch().MatchEvent), long(CurrentMatch().PlayPhase), long(CurrentMatch().BallHolder),
                       long(CurrentMatch().MatchMinute)})
            Append(line += ',', v);
        for (int i = 1; i <= EntityCount; ++i) {
            const TEntity& e = CurrentMatch().Entities[i];
            Append(line += ',', long(e.X));
            Append(line += ',', long(e.Y));
            Append(line += ',', e.VX);
            Append(line += ',', e.VY);
            Append(line += ',', long(e.HasBall ? 1 : 0));
        }
        line += '\n';
        file_.write(line.data(), qint64(line.size()));
    }
    bool IsOpen() const { return file_.isOpen(); }
    bool Close(QString* error) {
        // A full disk shows up on the last flush, so that is checked too.
        const bool ok = file_.flush() && file_.error() == QFileDevice::NoError;
        file_.close();
        if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(file_.fileName(), file_.errorString());
        return ok;
    }

private:
    // std::to_chars: the C locale whatever the process locale is (QApplication sets the
    // user's, where printf would write "0,5"), and for a double the shortest text that
    // reads back to the same bits, so the log keeps full precision.
    template <class T>
    static void Append(std::string& line, T value) {
        char buf[32];
        const auto result = std::to_chars(buf, buf + sizeof buf, value);
        line.append(buf, result.ptr);
    }

    QFile file_;
};

// ---- Recording ----------------------------------------------------------------------------
constexpr int kFrameMs = 50;  // one recorded frame; the soundtrack is as long as the frames
// Each recorded frame: a caption strip with the score, the clock and the banner word while a
// banner is up, above the pitch as the match screen last drew it.
constexpr int kStripHeight = 24;

QImage ComposeFrame() {
    const QImage& pitch = matchScreen->pitchView->Image();
    QImage frame(pitch.width(), pitch.height() + kStripHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter p(&frame);
    QFont font = widgets::ScreenFont(15, true);
    font.setStyleStrategy(QFont::NoAntialias);  // palette colours only
    p.setFont(font);
    const QRect strip(0, 0, frame.width(), kStripHeight);
    p.setPen(widgets::clYellow);
    p.drawText(strip, Qt::AlignCenter,
               matchScreen->scoreTeam1->Caption() + QStringLiteral(" - ") + matchScreen->scoreTeam2->Caption());
    p.setPen(Qt::white);
    p.drawText(strip.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, matchScreen->clock->Caption());
    if (eventBanner && eventBanner->Showing()) {
        const QString word = eventBanner->word->Caption();
        const QRect box(6, 3, 140, kStripHeight - 6);
        p.fillRect(box, Qt::white);
        p.setPen(widgets::clBlue);
        p.drawText(box, Qt::AlignCenter, word);
    }
    p.drawImage(0, kStripHeight, pitch);
    return frame;
}

// When a headless run closes the screen before the walk-off has ended: at once when the match
// is not watched (nothing moves and the clock never starts), at the asked minute, and in a cup
// match's extra time, which has no finish of its own, at CupCloseMinute.
bool CloseDue(int closeAt) {
    if (!CurrentMatch().WatchMatch) return true;
    if (closeAt > 0) return CurrentMatch().MatchMinute >= closeAt;
    return CurrentMatch().CompetitionMode == cmCupExtra && CurrentMatch().MatchMinute >= CupCloseMinute;
}

// What the host reads back after the screen has closed.
void FillHostReport(TMatchReport* report) {
    report->competitionHeader = matchScreen->competitionHeader->Caption();
    report->competition = CurrentMatch().CompetitionMode == cmLeague ? 0 : 1;
    report->roundCode = CurrentMatch().RoundCode;
    report->team1Id = CurrentMatch().Team1Id;
    report->team2Id = CurrentMatch().Team2Id;
    report->userClubId = CurrentMatch().UserClubId;
    report->userTeam = UserTeam(CurrentMatch());
    report->watched = CurrentMatch().WatchMatch;
    report->decidedGoals1 = CurrentMatch().Goals1;
    report->decidedGoals2 = CurrentMatch().Goals2;
    report->competitionMode = CurrentMatch().CompetitionMode;
    report->providerRequests = ResultRequests();
    // The closing asks the provider only for a league match closed before minute 90 and for
    // a cup match not yet decided, so its requests tell the three endings apart.
    report->endedBy = report->providerRequests == 0 ? TMatchEnd::Finished
                      : report->competition == 1    ? TMatchEnd::DecidedOnClosing
                                                    : TMatchEnd::ClosedEarly;
    report->minute = CurrentMatch().MatchMinute;
    report->tactic1 = CurrentMatch().Tactic1;
    report->tactic2 = CurrentMatch().Tactic2;
}

void FillReport(TMatchReport* report) {
    report->finalGoals1 = CurrentMatch().FinalGoals1;
    report->finalGoals2 = CurrentMatch().FinalGoals2;
    // The statistics screen's own figures, filled by its own show handler.
    statisticsScreen->Show();
    report->time = statisticsScreen->matchTime->Caption();
    const std::pair<widgets::Label*, std::pair<widgets::Label*, widgets::Label*>> rows[] = {
        {statisticsScreen->goalsTitle, {statisticsScreen->goalsTeam1, statisticsScreen->goalsTeam2}},
        {statisticsScreen->penaltiesTitle, {statisticsScreen->penaltiesTeam1, statisticsScreen->penaltiesTeam2}},
        {statisticsScreen->shotsTitle, {statisticsScreen->shotsTeam1, statisticsScreen->shotsTeam2}},
        {statisticsScreen->freeKicksTitle, {statisticsScreen->freeKicksTeam1, statisticsScreen->freeKicksTeam2}},
        {statisticsScreen->cornersTitle, {statisticsScreen->cornersTeam1, statisticsScreen->cornersTeam2}},
        {statisticsScreen->possessionTitle, {statisticsScreen->possessionTeam1, statisticsScreen->possessionTeam2}},
        {statisticsScreen->tacticsTitle, {statisticsScreen->tacticsTeam1, statisticsScreen->tacticsTeam2}},
    };
    report->figures.clear();
    for (const auto& [title, values] : rows)
        report->figures.push_back({title->Caption(), values.first->Caption(), values.second->Caption()});
    report->figures.push_back({statisticsScreen->matchTimeTitle->Caption(), report->time, QString()});
    report->header = {statisticsScreen->teamsHeader->Caption(), statisticsScreen->team1Name->Caption(),
                      statisticsScreen->team2Name->Caption()};
    statisticsScreen->Close();

    report->numbers = {
        {QStringLiteral("Голы"),
         {matchScreen->scoreTeam1->Caption().toDouble(), matchScreen->scoreTeam2->Caption().toDouble()}},
        {QStringLiteral("Пенальти"), {double(CurrentMatch().Penalties1), double(CurrentMatch().Penalties2)}},
        {QStringLiteral("Забитые пенальти"),
         {double(CurrentMatch().PenaltyGoals1), double(CurrentMatch().PenaltyGoals2)}},
        {QStringLiteral("Удары по воротам"), {double(CurrentMatch().Shots1), double(CurrentMatch().Shots2)}},
        {QStringLiteral("Штрафные"), {double(CurrentMatch().FreeKicks1), double(CurrentMatch().FreeKicks2)}},
        {QStringLiteral("Угловые"), {double(CurrentMatch().Corners1), double(CurrentMatch().Corners2)}},
        {QStringLiteral("Владение мячем (%)"),
         {statisticsScreen->possessionTeam1->Caption().toDouble(),
          statisticsScreen->possessionTeam2->Caption().toDouble()}},
    };
}

}  // namespace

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
        const QImage frame = ComposeFrame();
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
            if (!options.tracePath.isEmpty()) trace.Write(ticks);
            // A headless run never waits in Qt's event loop, so it looks for a stop signal
            // here, once a tick, after the tick is logged.
            if (StopRequested()) CloseMatchFromOutside();
            // Closed after this tick has been handled, as a user clicking now would.
            if (options.headless && !closing && CloseDue(options.closeAt)) {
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
            FillHostReport(report);
            FillReport(report);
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
