// What a match session adds to the match, whoever shows it (the match window or nobody): the
// tick log, the recorder (GIF, highlights and the frames that measure the soundtrack), sound,
// the substitutions of a headless run, and the stop-signal check, over the view's driver of a
// match (its start, closing rule, a match file's closes). All of it runs as an observer and as
// drivers on the match's own timeline, so its order among the match's timers is fixed and the
// same with a window or without.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/session_options.h"
#include "cli/session_parts.h"
#include "engine/flow.h"
#include "media/gif_writer.h"
#include "media/heat_maps.h"
#include "media/highlights.h"
#include "media/soundtrack.h"
#include "platform/output_file.h"
#include "view/match_driver.h"

namespace kestrava::app {

class SoundOutput;

// Passes everything the match tells on to the options' watcher (a test's probes), after its own.
class SessionDriver : public view::MatchDriver {
public:
    SessionDriver(const SessionOptions& options, ResultProvider provider);
    ~SessionDriver() override;

    // Opens every output asked for; each message says which option it belongs to, since two
    // may fail together.
    bool Open(QString* error);
    // Every output is finished, and every one that failed is told.
    bool Finish(const Match& m);

    // Sound on or off (the window's M key); false when the session has no sound output.
    bool ToggleSound();
    // Plays a sound live only (a moment seen again): not the match's, so not in the soundtrack.
    void PlaySoundOnly(const QString& name);

    long ticks = 0;
    // What the match's futures said at each new minute of its clock (with options' chances).
    std::vector<ChancesPoint> chances;
    // Plays the futures when the clock shows a minute it has not been played at yet: now, and
    // from now on between two steps of the match (after each entry the run loops run), where
    // MatchEngine::AdvanceToMinute stops, so the figures are the ones a host asking there is
    // given.
    void CountChancesBetweenSteps(const Match& m);
    void EntryRun(Match& m) override;

    void Effect(const std::string& name) override;
    void FrameDue(Match& m) override;
    void TickMoved(Match& m) override;
    void DriverTimer(Match& m, int id) override;
    void DriverAction(Match& m, int id) override;
    void Idle(Match& m) override;

protected:
    // Puts the recorder and the substitutions on the match's timeline as it starts.
    void Schedule(Match& m) override;

private:
    bool Failed(const char* option, const QString& message);
    void Sample(const Match& m);

    const SessionOptions& options_;
    QString* error_ = nullptr;
    TraceWriter trace_;
    GifWriter gif_;
    Highlights highlights_;
    SoundtrackWriter soundtrack_;
    std::unique_ptr<SoundOutput> sound_;
    // Drawn only when frames are: the pitch picture, the pitch as last drawn, and the
    // recorder's frame.
    RgbImage pitchPicture_;
    RgbImage pitch_;
    RgbImage frame_;
    bool drawsPixels_ = false;
    long frames_ = 0;
    int shotsSoFar_ = 0;
    void CountChances(const Match& m);
    bool countingChances_ = false;
    int chancesMinute_ = -1;  // the last minute the futures were played at
    OutputFile chancesChart_;
    OutputFile heatmap_;
    std::unique_ptr<HeatMaps> heatMaps_;  // only with --heatmap
    std::uint64_t chartSeed_ = 0;
};

}  // namespace kestrava::app
