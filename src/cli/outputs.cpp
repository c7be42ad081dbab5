// The text and JSON a headless run prints of its matches (written by src/report), and the
// program's messages.
#include "cli/outputs.h"

#include <QFileDevice>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "report/result_json.h"
#include "report/result_text.h"

namespace kestrava::app {

std::vector<FigureSummary> Summarise(const std::vector<PlayedMatch>& matches) {
    SummaryBuilder builder;
    for (const PlayedMatch& match : matches) builder.Add(match);
    return builder.Figures();
}

QString FormatMatchText(const PlayedMatch& match, bool withEvents) {
    return QString::fromStdString(MatchText(match, withEvents));
}

QString FormatMatchLineHeader(const PlayedMatch& first, int seedWidth, bool withResult, int clubsWidth) {
    return QString::fromStdString(MatchLineHeaderText(first, seedWidth, withResult, clubsWidth));
}

QString FormatMatchLine(int number, const PlayedMatch& match, int seedWidth, bool withResult, int clubsWidth) {
    return QString::fromStdString(MatchLineText(number, match, seedWidth, withResult, clubsWidth));
}

QString FormatSummaryText(const std::vector<PlayedMatch>& matches) {
    SummaryBuilder builder;
    for (const PlayedMatch& match : matches) builder.Add(match);
    return FormatSummaryText(builder);
}

QString FormatSummaryText(const SummaryBuilder& builder) { return QString::fromStdString(SummaryText(builder)); }

QByteArray FormatJsonOpening() { return QByteArray::fromStdString(JsonDocumentOpening()); }

QByteArray FormatJsonMatch(long long index, const PlayedMatch& match, bool withEvents) {
    return QByteArray::fromStdString(JsonDocumentMatch(index, match, withEvents));
}

QByteArray FormatJsonClosing(const SummaryBuilder& builder) {
    return QByteArray::fromStdString(JsonDocumentClosing(builder));
}

// One match per line, then the summary on its own line: still one JSON object, but a
// reader of `| head` or a line-based tool sees whole matches (Qt sorts an object's keys,
// so an indented document would put every figure before the seed and the score).
QByteArray FormatJson(const std::vector<PlayedMatch>& matches, bool withEvents) {
    SummaryBuilder builder;
    QByteArray text = FormatJsonOpening();
    for (const PlayedMatch& match : matches) {
        text += FormatJsonMatch(builder.Count(), match, withEvents);
        builder.Add(match);
    }
    return text + FormatJsonClosing(builder);
}

void PrintError(QTextStream& err, const QString& program, const QString& message) {
    for (const QString& text : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        err << program << ": " << text << '\n';
    err << Qt::flush;
}

QString OutputFailure(QTextStream& out) {
    out.flush();
    if (out.status() == QTextStream::Ok) return {};
    const auto* file = qobject_cast<const QFileDevice*>(out.device());
    if (file && file->errorString() == qt_error_string(EPIPE)) return {};
    return file ? file->errorString() : QStringLiteral("the output refused the data");
}

}  // namespace kestrava::app
