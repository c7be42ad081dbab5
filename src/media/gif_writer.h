// Animated GIF output for recorded matches, on top of giflib. Frames are quantised to a
// small fixed palette (the pitch, kit, ball and caption colours); only the rectangle that
// changed since the previous frame is written, and unchanged frames lengthen the delay of
// the previous one, so a 90-minute match stays a few megabytes.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "media/recorded_frame.h"
#include "platform/output_file.h"

struct GifFileType;
typedef unsigned char GifByteType;

namespace kestrava::app {

class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Opens the file for frames of the given size; false with a message on failure.
    bool Open(const QString& path, int width, int height, QString* error);
    // Adds a frame shown for `delayCs` hundredths of a second, in the writer's palette (cropped
    // or padded to the writer's size).
    void AddFrame(const RgbImage& frame, int delayCs = 5);
    // The same with a frame already turned into palette indices (IndexFrame), one byte a
    // pixel, row by row, of the writer's size.
    void AddIndexedFrame(std::vector<unsigned char> indices, int delayCs = 5);
    // A frame as palette indices at the given size (cropped or padded with index 0).
    static std::vector<unsigned char> IndexFrame(const RgbImage& frame, int width, int height);
    // Writes what is pending and closes the file; false with a message naming the file on
    // failure.
    bool Close(QString* error);

    bool IsOpen() const { return gif_ != nullptr; }

    // The index a colour maps to in the palette in use.
    static unsigned char PaletteIndex(std::uint32_t colour);

private:
    bool WritePending();
    static int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length);
    QString FailureText(const char* gifReason) const;

    OutputFile file_;

    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> shown_;    // what the viewer shows after the written frames
    std::vector<unsigned char> pending_;  // latest frame, not yet written
    int pendingDelay_ = 0;
    bool havePending_ = false;
    bool failed_ = false;
};

}  // namespace kestrava::app
