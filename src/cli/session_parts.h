// What a match session writes, whoever runs the match (the window program or the engine
// alone): the tick log and the recorded frames' pace (the frame itself: media/recorded_frame.h);
// the report is report/fill_report.h's.
#pragma once

#include <QString>

#include "engine/match.h"
#include "media/recorded_frame.h"
#include "platform/output_file.h"
#include "report/fill_report.h"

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
