// The highlights of a match as a short animated GIF, made while the match is played: every
// frame the recorder samples (the same frames a full recording holds) passes through a ring
// of the last few seconds; a goal keeps the ring and the frames up to the end of its banner.
// A match without goals keeps its penalties and shots at goal instead, at most five moments.
// Moments that do not follow on from each other are parted by a short black frame.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

#include "media/gif_writer.h"

namespace kestrava::app {

class Highlights {
public:
    // Frames are sampled every 50 ms of match time.
    static constexpr int kLeadFrames = 120;       // about six seconds before the moment
    static constexpr int kTailFrames = 40;        // two seconds after a shot or a taken penalty
    static constexpr int kMaxMoments = 5;         // penalties and shots of a goalless match
    static constexpr int kMaxMomentFrames = 600;  // a moment never holds more than 30 s
    static constexpr int kGapDelayCs = 50;        // the black frame between two moments

    enum class Kind { Shot, Penalty, Goal };

    // Where the clip goes and the frame size; false with a message when it cannot be written.
    bool Open(const QString& path, int width, int height, QString* error);
    bool IsOpen() const { return open_; }

    // What happened in the tick just moved (before its event is handled).
    void Moment(Kind kind);
    // One sampled frame; `bannerUp` tells whether the event banner shows in it.
    void AddFrame(const RgbImage& frame, bool bannerUp);
    // Writes the clip and closes the file; false with a message on failure.
    bool Close(QString* error);

private:
    struct Frame {
        long serial = 0;
        QByteArray pixels;  // palette indices (compressed once kept in a moment)
    };
    struct Clip {
        Kind kind = Kind::Shot;
        std::vector<Frame> frames;
        // Capturing: a goal or penalty waits for its banner to come and go; then `tail`
        // more frames (0 for a goal: it ends with its banner).
        bool active = false;
        bool waitBanner = false;
        bool bannerSeen = false;
        int tail = 0;
    };

    void Finish(Clip& clip);
    long LastSerial() const { return nextSerial_ - 1; }

    GifWriter gif_;
    bool open_ = false;
    int width_ = 0, height_ = 0;
    long nextSerial_ = 0;
    std::deque<Frame> ring_;
    std::vector<Clip> clips_;  // in match order; the last may be active
    bool hadGoal_ = false;
};

}  // namespace kestrava::app
