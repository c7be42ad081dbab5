// Frames of the match screen, checked pixel by pixel in the paint box's image, and a
// screenshot of the whole window saved for a look.
#include "../common/navy_frame.h"
#include "program_fixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "engine/restarts.h"
#include "render/draw_entity.h"
#include "render/sprites.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"

namespace kestrava::testing {
namespace {

using FrameTest = ProgramTest;

QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// Only the ball has a sprite sheet: every other entity draws nothing.
void BallOnlyAt(Match& match, int x, int y) {
    BuildSpriteSheet(match, BallIndex, skBall, false, 1);
    match.Entities[BallIndex].X = x;
    match.Entities[BallIndex].Y = y;
    match.PlayPhase = ppOpen;
    match.AnimFrame = 1;
    match.WatchMatch = true;
}

TEST_F(FrameTest, BallIsDrawnOverThePitchAndTheNextFrameWipesIt) {
    const QImage pitch = PitchPicture().convertToFormat(QImage::Format_RGB32);
    const QRgb grey = SpriteColour(BallIndex, pcBall);
    BallOnlyAt(match, 280, 44);
    matchScreen->DrawFrame();
    const QImage& frame = matchScreen->pitchView->Image();
    ASSERT_EQ(frame.size(), QSize(465, 145));
    ASSERT_EQ(frame.format(), QImage::Format_RGB32);
    for (int y = 53; y <= 56; ++y)
        for (int x = 281; x <= 284; ++x) {
            // The ball's round corners leave the pitch visible.
            const bool corner = (y == 53 || y == 56) && (x == 281 || x == 284);
            EXPECT_EQ(Pixel(frame, x, y), corner ? Pixel(pitch, x, y) : grey) << x << "," << y;
        }
    // Around the ball the pitch picture shows unchanged.
    for (auto [x, y] : {std::pair{280, 53}, {285, 54}, {282, 52}, {282, 57}, {0, 0}, {232, 100}, {464, 144}})
        EXPECT_EQ(Pixel(frame, x, y), Pixel(pitch, x, y)) << x << "," << y;

    // The next frame starts from the pitch again: no trail where the ball was.
    match.Entities[BallIndex].X = 100;
    matchScreen->DrawFrame();
    for (int x = 281; x <= 284; ++x) EXPECT_EQ(Pixel(frame, x, 54), Pixel(pitch, x, 54)) << x;
    EXPECT_EQ(Pixel(frame, 102, 54), grey);
}

TEST_F(FrameTest, ShowingDrawsTheFirstFrameAndARepaintShowsTheEntitiesWhereTheyStand) {
    BallOnlyAt(match, 200, 60);
    matchScreen->Show();
    match.Time.SetEnabled(TickTimer, false);
    EXPECT_EQ(Pixel(matchScreen->pitchView->Image(), 202, 70), SpriteColour(BallIndex, pcBall));
    // A set-up moved the ball while the tick stood still; a repaint of the pitch shows it.
    match.Entities[BallIndex].X = 300;
    const QImage shot = matchScreen->pitchView->grab().toImage();
    EXPECT_EQ(Pixel(shot, 302, 70), SpriteColour(BallIndex, pcBall));
    EXPECT_EQ(Pixel(shot, 202, 70), Pixel(PitchPicture(), 202, 70));
}

// The whole window after the kick-off formation is set: the navy frame along the edge, the
// pitch inside. Saved as a PNG when KESTRAVA_ARTIFACTS names a directory.
TEST_F(FrameTest, ScreenshotOfTheMatchScreen) {
    ResetMatch(match);
    match.WatchMatch = true;
    matchScreen->Show();
    match.Time.SetEnabled(TickTimer, false);
    const QImage shot = matchScreen->grab().toImage();
    ASSERT_EQ(shot.size(), matchScreen->size());
    ExpectNavyFrame(shot);
    // The pitch area of the window is the paint box's image.
    const QPoint at = matchScreen->pitchView->pos();
    const QImage& frame = matchScreen->pitchView->Image();
    for (auto [x, y] : {std::pair{0, 0}, {232, 30}, {54, 3}, {400, 140}})
        EXPECT_EQ(Pixel(shot, at.x() + x, at.y() + y), Pixel(frame, x, y)) << x << "," << y;

    SaveArtifact(shot, QStringLiteral("match_screen.png"));
}

}  // namespace
}  // namespace kestrava::testing
