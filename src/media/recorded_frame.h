// A recorded frame (a GIF's, the highlights'): the caption strip with the score, the clock and
// the banner word while a banner is up, above the pitch as last drawn; and the plain 32-bit
// picture it is made in. Standard library only, so the command line program records without
// any picture library of Qt's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "render/draw_entity.h"

namespace kestrava::app {

// 32-bit pixels 0xFFRRGGBB, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    RgbImage() = default;
    RgbImage(int width, int height, std::uint32_t fill = 0xFF000000u);
    PixelBuffer Buffer();
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The caption strip's height above the pitch.
constexpr int kStripHeight = 24;

// The strip's colours: the score yellow, the clock white, the banner word blue on a white box.
constexpr std::uint32_t kStripBlack = 0xFF000000u;
constexpr std::uint32_t kScoreColour = 0xFFFFFF00u;
constexpr std::uint32_t kClockColour = 0xFFFFFFFFu;
constexpr std::uint32_t kBannerBoxColour = 0xFFFFFFFFu;
constexpr std::uint32_t kBannerWordColour = 0xFF0000FFu;

// Makes `frame` (the pitch's width, the strip's height more): the strip with "score1 - score2"
// centred, the clock at its right and, with a banner word, the word in its box at the left;
// then the pitch below it. Texts are UTF-8; `bannerWord` empty: no banner up.
void ComposeFrame(const RgbImage& pitch, std::string_view score1, std::string_view score2, std::string_view clock,
                  std::string_view bannerWord, RgbImage& frame);

}  // namespace kestrava::app
