// The pitch picture the match is played on (465 x 145, the rules' own pitch size): grass, the
// lines and both goals in perspective, drawn pixel by pixel with our own line and curve
// routines, so it holds exactly three colours and every line is one pixel wide. The rules'
// geometry (goal-line columns, touchline rows, the halfway column) relies on those pixels.
// The program's picture (assets/pitch.png, made by tools/make_assets) and the library's come
// from here. Standard library only.
#pragma once

#include <cstdint>

#include "draw_entity.h"

namespace kestrava {

// The picture's three colours, 0xAARRGGBB.
constexpr std::uint32_t PitchBlack = 0xFF000000u;
constexpr std::uint32_t PitchGrass = 0xFF007B00u;
constexpr std::uint32_t PitchWhite = 0xFFFFFFFFu;

// Draws the whole picture at the buffer's top left; what lies outside the buffer is not drawn.
void DrawPitch(const PixelBuffer& target);

}  // namespace kestrava
