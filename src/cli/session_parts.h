// What a match session writes, whoever runs the match (the window program or the engine
// alone): the tick log, the recorded frames' pace (the frame itself: media/recorded_frame.h),
// and the closing rule of a headless run.
#pragma once

#include <QString>

#include "engine/match.h"
#include "media/recorded_frame.h"
#include "platform/output_file.h"

namespace kestrava::app {

// The tick log (engine/tick_log.h) in a file: one CSV line per tick, taken after the tick's
// movement and before its dispatch.
class TTraceWriter {
public:
    bool Open(const QString& path, QString* error);
    void Write(const Match& m, long tick);
    bool IsOpen() const { return file_.IsOpen(); }
    bool Close(QString* error);  // a full disk shows up on the last flush, so that is checked too

private:
    TOutputFile file_;
};

constexpr int kFrameMs = 50;  // one recorded frame; the soundtrack is as long as the frames

// When a headless run closes the screen before the walk-off has ended: at once when the match
// is not watched (nothing moves and the clock never starts), at the asked minute, and in a cup
// match's extra time, which has no finish of its own, at CupCloseMinute (session_options.h).
bool CloseDue(const Match& m, int closeAt);

}  // namespace kestrava::app

namespace kestrava::app {

struct TMatchReport;

// The report's figures and host values from the match after its screen has closed:
// `header` is the competition header as shown, `providerRequests` the answers the closing
// asked the result provider for. The rows are the statistics screen's own texts.
void FillReport(const Match& m, const QString& header, int providerRequests, TMatchReport* report);

}  // namespace kestrava::app
