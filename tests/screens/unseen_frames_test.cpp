// A headless match nobody sees skips the pixels of its frames; the match itself must not
// notice. Its tick log is compared with the same seed played with every frame drawn, by the
// session's own drawing and by the match screen in the windows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/session.h"
#include "engine/match.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

enum class TDrawing { None, Session, Windows };

// Notes whether the match screen existed when a frame was due (it draws every frame it is told of).
class TFrameWatcher : public FlowObserver {
public:
    bool screenFrames = false;
    void FrameDue(Match&) override { screenFrames = screenFrames || matchScreen != nullptr; }
};

QByteArray PlayTraced(std::uint64_t seed, TDrawing drawing, const QString& path, bool* screenFrames) {
    app::SessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.drawUnseenFrames = drawing == TDrawing::Session;
    options.tracePath = path;
    if (drawing == TDrawing::Windows) options.onWindowsCreated = [] {};
    TFrameWatcher watcher;
    options.watcher = &watcher;
    app::MatchReport report;
    QString error;
    EXPECT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    EXPECT_TRUE(report.result.walkedOff);
    *screenFrames = watcher.screenFrames;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UnseenFrames, TheTickLogIsTheSameWithAndWithoutDrawing) {
    QTemporaryDir dir;
    // 2024 is the stored-hash seed; 11 the recorded one; the others are arbitrary.
    for (const std::uint64_t seed : {1ULL, 7ULL, 11ULL, 2024ULL, 900001ULL}) {
        bool inWindows = false, drawn = true, skipped = true;
        const QByteArray windows =
            PlayTraced(seed, TDrawing::Windows, dir.filePath(QStringLiteral("windows.csv")), &inWindows);
        const QByteArray withPixels =
            PlayTraced(seed, TDrawing::Session, dir.filePath(QStringLiteral("drawn.csv")), &drawn);
        const QByteArray without =
            PlayTraced(seed, TDrawing::None, dir.filePath(QStringLiteral("unseen.csv")), &skipped);
        EXPECT_TRUE(inWindows);
        EXPECT_FALSE(drawn);
        EXPECT_FALSE(skipped) << "a headless match that records nothing has no screen to draw on";
        ASSERT_GT(withPixels.size(), 100000) << seed;
        EXPECT_TRUE(withPixels == without) << "seed " << seed;
        EXPECT_TRUE(windows == without) << "seed " << seed;

        // The log depends on the walk-on's writes of BallHolder (player 22 is the designated
        // one while he still walks), so a drawing pass that dropped them would show here.
        bool walkOnHolder = false;
        for (const QByteArray& line : without.split('\n')) {
            const QList<QByteArray> cells = line.split(',');
            if (cells.size() > 4 && cells[2] == QByteArray::number(ppWalkOn) && cells[3] == "22") walkOnHolder = true;
        }
        EXPECT_TRUE(walkOnHolder) << "seed " << seed;
    }
}

}  // namespace
}  // namespace kestrava::testing
