// What a match session writes, whoever runs the match (the window program or the engine
// alone): the tick log, the recorded frames' pace (the frame itself: media/recorded_frame.h),
// and the report.
#pragma once

#include <QString>

#include "engine/match.h"
#include "media/recorded_frame.h"
#include "platform/output_file.h"

namespace kestrava::app {

// The tick log (engine/tick_log.h) in a file: one CSV line per tick, taken after the tick's
// movement and before its dispatch.
class TraceWriter {
public:
    bool Open(const QString& path, QString* error);
    void Write(const Match& m, long tick);
    bool IsOpen() const { return file_.IsOpen(); }
    bool Close(QString* error);  // a full disk shows up on the last flush, so that is checked too

private:
    OutputFile file_;
};

constexpr int kFrameMs = 50;  // one recorded frame; the soundtrack is as long as the frames

}  // namespace kestrava::app

namespace kestrava::app {

struct MatchReport;

// The report's result, figures and host values from the match after its screen has closed:
// `header` is the competition header as shown. The rows are the statistics screen's own texts.
void FillReport(const Match& m, const QString& header, MatchReport* report);

}  // namespace kestrava::app
