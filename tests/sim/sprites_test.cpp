// Sprite templates and the six-frame sheets each entity's look shows: poses per frame,
// mirroring, the ball that is never mirrored, and a new look that leaves nothing of the old.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "render/sprites.h"

using namespace kestrava;

namespace {

int NonZeroCells(const SpriteTemplate& t) {
    int n = 0;
    for (const auto& row : t)
        for (auto v : row) n += v != 0;
    return n;
}

bool FrameIs(Match& m, int entity, int frame, const SpriteTemplate& t, bool mirrored) {
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c)
            if (SpriteSheetOf(m.Sprites[entity])[frame][r][c] != t[r - 1][mirrored ? 13 - c : c - 1]) return false;
    return true;
}

// Row r (1..13) of a frame as a drawing: '.' for 0, else the code's digit.
std::string Row(Match& m, int entity, int frame, int r) {
    std::string s;
    for (int c = 1; c <= 13; ++c) {
        const int v = SpriteSheetOf(m.Sprites[entity])[frame][r][c];
        s += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    return s;
}

}  // namespace

// The pixel counts a frame costs to draw: 47 for a keeper, 46 and 48 for the two running
// poses, 12 for the ball; a mistyped cell shows here.
using SpriteSheets = kestrava::testing::MatchTest;

TEST(SpriteTemplates, CellCountsAndCodes) {
    EXPECT_EQ(NonZeroCells(TemplateKeeper), 47);
    EXPECT_EQ(NonZeroCells(TemplateRunA) + NonZeroCells(TemplateRunB), 94);
    EXPECT_EQ(std::min(NonZeroCells(TemplateRunA), NonZeroCells(TemplateRunB)), 46);
    EXPECT_EQ(NonZeroCells(TemplateBall), 12);
    // Figures stay in columns 1..9 so that mirrored they fill 5..13; the ball uses code 3 only.
    for (const SpriteTemplate* t : {&TemplateKeeper, &TemplateRunA, &TemplateRunB})
        for (const auto& row : *t)
            for (int c = 9; c < 13; ++c) EXPECT_EQ(row[c], 0);
    for (const auto& row : TemplateBall)
        for (auto v : row) EXPECT_TRUE(v == 0 || v == pcBall);
}

TEST_F(SpriteSheets, KeepersLookTheSameInEveryFrame) {
    ClearMatchState(m);
    BuildSpriteSheet(m, Keeper2, skKeeper, false, 1);
    BuildSpriteSheet(m, Keeper1, skKeeper, true, 0);
    for (int f = 1; f <= 6; ++f) {
        EXPECT_TRUE(FrameIs(m, Keeper2, f, TemplateKeeper, false)) << f;
        EXPECT_TRUE(FrameIs(m, Keeper1, f, TemplateKeeper, true)) << f;
        EXPECT_EQ(Row(m, Keeper1, f, 3), ".......22111.") << f;
    }
}

TEST_F(SpriteSheets, StartPoseChoosesWhichPoseComesFirst) {
    ClearMatchState(m);
    BuildSpriteSheet(m, 15, skOutfield, false, 0);
    BuildSpriteSheet(m, 4, skOutfield, true, 1);
    BuildSpriteSheet(m, 5, skOutfield, true, 7);  // anything but 1 starts on pose B
    for (int f = 1; f <= 6; ++f) {
        const bool firstHalf = f <= 3;
        EXPECT_TRUE(FrameIs(m, 15, f, firstHalf ? TemplateRunB : TemplateRunA, false)) << f;
        EXPECT_TRUE(FrameIs(m, 4, f, firstHalf ? TemplateRunA : TemplateRunB, true)) << f;
        EXPECT_TRUE(FrameIs(m, 5, f, firstHalf ? TemplateRunB : TemplateRunA, true)) << f;
    }
    // Mirrored pose A's feet, and pose B's empty bottom row.
    EXPECT_EQ(Row(m, 4, 1, 13), ".......1...11");
    EXPECT_EQ(Row(m, 4, 4, 13), ".............");
}

TEST_F(SpriteSheets, BallIsNeverMirroredAndRebuildOverwritesEverything) {
    ClearMatchState(m);
    BuildSpriteSheet(m, BallIndex, skOutfield, true, 1);  // an earlier, different sheet
    BuildSpriteSheet(m, BallIndex, skBall, true, 0);
    for (int f = 1; f <= 6; ++f) EXPECT_TRUE(FrameIs(m, BallIndex, f, TemplateBall, false)) << f;

    BuildSpriteSheet(m, 9, skOutfield, true, 1);
    BuildSpriteSheet(m, 9, skKeeper, false, 1);
    for (int f = 1; f <= 6; ++f) EXPECT_TRUE(FrameIs(m, 9, f, TemplateKeeper, false)) << f;
}

TEST_F(SpriteSheets, OnlyEntityLooksAreWritten) {
    ClearMatchState(m);
    const auto before = m.Sprites;
    BuildSpriteSheet(m, 0, skKeeper, false, 1);
    BuildSpriteSheet(m, 24, skKeeper, false, 1);
    BuildSpriteSheet(m, -5, skBall, false, 1);
    BuildSpriteSheet(m, 3, 4, false, 1);  // no such kind
    EXPECT_TRUE(before == m.Sprites);
}
