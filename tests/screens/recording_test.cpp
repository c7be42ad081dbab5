// A recorded match read back with giflib: its size and frame rate, changed-rectangle frames,
// the caption strip with score, clock and banner word above the pitch, and a recording that
// leaves the match itself untouched. A few frames are saved as PNGs when KESTRAVA_ARTIFACTS
// names a directory.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <memory>
#include <vector>

#include "../common/run_line.h"
#include "../common/gif_pictures.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "program/run.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "screens/pictures.h"

namespace kestrava::testing {
namespace {

constexpr int kStrip = 24;  // the caption strip above the pitch

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// The banner box at the left of the strip: white, with the word in blue.
const QRect kBannerBox(6, 3, 140, kStrip - 6);
bool BannerShown(const QImage& frame) {
    const int white = CountColour(frame, kBannerBox, qRgb(255, 255, 255));
    return white > kBannerBox.width() * kBannerBox.height() / 2 && CountColour(frame, kBannerBox, qRgb(0, 0, 255)) > 20;
}

// One image of the file: its place, its delay, and whether the picture after it shows a
// banner. The pictures themselves are kept only for the frames the tests look at (a match
// has thousands of them): the first, the middle, the last, and every banner.
struct TFrame {
    QRect area;
    int delayCs = 0;
    bool banner = false;
};

struct TRecording {
    int width = 0, height = 0;
    std::vector<TFrame> frames;
    std::map<size_t, QImage> shown;  // picture after frame i, for the kept frames
};

// Every image of the file over the previous picture; keeps the pictures the tests look at.
bool Decode(const QString& path, TRecording* out) {
    return ReadGifPictures(path, [out](const QImage& canvas, const GifImage& image) {
        out->width = canvas.width();
        out->height = canvas.height();
        const bool banner = BannerShown(canvas);
        out->frames.push_back({image.area, image.delayCs, banner});
        const size_t i = size_t(image.index), count = size_t(image.count);
        if (banner || i == 0 || i == count / 2 || i + 1 == count) out->shown[i] = canvas.copy();
    });
}

class RecordingTest : public ::testing::Test {
protected:
    // One recorded match (with its tick log) shared by the tests: a whole match takes a while.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        gifPath = dir->filePath(QStringLiteral("match.gif"));
        tracePath = dir->filePath(QStringLiteral("recorded.csv"));
        code = RunLine({"--headless", "--seed", "11", "--record", gifPath, "--trace", tracePath}).code;
        decoded = Decode(gifPath, &recording);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
        recording = {};
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString gifPath, tracePath;
    static inline int code = -1;
    static inline bool decoded = false;
    static inline TRecording recording;
};

TEST_F(RecordingTest, IsAGifOfThePitchWithTheStripAtTwentyFramesASecond) {
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(recording.width, 465);
    EXPECT_EQ(recording.height, 145 + kStrip);
    ASSERT_GT(recording.frames.size(), 1000u);

    // Frames are 50 ms apart; a frame that did not change lengthens the one before it. The
    // whole match is 90 one-second minutes plus the walks and the banners.
    int total = 0, shortest = 1 << 30;
    for (const TFrame& f : recording.frames) {
        total += f.delayCs;
        shortest = std::min(shortest, f.delayCs);
    }
    EXPECT_EQ(shortest, 5);
    EXPECT_GT(total, 90 * 100);
    EXPECT_LT(total, 200 * 100);

    // The first image is whole; after it, only the rectangle that changed.
    EXPECT_EQ(recording.frames[0].area, QRect(0, 0, 465, 145 + kStrip));
    size_t smaller = 0;
    for (size_t i = 1; i < recording.frames.size(); ++i)
        smaller += recording.frames[i].area.width() * recording.frames[i].area.height() < 465 * (145 + kStrip);
    EXPECT_GT(smaller, recording.frames.size() * 9 / 10);
}

TEST_F(RecordingTest, ShowsThePitchBelowTheScoreAndTheClock) {
    ASSERT_TRUE(decoded);
    const QImage pitch = PitchPicture().convertToFormat(QImage::Format_RGB32);
    const QImage& first = recording.shown.at(0);
    const QImage& last = recording.shown.at(recording.frames.size() - 1);
    // The pitch picture (black, grass green, white: all in the palette) below the strip, with
    // only the players drawn over it.
    int same = 0;
    for (int y = 0; y < pitch.height(); ++y)
        for (int x = 0; x < pitch.width(); ++x) same += first.pixel(x, y + kStrip) == pitch.pixel(x, y);
    EXPECT_GT(same, pitch.width() * pitch.height() * 9 / 10);

    // Score in yellow in the middle of the strip, the clock in white at its right end.
    const QRect score(465 / 2 - 40, 0, 80, kStrip), clock(465 - 80, 0, 80, kStrip);
    for (const QImage* frame : {&first, &last}) {
        EXPECT_GT(CountColour(*frame, score, qRgb(255, 255, 0)), 20);
        EXPECT_GT(CountColour(*frame, clock, qRgb(255, 255, 255)), 20);
    }
    // The clock ran from 00:00 to 90:00 between them; the strip's left part stayed dark.
    EXPECT_NE(first.copy(clock), last.copy(clock));
    EXPECT_FALSE(BannerShown(first));
    EXPECT_FALSE(BannerShown(last));
}

TEST_F(RecordingTest, ShowsTheBannerWordWhileABannerIsUp) {
    ASSERT_TRUE(decoded);
    // A banner stands for two seconds while nothing else moves: one image of the word that
    // stays for 2 s. The first is "Старт", then at least the "Финиш".
    std::vector<size_t> banners;
    for (size_t i = 0; i < recording.frames.size(); ++i)
        if (recording.frames[i].banner) banners.push_back(i);
    ASSERT_GE(banners.size(), 2u);
    for (size_t i : banners) {
        EXPECT_GE(recording.frames[i].delayCs, 195) << "frame " << i;
        EXPECT_LE(recording.frames[i].delayCs, 205) << "frame " << i;
    }
    // Before and after a banner the box is gone again.
    for (size_t i : banners) {
        ASSERT_TRUE(i > 0 && i + 1 < recording.frames.size()) << "frame " << i;
        EXPECT_FALSE(recording.frames[i - 1].banner) << "frame " << i;
        EXPECT_FALSE(recording.frames[i + 1].banner) << "frame " << i;
    }

    const QString artifacts = qEnvironmentVariable("KESTRAVA_ARTIFACTS");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) {
        const auto save = [&](size_t i, const char* name) {
            recording.shown.at(i).save(QDir(artifacts).filePath(QString::fromLatin1(name)));
        };
        save(0, "recording_first.png");
        save(banners.front(), "recording_banner_first.png");
        save(banners[banners.size() / 2], "recording_banner_middle.png");
        save(recording.frames.size() / 2, "recording_middle.png");
        save(banners.back(), "recording_banner_last.png");
        save(recording.frames.size() - 1, "recording_last.png");
    }
}

TEST_F(RecordingTest, LeavesTheMatchAsItIsWithoutRecording) {
    ASSERT_EQ(code, 0);
    const QString plain = dir->filePath(QStringLiteral("plain.csv"));
    ASSERT_EQ(RunLine({"--headless", "--seed", "11", "--trace", plain}).code, 0);
    QFile a(tracePath), b(plain);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray recorded = a.readAll();
    EXPECT_GT(recorded.size(), 0);
    EXPECT_TRUE(recorded == b.readAll());
}

}  // namespace
}  // namespace kestrava::testing
