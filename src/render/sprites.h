// The four 13x13 sprite templates and the six-frame sheets that BuildSpriteSheet (engine/
// sprite_look.h) gives the entities. Cells hold colour codes; the renderer turns them into colours. The
// sheets are constants built at compile time: every match and every thread reads the same.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sprite_look.h"

namespace kestrava {

// Pixel codes of templates and sheets.
constexpr std::uint8_t pcTransparent = 0;
constexpr std::uint8_t pcKit = 1;   // blue for entities 1..11, red for 12..23
constexpr std::uint8_t pcHead = 2;  // pale yellow
constexpr std::uint8_t pcBall = 3;  // silver grey
constexpr std::uint8_t pcBlack = 4;

// Templates as [row 0..12][column 0..12] (row 1 / column 1 of the drawings is index 0).
using SpriteTemplate = std::array<std::array<std::uint8_t, 13>, 13>;
extern const SpriteTemplate TemplateKeeper;
extern const SpriteTemplate TemplateRunA;
extern const SpriteTemplate TemplateRunB;
extern const SpriteTemplate TemplateBall;

// A sheet: frame 1..6, row 1..13, column 1..13 (index 0 unused).
using SpriteFrame = std::array<std::array<std::uint8_t, SpriteSize + 1>, SpriteSize + 1>;
using SpriteSheet = std::array<SpriteFrame, SpriteFrames + 1>;

// The six frames a look shows: the first pose in frames 1..3, the second in 4..6, mirrored
// (column c taking column 14 - c) where the look says so. A look of no known kind shows an
// empty sheet.
const SpriteSheet& SpriteSheetOf(const SpriteLook& look);

}  // namespace kestrava
