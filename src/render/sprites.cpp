// The four 13x13 sprite templates (keeper, two running poses, ball) and BuildSpriteSheet,
// which copies them, mirrored or not, into the six frames of one entity's sheet.
#include "sprites.h"

#include <string_view>

#include "engine/match.h"

namespace kestrava {

namespace {

// Turns thirteen drawn rows ('.' = transparent, digits = codes) into a template at compile
// time, so the grids below read exactly like the drawings. A row of the wrong length or a
// stray character stops the build (a throw cannot be evaluated at compile time).
constexpr TTemplate Parse(const std::string_view (&rows)[13]) {
    TTemplate t{};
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
void CopyFrame(TSpriteSheet& sheet, int f, const TTemplate& t, bool mirrored) {
    TSpriteFrame& frame = sheet[f];
    frame = {};  // the whole frame is rewritten, so nothing of an earlier build survives
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c) frame[r][c] = t[r - 1][mirrored ? 13 - c : c - 1];
}

}  // namespace

// constexpr forces the parse (and its checks) to run at compile time; the extern declarations
// in the header keep these names visible to the other files.
constexpr TTemplate TemplateKeeper = Parse(kKeeper);
constexpr TTemplate TemplateRunA = Parse(kRunA);
constexpr TTemplate TemplateRunB = Parse(kRunB);
constexpr TTemplate TemplateBall = Parse(kBall);

void BuildSpriteSheet(Match& m, int index, int Kind, bool Mirrored, int StartPose) {
    // Only the 23 entities have sheets; any other index (or an unknown kind) writes nothing.
    if (index < 1 || index > EntityCount) return;

    const TTemplate* first = nullptr;   // frames 1..3
    const TTemplate* second = nullptr;  // frames 4..6
    bool mirrored = Mirrored;
    switch (Kind) {
    case skKeeper: first = second = &TemplateKeeper; break;
    case skOutfield:
        first = StartPose == 1 ? &TemplateRunA : &TemplateRunB;
        second = StartPose == 1 ? &TemplateRunB : &TemplateRunA;
        break;
    case skBall:
        first = second = &TemplateBall;
        mirrored = false;  // the ball is round: never mirrored
        break;
    default: return;
    }

    TSpriteSheet& sheet = m.SpriteSheets[index];
    for (int f = 1; f <= 3; ++f) CopyFrame(sheet, f, *first, mirrored);
    for (int f = 4; f <= 6; ++f) CopyFrame(sheet, f, *second, mirrored);
}

}  // namespace kestrava
