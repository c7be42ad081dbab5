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

// The frame (1..6) entity 1..23 shows with `designated` as the designated player: frame 1
// (standing) in a phase where only the designated player runs, else AnimFrame; 0 for no
// frame (an AnimFrame out of 1..6, or no such entity).
int ShownFrame(const Match& m, int index, int designated);

// Draws entity 1..23 at its position, frame chosen by PlayPhase, the designated player
// (BallHolder unless given) and AnimFrame.
void DrawEntity(const Match& m, const TPixelBuffer& target, int index);
void DrawEntity(const Match& m, const TPixelBuffer& target, int index, int designated);

// Draws every entity in the frame's order onto a buffer that already holds the pitch
// picture. Drawing changes nothing in the match: during a watched walk-on each player still
// walking is drawn as the designated one (the match's own tick makes him so in turn).
void DrawEntities(const Match& m, const TPixelBuffer& target);

}  // namespace kestrava
