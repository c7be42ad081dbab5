// Drawing of sprites into a plain pixel buffer. The match screen owns the buffer (a QImage)
// and only shows it, so every frame can be checked pixel by pixel without a window.
#pragma once

#include <cstdint>

#include "engine/match.h"
#include "kestrava/frame.h"  // PixelBuffer: 0xAARRGGBB pixels, row by row; outside is clipped

namespace kestrava {

// The page's bridge still names the pixel buffer by its old name until it is next changed.
using TPixelBuffer = PixelBuffer;

// Colour of a sprite code for an entity (code 1 takes the team colour).
std::uint32_t SpriteColour(int entity, std::uint8_t code);

// The frame (1..6) entity 1..23 shows with `designated` as the designated player: frame 1
// (standing) in a phase where only the designated player runs, else AnimFrame; 0 for no
// frame (an AnimFrame out of 1..6, or no such entity).
int ShownFrame(const Match& m, int index, int designated);

// Draws entity 1..23 at its position, frame chosen by PlayPhase, the designated player
// (BallHolder unless given) and AnimFrame.
void DrawEntity(const Match& m, const PixelBuffer& target, int index);
void DrawEntity(const Match& m, const PixelBuffer& target, int index, int designated);

// Draws every entity in the frame's order onto a buffer that already holds the pitch
// picture. Drawing changes nothing in the match: during a watched walk-on each player still
// walking is drawn as the designated one (the match's own tick makes him so in turn).
void DrawEntities(const Match& m, const PixelBuffer& target);

}  // namespace kestrava
