// The built-in pictures: the pixels of the pitch that the simulation's geometry relies on,
// and the sizes of the two button pictures.
#include <gtest/gtest.h>

#include <QImage>

#include "engine/steering.h"
#include "screens/pictures.h"

using namespace kestrava;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrass = qRgb(0, 123, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Pixel as 0xffRRGGBB whatever the stored alpha.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xff000000u; }

class PitchPictureTest : public ::testing::Test {
protected:
    const QImage pitch = PitchPicture();
};

}  // namespace

TEST_F(PitchPictureTest, IsTheFieldSizeInThreeColours) {
    ASSERT_FALSE(pitch.isNull());
    EXPECT_EQ(pitch.format(), QImage::Format_RGB32);
    ASSERT_EQ(pitch.width(), 465);
    ASSERT_EQ(pitch.height(), 145);
    int strays = 0;
    for (int y = 0; y < pitch.height(); ++y)
        for (int x = 0; x < pitch.width(); ++x) {
            const QRgb p = At(pitch, x, y);
            if (p != kBlack && p != kGrass && p != kWhite && ++strays <= 5)
                ADD_FAILURE() << "colour " << std::hex << p << std::dec << " at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(strays, 0);
}

TEST_F(PitchPictureTest, TouchlinesAndHalfwayLineAreWhite) {
    struct Run {
        const char* name;
        int x0, y0, x1, y1;  // inclusive, along one row or one column
    };
    const Run runs[] = {
        {"far touchline", 54, 3, 411, 3},
        {"near touchline", 5, 140, 460, 140},
        {"halfway line", 232, 2, 232, 139},
    };
    for (const Run& r : runs)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                ASSERT_EQ(At(pitch, x, y), kWhite) << r.name << " at (" << x << ", " << y << ")";
}

// Goals, bounces and out-of-play are decided against LeftGoalLineX / RightGoalLineX, so the
// drawn goal lines must sit within a pixel of them on every row of the pitch.
TEST_F(PitchPictureTest, GoalLinesFollowTheSimulationsColumns) {
    auto whiteNear = [&](int x, int y) {
        return At(pitch, x - 1, y) == kWhite || At(pitch, x, y) == kWhite || At(pitch, x + 1, y) == kWhite;
    };
    for (int y = 3; y <= 140; ++y) {
        EXPECT_TRUE(whiteNear(LeftGoalLineX(y), y)) << "left goal line, row " << y;
        EXPECT_TRUE(whiteNear(RightGoalLineX(y), y)) << "right goal line, row " << y;
    }
    // Open grass on both sides of the goal lines, away from the goals and penalty areas, so a
    // line drawn somewhere else cannot pass for them.
    for (int y : {20, 120}) {
        EXPECT_EQ(At(pitch, LeftGoalLineX(y) + 2, y), kGrass) << "row " << y;
        EXPECT_EQ(At(pitch, LeftGoalLineX(y) - 2, y), kGrass) << "row " << y;
        EXPECT_EQ(At(pitch, RightGoalLineX(y) + 2, y), kGrass) << "row " << y;
        EXPECT_EQ(At(pitch, RightGoalLineX(y) - 2, y), kGrass) << "row " << y;
    }
}

TEST_F(PitchPictureTest, TrapezoidIsBorderedGrassOnBlack) {
    struct Point {
        int x, y;
        QRgb colour;
    };
    const Point points[] = {
        // Corners of the white border.
        {50, 0, kWhite},
        {415, 0, kWhite},
        {0, 144, kWhite},
        {464, 144, kWhite},
        // Black outside it: top corners, beside the slanted edges, above and below the goals.
        {0, 0, kBlack},
        {49, 0, kBlack},
        {416, 0, kBlack},
        {464, 0, kBlack},
        {20, 20, kBlack},
        {445, 20, kBlack},
        {10, 110, kBlack},
        {455, 110, kBlack},
        {0, 140, kBlack},
        {464, 140, kBlack},
        // Grass between the border and the touchlines and in open play.
        {232, 1, kGrass},
        {100, 2, kGrass},
        {300, 142, kGrass},
        {120, 30, kGrass},
        {350, 120, kGrass},
    };
    for (const Point& p : points) EXPECT_EQ(At(pitch, p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

TEST(ButtonPictures, HaveTheirButtonSizes) {
    const QImage close = ClosePicture();
    EXPECT_EQ(close.size(), QSize(54, 35));
    const QImage exit = ExitPicture();
    EXPECT_EQ(exit.size(), QSize(80, 50));
}
