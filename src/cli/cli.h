// The program's command line: parsing the options and their checks, and the results as text
// or JSON. What a line asks for is done by program/run.h (above this and the headless runs);
// needs no application object, so it runs in tests with captured output.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/session.h"
#include "engine/match_file.h"

namespace kestrava::app {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be written, a match did not end
constexpr int kExitUsage = 2;    // a bad option or value

// Limits of the option values.
constexpr std::uint64_t kMaxSeed = 9223372036854775807ULL;  // 2^63 - 1
constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 16.0;
constexpr int kMaxJobs = 256;

struct TCommandLine {
    enum class TAction { Run, Help, Version, Error };
    TAction action = TAction::Run;
    QString message;        // the help or version text, or what is wrong (Help, Version / Error)
    bool usageHint = true;  // Error: the fault is in the line (not in a file it names): point to --help

    std::optional<std::uint64_t> seed;  // of the first match; the next ones count up from it
    double speed = 1.0;                 // the window's pace; a headless run ignores it
    int zoom = 0;                       // the window's zoom 1..4 (0: remembered); headless ignores it
    bool headless = false;
    int matches = 1;
    bool json = false;
    bool jsonLines = false;  // one JSON object per line as each match ends, nothing else
    int jobs = 0;            // threads for --matches (0: one per core)
    QString tracePath;
    QString recordPath;
    bool sound = false;
    QString soundtrackPath;
    // The host's side: the values a host game would fill in (a watched league match between
    // clubs 0 and 0 unless the line says otherwise), when a headless run closes the screen,
    // and which provider answers for a result that is not played out.
    HostValues host;
    int closeAt = 0;  // 0: after the walk-off (a cup match level in extra time: at 120)
    TProviderKind provider = TProviderKind::Zero;
    QString highlightsPath;
    QString saveMatchPath;  // write the match file when the match has closed
    // The match file played again (--replay FILE, or FILE alone); its seed, host values and
    // provider are in the fields above.
    std::optional<MatchFile> replay;
};

// Limits of the host values.
constexpr int kMaxRound = 255;  // a byte, like the user's club
constexpr int kMaxClubId = 2147483647;
constexpr int kMaxCloseAt = 999;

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

// The same summary built as the matches stream by, in constant memory: a batch keeps no
// match once it has been printed.
class TSummaryBuilder {
public:
    void Add(const TPlayedMatch& match);
    long long Count() const { return count_; }
    std::vector<TFigureSummary> Figures() const;
    // The first match's statistics header, and the first and last seeds (none: clock-seeded).
    const TFigure& Header() const { return header_; }
    const std::optional<std::uint64_t>& FirstSeed() const { return firstSeed_; }
    const std::optional<std::uint64_t>& LastSeed() const { return lastSeed_; }

private:
    long long count_ = 0;
    std::vector<TFigureSummary> sums_;  // mean holds the running sum until Figures()
    TFigure header_;
    std::optional<std::uint64_t> firstSeed_, lastSeed_;
};

// Text output. One match: the score line, the seed, then the statistics screen's rows in
// columns under their own titles. Several: a header, one line per match, and the summary.
QString FormatMatchText(const TPlayedMatch& match);
// `withResult` adds the result handed back to the host after the seed ("result"): a cup
// match's decided result, or a league match's final score, which differ from the goals
// shown when the match was decided or closed early.
QString FormatMatchLineHeader(const TPlayedMatch& first, int seedWidth, bool withResult = false);
QString FormatMatchLine(int number, const TPlayedMatch& match, int seedWidth, bool withResult = false);
// True when a run of this line can hand back a result other than the goals shown.
bool ResultMayDifferFromGoals(const TCommandLine& line);
QString FormatSummaryText(const std::vector<TPlayedMatch>& matches);
QString FormatSummaryText(const TSummaryBuilder& summary);
// The same content as one JSON object: {"matches": [...], "summary": {...}}, one match per
// line. A batch writes it in pieces as the matches end: the opening, each match (with the
// separator before it), then the closing with the summary.
QByteArray FormatJson(const std::vector<TPlayedMatch>& matches);
QByteArray FormatJsonOpening();
QByteArray FormatJsonMatch(long long index, const TPlayedMatch& match);
QByteArray FormatJsonClosing(const TSummaryBuilder& summary);

// Writes a message to `err`, each of its lines after "program: ".
void PrintError(QTextStream& err, const QString& program, const QString& message);

// What went wrong when `out` could not take what was written to it (a full disk), or an
// empty text when it took everything, or when its reader has stopped reading (a closed
// pipe: the reader has what it wanted).
QString OutputFailure(QTextStream& out);

}  // namespace kestrava::app
