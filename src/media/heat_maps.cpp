// The heat maps sampled and drawn onto one sheet.
#include "media/heat_maps.h"

#include <algorithm>
#include <string>

#include "media/caption_font.h"

namespace kestrava::app {

void HeatMaps::Sample(const Match& m) {
    if (m.PlayPhase == ppWalkOn || m.PlayPhase == ppWalkOff) return;
    for (int i = 1; i <= 22; ++i) {
        // Grids belong to squad members, not to places on the pitch, so the member is looked up
        // afresh at each sample. The range check keeps the index inside the grid array.
        const int member = MemberAt(m, i);
        if (member < 0 || member >= MaxSquadPlayers) continue;
        grids_[IsTeam1(i) ? 0 : 1][std::size_t(member)].Add(HeatX(m.Entities[std::size_t(i)]),
                                                             HeatY(m.Entities[std::size_t(i)]));
    }
}

const HeatGrid& HeatMaps::Player(int team, int member) const {
    // Any team other than 2 reads as team 1, and the member is clamped, so the returned reference
    // always points at an existing grid.
    return grids_[team == 2 ? 1 : 0][std::size_t(std::clamp(member, 0, MaxSquadPlayers - 1))];
}

HeatGrid HeatMaps::Team(int team) const {
    HeatGrid sum;
    for (const HeatGrid& g : grids_[team == 2 ? 1 : 0]) sum.Add(g);
    return sum;
}

namespace {

// The text with what the caption font cannot draw left out, and the spaces that leaves
// doubled folded.
std::string Drawable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Unlike the caption font's decoder, an invalid lead byte counts here as a single byte
        // whose value is looked up as it stands.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t code = length == 1 ? c : char32_t(c & (0x7F >> length));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | char32_t(static_cast<unsigned char>(text[i + k]) & 0x3F);
        // A space is kept only after a kept character that is not itself a space. If the middle
        // character of "A ? B" has no glyph, the second space is dropped and "A B" remains;
        // leading spaces go the same way, and a trailing one is removed after the loop.
        if (kCaptionFont.Find(code) != nullptr && !(code == U' ' && (out.empty() || out.back() == ' ')))
            out.append(text.substr(i, length));
        // A sequence cut off by the end of the text can carry i past the size, which simply ends
        // the loop.
        i += length;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void Blit(const RgbImage& from, RgbImage& to, int left, int top) {
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            const int tx = left + x, ty = top + y;
            // Clipping is per pixel, so a picture partly or wholly off the target is allowed.
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            to.pixels[std::size_t(ty) * std::size_t(to.width) + std::size_t(tx)] = from.At(x, y);
        }
}

// Half size: each pixel the mean of a 2 x 2 block (the last row or column alone at odd sizes).
RgbImage Half(const RgbImage& image) {
    // Rounded up so an odd last row or column keeps a pixel of its own: a width of 5 gives 3, and
    // the third pixel averages column 4 alone.
    RgbImage half((image.width + 1) / 2, (image.height + 1) / 2);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx, sy = 2 * y + dy;
                    if (sx >= image.width || sy >= image.height) continue;
                    const std::uint32_t p = image.At(sx, sy);
                    sum[0] += (p >> 16) & 0xFFu;
                    sum[1] += (p >> 8) & 0xFFu;
                    sum[2] += p & 0xFFu;
                    ++n;
                }
            // Dividing by n rather than 4 keeps edge pixels from darkening. n is at least 1
            // because the block's top-left pixel is always inside the image. Alpha is forced
            // opaque.
            half.pixels[std::size_t(y) * std::size_t(half.width) + std::size_t(x)] =
                0xFF000000u | (sum[0] / unsigned(n)) << 16 | (sum[1] / unsigned(n)) << 8 | sum[2] / unsigned(n);
        }
    return half;
}

void Caption(RgbImage& sheet, const std::string& text, int left, int top, int width) {
    const PixelBuffer target = sheet.Buffer();
    // The box is as high as the caption band, so the text is centred vertically in it. A text
    // wider than the box is not cut and runs over both sides.
    DrawCaption(target, kCaptionFont, text, CaptionRect{left, top, width, kHeatCaption}, CaptionAlign::Centre,
                0xFFFFFFFFu);
}

}  // namespace

// Works out the layout first, because the sheet's height depends on how many members have samples,
// then fills one column per team from the top down and puts the shared scale underneath. Teams are
// 0-based in the arrays here but 1-based in the calls, hence the t + 1.
RgbImage HeatMaps::Sheet(const Match& m) const {
    // Who to show: every member who stood on the pitch at a sampled tick, in squad order.
    std::array<std::vector<int>, 2> shown;
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < SquadSize(m, t + 1) && k < MaxSquadPlayers; ++k)
            if (grids_[std::size_t(t)][std::size_t(k)].samples > 0) shown[std::size_t(t)].push_back(k);
    // Members go two to a row, and the longer team sets the row count for both, so the scale
    // clears either column. With 11 and 14 members shown, that is max(6, 7) = 7 rows. If nobody
    // was sampled it is 0 and just the team maps and the scale are drawn.
    const int rows = int(std::max((shown[0].size() + 1) / 2, (shown[1].size() + 1) / 2));
    const int column = PitchPictureWidth;
    const int width = 3 * kHeatMargin + 2 * column;
    const int playersTop = kHeatMargin + kHeatCaption + PitchPictureHeight + kHeatMargin;
    const int rowHeight = kHeatCaption + kHeatThumbHeight + kHeatMargin / 2;
    const int scaleTop = playersTop + rows * rowHeight + kHeatMargin / 2;
    // The 8 is the height of the scale bar created further down; the two must change together.
    const int height = scaleTop + kHeatCaption + 8 + kHeatMargin;
    RgbImage sheet(width, height, kHeatBackground);
    // One full-size picture serves as scratch for all the maps, so each is copied to the sheet
    // before the next is drawn.
    RgbImage map(PitchPictureWidth, PitchPictureHeight);
    for (int t = 0; t < 2; ++t) {
        const int left = kHeatMargin + t * (column + kHeatMargin);
        const TeamSquad* squad = HostSquad(m, t + 1);
        std::string title = squad != nullptr ? Drawable(squad->name) : std::string();
        // Covers both a missing squad and a name of which the caption font can draw nothing.
        if (title.empty()) title = t == 0 ? "Команда 1" : "Команда 2";
        Caption(sheet, title, left, kHeatMargin, column);
        DrawHeatMap(Team(t + 1), map.Buffer());
        Blit(map, sheet, left, kHeatMargin + kHeatCaption);
        for (std::size_t s = 0; s < shown[std::size_t(t)].size(); ++s) {
            const int member = shown[std::size_t(t)][s];
            const MemberCard card = PlayerCard(m, t + 1, member);
            const std::string name = Drawable(card.name);
            // Even positions sit at the column's left edge, odd ones flush with its right edge; s
            // / 2 picks the row. The fourth member, s = 3, lands on the right of the second row.
            const int x = left + int(s % 2) * (column - kHeatThumbWidth);
            const int y = playersTop + int(s / 2) * rowHeight;
            Caption(sheet, std::to_string(card.number) + (name.empty() ? "" : " " + name), x, y, kHeatThumbWidth);
            // The map is drawn at full size and then halved, so thumbnails go through the same
            // drawing as the team map.
            DrawHeatMap(grids_[std::size_t(t)][std::size_t(member)], map.Buffer());
            Blit(Half(map), sheet, x, y + kHeatCaption);
        }
    }
    // The scale: cold at the left, each map's hottest place at the right.
    RgbImage scale(column, 8);
    DrawHeatScale(scale.Buffer());
    const int scaleLeft = (width - column) / 2;
    Blit(scale, sheet, scaleLeft, scaleTop + kHeatCaption);
    // The labels stand outside the bar: this box ends 10 pixels before its left end, and the next
    // begins 6 pixels after its right end.
    Caption(sheet, "0", scaleLeft - 40, scaleTop + 4, 30);
    Caption(sheet, "100", scaleLeft + column + 6, scaleTop + 4, 40);
    return sheet;
}

}  // namespace kestrava::app
