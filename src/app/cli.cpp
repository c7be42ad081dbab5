// The command line: options, their checks, the runs they ask for and the output formats.
#include "cli.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "uVisual2/watching.h"
#include "ui/form.h"

namespace kestrava::app {

namespace {

// The statistics screen's rows shown on a per-match line: goals, penalties, shots, free
// kicks, corners, possession (the report lists them first, in this order; tactics and the
// match time are the same in every match of a run).
constexpr int kLineFigures = 6;
// Numbers up to 99999 leave at least one space in this column; 100000 fills it, and Pad then adds
// a space, which moves that row one place right.
constexpr int kNumberWidth = 6;  // the match number column of a per-match line

// Printed through parser.helpText(). The exit codes in the text are written by hand, so a change
// to the kExit constants has to be made here as well.
const QString kDescription = QStringLiteral(
    "Kestrava: one simulated football match.\n"
    "\n"
    "Without options the match is shown in a window, as always. With --headless the\n"
    "whole program flow (walk-on, 90 minutes, banners, walk-off) runs with no display\n"
    "and the final score and the statistics screen's figures are printed.\n"
    "A seed makes a match repeatable: the same seed gives the same match headless and\n"
    "in the window at any --speed, however often it is paused, sped up or slowed down\n"
    "and its statistics looked at (a substitution is the one thing that changes it).\n"
    "\n"
    "--trace and --record hold one match, so they cannot be combined with --matches\n"
    "above 1 (pick the match with --seed).\n"
    "\n"
    "Exit codes: 0 done, 1 an output file could not be written, 2 a bad option or value.");

// Takes the line by value and hands it back marked as an error, so a failed check is a single
// return statement. Options parsed earlier stay filled in, which is why callers look at action
// before they use another field.
TCommandLine Fail(TCommandLine line, const QString& message) {
    line.action = TCommandLine::TAction::Error;
    line.message = message;
    return line;
}

// Needed beside Qt's conversions, which also accept surrounding spaces and a leading plus sign: "
// 7" and "+7" convert but fail here. Empty text fails too, since at least one digit is required.
bool IsDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// A dash stands for a match seeded from the clock, so the seed column is never blank.
QString SeedText(const std::optional<std::uint64_t>& seed) {
    return seed ? QString::number(*seed) : QStringLiteral("-");
}

// A cell of `width` characters; a longer text keeps one space before the next cell.
QString Pad(const QString& text, int width) {
    // The comparison is strict, so a text that exactly fills the cell also gets a space:
    // Pad("seed", 4) gives five characters, while Pad("seed", 6) gives six.
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

// Lines end at their last cell, not in padding.
QString TrimEnd(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// Meant for figures with a value for both teams. The match time has an empty team2, and it comes
// after the kLineFigures rows that the per-match lines use.
QString PairText(const TFigure& figure) { return figure.team1 + QStringLiteral(" - ") + figure.team2; }

// The goals come from the report's final score and not from the statistics captions; only the team
// names are taken from the header row.
QString ScoreLine(const TMatchReport& report) {
    return report.header.team1 + QLatin1Char(' ') + QString::number(report.finalGoals1) + QStringLiteral(" - ") +
           QString::number(report.finalGoals2) + QLatin1Char(' ') + report.header.team2;
}

// The per-match line's column widths: each main figure's title, and room for two-digit
// values either side (a penalty cell, "1 (1) - 2 (1)", is the widest).
int LineColumnWidth(const QString& title, int index) {
    // Index 1 is the penalties figure, whose example cell is 13 characters long; "12 - 10" needs
    // 7. With the gap of 2, a five-letter title at index 0 gets max(5, 7) + 2 = 9 columns.
    const int values = index == 1 ? 13 : 7;
    return std::max(int(title.size()), values) + 2;
}

// A clock-seeded match gives null instead of leaving the key out, so a reader finds "seed" in
// every match object.
QJsonValue SeedJson(const std::optional<std::uint64_t>& seed) {
    // Seeds are at most 2^63 - 1, so they fit a JSON integer as Qt writes it.
    return seed ? QJsonValue(qint64(*seed)) : QJsonValue(QJsonValue::Null);
}

// 3.0 becomes 3 and 2.5 stays 2.5. The bound keeps the cast within qint64's range, and it also
// stops infinity, which equals its own floor.
QJsonValue NumberJson(double value) {
    // Whole numbers as integers (counts, per cents); a mean keeps its fraction.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QJsonValue(qint64(value));
    return QJsonValue(value);
}

}  // namespace

// Stops at the first fault and returns it as an Error line; options that are not given keep the
// defaults of TCommandLine. Each value is checked by itself first, and the checks that compare
// several options come last, when all the fields they read are filled.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    QCommandLineParser parser;
    // "-headless" means --headless rather than -h -e -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    // Not addHelpOption(): its --help-all lists Qt's own options, which this line refuses.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    // The last argument names the value, and naming one is what makes an option take a value. The
    // options declared without it (help, headless, json) are plain flags.
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Play a repeatable match from seed N (0 to %1). With --matches, the matches use "
                       "seeds N, N+1, ...; without a seed every match is seeded from the clock.")
            .arg(kMaxSeed),
        QStringLiteral("N"));
    const QCommandLineOption speed(
        QStringLiteral("speed"),
        QStringLiteral("Run the window's match X times faster (0.25 to 16, default 1). The match itself "
                       "is the same at every speed; a headless run is as fast as it goes anyway."),
        QStringLiteral("X"));
    const QCommandLineOption zoom(
        QStringLiteral("zoom"),
        QStringLiteral("Show every screen N times its size (1 to 4), each pixel of the pictures as an N x N "
                       "block, for this run only. Without it the window uses the zoom last chosen with "
                       "Ctrl+Plus / Ctrl+Minus (1 the first time). A headless run ignores it."),
        QStringLiteral("N"));
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        QStringLiteral("Play without a display and print the final score and the statistics."));
    const QCommandLineOption matches(
        QStringLiteral("matches"),
        QStringLiteral("With --headless: play K matches (default 1) and print one line per match and a "
                       "summary (mean, minimum, maximum of every figure)."),
        QStringLiteral("K"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("With --headless: print the results as one JSON object."));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Write a CSV log of the match: a header, then one line per 50 ms tick with the "
                       "match codes and every entity's position, velocity and ball flag."),
        QStringLiteral("FILE"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Record the match as an animated GIF at 20 frames a second: the pitch, with the "
                       "score, the clock and the banners above it."),
        QStringLiteral("FILE.gif"));
    parser.addOptions({help, seed, speed, zoom, headless, matches, json, trace, record});

    // parse() only reports a failure, whereas process() would print the message and end the
    // program itself. Unknown options and missing values are caught here.
    if (!parser.parse(arguments)) return Fail(line, parser.errorText());
    // Looked at before any value is checked, so "--help --speed 99" still shows the help. An
    // unknown option beside --help is an error, because parse() has already failed.
    if (parser.isSet(help)) {
        line.action = TCommandLine::TAction::Help;
        line.message = parser.helpText() + QStringLiteral("\nKeys while a match is shown:\n") + WatchKeysHelp();
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(line, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    if (parser.isSet(seed)) {
        // If an option is repeated, value() returns the last one given.
        const QString text = parser.value(seed);
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        // Three separate traps: IsDigits refuses signs and spaces, ok is false above 64 bits, and
        // the comparison catches what fits 64 unsigned bits but not a signed JSON integer, such as
        // 9223372036854775808.
        if (!IsDigits(text) || !ok || value > kMaxSeed)
            return Fail(line, QStringLiteral("Invalid value for --seed: '%1' (a whole number from 0 to %2).")
                                  .arg(text)
                                  .arg(kMaxSeed));
        line.seed = value;
    }
    if (parser.isSet(speed)) {
        const QString text = parser.value(speed);
        bool ok = false;
        const double value = text.toDouble(&ok);
        // Written so that NaN fails too.
        if (!ok || !(value >= kMinSpeed && value <= kMaxSpeed))
            return Fail(line, QStringLiteral("Invalid value for --speed: '%1' (a number from 0.25 to 16).").arg(text));
        line.speed = value;
    }
    if (parser.isSet(zoom)) {
        const QString text = parser.value(zoom);
        // No ok flag is needed: a failed or overflowing conversion gives 0, which is below the
        // lowest zoom. That also keeps 0 free to mean that --zoom was not given.
        const int value = text.toInt();
        if (!IsDigits(text) || value < ui::kMinZoom || value > ui::kMaxZoom)
            return Fail(line, QStringLiteral("Invalid value for --zoom: '%1' (a whole number from 1 to 4).").arg(text));
        line.zoom = value;
    }
    // Set before --matches and --json are examined, because both checks depend on it.
    line.headless = parser.isSet(headless);
    if (parser.isSet(matches)) {
        const QString text = parser.value(matches);
        bool ok = false;
        const int value = text.toInt(&ok);
        // Refusing 0 matters further on: the seed check and RunCommandLine convert matches - 1 to
        // an unsigned number, which would wrap round to a huge value.
        if (!IsDigits(text) || !ok || value < 1)
            return Fail(line, QStringLiteral("Invalid value for --matches: '%1' (a whole number, 1 or more).").arg(text));
        // The presence of the option is what counts, so "--matches 1" without --headless is
        // refused although 1 is the default.
        if (!line.headless)
            return Fail(line, QStringLiteral("--matches needs --headless: the window shows one match."));
        line.matches = value;
    }
    line.json = parser.isSet(json);
    if (line.json && !line.headless)
        return Fail(line, QStringLiteral("--json needs --headless: the window prints nothing."));
    // Both file options follow the same rules, so each option is paired with the field it fills
    // and one loop serves them. A further file option needs only another pair here.
    for (const auto& [option, path] : {std::pair{&trace, &line.tracePath}, std::pair{&record, &line.recordPath}}) {
        if (!parser.isSet(*option)) continue;
        *path = parser.value(*option);
        // An empty path means "not asked for" everywhere else, so "--trace=" would otherwise be
        // silently ignored.
        if (path->isEmpty()) return Fail(line, QStringLiteral("--%1 needs a file name.").arg(option->names().first()));
    }
    if (line.matches > 1 && !(line.tracePath.isEmpty() && line.recordPath.isEmpty()))
        return Fail(line, QStringLiteral("--trace and --record hold one match: they cannot be used with "
                                         "--matches above 1 (pick the match with --seed)."));
    // Compared as absolute paths, so a relative and an absolute spelling of one file match. The
    // first test is needed because two empty paths would compare equal.
    if (!line.tracePath.isEmpty() &&
        QFileInfo(line.tracePath).absoluteFilePath() == QFileInfo(line.recordPath).absoluteFilePath())
        return Fail(line, QStringLiteral("--trace and --record name the same file."));
    // Written as a subtraction so that nothing can overflow: the seed is already known to be at
    // most kMaxSeed. With seed kMaxSeed - 1, two matches pass (1 > 1 is false) and three are
    // refused (2 > 1).
    if (line.seed && std::uint64_t(line.matches - 1) > kMaxSeed - *line.seed)
        return Fail(line, QStringLiteral("--seed %1 with --matches %2: the last seed would pass %3.")
                              .arg(*line.seed)
                              .arg(line.matches)
                              .arg(kMaxSeed));
    return line;
}

// Help and errors give false even without --headless, so they can be printed where there is no
// display.
bool NeedsDisplay(const TCommandLine& line) {
    return line.action == TCommandLine::TAction::Run && !line.headless;
}

// Works in three steps: the first match supplies the titles and the starting minimum and maximum,
// every match is then added in, and the sums are finally divided. Figures are paired by position
// and not by title, so all reports must list them in the same order.
std::vector<TFigureSummary> Summarise(const std::vector<TPlayedMatch>& matches) {
    std::vector<TFigureSummary> summary;
    if (matches.empty()) return summary;
    for (const auto& [title, values] : matches.front().report.numbers) {
        TFigureSummary s;
        s.title = title;
        // Starting from a real value is necessary: with the default of 0, a minimum could never
        // rise above 0.
        s.min[0] = s.max[0] = values.first;
        s.min[1] = s.max[1] = values.second;
        summary.push_back(s);
    }
    for (const TPlayedMatch& match : matches) {
        const auto& numbers = match.report.numbers;
        for (size_t i = 0; i < summary.size() && i < numbers.size(); ++i) {
            const double v[2] = {numbers[i].second.first, numbers[i].second.second};
            for (int team = 0; team < 2; ++team) {
                // Until the last loop, mean holds a running sum: goals of 1, 0 and 2 add up to 3
                // and then become a mean of 1.
                summary[i].mean[team] += v[team];
                summary[i].min[team] = std::min(summary[i].min[team], v[team]);
                summary[i].max[team] = std::max(summary[i].max[team], v[team]);
            }
        }
    }
    // The early return for an empty list guarantees a divisor of at least 1.
    for (TFigureSummary& s : summary)
        for (double& mean : s.mean) mean /= double(matches.size());
    return summary;
}

// Measures all rows first and writes them afterwards, since a column's width depends on its
// longest cell. The second team's column is not measured because nothing follows it.
QString FormatMatchText(const TPlayedMatch& match) {
    const TMatchReport& r = match.report;
    // The widths start from the header row, so a team name longer than any value still fits its
    // column.
    int titleWidth = int(r.header.title.size()), width1 = int(r.header.team1.size());
    for (const TFigure& f : r.figures) {
        titleWidth = std::max(titleWidth, int(f.title.size()));
        width1 = std::max(width1, int(f.team1.size()));
    }
    titleWidth += 2;
    width1 += 2;
    QString text = ScoreLine(r) + QLatin1Char('\n');
    text += QStringLiteral("seed: ") + SeedText(match.seed) + QStringLiteral("\n\n");
    const auto row = [&](const QString& title, const QString& team1, const QString& team2) {
        // No padding after the last cell: a row with one value ends at the value.
        text += Pad(title, titleWidth) + (team2.isEmpty() ? team1 : Pad(team1, width1) + team2) + QLatin1Char('\n');
    };
    row(r.header.title, r.header.team1, r.header.team2);
    for (const TFigure& f : r.figures) row(f.title, f.team1, f.team2);
    return text;
}

// Lines up with the rows only if FormatMatchLine gets the same seedWidth; the other widths come
// from LineColumnWidth in both.
QString FormatMatchLineHeader(const TPlayedMatch& first, int seedWidth) {
    QString text = Pad(QStringLiteral("#"), kNumberWidth) + Pad(QStringLiteral("seed"), seedWidth);
    const auto& figures = first.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(figures[i].title, LineColumnWidth(figures[i].title, i));
    return TrimEnd(text) + QLatin1Char('\n');
}

// The widths are taken from the figure titles and not from this match's values, so each line can
// be printed as soon as its match ends, without knowing the later ones.
QString FormatMatchLine(int number, const TPlayedMatch& match, int seedWidth) {
    QString text = Pad(QString::number(number), kNumberWidth) + Pad(SeedText(match.seed), seedWidth);
    const auto& figures = match.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(PairText(figures[i]), LineColumnWidth(figures[i].title, i));
    return TrimEnd(text) + QLatin1Char('\n');
}

QString FormatSummaryText(const std::vector<TPlayedMatch>& matches) {
    const std::vector<TFigureSummary> summary = Summarise(matches);
    // The code below reads front() and back(), which need at least one match.
    if (matches.empty()) return {};
    const TFigure& header = matches.front().report.header;
    int titleWidth = 0;
    for (const TFigureSummary& s : summary) titleWidth = std::max(titleWidth, int(s.title.size()));
    titleWidth += 2;
    constexpr int kCell = 8;  // "mean", "min", "max" columns, right-aligned numbers
    // Room for three 8-character cells or the longer team name, plus a gap of 3: names of up to 24
    // characters give 27.
    const int teamWidth = std::max(3 * kCell, int(std::max(header.team1.size(), header.team2.size()))) + 3;

    QString text = QStringLiteral("summary of %1 matches").arg(matches.size());
    // Naming only the first and last seed relies on the seeds counting up by one, and on either
    // all matches having a seed or none, as RunCommandLine arranges.
    if (matches.front().seed)
        text += QStringLiteral(", seeds %1 to %2").arg(*matches.front().seed).arg(*matches.back().seed);
    text += QLatin1Char('\n');
    // Team names centred over their three columns.
    const auto over = [&](const QString& name) {
        const int cells = 3 * kCell;
        // The extra 2 allows for the right-aligned cells: "mean" starts 4 characters in, so the
        // visible text runs from 4 to 24 and its middle is 14. A 10-letter name gets (24 - 10) / 2
        // + 2 = 9 spaces, which puts its middle at 14 too.
        return Pad(QString((cells - int(name.size())) / 2 + 2, QLatin1Char(' ')) + name, teamWidth);
    };
    text += Pad(QString(), titleWidth) + over(header.team1) + TrimEnd(over(header.team2)) + QLatin1Char('\n');
    QString names;
    // Only the first team's block is padded to teamWidth, which makes the second block start under
    // its team name. The value rows below are built the same way.
    for (int team = 0; team < 2; ++team) {
        QString cells;
        for (const char* name : {"mean", "min", "max"})
            cells += QString::fromLatin1(name).rightJustified(kCell);
        names += team == 0 ? Pad(cells, teamWidth) : cells;
    }
    text += Pad(QString(), titleWidth) + TrimEnd(names) + QLatin1Char('\n');
    for (const TFigureSummary& s : summary) {
        QString line = Pad(s.title, titleWidth);
        for (int team = 0; team < 2; ++team) {
            // The mean always has two decimals, while the minimum and maximum use the default
            // format, which prints whole counts without any: 1.50, 0 and 3.
            const QString cells = QString::number(s.mean[team], 'f', 2).rightJustified(kCell) +
                                  QString::number(s.min[team]).rightJustified(kCell) +
                                  QString::number(s.max[team]).rightJustified(kCell);
            line += team == 0 ? Pad(cells, teamWidth) : cells;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The objects inside come from Qt, but the outer braces, line breaks and commas are written by
// hand, so a change to the layout must keep the text valid JSON.
QByteArray FormatJson(const std::vector<TPlayedMatch>& matches) {
    std::vector<QByteArray> lines;
    for (const TPlayedMatch& match : matches) {
        const TMatchReport& r = match.report;
        // "figures" holds the captions as the statistics screen shows them, as strings; "numbers"
        // holds values for calculation, and the summary is made from those.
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
        // Joins two objects into one: head has lost its closing brace and rest loses its opening
        // one. With head {"seed":5,"score":[2,1] and rest {"figures":[],"numbers":[],"ticks":9}
        // the result is {"seed":5,"score":[2,1],"figures":[],"numbers":[],"ticks":9}.
        lines.push_back(head + ',' + rest.mid(1));
    }
    QJsonArray summaryFigures;
    // With no matches Summarise returns nothing, and the summary gets an empty "figures" array and
    // a count of 0.
    for (const TFigureSummary& s : Summarise(matches)) {
        QJsonObject figure{{QStringLiteral("title"), s.title}};
        for (int team = 0; team < 2; ++team)
            figure.insert(team == 0 ? QStringLiteral("team1") : QStringLiteral("team2"),
                          QJsonObject{{QStringLiteral("mean"), NumberJson(s.mean[team])},
                                      {QStringLiteral("min"), NumberJson(s.min[team])},
                                      {QStringLiteral("max"), NumberJson(s.max[team])}});
        summaryFigures.append(figure);
    }
    const QJsonObject summary{{QStringLiteral("matches"), qint64(matches.size())},
                              {QStringLiteral("figures"), summaryFigures}};
    // One match per line, then the summary on its own line: still one JSON object, but a
    // reader of `| head` or a line-based tool sees whole matches (Qt sorts an object's keys,
    // so an indented document would put every figure before the seed and the score).
    QByteArray text = "{\"matches\": [";
    // The comma goes before each match except the first, because JSON allows none after the last.
    for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "\n  " : ",\n  ") + lines[i];
    text += lines.empty() ? "],\n" : "\n],\n";
    text += "\"summary\": " + QJsonDocument(summary).toJson(QJsonDocument::Compact) + "}\n";
    return text;
}

// Parses first, then takes one of four ways out: help, an error, the window, or the headless loop.
// Every failure is written to err and returns at once with its own exit code.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const TCommandLine line = ParseCommandLine(arguments);
    // The list may be empty, hence the default name; fileName() drops the directory so that
    // messages begin with the bare program name.
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("kestrava"))).fileName();
    if (line.action == TCommandLine::TAction::Help) {
        out << line.message << Qt::flush;
        return kExitOk;
    }
    if (line.action == TCommandLine::TAction::Error) {
        err << program << ": " << line.message << '\n'
            << "Try '" << program << " --help' for more information.\n"
            << Qt::flush;
        return kExitUsage;
    }

    // Shared by all matches of the run; only the seed changes from one to the next.
    TSessionOptions options;
    options.headless = line.headless;
    options.speed = line.speed;
    options.zoom = line.zoom;
    options.tracePath = line.tracePath;
    options.recordPath = line.recordPath;
    QString error;

    if (!line.headless) {
        options.seed = line.seed;
        // The null report tells RunMatchSession to skip collecting the figures, as nothing is
        // printed after a watched match.
        if (!RunMatchSession(options, nullptr, &error)) {
            err << program << ": " << error << '\n' << Qt::flush;
            return kExitFailure;
        }
        return kExitOk;
    }

    const bool lines = !line.json && line.matches > 1;
    // Wide enough for the title "seed" and the last seed of the run.
    const int seedWidth =
        std::max(4, line.seed ? int(QString::number(*line.seed + std::uint64_t(line.matches - 1)).size()) : 0) + 2;
    std::vector<TPlayedMatch> played;
    played.reserve(size_t(line.matches));
    for (int k = 0; k < line.matches; ++k) {
        TPlayedMatch match;
        // Cannot pass kMaxSeed, because ParseCommandLine has checked the last seed of the run.
        // Seed 10 with three matches gives 10, 11 and 12.
        if (line.seed) match.seed = *line.seed + std::uint64_t(k);
        // Assigned for unseeded matches too: an empty seed makes RunMatchSession use the clock.
        options.seed = match.seed;
        // Each call clears the match state and creates and destroys the program's windows, so
        // matches follow one another in the same process. A trace or record path is passed on only
        // when there is a single match; otherwise each match would write over the file of the one
        // before.
        if (!RunMatchSession(options, &match.report, &error)) {
            err << program << ": " << error << '\n' << Qt::flush;
            return kExitFailure;
        }
        // Figures from an unfinished match would distort the summary, so the run stops here.
        // Per-match lines already printed remain, but no summary or JSON follows.
        if (!match.report.ended) {
            err << program << ": the match with seed " << SeedText(match.seed) << " did not reach its end.\n"
                << Qt::flush;
            return kExitFailure;
        }
        // match is moved from here, so the lines below read the stored copy in played.
        played.push_back(std::move(match));
        // The header takes the titles from the first match's statistics screen.
        if (lines && k == 0) out << FormatMatchLineHeader(played.front(), seedWidth);
        if (lines) out << FormatMatchLine(k + 1, played.back(), seedWidth) << Qt::flush;  // progress as it goes
    }
    // Tested first, so --json gives the same document shape for one match as for many. It is
    // written only now because the summary needs every match.
    if (line.json)
        out << QString::fromUtf8(FormatJson(played));
    else if (line.matches == 1)
        out << FormatMatchText(played.front());
    else
        out << '\n' << FormatSummaryText(played);
    // QTextStream buffers its output, so the results are pushed out before the exit code is
    // returned.
    out << Qt::flush;
    return kExitOk;
}

}  // namespace kestrava::app
