// Drawing of sprites into a plain pixel buffer: the colour of each sprite code, DrawEntity
// (one entity's current frame, pixel by pixel, clipped) and DrawEntities (every entity in
// the frame's order, over a buffer that already holds the pitch picture).
#include "draw_entity.h"

#include "engine/match.h"
#include "sprites.h"

namespace kestrava {

namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kPaleYellow = 0xFFFFFFA5;
constexpr std::uint32_t kSilver = 0xFFC0C0C0;
constexpr std::uint32_t kBlack = 0xFF000000;

// Phases in which only the designated player (BallHolder) runs; everyone else stands. In
// the walk-on the drawing makes each player still walking the designated one.
bool OnlyHolderRuns(int phase) { return HasDesignatedPlayer(phase) || phase == ppWalkOn; }

}  // namespace

std::uint32_t SpriteColour(int entity, std::uint8_t code) {
    switch (code) {
    case pcKit: return IsTeam1(entity) ? kBlue : kRed;
    case pcHead: return kPaleYellow;
    case pcBall: return kSilver;
    case pcBlack: return kBlack;
    default: return 0;  // transparent: never drawn
    }
}

void DrawEntity(const Match& m, const PixelBuffer& target, int index) { DrawEntity(m, target, index, m.BallHolder); }

int ShownFrame(const Match& m, int index, int designated) {
    if (index < 1 || index > EntityCount) return 0;
    const int f = (OnlyHolderRuns(m.PlayPhase) && index != designated) ? 1 : m.AnimFrame;
    // AnimFrame cycles 1..6; anything else (0 before the first ResetMatch) has no frame.
    return f >= 1 && f <= SpriteFrames ? f : 0;
}

void DrawEntity(const Match& m, const PixelBuffer& target, int index, int designated) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    const int f = ShownFrame(m, index, designated);
    if (f == 0) return;

    const SpriteFrame& frame = SpriteSheetOf(m.Sprites[index])[f];
    // 64-bit so that a position near the int limits cannot overflow before clipping.
    const std::int64_t x0 = m.Entities[index].X;
    const std::int64_t y0 = m.Entities[index].Y;
    for (int r = 1; r <= SpriteSize; ++r) {
        const std::int64_t y = y0 + r - 1;
        if (y < 0 || y >= target.height) continue;
        std::uint32_t* row = target.pixels + y * target.stride;
        for (int c = 1; c <= SpriteSize; ++c) {
            const std::uint8_t k = frame[r][c];
            if (k == pcTransparent) continue;
            const std::int64_t x = x0 + c - 1;
            if (x < 0 || x >= target.width) continue;
            row[x] = SpriteColour(index, k);
        }
    }
}

void DrawEntities(const Match& m, const PixelBuffer& target) {
    if (m.WatchMatch && m.PlayPhase == ppWalkOn) {
        // Walk-on: no ball. Each player still walking is drawn as the designated one, so
        // walkers run and arrivals stand.
        for (int i = 1; i <= 22; ++i) DrawEntity(m, target, i, m.WalkState[i] == wsWalkOn ? i : 0);
        return;
    }
    // Ball first so the players stand over it; higher indices over lower ones.
    DrawEntity(m, target, BallIndex);
    for (int i = 1; i <= 22; ++i) DrawEntity(m, target, i);
}

}  // namespace kestrava
