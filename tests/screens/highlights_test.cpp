// The highlights clip read back with giflib and laid against the full recording of the same
// seed: each moment is a stretch of the recording's own frames; a match with goals holds
// one moment per goal, from some seconds before it to the end of its banner; a goalless
// match holds its shots. A few frames are saved as PNGs when KESTRAVA_ARTIFACTS names a
// directory.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

#include "../common/read_file.h"
#include "../common/run_line.h"
#include "../common/gif_pictures.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "program/run.h"
#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "media/highlights.h"

namespace kestrava::testing {
namespace {

constexpr int kStrip = 24;  // the caption strip above the pitch

// A GIF as the viewer shows it every 50 ms: one entry per 5 hundredths of delay.
struct TShown {
    QByteArray hash;  // of the whole picture
    bool black = false;
    bool banner = false;  // the white banner box at the left of the caption strip
};

bool Decode(const QString& path, std::vector<TShown>* out, QImage* sample = nullptr, size_t sampleAt = 0) {
    return ReadGifPictures(path, [&](const QImage& canvas, const GifImage& image) {
        TShown shown;
        shown.hash = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(canvas.constBits()), canvas.sizeInBytes()),
            QCryptographicHash::Sha1);
        int white = 0, lit = 0;
        for (int y = 3; y < kStrip - 3; ++y)
            for (int x = 6; x < 146; ++x) white += (canvas.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        for (int y = 0; y < canvas.height(); y += 3)
            for (int x = 0; x < canvas.width(); x += 3) lit += (canvas.pixel(x, y) & 0xFFFFFF) != 0;
        shown.banner = white > 140 * (kStrip - 6) / 2;
        shown.black = lit == 0;
        if (sample && out->size() <= sampleAt && sampleAt < out->size() + size_t(image.delayCs / 5))
            *sample = canvas.copy();
        for (int k = 0; k < image.delayCs / 5; ++k) out->push_back(shown);
    });
}

// The clip's moments: the stretches between black frames.
std::vector<std::vector<TShown>> Moments(const std::vector<TShown>& clip) {
    std::vector<std::vector<TShown>> moments(1);
    for (const TShown& s : clip) {
        if (s.black) {
            if (!moments.back().empty()) moments.emplace_back();
        } else {
            moments.back().push_back(s);
        }
    }
    if (moments.back().empty()) moments.pop_back();
    return moments;
}

// Where a moment lies in the recording: the first frame of the one stretch of the same
// frames, or -1.
long Find(const std::vector<TShown>& recording, const std::vector<TShown>& moment) {
    for (size_t start = 0; start + moment.size() <= recording.size(); ++start) {
        size_t k = 0;
        while (k < moment.size() && recording[start + k].hash == moment[k].hash) ++k;
        if (k == moment.size()) return long(start);
    }
    return -1;
}

TEST(Highlights, EachGoalIsAStretchOfTheRecordingUpToTheEndOfItsBanner) {
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("h.gif")), again = dir.filePath(QStringLiteral("h2.gif"));
    const QString full = dir.filePath(QStringLiteral("full.gif"));
    // Seed 7 ends 2 - 0, its goals at minutes 21 and 74. The clip made alongside the full
    // recording is the one made alone, and the same on every run.
    ASSERT_EQ(RunLine({"--headless", "--seed", "7", "--highlights", clip, "--record", full}).code, 0);
    ASSERT_EQ(RunLine({"--headless", "--seed", "7", "--highlights", again}).code, 0);
    EXPECT_EQ(ReadAll(clip), ReadAll(again)) << "the same clip on every run";

    std::vector<TShown> shown, recording;
    QImage banner;
    ASSERT_TRUE(Decode(clip, &shown, &banner, app::Highlights::kLeadFrames + 10));
    ASSERT_TRUE(Decode(full, &recording));
    const auto moments = Moments(shown);
    ASSERT_EQ(moments.size(), 2u);
    long previous = -1;
    for (const auto& moment : moments) {
        const long at = Find(recording, moment);
        ASSERT_GE(at, 0) << "a moment is the recording's own frames";
        EXPECT_GT(at, previous);
        previous = at;
        // About six seconds of play (other banners may fall in them), then the goal's
        // two-second banner to its end: the recording's next frame has no banner any more.
        ASSERT_TRUE(moment.back().banner);
        size_t goalBanner = moment.size();
        while (goalBanner > 0 && moment[goalBanner - 1].banner) --goalBanner;
        EXPECT_NEAR(double(moment.size() - goalBanner), 40.0, 2.0);
        EXPECT_GE(goalBanner, size_t(app::Highlights::kLeadFrames) - 1);
        EXPECT_LE(goalBanner, size_t(app::Highlights::kLeadFrames) + 60);
        EXPECT_FALSE(recording[size_t(at) + moment.size()].banner);
    }
    const QString artifacts = qEnvironmentVariable("KESTRAVA_ARTIFACTS");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
        banner.save(QDir(artifacts).filePath(QStringLiteral("highlights_goal.png")));
}

TEST(Highlights, AGoallessMatchShowsItsShots) {
    // Seed 30 ends 0 - 0 with four shots; its clip is laid against its recording, made in the
    // same run, and the moment of every shot (noted as it is taken) must be in it.
    QTemporaryDir dir;
    app::SessionOptions options;
    options.seed = 30;
    options.headless = true;
    options.highlightsPath = dir.filePath(QStringLiteral("h.gif"));
    options.recordPath = dir.filePath(QStringLiteral("full.gif"));
    // Recorder frames are 50 ms apart from time 0 on the match's own time.
    struct TShotWatcher : FlowObserver {
        std::vector<long> frames;
        int shots = 0;
        void TickMoved(Match& m) override {
            if (m.Shots1 + m.Shots2 > shots) frames.push_back(long(m.Time.Now() / 50));
            shots = m.Shots1 + m.Shots2;
        }
    } watcher;
    options.watcher = &watcher;
    const std::vector<long>& shotFrames = watcher.frames;
    app::MatchReport report;
    ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
    ASSERT_EQ(report.result.finalGoals1 + report.result.finalGoals2, 0);
    ASSERT_EQ(shotFrames.size(), 4u);

    std::vector<TShown> shown, recording;
    ASSERT_TRUE(Decode(options.highlightsPath, &shown));
    ASSERT_TRUE(Decode(options.recordPath, &recording));
    const auto moments = Moments(shown);
    ASSERT_GE(moments.size(), 1u);
    ASSERT_LE(moments.size(), size_t(app::Highlights::kMaxMoments));
    std::vector<std::pair<long, long>> spans;
    for (const auto& moment : moments) {
        const long at = Find(recording, moment);
        ASSERT_GE(at, 0);
        spans.push_back({at, at + long(moment.size())});
    }
    for (const long frame : shotFrames) {
        bool inside = false;
        for (const auto& [from, to] : spans) inside = inside || (frame >= from && frame < to);
        EXPECT_TRUE(inside) << "the shot at frame " << frame << " is not in the clip";
    }
}

}  // namespace
}  // namespace kestrava::testing
