// --chances: the minute-by-minute chances timeline in the JSON and its chart, beside a match
// that plays exactly as it does without them.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "../common/run_line.h"

namespace kestrava::testing {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject OnlyMatch(const LineRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8())[QStringLiteral("matches")][0].toObject();
}

TEST(ChancesTimeline, OneEntryPerMinuteBesideAnUnchangedMatch) {
    const struct {
        QStringList host;
        int lastMinute;  // the clock's last minute the timeline reaches
        bool cup;
    } cases[] = {
        {{"--seed", "5"}, 90, false},
        // A cup tie level at 90 goes on into extra time: the timeline with it, through to 120.
        {{"--seed", "3", "--cup", "--provider", "random"}, 120, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.host.join(QLatin1Char(' ')).toStdString();
        QTemporaryDir dir;
        const QString plainTrace = dir.filePath(QStringLiteral("plain.csv"));
        const QString chancesTrace = dir.filePath(QStringLiteral("chances.csv"));
        const QString chart = dir.filePath(QStringLiteral("chart.png"));
        const LineRun plain = RunLine(QStringList{"--headless", "--json", "--trace", plainTrace} + c.host);
        const LineRun withChances = RunLine(
            QStringList{"--headless", "--json", "--trace", chancesTrace, "--chances", "40", "--chances-chart", chart} +
            c.host);
        ASSERT_EQ(plain.code, 0) << name << plain.err.toStdString();
        ASSERT_EQ(withChances.code, 0) << name << withChances.err.toStdString();

        // The live match is only read: its tick log byte for byte, its result object key for key.
        const QByteArray trace = ReadBytes(plainTrace);
        ASSERT_FALSE(trace.isEmpty());
        EXPECT_EQ(trace, ReadBytes(chancesTrace)) << name;
        QJsonObject match = OnlyMatch(withChances);
        const QJsonArray timeline = match.take(QStringLiteral("chances")).toArray();
        const QJsonObject plainMatch = OnlyMatch(plain);
        EXPECT_EQ(match, plainMatch) << name;
        EXPECT_FALSE(plainMatch.contains(QStringLiteral("chances")));
        // The key comes last, after the events.
        EXPECT_TRUE(withChances.out.contains(QStringLiteral("],\"chances\":[{"))) << name;

        // Every minute of the clock a tick is played at, once, in order, from the kick-off to the
        // last one (a cup tie's 90th minute is a banner's only: extra time's first tick is at 91).
        ASSERT_FALSE(timeline.isEmpty()) << name;
        EXPECT_GE(timeline.size(), c.lastMinute) << name;
        int previous = -1;
        const QJsonArray finalScore = plainMatch[QStringLiteral("final_score")].toArray();
        for (int k = 0; k < timeline.size(); ++k) {
            const QJsonObject e = timeline[k].toObject();
            const int minute = e[QStringLiteral("minute")].toInt();
            EXPECT_TRUE(minute == previous + 1 || (c.cup && minute == 91 && previous == 89))
                << name << ": minute " << minute << " after " << previous;
            previous = minute;
            EXPECT_EQ(e[QStringLiteral("futures")].toInt(), 40) << name;
            const double sum = e[QStringLiteral("team1")].toDouble() + e[QStringLiteral("draw")].toDouble() +
                               e[QStringLiteral("team2")].toDouble();
            EXPECT_NEAR(sum, 1.0, 1e-3) << name << " minute " << k;
            const QJsonArray goals = e[QStringLiteral("expected_goals")].toArray();
            ASSERT_EQ(goals.size(), 2);
            EXPECT_GE(goals[0].toDouble(), 0.0);
            EXPECT_GE(goals[1].toDouble(), 0.0);
            // The score then never passes the final one.
            const QJsonArray score = e[QStringLiteral("score")].toArray();
            EXPECT_LE(score[0].toInt(), finalScore[0].toInt());
            EXPECT_LE(score[1].toInt(), finalScore[1].toInt());
            EXPECT_EQ(e.contains(QStringLiteral("through")), c.cup) << name;
            if (c.cup) {
                const QJsonArray through = e[QStringLiteral("through")].toArray();
                EXPECT_NEAR(
                    through[0].toDouble() + through[1].toDouble() + e[QStringLiteral("decided_on_closing")].toDouble(),
                    1.0, 1e-3)
                    << name << " minute " << k;
            }
        }
        EXPECT_EQ(timeline.last()[QStringLiteral("minute")].toInt(), c.lastMinute) << name;
        if (!c.cup) {
            // At the last minute nearly nothing can change: the futures say what happened.
            const int g1 = finalScore[0].toInt(), g2 = finalScore[1].toInt();
            const char* side = g1 > g2 ? "team1" : g1 < g2 ? "team2" : "draw";
            EXPECT_GT(timeline.last()[QLatin1String(side)].toDouble(), 0.8) << name;
        }

        // The chart is a PNG of the timeline.
        const QImage picture = QImage::fromData(ReadBytes(chart), "PNG");
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_GT(picture.width(), 400);

        // The same line, the same figures.
        const LineRun again = RunLine(QStringList{"--headless", "--json", "--chances", "40"} + c.host);
        EXPECT_EQ(OnlyMatch(again)[QStringLiteral("chances")].toArray(), timeline) << name;
    }
}

TEST(ChancesTimeline, BadLinesSayWhatIsWrong) {
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--chances", "100"}, "--chances needs --headless"},
        {{"--headless", "--chances", "0"}, "Invalid value for --chances: '0' (a whole number from 1 to 1000000)"},
        {{"--headless", "--chances", "1000001"}, "Invalid value for --chances"},
        {{"--headless", "--chances"}, "Missing value after '--chances'"},
        {{"--headless", "--chances-chart", "c.png"}, "--chances-chart needs --chances N"},
        {{"--headless", "--chances", "5", "--chances-chart="}, "--chances-chart needs a file name"},
        {{"--headless", "--matches", "2", "--chances", "5", "--chances-chart", "c.png"},
         "--chances-chart holds one match"},
        {{"--headless", "--chances", "5", "--chances-chart", "same.out", "--trace", "same.out"}, "name the same file"},
    };
    for (const auto& c : cases) {
        const std::string line = c.options.join(QLatin1Char(' ')).toStdString();
        const LineRun run = RunLine(c.options);
        EXPECT_EQ(run.code, 2) << line;
        EXPECT_TRUE(run.out.isEmpty()) << line;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << line << " said: " << run.err.toStdString();
    }
    // A chart that cannot be written is told before the match is played, by its option.
    const LineRun unwritable =
        RunLine({"--headless", "--seed", "1", "--chances", "5", "--chances-chart", "/nonexistent/folder/c.png"});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains(QLatin1String("--chances-chart"))) << unwritable.err.toStdString();
}

}  // namespace
}  // namespace kestrava::testing
