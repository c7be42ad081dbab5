// A headless match nobody sees skips the pixels of its frames; the match itself must not
// notice. Its tick log is compared with the same seed played with every frame drawn.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/session.h"
#include "engine/match.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

QByteArray PlayTraced(std::uint64_t seed, bool drawFrames, const QString& path, bool* pixelsDrawn) {
    app::TSessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.drawUnseenFrames = drawFrames;
    options.tracePath = path;
    options.onWindowsCreated = [&] { *pixelsDrawn = matchScreen->DrawsPixels; };
    app::TMatchReport report;
    QString error;
    EXPECT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    EXPECT_TRUE(report.ended);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UnseenFrames, TheTickLogIsTheSameWithAndWithoutDrawing) {
    QTemporaryDir dir;
    // 2024 is the stored-hash seed; 11 the recorded one; the others are arbitrary.
    for (const std::uint64_t seed : {1ULL, 7ULL, 11ULL, 2024ULL, 900001ULL}) {
        bool drawn = false, skipped = true;
        const QByteArray withPixels = PlayTraced(seed, true, dir.filePath(QStringLiteral("drawn.csv")), &drawn);
        const QByteArray without = PlayTraced(seed, false, dir.filePath(QStringLiteral("unseen.csv")), &skipped);
        EXPECT_TRUE(drawn);
        EXPECT_FALSE(skipped) << "a headless match that records nothing draws no pixels";
        ASSERT_GT(withPixels.size(), 100000) << seed;
        EXPECT_TRUE(withPixels == without) << "seed " << seed;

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
