// The pictures the screens show: the close and exit pictures made from assets/ by the build,
// and the pitch, which the renderer draws (the same pixels as the Linux program's picture).
#include <vector>

#include "pictures_data.h"
#include "render/pitch.h"
#include "screen_window.h"

namespace kestrava::win {

Picture PictureOf(view::PictureName name) {
    switch (name) {
    case view::PictureName::Close: return {pictures::kCloseWidth, pictures::kCloseHeight, pictures::kClosePixels};
    case view::PictureName::Exit: return {pictures::kExitWidth, pictures::kExitHeight, pictures::kExitPixels};
    case view::PictureName::Pitch: {
        static const std::vector<std::uint32_t> pitch = [] {
            std::vector<std::uint32_t> pixels(std::size_t(PitchPictureWidth) * PitchPictureHeight, PitchBlack);
            DrawPitch(PixelBuffer{pixels.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth});
            return pixels;
        }();
        return {PitchPictureWidth, PitchPictureHeight, pitch.data()};
    }
    case view::PictureName::None: break;
    }
    return {};
}

}  // namespace kestrava::win
