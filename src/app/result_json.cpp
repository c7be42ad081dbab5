// One played match as one compact JSON object.
#include "result_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace kestrava::app {

namespace {

QJsonValue SeedJson(const std::optional<std::uint64_t>& seed) {
    // Seeds are at most 2^63 - 1, so they fit a JSON integer as Qt writes it.
    return seed ? QJsonValue(qint64(*seed)) : QJsonValue(QJsonValue::Null);
}

QJsonValue NumberJson(double value) {
    // Whole numbers as integers (counts, per cents); a mean keeps its fraction.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QJsonValue(qint64(value));
    return QJsonValue(value);
}

}  // namespace

QByteArray FormatMatchJsonLine(const TPlayedMatch& match) {
    const TMatchReport& r = match.report;
    QJsonArray figures;
    for (const TFigure& f : r.figures) {
        QJsonObject figure{{QStringLiteral("title"), f.title}};
        if (f.team2.isEmpty()) {
            figure.insert(QStringLiteral("value"), f.team1);  // the match time: one value
        } else {
            figure.insert(QStringLiteral("team1"), f.team1);
            figure.insert(QStringLiteral("team2"), f.team2);
        }
        figures.append(figure);
    }
    QJsonArray numbers;
    for (const auto& [title, values] : r.numbers)
        numbers.append(QJsonObject{{QStringLiteral("title"), title},
                                   {QStringLiteral("team1"), NumberJson(values.first)},
                                   {QStringLiteral("team2"), NumberJson(values.second)}});
    // The seed and the score lead the line; the rest follows in Qt's key order.
    const QByteArray head = QJsonDocument(QJsonObject{{QStringLiteral("seed"), SeedJson(match.seed)}})
                                .toJson(QJsonDocument::Compact)
                                .chopped(1) +
                            ",\"score\":" +
                            QJsonDocument(QJsonArray{r.finalGoals1, r.finalGoals2}).toJson(QJsonDocument::Compact);
    const QByteArray rest = QJsonDocument(QJsonObject{{QStringLiteral("ticks"), qint64(r.ticks)},
                                                      {QStringLiteral("figures"), figures},
                                                      {QStringLiteral("numbers"), numbers}})
                                .toJson(QJsonDocument::Compact);
    return head + ',' + rest.mid(1);
}

}  // namespace kestrava::app
