// The text and JSON a headless run prints of its matches, and the program's messages.
#include "cli/outputs.h"

#include <QFileDevice>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "cli/event_report.h"
#include "report/result_json.h"

namespace kestrava::app {

namespace {

// The statistics screen's rows shown on a per-match line: goals, penalties, shots, free
// kicks, corners, possession (the report lists them first, in this order; tactics and the
// match time are the same in every match of a run).
constexpr int kLineFigures = 6;
constexpr int kNumberWidth = 6;  // the match number column of a per-match line
constexpr int kResultWidth = 9;  // "result", and two-digit results either side

QString SeedText(const std::optional<std::uint64_t>& seed) {
    return seed ? QString::number(*seed) : QStringLiteral("-");
}

// A cell of `width` characters; a longer text keeps one space before the next cell.
QString Pad(const QString& text, int width) {
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

// Lines end at their last cell, not in padding.
QString TrimEnd(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// The view's texts (UTF-8) as the output's text: widths are counted in the output's characters.
QString Q(const std::string& text) { return QString::fromStdString(text); }

QString PairText(const view::FigureRow& figure) { return Q(figure.team1) + QStringLiteral(" - ") + Q(figure.team2); }

QString ScoreLine(const MatchReport& report) {
    return Q(report.header.team1) + QLatin1Char(' ') + QString::number(report.result.finalGoals1) +
           QStringLiteral(" - ") + QString::number(report.result.finalGoals2) + QLatin1Char(' ') +
           Q(report.header.team2);
}

// The per-match line's column widths: each main figure's title, and room for two-digit
// values either side (a penalty cell, "1 (1) - 2 (1)", is the widest).
int LineColumnWidth(const QString& title, int index) {
    const int values = index == 1 ? 13 : 7;
    return std::max(int(title.size()), values) + 2;
}

// The match screen's header, how the match ended, and a cup match's decided result.
QString OutcomeText(const MatchReport& r) {
    const QString answers = r.result.providerRequests == 1
                                ? QStringLiteral("1 provider answer")
                                : QStringLiteral("%1 provider answers").arg(r.result.providerRequests);
    QString text = Q(r.competitionHeader) + QLatin1Char('\n');
    switch (r.result.endedBy) {
    case MatchEnd::Finished: text += QStringLiteral("ended: finished at minute %1").arg(r.result.minute); break;
    case MatchEnd::ClosedEarly:
        text += QStringLiteral("ended: closed early at minute %1, %2").arg(r.result.minute).arg(answers);
        break;
    case MatchEnd::DecidedOnClosing:
        text += QStringLiteral("ended: decided on closing at minute %1, %2").arg(r.result.minute).arg(answers);
        break;
    }
    text += QLatin1Char('\n');
    if (r.competition == 1)
        text += QStringLiteral("cup result: ") + Q(r.header.team1) + QLatin1Char(' ') +
                QString::number(r.result.decidedGoals1) + QStringLiteral(" - ") +
                QString::number(r.result.decidedGoals2) + QLatin1Char(' ') + Q(r.header.team2) + QLatin1Char('\n');
    return text;
}

}  // namespace

std::vector<FigureSummary> Summarise(const std::vector<PlayedMatch>& matches) {
    SummaryBuilder builder;
    for (const PlayedMatch& match : matches) builder.Add(match);
    return builder.Figures();
}

QString FormatMatchText(const PlayedMatch& match, bool withEvents) {
    const MatchReport& r = match.report;
    int titleWidth = int(Q(r.header.title).size()), width1 = int(Q(r.header.team1).size());
    for (const view::FigureRow& f : r.figures) {
        titleWidth = std::max(titleWidth, int(Q(f.title).size()));
        width1 = std::max(width1, int(Q(f.team1).size()));
    }
    titleWidth += 2;
    width1 += 2;
    QString text = ScoreLine(r) + QLatin1Char('\n');
    text += QStringLiteral("seed: ") + SeedText(match.seed) + QLatin1Char('\n');
    text += OutcomeText(r) + QLatin1Char('\n');
    const auto row = [&](const QString& title, const QString& team1, const QString& team2) {
        // No padding after the last cell: a row with one value ends at the value.
        text += Pad(title, titleWidth) + (team2.isEmpty() ? team1 : Pad(team1, width1) + team2) + QLatin1Char('\n');
    };
    row(Q(r.header.title), Q(r.header.team1), Q(r.header.team2));
    for (const view::FigureRow& f : r.figures) row(Q(f.title), Q(f.team1), Q(f.team2));
    const QString events = withEvents ? EventReportText(r.events, Q(r.header.team1), Q(r.header.team2)) : QString();
    if (!events.isEmpty()) text += QLatin1Char('\n') + events;
    return text;
}

QString FormatMatchLineHeader(const PlayedMatch& first, int seedWidth, bool withResult, int clubsWidth) {
    QString text = Pad(QStringLiteral("#"), kNumberWidth) + Pad(QStringLiteral("seed"), seedWidth);
    if (clubsWidth > 0) text += Pad(QStringLiteral("clubs"), clubsWidth);
    if (withResult) text += Pad(QStringLiteral("result"), kResultWidth);
    const auto& figures = first.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(Q(figures[i].title), LineColumnWidth(Q(figures[i].title), i));
    return TrimEnd(text) + QLatin1Char('\n');
}

QString FormatMatchLine(int number, const PlayedMatch& match, int seedWidth, bool withResult, int clubsWidth) {
    QString text = Pad(QString::number(number), kNumberWidth) + Pad(SeedText(match.seed), seedWidth);
    if (clubsWidth > 0)
        text += Pad(QStringLiteral("%1 - %2").arg(match.report.team1Id).arg(match.report.team2Id), clubsWidth);
    if (withResult) {
        const MatchReport& r = match.report;
        const bool cup = r.competition == 1;
        text += Pad(QStringLiteral("%1 - %2")
                        .arg(cup ? r.result.decidedGoals1 : r.result.finalGoals1)
                        .arg(cup ? r.result.decidedGoals2 : r.result.finalGoals2),
                    kResultWidth);
    }
    const auto& figures = match.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(PairText(figures[i]), LineColumnWidth(Q(figures[i].title), i));
    return TrimEnd(text) + QLatin1Char('\n');
}

QString FormatSummaryText(const std::vector<PlayedMatch>& matches) {
    SummaryBuilder builder;
    for (const PlayedMatch& match : matches) builder.Add(match);
    return FormatSummaryText(builder);
}

QString FormatSummaryText(const SummaryBuilder& builder) {
    if (builder.Count() == 0) return {};
    const std::vector<FigureSummary> summary = builder.Figures();
    const QString team1 = Q(builder.Header().team1), team2 = Q(builder.Header().team2);
    int titleWidth = 0;
    for (const FigureSummary& s : summary) titleWidth = std::max(titleWidth, int(Q(s.title).size()));
    titleWidth += 2;
    constexpr int kCell = 8;  // "mean", "min", "max" columns, right-aligned numbers
    const int teamWidth = std::max(3 * kCell, int(std::max(team1.size(), team2.size()))) + 3;

    QString text = QStringLiteral("summary of %1 matches").arg(builder.Count());
    if (builder.FirstSeed() && builder.LastSeed() && builder.SeedsInARow())
        text += QStringLiteral(", seeds %1 to %2").arg(*builder.FirstSeed()).arg(*builder.LastSeed());
    text += QLatin1Char('\n');
    // Team names centred over their three columns.
    const auto over = [&](const QString& name) {
        const int cells = 3 * kCell;
        return Pad(QString((cells - int(name.size())) / 2 + 2, QLatin1Char(' ')) + name, teamWidth);
    };
    text += Pad(QString(), titleWidth) + over(team1) + TrimEnd(over(team2)) + QLatin1Char('\n');
    QString names;
    for (int team = 0; team < 2; ++team) {
        QString cells;
        for (const char* name : {"mean", "min", "max"}) cells += QString::fromLatin1(name).rightJustified(kCell);
        names += team == 0 ? Pad(cells, teamWidth) : cells;
    }
    text += Pad(QString(), titleWidth) + TrimEnd(names) + QLatin1Char('\n');
    for (const FigureSummary& s : summary) {
        QString line = Pad(Q(s.title), titleWidth);
        for (int team = 0; team < 2; ++team) {
            const QString cells = QString::number(s.mean[team], 'f', 2).rightJustified(kCell) +
                                  QString::number(s.min[team]).rightJustified(kCell) +
                                  QString::number(s.max[team]).rightJustified(kCell);
            line += team == 0 ? Pad(cells, teamWidth) : cells;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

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
