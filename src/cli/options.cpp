// The command line's options: each declared once in a table (its names, help text and how
// its value is read), the rules between options, and the checks of a match file to play.
#include "cli/options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/match_files.h"
#include "cli/session_options.h"
#include "cli/version.h"
#include "engine/futures.h"
#include "engine/host_values.h"
#include "engine/tactics.h"
#include "platform/output_file.h"
#include "view/watch_keys.h"

namespace kestrava::app {

namespace {

// The help's description: what the program is, then what both programs' lines share.
QString Description(ProgramKind program) {
    const bool desktop = program == ProgramKind::Desktop;
    const QString run = desktop ? QStringLiteral("--headless ") : QString();
    QString text = desktop ? QStringLiteral(
                                 "Kestrava: one simulated football match.\n"
                                 "\n"
                                 "Without options the match is shown in a window, as always. With --headless the\n"
                                 "whole program flow (walk-on, 90 minutes, banners, walk-off) runs with no display\n"
                                 "and the final score and the statistics screen's figures are printed (the same as\n"
                                 "kestrava-cli, the command line program without windows, prints).\n"
                                 "A seed makes a match repeatable: the same seed gives the same match headless and\n"
                                 "in the window at any --speed, however often it is paused, sped up or slowed down,\n"
                                 "looked back at and its statistics looked at (only the user's substitutions and\n"
                                 "tactic changes change it).\n")
                           : QStringLiteral(
                                 "kestrava-cli: Kestrava's simulated football matches on the command line.\n"
                                 "\n"
                                 "Plays the whole program flow of a match (walk-on, 90 minutes, banners, walk-off)\n"
                                 "with no window and no display, as fast as it goes, and prints the final score and\n"
                                 "the statistics screen's figures. Its results, traces, GIFs, highlights,\n"
                                 "soundtracks and match files are byte for byte those of kestrava --headless, the\n"
                                 "desktop program's run without a window (--headless is taken here too and changes\n"
                                 "nothing); it has no window, no sound and no settings of its own.\n"
                                 "A seed makes a match repeatable: the same seed gives the same match here and in\n"
                                 "the desktop program's window.\n");
    text += QStringLiteral(
        "\n"
        "--trace, --record, --soundtrack and --highlights hold one match, so they cannot be\n"
        "combined with --matches above 1 or --fixtures (pick the match with --seed).\n"
        "Each of them and --save-match writes standard output when its FILE is -. A FIFO,\n"
        "a device or standard output (also named /dev/stdout) is written as it is, never\n"
        "replaced by a file, and a write that fails says why. Two outputs into one file\n"
        "are refused however it is named (a link, also one to a file not made yet).\n"
        "\n"
        "A host program sets what a club-management game would (--cup or a league match,\n"
        "--round, --team1-id, --team2-id, --user-club, --not-watched, --tactic1, --tactic2)\n");
    text += desktop ? QStringLiteral(
                          "and reads the result with --json, also for a watched match (printed when the window\n"
                          "closes):\n")
                    : QStringLiteral("and reads the result with --json:\n");
    text += QStringLiteral(
                "  league matchday 12:    %1--round 12 --team1-id 3 --team2-id 5 --json\n"
                "  cup quarter-final:     %1--cup --round 16 --team1-id 3 --team2-id 5 --user-club 5 --json\n"
                "  not watched:           %1--not-watched --provider random --json\n"
                "  tactics:               %1--tactic1 storm --tactic2 fortress --json\n"
                "docs/hosts.md lists every key of the JSON object.\n"
                "\n"
                "A match file keeps a match to play again: --save-match FILE writes it when the\n"
                "match closes (its seed, host values and the user's substitutions and tactic\n"
                "changes, each at its moment); %2 FILE (or --replay FILE) plays the same\n")
                .arg(run, desktop ? QStringLiteral("kestrava") : QStringLiteral("kestrava-cli"));
    text += desktop ? QStringLiteral(
                          "match again, tick for tick, in the window or with --headless and any of --trace,\n"
                          "--record, --json.\n")
                    : QStringLiteral("match again, tick for tick, with any of --trace, --record, --json.\n");
    text += QStringLiteral(
        "\n"
        "Many matches: --matches plays them on every core (--jobs) and prints them in seed\n"
        "order as they end, the same whatever the number of jobs. A seed range is a shard:\n"
        "--seed S --matches K --jsonl on several machines, merged by seed, equals one run.\n"
        "A season: --fixtures FILE plays the matches a file lists (a CSV or JSON lines file,\n"
        "a seed and the host values a line), on every core, and prints one result per\n"
        "match in the file's order; --no-events leaves the events out of the JSON.\n"
        "docs/hosts.md describes the file.\n"
        "\n"
        "Ctrl-C (SIGINT), SIGTERM and SIGHUP close the match as the user would: the result\n"
        "is handed back and printed, every output is finished, and the program then ends\n"
        "with the signal's status (a batch after the matches printed so far).\n"
        "\n"
        "Exit codes: 0 done (also when the reader of standard output stops reading, as\n"
        "| head does, whichever output goes there), 1 an output could not be written (a\n");
    text += desktop ? QStringLiteral(
                          "file, or standard output), a match was lost or the window could not open, 2 a bad\n"
                          "option or value (a bad line of a fixture list too). A headless run never needs a\n"
                          "display, whatever DISPLAY or QT_QPA_PLATFORM say.")
                    : QStringLiteral(
                          "file, or standard output) or a match was lost, 2 a bad option or value (a bad\n"
                          "line of a fixture list too). It never needs a display.");
    return text;
}

CommandLine Fail(CommandLine line, const QString& message) {
    line.action = CommandLine::Action::Error;
    line.message = message;
    return line;
}

// True when two paths lead to the same file: the same place once every link is followed
// (a dangling link leads to the file that writing it would create), or two names of one
// file (a hard link). Standard output is one output however it is named ("-", /dev/stdout,
// the file it was sent to). A device or a pipe stores nothing that an output could
// overwrite: only the same spelling counts there (a second name for /dev/full lets two
// outputs fail in one run).
bool SameFile(const QString& a, const QString& b) {
    const bool outA = IsStandardOutput(a), outB = IsStandardOutput(b);
    if (outA || outB) return outA && outB;
    const QFileInfo infoA(a), infoB(b);
    if ((infoA.exists() && !infoA.isFile()) || (infoB.exists() && !infoB.isFile()))
        return infoA.absoluteFilePath() == infoB.absoluteFilePath();
    if (ResolvedPath(a) == ResolvedPath(b)) return true;
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error) &&
           !error;
}

// ---- The options ------------------------------------------------------------------------------
// Each declared once, with the rules between them, in report/option_table.h: the table both
// this program's parser and the Windows command line program read.

// What the options are read into: the line, and the match file to play (--replay FILE, or
// FILE alone), which is opened only once the options have passed their checks.
struct LineReading : CommandLine {
    ProgramKind program = ProgramKind::Desktop;
    QString replayPath;
};

}  // namespace

// Written with a loop rather than a regular expression: compiling one costs a run that
// plays a single match a noticeable share of its time.
bool IsDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The checks of a line after --help and --version, each returning what is wrong (or an empty
// text), in the order a line's faults are looked for.
using Check = QString (*)(const QCommandLineParser& parser, LineReading& reading);

// FILE, the match file to play: one, and not with --replay. A word that names no file is more
// likely a mistyped option than a lost match file, unless it looks like a file's name: that
// one is read, to say why it cannot be.
QString MatchFileArgument(const QCommandLineParser& parser, LineReading& reading) {
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return {};
    if (positional.size() > 1 || parser.isSet(QStringLiteral("replay")))
        return QStringLiteral("Unexpected argument '%1': one match file is played at a time.").arg(positional.last());
    const QString& word = positional.first();
    const bool looksLikeFile =
        word == QLatin1String("-") || word.endsWith(QLatin1String(".kmatch")) || word.contains(QLatin1Char('/'));
    if (!looksLikeFile && !QFileInfo::exists(word))
        return QStringLiteral("Unexpected argument '%1': neither an option nor a match file.").arg(word);
    reading.replayPath = word;
    return {};
}

// Every option given, in the order the line is checked, and the rules that follow each
// (report/option_table.h), into the reading.
QString ReadOptions(const QCommandLineParser& parser, LineReading& reading) {
    LineValues values;
    values.headless = reading.headless;
    const std::string fault = ReadOptionValues(
        reading.program,
        [&](const std::string& name) -> std::optional<std::string> {
            const QString option = Q(name);
            if (!parser.isSet(option)) return std::nullopt;
            return parser.value(option).toStdString();
        },
        values);
    reading.seed = values.seed;
    reading.speed = values.speed;
    reading.zoom = values.zoom;
    reading.headless = values.headless;
    reading.matches = values.matches;
    reading.json = values.json;
    reading.jsonLines = values.jsonLines;
    reading.jobs = values.jobs;
    reading.tracePath = Q(values.tracePath);
    reading.recordPath = Q(values.recordPath);
    reading.sound = values.sound;
    reading.soundtrackPath = Q(values.soundtrackPath);
    reading.host = values.host;
    reading.closeAt = values.closeAt;
    reading.provider = values.provider;
    reading.highlightsPath = Q(values.highlightsPath);
    reading.heatmapPath = Q(values.heatmapPath);
    reading.saveMatchPath = Q(values.saveMatchPath);
    if (!values.replayPath.empty()) reading.replayPath = Q(values.replayPath);
    reading.chances = values.chances;
    reading.chancesChartPath = Q(values.chancesChartPath);
    reading.squadsPath = Q(values.squadsPath);
    reading.userTeam = values.userTeam;
    reading.fixturesPath = Q(values.fixturesPath);
    reading.events = values.events;
    return Q(fault);
}

// No output may overwrite another, nor the match file being played: the same file however it
// is spelt (another path to it, a link), refused before anything is written.
QString OverwrittenFile(const QCommandLineParser&, LineReading& reading) {
    const std::pair<QString, const QString*> outputs[] = {
        {QStringLiteral("--trace"), &reading.tracePath},
        {QStringLiteral("--record"), &reading.recordPath},
        {QStringLiteral("--soundtrack"), &reading.soundtrackPath},
        {QStringLiteral("--highlights"), &reading.highlightsPath},
        {QStringLiteral("--save-match"), &reading.saveMatchPath},
        {QStringLiteral("--chances-chart"), &reading.chancesChartPath},
        {QStringLiteral("--heatmap"), &reading.heatmapPath}};
    const QString& played = reading.replayPath;
    for (size_t i = 0; i < std::size(outputs); ++i) {
        if (outputs[i].second->isEmpty()) continue;
        for (size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[j].second->isEmpty() && SameFile(*outputs[i].second, *outputs[j].second))
                return QStringLiteral("%1 and %2 name the same file.").arg(outputs[i].first, outputs[j].first);
        if (!played.isEmpty() && played != QLatin1String("-") && SameFile(*outputs[i].second, played))
            return QStringLiteral("%1 names the match file being played: it would be overwritten.")
                .arg(outputs[i].first);
    }
    return {};
}

QString ManyMatchesInOneFile(const QCommandLineParser&, LineReading& reading) {
    if (!reading.fixturesPath.isEmpty() && !reading.replayPath.isEmpty())
        return QStringLiteral("a match file holds one match: it cannot be played with --fixtures.");
    if (reading.matches <= 1 || (reading.replayPath.isEmpty() && reading.saveMatchPath.isEmpty())) return {};
    const QString what = reading.replayPath.isEmpty() ? QStringLiteral("--save-match") : QStringLiteral("a match file");
    return QStringLiteral("%1 holds one match: it cannot be used with --matches above 1.").arg(what);
}

// What a match file holds: the line may not say otherwise.
QString HeldByTheMatchFile(const QCommandLineParser& parser, LineReading& reading) {
    if (reading.replayPath.isEmpty()) return {};
    for (const char* name : kHeldByTheMatchFile)
        if (parser.isSet(QLatin1String(name))) return QString::fromStdString(HeldByTheMatchFileText(name));
    return {};
}

// The match file's seed, host values and provider take the place of the line's; false when
// the file cannot be played (`error` says why).
bool TakeMatchFile(LineReading& reading, QString* error) {
    MatchFile file;
    if (!LoadMatchFile(reading.replayPath, &file, error)) return false;
    reading.seed = file.seed;
    reading.host = HostValuesOf(file);
    reading.provider = file.provider == MatchFile::Provider::Random ? ProviderKind::Random : ProviderKind::Zero;
    reading.squads = {file.squad1, file.squad2};
    reading.userTeam = file.userTeam;
    reading.replay = std::move(file);
    return true;
}

// The fixture list's matches over the line's values; false when the list cannot be played
// (`error` says why, naming the file and the line).
bool TakeFixtures(LineReading& reading, QString* error) {
    Fixture defaults;
    defaults.host = reading.host;
    defaults.provider = reading.provider;
    defaults.closeAt = reading.closeAt;
    if (!LoadFixtures(reading.fixturesPath, defaults, &reading.fixtures, error)) return false;
    if (reading.fixtures.size() > std::size_t(std::numeric_limits<int>::max())) {
        *error = QStringLiteral("%1: more matches than one run plays (%2)")
                     .arg(reading.fixturesPath)
                     .arg(std::numeric_limits<int>::max());
        return false;
    }
    reading.matches = int(reading.fixtures.size());
    return true;
}

// The seeds of a batch count up from the first one, which must leave room for them all.
QString LastSeedPastTheLargest(const LineReading& reading) {
    if (!reading.seed || std::uint64_t(reading.matches - 1) <= kMaxSeed - *reading.seed) return {};
    return QStringLiteral("--seed %1 with --matches %2: the last seed would pass %3.")
        .arg(*reading.seed)
        .arg(reading.matches)
        .arg(kMaxSeed);
}

// The command line program does not know the window's options: it says whose they are.
QString WithWindowHint(const QString& error, ProgramKind program) {
    if (program == ProgramKind::Desktop) return error;
    for (const Option& option : OptionTable()) {
        if (!option.windowOnly) continue;
        const QString name = Q(option.names.back());
        if (error.startsWith(QStringLiteral("Unknown option '%1'").arg(name)))
            return error + QStringLiteral(
                               " This program has no window and plays no sound: --%1 is the desktop "
                               "program's (kestrava).")
                               .arg(name);
    }
    return error;
}

CommandLine Answer(CommandLine::Action action, const QString& text) {
    CommandLine line;
    line.action = action;
    line.message = text;
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments, ProgramKind program) {
    const bool desktop = program == ProgramKind::Desktop;
    QCommandLineParser parser;
    // "-headless" means --headless rather than -h -e -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Description(program));
    // Not addHelpOption(): its --help-all lists Qt's own options, which this line refuses.
    for (const Option& option : OptionTable()) {
        if (!Offered(option, program)) continue;
        QStringList names;
        for (const std::string& name : option.names) names << Q(name);
        QCommandLineOption offered(names, Q(HelpOf(option, program)), Q(option.valueName));
        // The command line program takes --headless, so that a line moves from one program to
        // the other unchanged, but has nothing to say about it.
        if (!desktop && option.names.back() == "headless") offered.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(offered);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A match file to play again (as --replay)."),
                                 QStringLiteral("[FILE]"));

    LineReading reading;
    reading.program = program;
    reading.headless = !desktop;
    if (!parser.parse(arguments)) return Fail(reading, WithWindowHint(parser.errorText(), program));
    if (parser.isSet(QStringLiteral("help"))) {
        // "Usage: NAME [options] [FILE]" names the program of this line: Qt names the running
        // application's, and main() reads the line before there is one.
        QString usage = parser.helpText();
        const QString prefix = QStringLiteral("Usage: ");
        const qsizetype end = usage.indexOf(QStringLiteral(" [options]"));
        if (usage.startsWith(prefix) && end > prefix.size())
            usage.replace(prefix.size(), end - prefix.size(),
                          QFileInfo(arguments.value(0, QStringLiteral("kestrava"))).fileName());
        if (desktop)
            usage += QStringLiteral("\nKeys while a match is shown:\n") + QString::fromStdString(view::WatchKeysHelp());
        return Answer(CommandLine::Action::Help, usage);
    }
    if (parser.isSet(QStringLiteral("version")))
        return Answer(
            CommandLine::Action::Version,
            QStringLiteral("%1 %2\nCopyright (c) 2026 The Kestrava developers.\n"
                           "MIT licence: free to use, change and share, with no warranty.\n")
                .arg(desktop ? QStringLiteral("kestrava") : QStringLiteral("kestrava-cli"), QLatin1String(kVersion)));
    for (const Check check :
         {MatchFileArgument, ReadOptions, OverwrittenFile, ManyMatchesInOneFile, HeldByTheMatchFile})
        if (const QString fault = check(parser, reading); !fault.isEmpty()) return Fail(reading, fault);
    if (!reading.replayPath.isEmpty()) {
        QString error;
        if (!TakeMatchFile(reading, &error)) {
            CommandLine line = Fail(reading, error);
            line.usageHint = false;  // the line is right; the file is not
            return line;
        }
    } else if (!reading.squadsPath.isEmpty()) {
        QString error;
        if (!LoadSquadsFile(reading.squadsPath, &reading.squads, &error)) {
            CommandLine line = Fail(reading, error);
            line.usageHint = false;  // the line is right; the file is not
            return line;
        }
    }
    if (reading.replayPath.isEmpty() && !reading.saveMatchPath.isEmpty() && !reading.seed) {
        // A match from the clock's seeds could not be played again: it gets one seed from the
        // clock instead.
        reading.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % (kMaxSeed + 1);
    }
    if (!reading.fixturesPath.isEmpty()) {
        QString error;
        if (!TakeFixtures(reading, &error)) {
            CommandLine line = Fail(reading, error);
            line.usageHint = false;  // the line is right; the file is not
            return line;
        }
    }
    if (const QString fault = LastSeedPastTheLargest(reading); !fault.isEmpty()) return Fail(reading, fault);
    return reading;
}

bool NeedsDisplay(const CommandLine& line) { return line.action == CommandLine::Action::Run && !line.headless; }

bool ResultMayDifferFromGoals(const CommandLine& line) {
    const auto differs = [](const HostValues& host, int closeAt) {
        return host.competition == Competition::Cup || closeAt > 0 || !host.watched;
    };
    if (line.fixtures.empty()) return differs(line.host, line.closeAt);
    return std::any_of(line.fixtures.begin(), line.fixtures.end(),
                       [&](const Fixture& f) { return differs(f.host, f.closeAt); });
}

}  // namespace kestrava::app
