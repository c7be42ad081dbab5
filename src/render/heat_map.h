// Heat maps: where a player (or a team) stood during the match, counted in cells of the pitch
// picture, and drawn as a colour scale over the pitch picture. Standard library only.
#pragma once

#include <cstdint>
#include <vector>

#include "render/draw_entity.h"

namespace kestrava {

// Counts of the positions sampled, on a grid of HeatCell x HeatCell pitch pixels.
constexpr int HeatCell = 5;
constexpr int HeatColumns = (PitchPictureWidth + HeatCell - 1) / HeatCell;
constexpr int HeatRows = (PitchPictureHeight + HeatCell - 1) / HeatCell;

struct HeatGrid {
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(std::size_t(HeatColumns) * HeatRows);
    std::uint64_t samples = 0;
    // One sample at pitch pixel (x, y); a point off the picture counts at its nearest edge cell.
    void Add(int x, int y);
    void Add(const HeatGrid& other);  // a team's map: its players' maps summed
    std::uint32_t At(int column, int row) const { return counts[std::size_t(row) * HeatColumns + std::size_t(column)]; }
};

// The pitch pixel a player entity is counted at: the middle of his sprite.
int HeatX(const Entity& e);
int HeatY(const Entity& e);

// The scale's colour for a share 0..1 of the map's hottest cell (blue, cyan, green, yellow,
// red), and how much of it covers the pitch there (0 where nobody stood).
std::uint32_t HeatColour(double share);
double HeatCover(double share);

// Draws the pitch picture at the buffer's top left with the grid over it: the counts are
// smoothed over the neighbouring cells, scaled to the map's own hottest cell (by the square
// root of the share) and blended over the picture, whose white lines stay on top. A grid
// with no samples leaves the picture as it is.
void DrawHeatMap(const HeatGrid& grid, const PixelBuffer& target);

// The colour scale as a strip of the target's size, cold at the left.
void DrawHeatScale(const PixelBuffer& target);

}  // namespace kestrava
