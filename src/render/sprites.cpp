// The four 13x13 sprite templates (keeper, two running poses, ball) and the sheets of every
// look, which copy them, mirrored or not, into six frames.
#include "sprites.h"

#include <cstddef>
#include <string_view>

namespace kestrava {

namespace {

// Turns thirteen drawn rows ('.' = transparent, digits = codes) into a template at compile
// time, so the grids below read exactly like the drawings. A row of the wrong length or a
// stray character stops the build (a throw cannot be evaluated at compile time).
constexpr SpriteTemplate Parse(const std::string_view (&rows)[13]) {
    SpriteTemplate t{};
    for (int r = 0; r < 13; ++r) {
        if (rows[r].size() != 13) throw "template row must have 13 cells";
        for (int c = 0; c < 13; ++c) {
            const char ch = rows[r][c];
            if (ch != '.' && (ch < '1' || ch > '4')) throw "template cell must be '.' or 1..4";
            t[r][c] = ch == '.' ? pcTransparent : static_cast<std::uint8_t>(ch - '0');
        }
    }
    return t;
}

constexpr std::string_view kKeeper[13] = {
    "...222.......", "...222.......", ".11122.......", "1..111.......", "1..1111......",
    "...11..1.....", "...11..1.....", "..1111.......", ".11.11.......", "11..11.......",
    ".11.11.......", "....11.......", "...111.......",
};

constexpr std::string_view kRunA[13] = {
    "...222.......", "...222.......", "...222.......", "...111.......", "..11111......",
    ".1.111.1.....", "1..111.1.....", "1..11.1......", "...111.......", "..1111.......",
    "..1...11.....", "..1...1......", "11...1.......",
};

constexpr std::string_view kRunB[13] = {
    "...222.......", "...222.......", "...222.......", "...111.......", "1.11111......",
    "11.111.1.....", "...111.1.....", "...11...1....", "...111.......", ".1111111.....",
    "11.....11....", "11......1....", ".............",
};

constexpr std::string_view kBall[13] = {
    ".............", ".............", ".............", ".............", ".............",
    ".............", ".............", ".............", ".............", "..33.........",
    ".3333........", ".3333........", "..33.........",
};

// Copies a template into frame f (1..6) of a sheet; mirrored, column c takes column 14 - c.
constexpr void CopyFrame(SpriteSheet& sheet, int f, const SpriteTemplate& t, bool mirrored) {
    SpriteFrame& frame = sheet[f];
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c) frame[r][c] = t[r - 1][mirrored ? 13 - c : c - 1];
}

}  // namespace

// constexpr forces the parse (and its checks) to run at compile time; the extern declarations
// in the header keep these names visible to the other files.
constexpr SpriteTemplate TemplateKeeper = Parse(kKeeper);
constexpr SpriteTemplate TemplateRunA = Parse(kRunA);
constexpr SpriteTemplate TemplateRunB = Parse(kRunB);
constexpr SpriteTemplate TemplateBall = Parse(kBall);

namespace {

// Where a look's sheet lies in the table below: four kinds (none, keeper, outfield, ball),
// facing either way, either pose first.
constexpr std::size_t SheetIndex(int kind, bool mirrored, bool poseAFirst) {
    const std::size_t k = kind == skKeeper ? 1 : kind == skOutfield ? 2 : kind == skBall ? 3 : 0;
    return k * 4 + (mirrored ? 2 : 0) + (poseAFirst ? 1 : 0);
}

// Every sheet BuildSpriteSheet (engine/sprite_look.h) can give an entity, each copied in full.
constexpr std::array<SpriteSheet, 16> SheetsOfEveryLook() {
    std::array<SpriteSheet, 16> sheets{};
    for (const int kind : {skKeeper, skOutfield, skBall})
        for (const bool mirrored : {false, true})
            for (const bool poseAFirst : {false, true}) {
                const SpriteTemplate* first = &TemplateBall;  // frames 1..3
                const SpriteTemplate* second = &TemplateBall;  // frames 4..6
                if (kind == skKeeper) first = second = &TemplateKeeper;
                if (kind == skOutfield) {
                    first = poseAFirst ? &TemplateRunA : &TemplateRunB;
                    second = poseAFirst ? &TemplateRunB : &TemplateRunA;
                }
                SpriteSheet& sheet = sheets[SheetIndex(kind, mirrored, poseAFirst)];
                for (int f = 1; f <= 3; ++f) CopyFrame(sheet, f, *first, mirrored);
                for (int f = 4; f <= 6; ++f) CopyFrame(sheet, f, *second, mirrored);
            }
    return sheets;
}

constexpr std::array<SpriteSheet, 16> Sheets = SheetsOfEveryLook();

}  // namespace

const SpriteSheet& SpriteSheetOf(const SpriteLook& look) {
    return Sheets[SheetIndex(look.kind, look.mirrored, look.poseAFirst)];
}

}  // namespace kestrava
