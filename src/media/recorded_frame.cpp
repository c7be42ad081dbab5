// The recorded frame: the caption strip and the pitch.
#include "recorded_frame.h"

#include <algorithm>
#include <string>

#include "media/caption_font.h"

namespace kestrava::app {

RgbImage::RgbImage(int width, int height, std::uint32_t fill)
    : width(width), height(height), pixels(std::size_t(width) * std::size_t(height), fill) {}

// The buffer points into `pixels` and owns nothing, so resizing or replacing the image leaves it
// dangling.
PixelBuffer RgbImage::Buffer() { return {pixels.data(), width, height, width}; }

void ComposeFrame(const RgbImage& pitch, std::string_view score1, std::string_view score2, std::string_view clock,
                  std::string_view bannerWord, RgbImage& frame) {
    // The caller's frame is reused while its size fits: a 400x300 pitch needs 400x324. Old
    // contents don't show through, because the strip is blackened and the pitch copied over the
    // rest on each call.
    if (frame.width != pitch.width || frame.height != pitch.height + kStripHeight)
        frame = RgbImage(pitch.width, pitch.height + kStripHeight);
    std::fill(frame.pixels.begin(), frame.pixels.begin() + std::ptrdiff_t(frame.width) * kStripHeight, kStripBlack);
    // Taken only after the possible reallocation above, which would move the pixels.
    const PixelBuffer target = frame.Buffer();
    const CaptionRect strip{0, 0, frame.width, kStripHeight};
    std::string score(score1);
    score += " - ";
    score += score2;
    DrawCaption(target, kCaptionFont, score, strip, CaptionAlign::Centre, kScoreColour);
    DrawCaption(target, kCaptionFont, clock, {0, 0, frame.width - 6, kStripHeight}, CaptionAlign::Right, kClockColour);
    if (!bannerWord.empty()) {
        // The box covers columns 6 to 145 and rows 3 to 20. The fill below does no clipping, so
        // the frame must be at least 146 pixels wide to keep each run inside its row.
        const CaptionRect box{6, 3, 140, kStripHeight - 6};
        for (int y = box.top; y < box.top + box.height; ++y)
            std::fill_n(frame.pixels.begin() + std::ptrdiff_t(y) * frame.width + box.left, box.width, kBannerBoxColour);
        DrawCaption(target, kCaptionFont, bannerWord, box, CaptionAlign::Centre, kBannerWordColour);
    }
    // The pitch over whatever text reached below the strip, as it always was.
    std::copy(pitch.pixels.begin(), pitch.pixels.end(),
              frame.pixels.begin() + std::ptrdiff_t(frame.width) * kStripHeight);
}

}  // namespace kestrava::app
