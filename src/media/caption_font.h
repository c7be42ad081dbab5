// The font of a recorded frame's caption strip (the score, the clock, the banner word): its
// glyphs as one-bit bitmaps with their advances, made by the build (tools/make_caption_font.cpp
// renders them once from the screens' bold font at 15 pixels, without antialiasing) and compiled
// in, so a GIF is drawn without any font library and is the same on every machine. Text is laid
// out as that font engine lays it out: pen positions in 1/64 pixel, each glyph at the whole pixel
// at or left of its pen, the line's box centred in its rectangle. Standard library only.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/draw_entity.h"

namespace kestrava::app {

struct CaptionGlyph {
    char32_t code = 0;
    int advance64 = 0;      // pen advance in 1/64 pixel
    int left = 0, top = 0;  // the bitmap's top-left from the pen at the baseline, in pixels
    int width = 0, height = 0;
    const std::uint32_t* rows = nullptr;  // one word a row, bit 31 the leftmost pixel
};

struct CaptionFont {
    int ascent64 = 0;
    int descent64 = 0;
    const CaptionGlyph* glyphs = nullptr;  // sorted by code
    int count = 0;
    // The glyph of a character; nullptr for one the font does not hold (it is left out).
    const CaptionGlyph* Find(char32_t code) const;
};

// The built-in caption font (the generated source).
extern const CaptionFont kCaptionFont;

struct CaptionRect {
    int left = 0, top = 0, width = 0, height = 0;
};

enum class CaptionAlign { Centre, Right };  // both centred vertically

// Width of UTF-8 text in 1/64 pixel.
int CaptionWidth64(const CaptionFont& font, std::string_view text);

// Draws UTF-8 text in `colour` into `target`, in `rect` as aligned (not clipped to it: only
// the buffer's edges clip, as a painter's text is).
void DrawCaption(const PixelBuffer& target, const CaptionFont& font, std::string_view text, const CaptionRect& rect,
                 CaptionAlign align, std::uint32_t colour);

}  // namespace kestrava::app
