// Laying out and drawing the caption strip's text.
#include "caption_font.h"

#include <algorithm>

namespace kestrava::app {

namespace {

// The next code point of UTF-8 text; a broken sequence gives U+FFFD and moves on one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // The top bits of the lead byte give the sequence length: 0xD0 >> 5 is 6, so two bytes. A
    // stray continuation byte matches no pattern and gets 0, which counts as broken.
    int length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + std::size_t(length) > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    // 0x7F >> length leaves just the payload bits of the lead byte. For 0xD0 0x9A that is 0x10,
    // and the loop then makes 0x10 << 6 | 0x1A = 0x41A.
    char32_t code = length == 1 ? first : first & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(at + std::size_t(k));
        if ((next & 0xC0) != 0x80) {
            // Skips the lead byte alone, so a valid character right after a cut-off sequence is
            // still decoded.
            ++at;
            return U'\uFFFD';
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += std::size_t(length);
    return code;
}

// Floor of a division by 64 for negative positions too.
int FloorPixel(int value64) { return value64 >= 0 ? value64 / 64 : -((-value64 + 63) / 64); }

}  // namespace

const CaptionGlyph* CaptionFont::Find(char32_t code) const {
    const CaptionGlyph* end = glyphs + count;
    // The binary search relies on the glyphs being sorted by code. It stops at the first code not
    // below the one sought, hence the equality test afterwards.
    const CaptionGlyph* found =
        std::lower_bound(glyphs, end, code, [](const CaptionGlyph& g, char32_t c) { return g.code < c; });
    return found != end && found->code == code ? found : nullptr;
}

int CaptionWidth64(const CaptionFont& font, std::string_view text) {
    int width = 0;
    for (std::size_t at = 0; at < text.size();)
        if (const CaptionGlyph* g = font.Find(NextCodePoint(text, at))) width += g->advance64;
    return width;
}

void DrawCaption(const PixelBuffer& target, const CaptionFont& font, std::string_view text, const CaptionRect& rect,
                 CaptionAlign align, std::uint32_t colour) {
    const int width64 = CaptionWidth64(font, text);
    // Text wider than the rectangle makes the slack negative and starts left of it. With left 10,
    // width 100 and a 3200-unit text, the pen starts at 640 + 1600 = 2240, pixel 35.
    int pen64 = align == CaptionAlign::Centre ? rect.left * 64 + (rect.width * 64 - width64) / 2
                                              : (rect.left + rect.width) * 64 - width64;
    const int lineTop64 = rect.top * 64 + (rect.height * 64 - (font.ascent64 + font.descent64)) / 2;
    // Adding 32, half a pixel, before the floor rounds the baseline to the nearest pixel.
    const int baseline = FloorPixel(lineTop64 + font.ascent64 + 32);
    for (std::size_t at = 0; at < text.size();) {
        const CaptionGlyph* g = font.Find(NextCodePoint(text, at));
        if (!g) continue;
        // Only the drawing position is floored; the pen keeps its fraction, so rounding errors
        // don't build up along the line.
        const int x0 = FloorPixel(pen64) + g->left, y0 = baseline + g->top;
        for (int row = 0; row < g->height; ++row) {
            const int y = y0 + row;
            if (y < 0 || y >= target.height) continue;
            for (int column = 0; column < g->width; ++column) {
                const int x = x0 + column;
                if (x >= 0 && x < target.width && (g->rows[row] >> (31 - column)) & 1u)
                    target.pixels[std::size_t(y) * std::size_t(target.stride) + std::size_t(x)] = colour;
            }
        }
        pen64 += g->advance64;
    }
}

}  // namespace kestrava::app
