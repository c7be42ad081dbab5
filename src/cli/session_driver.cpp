// The session's observer and drivers on the match's timeline: tick log, recorder, sound,
// headless substitutions and closing, stop signals.
#include "session_driver.h"

#include <string>

#include "cli/chances_chart.h"
#include "engine/futures.h"
#include "host/result_hooks.h"
#include "media/sound_output.h"
#include "platform/stop_signals.h"
#include "render/draw_entity.h"
#include "render/pitch.h"
#include "render/png_writer.h"
#include "view/texts.h"

namespace kestrava::app {

using view::FirstScheduledSubstitution;
using view::RecorderTimer;
using view::StartRecorder;

SessionDriver::SessionDriver(const SessionOptions& options, ResultProvider provider)
    : MatchDriver(std::move(provider), options.watcher), options_(options) {
    if (options.headless) UseClosingRule(options.closeAt);
}

SessionDriver::~SessionDriver() = default;

bool SessionDriver::Open(QString* error) {
    error_ = error;
    if (error_) error_->clear();
    QString message;
    if (!options_.tracePath.isEmpty() && !trace_.Open(options_.tracePath, &message)) return Failed("--trace", message);
    const int width = PitchPictureWidth;
    const int height = PitchPictureHeight + kStripHeight;
    if (!options_.recordPath.isEmpty() && !gif_.Open(options_.recordPath, width, height, &message))
        return Failed("--record", message);
    if (!options_.soundtrackPath.isEmpty() && !soundtrack_.Open(options_.soundtrackPath, &message))
        return Failed("--soundtrack", message);
    if (!options_.highlightsPath.isEmpty() && !highlights_.Open(options_.highlightsPath, width, height, &message))
        return Failed("--highlights", message);
    // Sound: in the window always ready for the M key; headless only when asked for.
    if (!options_.headless || options_.sound) {
        sound_ = std::make_unique<SoundOutput>(options_.onMessage);
        sound_->SetEnabled(options_.sound);
    }
    // Opened now, so that a chart that cannot be written is told before the match is played.
    if (!options_.chancesChartPath.isEmpty() &&
        !chancesChart_.Open(options_.chancesChartPath, OutputFile::Keep::Whole, &message))
        return Failed("--chances-chart", message);
    if (!options_.heatmapPath.isEmpty()) {
        if (!heatmap_.Open(options_.heatmapPath, OutputFile::Keep::Whole, &message)) return Failed("--heatmap", message);
        heatMaps_ = std::make_unique<HeatMaps>();
    }
    drawsPixels_ = gif_.IsOpen() || highlights_.IsOpen() || options_.drawUnseenFrames;
    if (drawsPixels_) {
        pitchPicture_ = RgbImage(PitchPictureWidth, PitchPictureHeight, PitchBlack);
        DrawPitch(pitchPicture_.Buffer());
        pitch_ = pitchPicture_;
    }
    return true;
}

void SessionDriver::Schedule(Match& m) {
    if (gif_.IsOpen() || highlights_.IsOpen() || soundtrack_.IsOpen()) {
        m.Time.AddTimer(RecorderTimer, kFrameMs);
        m.Time.RunAt(0, StartRecorder);
    }
    for (std::size_t i = 0; i < options_.substitutions.size(); ++i)
        m.Time.RunAt(options_.substitutions[i].first, FirstScheduledSubstitution + static_cast<int>(i));
}

bool SessionDriver::Finish(const Match& m) {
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
    if (chancesChart_.IsOpen()) {
        const QByteArray png = ChancesChartPng(
            chances, QStringLiteral("Chances from %1 futures a minute, seed %2").arg(options_.chances).arg(chartSeed_));
        if (png.isEmpty()) {
            chancesChart_.Drop();
            message = QStringLiteral("the picture could not be made");
            check(false, "--chances-chart");
        } else {
            chancesChart_.Write(png.constData(), png.size());
            check(chancesChart_.Close(&message), "--chances-chart");
        }
    }
    if (heatmap_.IsOpen()) {
        RgbImage sheet = heatMaps_->Sheet(m);
        const std::vector<std::uint8_t> png = EncodePng(sheet.Buffer());
        heatmap_.Write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
        check(heatmap_.Close(&message), "--heatmap");
    }
    return ok;
}

bool SessionDriver::ToggleSound() {
    if (!sound_) return false;
    sound_->SetEnabled(!sound_->Enabled());
    StoreSoundEnabled(sound_->Enabled());
    return sound_->Enabled();
}

void SessionDriver::PlaySoundOnly(const QString& name) {
    if (sound_) sound_->Play(name);
}

void SessionDriver::Effect(const std::string& name) {
    const QString cue = QString::fromStdString(name);
    // At the start of the first frame that shows the effect's moment: a frame taken at the
    // same virtual time as an event was taken just before it.
    if (soundtrack_.IsOpen()) soundtrack_.Add(frames_ * kFrameMs, cue);
    if (sound_) sound_->Play(cue);
    if (const EffectHook hook = CurrentEffectHook()) hook(name);
    RelayObserver::Effect(name);
}

void SessionDriver::FrameDue(Match& m) {
    RelayObserver::FrameDue(m);
    if (!drawsPixels_) return;
    pitch_.pixels = pitchPicture_.pixels;
    DrawEntities(m, pitch_.Buffer());
}

void SessionDriver::TickMoved(Match& m) {
    ++ticks;
    if (trace_.IsOpen()) trace_.Write(m, ticks);
    if (heatMaps_) heatMaps_->Sample(m);
    // A headless run never waits in Qt's event loop, so a stop signal is looked for once a
    // tick, after the tick is logged: the match closes as from outside, a banner with it.
    if (StopRequested() && !m.Flow.closed) Stop(m);
    // A headless run's closing rule (the view's driver).
    ApplyClosingRule(m);
    if (highlights_.IsOpen()) {
        // A shot is counted where it is taken; a goal or penalty is the tick's pending event.
        if (m.Shots1 + m.Shots2 > shotsSoFar_) highlights_.Moment(Highlights::Kind::Shot);
        shotsSoFar_ = m.Shots1 + m.Shots2;
        if (m.MatchEvent == mePenaltyTo1 || m.MatchEvent == mePenaltyTo2) highlights_.Moment(Highlights::Kind::Penalty);
        if (m.MatchEvent == meGoal) highlights_.Moment(Highlights::Kind::Goal);
    }
    RelayObserver::TickMoved(m);
}

// The recorder samples on its own 50 ms timer, so banners (during which the tick stands
// still) are recorded at their full length too; its frames also measure the soundtrack.
void SessionDriver::DriverTimer(Match& m, int id) {
    if (id != RecorderTimer) return;
    Sample(m);
    // The match has ended and its tick has stopped: nothing will change any more, and a
    // running recorder would keep the timeline from ever running dry.
    if (m.MatchEvent == meEnded && !m.Time.Enabled(TickTimer)) m.Time.SetEnabled(RecorderTimer, false);
}

void SessionDriver::DriverAction(Match& m, int id) {
    if (id >= FirstScheduledSubstitution) {
        const std::size_t index = static_cast<std::size_t>(id - FirstScheduledSubstitution);
        if (index < options_.substitutions.size()) RaiseSubstitution(m, options_.substitutions[index].second);
    } else if (id == StartRecorder) {
        Sample(m);
        m.Time.SetEnabled(RecorderTimer, true);
    } else {
        MatchDriver::DriverAction(m, id);  // the closing rule's close
    }
}

// Nothing is left to happen: the recorder stops too, and the match is closed as the user
// would close it. Only a match nobody watches in real time ever runs dry; a watched window
// waits for the user.
void SessionDriver::Idle(Match& m) {
    m.Time.SetEnabled(RecorderTimer, false);
    MatchDriver::Idle(m);
}

bool SessionDriver::Failed(const char* option, const QString& message) {
    if (error_) {
        if (!error_->isEmpty()) *error_ += QLatin1Char('\n');
        *error_ += QLatin1String(option) + QStringLiteral(": ") + message;
    }
    return false;
}

// Once a minute of the clock, until the match has closed (after the walk-off the clock stands
// still); the match is only read.
void SessionDriver::CountChancesBetweenSteps(const Match& m) {
    countingChances_ = true;
    CountChances(m);
}

void SessionDriver::EntryRun(Match& m) {
    if (countingChances_) CountChances(m);
    MatchDriver::EntryRun(m);
}

void SessionDriver::CountChances(const Match& m) {
    if (m.Flow.closed || m.Flow.shownMinute == chancesMinute_) return;
    chancesMinute_ = m.Flow.shownMinute;
    chartSeed_ = m.Rng.SeedValue;
    const FutureTally t = PlayFutures(m, m.Rng.SeedValue, options_.chances, 0);
    const double n = t.futures > 0 ? t.futures : 1;
    ChancesPoint c;
    c.minute = t.minute;
    c.goals1 = t.goalsNow1;
    c.goals2 = t.goalsNow2;
    c.futures = t.futures;
    c.team1 = t.wins1 / n;
    c.draw = t.draws / n;
    c.team2 = t.wins2 / n;
    c.cup = t.cup;
    c.through1 = t.through1 / n;
    c.through2 = t.through2 / n;
    c.decidedOnClosing = t.decidedOnClosing / n;
    c.expectedGoals1 = (t.goals1 - std::int64_t(t.goalsNow1) * t.futures) / n;
    c.expectedGoals2 = (t.goals2 - std::int64_t(t.goalsNow2) * t.futures) / n;
    chances.push_back(c);
}

void SessionDriver::Sample(const Match& m) {
    ++frames_;
    if (!gif_.IsOpen() && !highlights_.IsOpen()) return;
    ComposeFrame(pitch_, std::to_string(DisplayedGoals(m, 1)), std::to_string(DisplayedGoals(m, 2)),
                 view::ClockText(m.Flow.shownMinute), m.Flow.bannerUp ? m.Flow.bannerWord : std::string(), frame_);
    if (gif_.IsOpen()) gif_.AddFrame(frame_);
    if (highlights_.IsOpen()) highlights_.AddFrame(frame_, m.Flow.bannerUp);
}

}  // namespace kestrava::app
