// The running commentary in --json: the last key of each match object, ASCII on the wire
// (its Russian written as \u escapes), and read back the same lines, minutes and events as the
// C++ API gives for the same match.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "../common/run_line.h"

namespace kestrava::testing {
namespace {

TEST(CommentaryJson, IsTheLastKeyAndReadsBackAsTheLibrarysLines) {
    struct Case {
        QStringList options;
        HostValues host;
    };
    HostValues cup;
    cup.competition = Competition::Cup;
    const Case cases[] = {{{"--seed", "41"}, {}}, {{"--cup", "--seed", "8001"}, cup}};
    for (const Case& c : cases) {
        const LineRun run = RunLine(QStringList{"--headless", "--json"} + c.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(std::all_of(run.out.begin(), run.out.end(), [](QChar ch) { return ch.unicode() < 0x80; }));
        const QByteArray bytes = run.out.toUtf8();
        const qsizetype key = bytes.lastIndexOf(",\"commentary\":");
        ASSERT_GT(key, 0);
        EXPECT_GT(key, bytes.lastIndexOf("\"events\":")) << "after every other key of the match";

        const QJsonObject match =
            QJsonDocument::fromJson(bytes).object()[QStringLiteral("matches")].toArray()[0].toObject();
        const QJsonArray lines = match[QStringLiteral("commentary")].toArray();
        MatchEngine engine(c.host, c.options.last().toULongLong());
        engine.RunToEnd();
        const std::vector<CommentaryLine> expected = engine.Commentary();
        ASSERT_EQ(lines.size(), qsizetype(expected.size()));
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QJsonObject line = lines[k].toObject();
            const CommentaryLine& e = expected[std::size_t(k)];
            EXPECT_EQ(line[QStringLiteral("text")].toString().toStdString(), e.text);
            EXPECT_EQ(line[QStringLiteral("minute")].toInt(-1), e.minute);
            if (e.milestone)
                EXPECT_TRUE(line[QStringLiteral("event")].isNull());
            else
                EXPECT_EQ(line[QStringLiteral("event")].toInt(-1), int(e.event));
        }
    }
}

}  // namespace
}  // namespace kestrava::testing
