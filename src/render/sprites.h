// The four 13x13 sprite templates and the builder of each entity's six-frame sheet.
// Cells hold colour codes; the renderer turns them into colours.
#pragma once

#include <array>
#include <cstdint>

#include "engine/match.h"

namespace kestrava {

// Pixel codes of templates and sheets.
constexpr std::uint8_t pcTransparent = 0;
constexpr std::uint8_t pcKit = 1;   // blue for entities 1..11, red for 12..23
constexpr std::uint8_t pcHead = 2;  // pale yellow
constexpr std::uint8_t pcBall = 3;  // silver grey
constexpr std::uint8_t pcBlack = 4;

// Sprite kinds.
constexpr int skKeeper = 1;
constexpr int skOutfield = 2;
constexpr int skBall = 5;

// Templates as [row 0..12][column 0..12] (row 1 / column 1 of the drawings is index 0).
using TTemplate = std::array<std::array<std::uint8_t, 13>, 13>;
extern const TTemplate TemplateKeeper;
extern const TTemplate TemplateRunA;
extern const TTemplate TemplateRunB;
extern const TTemplate TemplateBall;

// Fills all six frames of entity `index` (1..23) in the match's sheets. StartPose 1 puts pose
// A into frames 1..3.
void BuildSpriteSheet(Match& m, int index, int Kind, bool Mirrored, int StartPose);

}  // namespace kestrava
