// Heat maps counted and drawn.
#include "render/heat_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/pitch.h"

namespace kestrava {

void HeatGrid::Add(int x, int y) {
    const int column = std::clamp(x, 0, PitchPictureWidth - 1) / HeatCell;
    const int row = std::clamp(y, 0, PitchPictureHeight - 1) / HeatCell;
    ++counts[std::size_t(row) * HeatColumns + std::size_t(column)];
    ++samples;
}

void HeatGrid::Add(const HeatGrid& other) {
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += other.counts[i];
    samples += other.samples;
}

int HeatX(const Entity& e) { return e.X + SpriteSize / 2; }
int HeatY(const Entity& e) { return e.Y + SpriteSize / 2; }

namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double ca = double((a >> shift) & 0xFFu), cb = double((b >> shift) & 0xFFu);
        return std::uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A smoothed value per cell: each cell's count spread over a 5 x 5 block of cells with
// weights 1-2-3-2-1 on each axis, so a few samples show as a patch rather than a dot.
std::vector<double> Smoothed(const HeatGrid& grid) {
    constexpr std::array<double, 5> weight{1, 2, 3, 2, 1};
    std::vector<double> across(grid.counts.size()), both(grid.counts.size());
    for (int r = 0; r < HeatRows; ++r)
        for (int c = 0; c < HeatColumns; ++c) {
            double sum = 0;
            for (int k = -2; k <= 2; ++k) {
                const int cc = c + k;
                if (cc >= 0 && cc < HeatColumns) sum += weight[std::size_t(k + 2)] * grid.At(cc, r);
            }
            across[std::size_t(r) * HeatColumns + std::size_t(c)] = sum;
        }
    for (int r = 0; r < HeatRows; ++r)
        for (int c = 0; c < HeatColumns; ++c) {
            double sum = 0;
            for (int k = -2; k <= 2; ++k) {
                const int rr = r + k;
                if (rr >= 0 && rr < HeatRows) sum += weight[std::size_t(k + 2)] * across[std::size_t(rr) * HeatColumns + std::size_t(c)];
            }
            both[std::size_t(r) * HeatColumns + std::size_t(c)] = sum;
        }
    return both;
}

}  // namespace

std::uint32_t HeatColour(double share) {
    constexpr std::array<std::uint32_t, 5> stops{0xFF2040FFu, 0xFF00D0FFu, 0xFF30E030u, 0xFFFFE000u, 0xFFFF2000u};
    const double t = std::clamp(share, 0.0, 1.0) * double(stops.size() - 1);
    const std::size_t k = std::min(std::size_t(t), stops.size() - 2);
    return Mix(stops[k], stops[k + 1], t - double(k));
}

double HeatCover(double share) {
    if (share <= 0) return 0.0;
    return std::min(0.85, 0.25 + 0.75 * share);
}

void DrawHeatMap(const HeatGrid& grid, const PixelBuffer& target) {
    DrawPitch(target);
    if (grid.samples == 0 || target.pixels == nullptr) return;
    const std::vector<double> value = Smoothed(grid);
    const double hottest = *std::max_element(value.begin(), value.end());
    if (hottest <= 0) return;
    const int width = std::min(target.width, PitchPictureWidth), height = std::min(target.height, PitchPictureHeight);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = target.pixels + std::size_t(y) * std::size_t(target.stride);
        for (int x = 0; x < width; ++x) {
            const double v = value[std::size_t(y / HeatCell) * HeatColumns + std::size_t(x / HeatCell)];
            // The scale follows the square root of the count, so a place stood on a quarter as
            // often as the busiest one is halfway up it (a keeper's few pixels would otherwise
            // leave everyone else's ground cold). Below a hundredth of the busiest count the
            // pitch shows through untouched, and its lines stay on top.
            const double share = std::sqrt(v / hottest);
            if (share < 0.1 || row[x] == PitchWhite) continue;
            row[x] = Mix(row[x], HeatColour(share), HeatCover(share));
        }
    }
}

void DrawHeatScale(const PixelBuffer& target) {
    if (target.pixels == nullptr || target.width <= 0) return;
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            target.pixels[std::size_t(y) * std::size_t(target.stride) + std::size_t(x)] =
                HeatColour(target.width == 1 ? 1.0 : double(x) / double(target.width - 1));
}

}  // namespace kestrava
