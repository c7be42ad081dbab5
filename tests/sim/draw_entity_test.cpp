// Drawing sprites into a pixel buffer: colours, placement and clipping of one entity, the
// frame each entity shows in each phase, and the drawing order of a whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "render/draw_entity.h"
#include "render/sprites.h"

using namespace kestrava;

namespace {

constexpr std::uint32_t kGrass = 0xFF007B00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kHead = 0xFFFFFFA5;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;
constexpr std::uint32_t kBlack = 0xFF000000;

// A grass-filled buffer of exactly stride * height pixels, so that any write outside it is
// caught by the address sanitizer; columns width..stride-1 are padding that must stay.
struct Canvas {
    int width, height, stride;
    std::vector<std::uint32_t> pixels;

    Canvas(int w, int h, int s = 0) : width(w), height(h), stride(s ? s : w), pixels(stride * h, kGrass) {}
    PixelBuffer Buffer() { return {pixels.data(), width, height, stride}; }
    std::uint32_t At(int x, int y) const { return pixels[y * stride + x]; }
    void Clear() { std::fill(pixels.begin(), pixels.end(), kGrass); }

    // Every changed pixel as (x, y); padding is reported as x >= width.
    std::vector<std::pair<int, int>> Changed() const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x)
                if (At(x, y) != kGrass) out.emplace_back(x, y);
        return out;
    }
};

}  // namespace

using DrawEntityTest = kestrava::testing::MatchTest;

TEST(SpriteColour, CodesAndTeamColours) {
    struct Case {
        int entity;
        std::uint8_t code;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {1, pcKit, kBlue},  {11, pcKit, kBlue},  {12, pcKit, kRed},   {22, pcKit, kRed},    {23, pcKit, kRed},
        {5, pcHead, kHead}, {17, pcHead, kHead}, {23, pcBall, kGrey}, {4, pcBlack, kBlack}, {20, pcBlack, kBlack},
    };
    for (const Case& k : cases) EXPECT_EQ(SpriteColour(k.entity, k.code), k.colour) << k.entity << "/" << int(k.code);
}

TEST_F(DrawEntityTest, BallLiesAtTheFeetOfItsCell) {
    ClearMatchState(m);
    m.AnimFrame = 1;
    BuildSpriteSheet(m, BallIndex, skBall, false, 1);
    m.Entities[BallIndex].X = 280;
    m.Entities[BallIndex].Y = 44;
    Canvas canvas(465, 145);

    DrawEntity(m, canvas.Buffer(), BallIndex);

    const auto changed = canvas.Changed();
    EXPECT_EQ(changed.size(), 12u);
    for (auto [x, y] : changed) {
        EXPECT_GE(x, 281);
        EXPECT_LE(x, 284);
        EXPECT_GE(y, 53);
        EXPECT_LE(y, 56);
        EXPECT_EQ(canvas.At(x, y), kGrey);
    }
    EXPECT_EQ(canvas.At(281, 53), kGrass);  // the rounded corner stays transparent
    EXPECT_EQ(canvas.At(282, 53), kGrey);
    EXPECT_EQ(canvas.At(281, 54), kGrey);
}

TEST_F(DrawEntityTest, ClipsAtTheEdgesOfThePicture) {
    ClearMatchState(m);
    m.AnimFrame = 2;
    BuildSpriteSheet(m, Keeper2, skKeeper, false, 1);
    BuildSpriteSheet(m, 2, skOutfield, true, 1);
    Canvas canvas(465, 145);

    // Off the left edge: the three left columns of the keeper's cell (11 of his 47 cells) go.
    m.Entities[Keeper2].X = -3;
    m.Entities[Keeper2].Y = 10;
    DrawEntity(m, canvas.Buffer(), Keeper2);
    auto changed = canvas.Changed();
    EXPECT_EQ(changed.size(), 47u - 11u);
    for (auto [x, y] : changed) {
        EXPECT_LE(x, 9);  // nothing wraps round to the previous row's right end
        EXPECT_GE(y, 10);
        EXPECT_LE(y, 22);
    }
    EXPECT_EQ(canvas.At(0, 12), kRed);  // template row 3, column 4

    // A corner taker at the bottom right shows only the top two rows of his cell: his head.
    canvas.Clear();
    m.Entities[2].X = 452;
    m.Entities[2].Y = 143;
    DrawEntity(m, canvas.Buffer(), 2);
    changed = canvas.Changed();
    EXPECT_EQ(changed.size(), 6u);
    for (auto [x, y] : changed) {
        EXPECT_GE(x, 459);
        EXPECT_LE(x, 461);
        EXPECT_GE(y, 143);
        EXPECT_EQ(canvas.At(x, y), kHead);
    }
}

TEST_F(DrawEntityTest, HonoursStrideAndClipsOnASmallBuffer) {
    ClearMatchState(m);
    m.AnimFrame = 1;
    BuildSpriteSheet(m, 7, skOutfield, false, 1);
    Canvas canvas(10, 8, 16);
    m.Entities[7].X = 4;
    m.Entities[7].Y = -5;  // template rows 6..13 land on buffer rows 0..7, columns 1..6 on 4..9

    DrawEntity(m, canvas.Buffer(), 7);

    int drawn = 0;
    for (auto [x, y] : canvas.Changed()) {
        EXPECT_LT(x, 10) << "padding written at row " << y;
        ++drawn;
    }
    int expected = 0;
    for (int r = 6; r <= 13; ++r)
        for (int c = 1; c <= 6; ++c) expected += TemplateRunA[r - 1][c - 1] != 0;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(canvas.At(4, 2), kBlue);  // template row 8, column 1 ("1..11.1")

    // Far outside, or no buffer at all: nothing drawn, nothing read out of range.
    canvas.Clear();
    m.Entities[7].X = 2147483600;
    m.Entities[7].Y = -2147483600;
    DrawEntity(m, canvas.Buffer(), 7);
    DrawEntity(m, PixelBuffer{}, 7);
    DrawEntity(m, canvas.Buffer(), 0);
    DrawEntity(m, canvas.Buffer(), 24);
    EXPECT_TRUE(canvas.Changed().empty());
}

TEST_F(DrawEntityTest, FrameChoiceByPhaseAndDesignatedPlayer) {
    ClearMatchState(m);
    m.BallHolder = 5;
    m.AnimFrame = 4;
    // Phases in which only the designated player runs; in all others everybody does.
    const int standPhases[] = {ppPenalty1, ppPenalty2, ppSubWalkOut, ppSubWalkBack, ppWalkOn};
    for (int phase : {ppOpen, ppPenalty1, ppPenalty2, ppFreeKick2Near, ppFreeKick2, ppFreeKick1Near, ppFreeKick1,
                      ppSubWalkOut, ppSubWalkBack, ppWalkOn, ppWalkOff}) {
        m.PlayPhase = phase;
        const bool standing = std::find(std::begin(standPhases), std::end(standPhases), phase) != std::end(standPhases);
        for (int e = 1; e <= EntityCount; ++e) {
            const int want = standing && e != 5 ? 1 : 4;
            EXPECT_EQ(ShownFrame(m, e, m.BallHolder), want) << "phase " << phase << " entity " << e;
        }
    }
    m.PlayPhase = ppOpen;
    m.AnimFrame = 6;
    for (int e = 1; e <= EntityCount; ++e) EXPECT_EQ(ShownFrame(m, e, m.BallHolder), 6) << e;
    m.AnimFrame = 0;  // before the first ResetMatch: no frame to show
    EXPECT_EQ(ShownFrame(m, 3, m.BallHolder), 0);
    m.AnimFrame = 7;
    EXPECT_EQ(ShownFrame(m, 3, m.BallHolder), 0);
}

// Each entity in its own cell of a grid, every one (the ball too) with the look of an
// outfield player whose pose A comes first: frames 1..3 show pose A, 4..6 pose B, so a
// figure's feet tell the standing frame 1 from the running AnimFrame 5.
class DrawFrameOrder : public ::testing::Test {
protected:
    Match m;
    Canvas canvas{8 * 16, 4 * 16};

    static int CellX(int e) { return (e - 1) % 8 * 16; }
    static int CellY(int e) { return (e - 1) / 8 * 16; }

    void SetUp() override {
        ClearMatchState(m);
        for (int e = 1; e <= EntityCount; ++e) {
            BuildSpriteSheet(m, e, skOutfield, false, 1);
            m.Entities[e].X = CellX(e), m.Entities[e].Y = CellY(e);
        }
        m.AnimFrame = 5;
    }
    // Frame shown by entity e: 1 for pose A, 5 for pose B, 0 if not drawn.
    int FrameOf(int e) const {
        bool drawn = false;
        for (int y = CellY(e); y < CellY(e) + SpriteSize; ++y)
            for (int x = CellX(e); x < CellX(e) + SpriteSize; ++x) drawn = drawn || canvas.At(x, y) != kGrass;
        if (!drawn) return 0;
        return canvas.At(CellX(e), CellY(e) + 12) != kGrass ? 1 : 5;  // pose A's left foot (row 13, column 1)
    }
};

TEST_F(DrawFrameOrder, WatchedWalkOnDrawsOnlyPlayersAndWalkersRun) {
    m.WatchMatch = true;
    m.PlayPhase = ppWalkOn;
    m.BallHolder = 9;
    m.WalkState[3] = m.WalkState[7] = wsWalkOn;
    m.WalkState[4] = wsWalkOff;  // not walking on: stands

    DrawEntities(m, canvas.Buffer());

    EXPECT_EQ(FrameOf(BallIndex), 0);
    for (int e = 1; e <= 22; ++e) EXPECT_EQ(FrameOf(e), e == 3 || e == 7 ? 5 : 1) << e;
    EXPECT_EQ(m.BallHolder, 9);  // drawing changes nothing in the match
}

TEST_F(DrawFrameOrder, UnwatchedWalkOnUsesTheOrdinaryOrder) {
    m.WatchMatch = false;
    m.PlayPhase = ppWalkOn;
    m.BallHolder = 9;
    m.WalkState[3] = wsWalkOn;

    DrawEntities(m, canvas.Buffer());

    EXPECT_EQ(FrameOf(BallIndex), 1);
    for (int e = 1; e <= 22; ++e) EXPECT_EQ(FrameOf(e), e == 9 ? 5 : 1) << e;
    EXPECT_EQ(m.BallHolder, 9);
}

TEST_F(DrawFrameOrder, PlayersCoverTheBallAndHigherIndicesCoverLower) {
    m.PlayPhase = ppWalkOff;
    m.WatchMatch = true;
    BuildSpriteSheet(m, BallIndex, skBall, false, 1);
    // Pairs on the free bottom row of the grid. Pose B (frame 5) fills row 10 from column 2
    // to 8, over the ball's cells in columns 3 and 4; the ball's row 11 shows in column 3.
    for (int e : {BallIndex, 1}) m.Entities[e].X = 0, m.Entities[e].Y = 48;  // ball under team 1
    for (int e : {11, 12}) m.Entities[e].X = 20, m.Entities[e].Y = 48;        // 12 over 11
    for (int e : {13, 2}) m.Entities[e].X = 40, m.Entities[e].Y = 48;         // 13 over 2

    DrawEntities(m, canvas.Buffer());

    EXPECT_EQ(canvas.At(2, 48 + 9), kBlue);
    EXPECT_EQ(canvas.At(2, 48 + 10), kGrey);
    EXPECT_EQ(canvas.At(22, 48 + 9), kRed);
    EXPECT_EQ(canvas.At(42, 48 + 9), kRed);
    EXPECT_EQ(FrameOf(20), 5);  // everybody else drawn from AnimFrame too
    EXPECT_EQ(FrameOf(8), 5);
}
