// Drawing of sprites into a plain pixel buffer. The match screen owns the buffer (a QImage)
// and only shows it, so every frame can be checked pixel by pixel without a window.
#pragma once

#include <cstdint>

#include "engine/match.h"

namespace kestrava {

// 32-bit pixels 0xAARRGGBB, row-major; stride in pixels. Pixels outside are clipped.
struct TPixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Colour of a sprite code for an entity (code 1 takes the team colour).
std::uint32_t SpriteColour(int entity, std::uint8_t code);

// Draws entity 1..23 at its position, frame chosen by PlayPhase, the designated player
// (BallHolder unless given) and AnimFrame.
void DrawEntity(const Match& m, const TPixelBuffer& target, int index);
void DrawEntity(const Match& m, const TPixelBuffer& target, int index, int designated);

// Draws every entity in the frame's order onto a buffer that already holds the pitch
// picture. Drawing changes nothing in the match: during a watched walk-on each player still
// walking is drawn as the designated one (the match's own tick makes him so in turn).
void DrawEntities(const Match& m, const TPixelBuffer& target);

}  // namespace kestrava
