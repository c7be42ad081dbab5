// The command line's own JSON text (report/json_text.h, standard library only, the one the
// Windows build writes with too) against Qt's writer, which the results were written with
// before: numbers, strings and objects must come out byte for byte the same.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "report/json_text.h"

namespace kestrava {
namespace {

QByteArray QtText(const QJsonValue& value) { return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact); }

std::string OurText(report::Json value) { return report::Json::Array({std::move(value)}).Text(); }

TEST(JsonText, NumbersAreWrittenAsQtWritesThem) {
    // Where the two forms meet: whole numbers up to 2^53 and past it, the exponent form where
    // it is shorter (1e-04, 1e+16) and the fixed one on a tie (0.001, 0.00012), -0, the
    // extremes, NaN and infinities (null).
    std::vector<double> values = {0.5,
                                  3,
                                  -0.0,
                                  100000,
                                  1e6,
                                  1e15,
                                  1e16,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  18014398509481984.0,
                                  1e21,
                                  9.2e18,
                                  0.0001,
                                  0.00012,
                                  0.001,
                                  1e-05,
                                  1.23e-08,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  200.0 / 3,
                                  -1.5,
                                  1e100,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // And a spread of every magnitude the results hold and far beyond: shares, means,
    // distances, each rounded as the writer rounds them and not.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
        const int exponent = std::uniform_int_distribution<int>(-30, 30)(random);
        double v = mantissa * std::pow(10.0, exponent);
        if (i % 3 == 0) v = std::round(v * 10000.0) / 10000.0;
        if (i % 3 == 1) v = std::round(v * 10.0) / 10.0;
        values.push_back(v);
    }
    for (const double v : values) ASSERT_EQ(OurText(v), QtText(v).toStdString()) << v;
    for (const long long v : {0LL, -1LL, 9223372036854775807LL, -9223372036854775807LL - 1})
        EXPECT_EQ(OurText(v), QtText(qint64(v)).toStdString());
}

TEST(JsonText, StringsAndObjectsAreWrittenAsQtWritesThem) {
    std::string every;  // every ASCII character, then Cyrillic, a line separator, an emoji
    for (int c = 1; c < 0x80; ++c) every += char(c);
    every += "Игрок 1 \xe2\x80\xa8 \xc2\xa0 \xf0\x9f\x98\x80 \"quoted\" back\\slash";
    EXPECT_EQ(OurText(every), QtText(QString::fromStdString(every)).toStdString());
    EXPECT_EQ(OurText(std::string()), QtText(QString()).toStdString());

    // A sorted object is Qt's object whatever the order of adding; nesting, arrays, null, bools.
    report::Json ours = report::Json::SortedObject();
    ours.Set("team", 2).Set("kind", "goal").Set("score", report::Json::Array({1, 0})).Set("own_goal", false);
    ours.Set("player", report::Json()).Set("a_b", true).Set("team", 1);  // a key set again is replaced
    const QJsonObject qt{{"team", 1},         {"kind", "goal"},         {"score", QJsonArray{1, 0}},
                         {"own_goal", false}, {"player", QJsonValue()}, {"a_b", true}};
    EXPECT_EQ(ours.Text(), QJsonDocument(qt).toJson(QJsonDocument::Compact).toStdString());
    // An ordered object keeps the order given.
    report::Json ordered = report::Json::Object();
    ordered.Set("seed", 7).Set("competition", "cup").Set("raw", report::Json::Raw("[1,2]"));
    EXPECT_EQ(ordered.Text(), R"({"seed":7,"competition":"cup","raw":[1,2]})");
}

TEST(JsonText, AsciiJsonEscapesEveryCharacterBeyondAsciiAsUtf16) {
    // As the commentary was escaped through QString: one \u per UTF-16 unit, a surrogate pair
    // for a character past U+FFFF, lower-case hex.
    const std::string json = "[\"Гол! \xe2\x80\x94 \xf0\x9f\x98\x80 ok\"]";
    QByteArray expected;
    for (const QChar c : QString::fromStdString(json)) {
        if (c.unicode() < 0x80)
            expected += char(c.unicode());
        else
            expected += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    EXPECT_EQ(report::AsciiJson(json), expected.toStdString());
    EXPECT_EQ(report::AsciiJson("plain {\"a\":1}"), "plain {\"a\":1}");
}

}  // namespace
}  // namespace kestrava
