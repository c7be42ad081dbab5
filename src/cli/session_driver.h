// What a match session adds to the match, whoever shows it (the match window or nobody): the
// tick log, the recorder (GIF, highlights and the frames that measure the soundtrack), sound,
// the substitutions and closing rules of a headless run, and the stop-signal check. All of it
// runs as an observer and as drivers on the match's own timeline, so its order among the
// match's timers is fixed and the same with a window or without.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/session_options.h"
#include "cli/session_parts.h"
#include "engine/flow.h"
#include "media/gif_writer.h"
#include "media/highlights.h"
#include "media/soundtrack.h"
#include "platform/output_file.h"

namespace kestrava::app {

class TSoundOutput;

// Passes everything the match tells on to the options' watcher (a test's probes), after its own.
class TSessionDriver : public RelayObserver {
public:
    TSessionDriver(const TSessionOptions& options, ResultProvider provider);
    ~TSessionDriver() override;

    // Opens every output asked for; each message says which option it belongs to, since two
    // may fail together.
    bool Open(QString* error);
    // Puts the recorder and the substitutions on the match's timeline (after CreateFlow).
    void Schedule(Match& m);
    // Every output is finished, and every one that failed is told.
    bool Finish();

    // The observer the match is driven with when this driver acts on it (closing): the match
    // window when there is one, which passes everything on to this driver.
    void SetFront(FlowObserver* front) { front_ = front; }
    const ResultProvider& Provider() const { return provider_; }
    // Sound on or off (the window's M key); false when the session has no sound output.
    bool ToggleSound();
    // Plays a sound live only (a moment seen again): not the match's, so not in the soundtrack.
    void PlaySoundOnly(const QString& name);

    long ticks = 0;
    bool closedByRule = false;  // the closing rule has clicked the close picture
    // What the match's futures said at each new minute of its clock (with options' chances).
    std::vector<TChancesPoint> chances;
    // Plays the futures when the clock shows a minute it has not been played at yet (between
    // two steps of the match: the session's headless loop calls it).
    void CountChances(const Match& m);

    void Effect(const std::string& name) override;
    void FrameDue(Match& m) override;
    void TickMoved(Match& m) override;
    void DriverTimer(Match& m, int id) override;
    void DriverAction(Match& m, int id) override;
    void Idle(Match& m) override;
    void ScriptedClose(Match& m, bool stop) override;

private:
    bool Failed(const char* option, const QString& message);
    void Sample(const Match& m);

    const TSessionOptions& options_;
    ResultProvider provider_;
    FlowObserver* front_ = this;
    QString* error_ = nullptr;
    TTraceWriter trace_;
    TGifWriter gif_;
    THighlights highlights_;
    TSoundtrackWriter soundtrack_;
    std::unique_ptr<TSoundOutput> sound_;
    // Drawn only when frames are: the pitch picture, the pitch as last drawn, and the
    // recorder's frame.
    TRgbImage pitchPicture_;
    TRgbImage pitch_;
    TRgbImage frame_;
    bool drawsPixels_ = false;
    long frames_ = 0;
    int shotsSoFar_ = 0;
    bool closing_ = false;
    int chancesMinute_ = -1;  // the last minute the futures were played at
    TOutputFile chancesChart_;
    std::uint64_t chartSeed_ = 0;
};

}  // namespace kestrava::app
