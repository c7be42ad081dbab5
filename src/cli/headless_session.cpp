// A headless match on the engine alone: no window is created. The match runs on its own
// timeline drained as fast as it goes; the tick log, the recorder (GIF, highlights and the
// frames that measure the soundtrack), sound, the closing rules and the stop-signal check
// are drivers on that same timeline, in the order the window program has always had them.
#include <QPainter>
#include <chrono>
#include <memory>

#include "cli/session.h"
#include "cli/session_parts.h"
#include "engine/flow.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "host/host_hooks.h"
#include "host/host_values.h"
#include "host/result_provider.h"
#include "media/gif_writer.h"
#include "media/highlights.h"
#include "media/sound_output.h"
#include "media/soundtrack.h"
#include "platform/stop_signals.h"
#include "render/draw_entity.h"
#include "screens/current_match.h"
#include "screens/match_figures.h"
#include "screens/pictures.h"

namespace kestrava::app {

namespace {

constexpr int RecorderTimer = FirstDriverTimer;
enum Action : int { StartRecorder = 1, CloseByRule = 2, FirstSubstitution = 100 };

class THeadlessDriver : public FlowObserver {
public:
    THeadlessDriver(const TSessionOptions& options, ResultProvider provider)
        : options_(options), provider_(std::move(provider)) {}

    // Each output's message says which option it belongs to, since two may fail together.
    bool Open(QString* error) {
        error_ = error;
        if (error_) error_->clear();
        QString message;
        if (!options_.tracePath.isEmpty() && !trace_.Open(options_.tracePath, &message))
            return Failed("--trace", message);
        pitchPicture_ = PitchPicture();
        const int width = pitchPicture_.width();
        const int height = pitchPicture_.height() + kStripHeight;
        if (!options_.recordPath.isEmpty() && !gif_.Open(options_.recordPath, width, height, &message))
            return Failed("--record", message);
        if (!options_.soundtrackPath.isEmpty() && !soundtrack_.Open(options_.soundtrackPath, &message))
            return Failed("--soundtrack", message);
        if (!options_.highlightsPath.isEmpty() && !highlights_.Open(options_.highlightsPath, width, height, &message))
            return Failed("--highlights", message);
        if (options_.sound) {
            sound_ = std::make_unique<TSoundOutput>(options_.onMessage);
            sound_->SetEnabled(true);
        }
        drawsPixels_ = gif_.IsOpen() || highlights_.IsOpen() || options_.drawUnseenFrames;
        if (drawsPixels_) pitch_ = QImage(pitchPicture_.width(), pitchPicture_.height(), QImage::Format_RGB32);
        return true;
    }

    bool Records() const { return gif_.IsOpen() || highlights_.IsOpen() || soundtrack_.IsOpen(); }

    // Every output is finished, and every one that failed is told.
    bool Finish() {
        sound_.reset();
        bool ok = true;
        QString message;
        const auto check = [&](bool closed, const char* option) {
            if (!closed) Failed(option, message);
            ok = ok && closed;
        };
        if (trace_.IsOpen()) check(trace_.Close(&message), "--trace");
        if (gif_.IsOpen()) check(gif_.Close(&message), "--record");
        if (soundtrack_.IsOpen()) check(soundtrack_.Close(frames_ * kFrameMs, &message), "--soundtrack");
        if (highlights_.IsOpen()) check(highlights_.Close(&message), "--highlights");
        return ok;
    }

    long ticks = 0;
    bool closedByRule = false;  // the closing rule has clicked the close picture

    // ---- What the flow tells ------------------------------------------------------------
    void Effect(const std::string& name) override {
        const QString cue = QString::fromStdString(name);
        // At the start of the first frame that shows the effect's moment: a frame taken at
        // the same virtual time as an event was taken just before it.
        if (soundtrack_.IsOpen()) soundtrack_.Add(frames_ * kFrameMs, cue);
        if (sound_) sound_->Play(cue);
        if (const TEffectHook hook = CurrentEffectHook()) hook(cue, true);
    }

    void FrameDue(Match& m) override {
        if (!drawsPixels_) return;
        {
            QPainter painter(&pitch_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, pitchPicture_);
        }
        TPixelBuffer buffer;
        buffer.pixels = reinterpret_cast<std::uint32_t*>(pitch_.bits());
        buffer.width = pitch_.width();
        buffer.height = pitch_.height();
        buffer.stride = static_cast<int>(pitch_.bytesPerLine() / 4);
        DrawEntities(m, buffer);
    }

    void TickMoved(Match& m) override {
        ++ticks;
        if (trace_.IsOpen()) trace_.Write(m, ticks);
        // Nothing waits in Qt's event loop here, so a stop signal is looked for once a tick,
        // after the tick is logged: the screen closes as from outside, a banner with it.
        if (StopRequested() && !m.Flow.closed) {
            CloseMatch(m, *this, provider_);
            CloseBanner(m, *this);
        }
        // Closed after this tick has been handled, as a user clicking now would.
        if (!closing_ && CloseDue(m, options_.closeAt)) {
            closing_ = true;
            m.Time.RunAt(m.Time.Now(), CloseByRule);
        }
        if (highlights_.IsOpen()) {
            // A shot is counted where it is taken; a goal or penalty is the tick's pending event.
            if (m.Shots1 + m.Shots2 > shotsSoFar_) highlights_.Moment(THighlights::TKind::Shot);
            shotsSoFar_ = m.Shots1 + m.Shots2;
            if (m.MatchEvent == mePenaltyTo1 || m.MatchEvent == mePenaltyTo2)
                highlights_.Moment(THighlights::TKind::Penalty);
            if (m.MatchEvent == meGoal) highlights_.Moment(THighlights::TKind::Goal);
        }
    }

    // The recorder samples on its own 50 ms timer, so banners (during which the tick stands
    // still) are recorded at their full length too; its frames also measure the soundtrack.
    void DriverTimer(Match& m, int id) override {
        if (id != RecorderTimer) return;
        Sample(m);
        // The match has ended and its tick has stopped: nothing will change any more, and a
        // running recorder would keep the timeline from ever running dry.
        if (m.MatchEvent == meEnded && !m.Time.Enabled(TickTimer)) m.Time.SetEnabled(RecorderTimer, false);
    }

    void DriverAction(Match& m, int id) override {
        if (id >= FirstSubstitution) {
            const std::size_t index = static_cast<std::size_t>(id - FirstSubstitution);
            if (index < options_.substitutions.size()) RaiseSubstitution(m, options_.substitutions[index].second);
        } else if (id == StartRecorder) {
            Sample(m);
            m.Time.SetEnabled(RecorderTimer, true);
        } else if (id == CloseByRule) {
            if (m.Flow.closed) return;
            // The close picture cannot be reached while a banner is up: wait.
            if (m.Flow.bannerUp) {
                m.Time.RunAt(m.Time.Now() + 50, CloseByRule);
                return;
            }
            closedByRule = true;
            ClickClose(m, *this, provider_);
        }
    }

    // Nothing is left to happen (the walk-off has ended and every timer has stopped): do what
    // the user would do and close the match with its close picture.
    void Idle(Match& m) override {
        m.Time.SetEnabled(RecorderTimer, false);
        ClickClose(m, *this, provider_);
    }

private:
    bool Failed(const char* option, const QString& message) {
        if (error_) {
            if (!error_->isEmpty()) *error_ += QLatin1Char('\n');
            *error_ += QLatin1String(option) + QStringLiteral(": ") + message;
        }
        return false;
    }

    void Sample(const Match& m) {
        ++frames_;
        if (!gif_.IsOpen() && !highlights_.IsOpen()) return;
        const QImage frame = ComposeFrame(pitch_, QString::number(DisplayedGoals(m, 1)),
                                          QString::number(DisplayedGoals(m, 2)), ClockText(m.Flow.shownMinute),
                                          m.Flow.bannerUp ? QString::fromStdString(m.Flow.bannerWord) : QString());
        if (gif_.IsOpen()) gif_.AddFrame(frame);
        if (highlights_.IsOpen()) highlights_.AddFrame(frame, m.Flow.bannerUp);
    }

    const TSessionOptions& options_;
    ResultProvider provider_;
    QString* error_ = nullptr;
    TTraceWriter trace_;
    TGifWriter gif_;
    THighlights highlights_;
    TSoundtrackWriter soundtrack_;
    std::unique_ptr<TSoundOutput> sound_;
    QImage pitchPicture_;
    QImage pitch_;  // the pitch as last drawn
    bool drawsPixels_ = false;
    long frames_ = 0;
    int shotsSoFar_ = 0;
    bool closing_ = false;
};

}  // namespace

bool RunHeadlessMatch(const TSessionOptions& options, TMatchReport* report, QString* error) {
    Match m;
    if (options.seed)
        SetRandomSeed(m.Rng, *options.seed);
    else
        UseClockSeed(m.Rng);

    // The result provider: ours from the match's seed (a clock-seeded match gets a
    // clock-seeded one), or the host's as installed.
    ResultProvider provider;
    if (options.provider == TProviderKind::Random) {
        const std::uint64_t seed =
            options.seed ? *options.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        provider = MakeRandomResultProvider(seed);
    } else {
        provider = [](int team1Id, int team2Id, int& goals1, int& goals2) {
            SimulateResult(team1Id, team2Id, goals1, goals2);
        };
    }

    THeadlessDriver driver(options, provider);
    if (!driver.Open(error)) return false;

    CreateFlow(m);
    if (driver.Records()) {
        m.Time.AddTimer(RecorderTimer, kFrameMs);
        m.Time.RunAt(0, StartRecorder);
    }
    for (std::size_t i = 0; i < options.substitutions.size(); ++i)
        m.Time.RunAt(options.substitutions[i].first, FirstSubstitution + static_cast<int>(i));
    // The start-up declares a watched league match, then the host's values go in.
    ResetMatch(m);
    m.CompetitionMode = cmLeague;
    m.WatchMatch = true;
    if (options.host) ApplyHostValues(m, *options.host);
    const QString header = CompetitionHeader(m, DesignCompetitionHeader());
    ShowMatch(m, driver);
    RunUntilIdle(m, driver);

    if (report) {
        report->ended = m.MatchEvent == meEnded;  // closing leaves the code alone
        report->ticks = driver.ticks;
        report->provider = options.provider;
        report->complete = report->ended || driver.closedByRule;
        FillReport(m, header, m.Flow.providerRequests, report);
    }
    CurrentMatch() = m;  // the program's match: what a host reads back after the session
    return driver.Finish();
}

}  // namespace kestrava::app
