// The program's command line: parsing the options, playing what they ask for (a watched
// match in the window, or one or many headless matches) and writing the results as text or
// JSON. main() only creates the application and hands the arguments over, so all of this
// runs in tests with captured output.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/session.h"

namespace kestrava::app {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be written, a match did not end
constexpr int kExitUsage = 2;    // a bad option or value

// Limits of the option values.
constexpr std::uint64_t kMaxSeed = 9223372036854775807ULL;  // 2^63 - 1
constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 16.0;

struct TCommandLine {
    enum class TAction { Run, Help, Error };
    TAction action = TAction::Run;
    QString message;  // the help text, or what is wrong (Help / Error)

    std::optional<std::uint64_t> seed;  // of the first match; the next ones count up from it
    double speed = 1.0;                 // the window's pace; a headless run ignores it
    int zoom = 0;                       // the window's zoom 1..4 (0: remembered); headless ignores it
    bool headless = false;
    int matches = 1;
    bool json = false;
    QString tracePath;
    QString recordPath;
};

// Parses `arguments` as QCoreApplication::arguments() gives them (the program name first).
// Needs no application object, so main() can look at the line before choosing a platform.
TCommandLine ParseCommandLine(const QStringList& arguments);

// True when the line asks for the match window (a run that is not headless).
bool NeedsDisplay(const TCommandLine& line);

// One played headless match: the seed it ran with (none: clock-seeded) and its report.
struct TPlayedMatch {
    std::optional<std::uint64_t> seed;
    TMatchReport report;
};

// Mean, minimum and maximum of one numeric figure over several matches, per team (0, 1).
struct TFigureSummary {
    QString title;
    double mean[2] = {0, 0};
    double min[2] = {0, 0};
    double max[2] = {0, 0};
};
std::vector<TFigureSummary> Summarise(const std::vector<TPlayedMatch>& matches);

// Text output. One match: the score line, the seed, then the statistics screen's rows in
// columns under their own titles. Several: a header, one line per match, and the summary.
QString FormatMatchText(const TPlayedMatch& match);
QString FormatMatchLineHeader(const TPlayedMatch& first, int seedWidth);
QString FormatMatchLine(int number, const TPlayedMatch& match, int seedWidth);
QString FormatSummaryText(const std::vector<TPlayedMatch>& matches);
// The same content as one JSON object: {"matches": [...], "summary": {...}}.
QByteArray FormatJson(const std::vector<TPlayedMatch>& matches);

// Does everything the line asks for: help, an error, the window, or headless matches.
// Results go to `out`, messages to `err`. Needs a QApplication. Returns the exit code.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace kestrava::app
