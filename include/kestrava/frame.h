// Kestrava engine library: a frame of the match drawn into a pixel buffer the host owns.
// Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstdint>

namespace kestrava {

// The pitch the match is played on, in pixels: positions, sprites and frames use this size.
// The pitch picture itself (grass, lines, goals in perspective) is the host's to draw.
constexpr int PitchWidth = 465;
constexpr int PitchHeight = 145;

// 32-bit pixels 0xAARRGGBB, row by row; `stride` is the distance between rows in pixels.
// Whatever lies outside the buffer is not drawn.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

}  // namespace kestrava
