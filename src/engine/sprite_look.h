// What the rules know of the sprites: every entity is a 13x13 cell whose top-left pixel is its
// position, and it runs through six animation frames. Each entity's look is three small
// figures the kick-off sets (the kind of figure, whether it faces left, and which running pose
// comes first); the pictures themselves, and drawing them, belong to the renderer
// (render/sprites.h), which turns a look into pixels. A match carries only the looks, so a
// copy of a match costs nothing for its pictures and every match shares the same ones.
//
// Standard library only.
#pragma once

#include <cstdint>

namespace kestrava {

// The cell of every entity, in pixels, and the frames of its animation (AnimFrame 1..6).
constexpr int SpriteSize = 13;
constexpr int SpriteFrames = 6;

// Sprite kinds.
constexpr int skKeeper = 1;
constexpr int skOutfield = 2;
constexpr int skBall = 5;

// One entity's look. Kind 0 (a match before its first kick-off) shows nothing. Frames 1..3
// show the first pose, 4..6 the second; a keeper and the ball have one pose.
struct SpriteLook {
    std::uint8_t kind = 0;
    bool mirrored = false;        // drawn facing the other way (team 1)
    bool poseAFirst = false;      // an outfield player starts on running pose A
    bool operator==(const SpriteLook&) const = default;
};

struct Match;

// Builds the sprite sheet of entity `index` (1..23): the six frames it shows from now on, of
// figure Kind (skKeeper, skOutfield or skBall), mirrored left to right when Mirrored says so
// (the ball never is), with running pose A in frames 1..3 when StartPose is 1 and pose B there
// otherwise. The match keeps the entity's look; its frames are the renderer's constants
// (render/sprites.h, SpriteSheetOf), so every frame is overwritten and nothing of an earlier
// build survives. Any other index, or an unknown kind, changes nothing.
void BuildSpriteSheet(Match& m, int index, int Kind, bool Mirrored, int StartPose);

}  // namespace kestrava
