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

// "storm, attack, defence or fortress"
QString TacticNames() { return QString::fromStdString(TacticNamesText()); }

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

// What the options are read into: the line, and the match file to play (--replay FILE, or
// FILE alone), which is opened only once the options have passed their checks.
struct LineReading : CommandLine {
    ProgramKind program = ProgramKind::Desktop;
    QString replayPath;
};

// Takes the value given to the option called `name` into the reading; returns what is wrong
// with the value, or an empty text.
using OptionReader = std::function<QString(const QString& name, const QString& value, LineReading& reading)>;

struct Option {
    QStringList names;  // the messages use the last one, the long name
    QString valueName;  // none: a flag
    QString help;
    OptionReader read = {};  // none: --help and --version, which answer the line before anything is read
    // The option's place in the order the line is checked, which is older than the order of the
    // help: a line with several faults is told the first one found, the same as it always was.
    // A new option takes the next number.
    int checked = 0;
    // Only the desktop program has it (the window's and live sound's): the command line
    // program does not know it.
    bool windowOnly = false;
    // The command line program's help, where the desktop program's speaks of the window or of
    // --headless (empty: the same help).
    QString commandLineHelp = {};
};

bool Offered(const Option& option, ProgramKind program) { return program == ProgramKind::Desktop || !option.windowOnly; }

// "Invalid value for --NAME: 'VALUE' (VALID)."
QString Invalid(const QString& name, const QString& value, const QString& valid) {
    return QString::fromStdString(InvalidValue(name.toStdString(), value.toStdString(), valid.toStdString()));
}

// How a whole number out of its bounds is told.
using NumberFault = NumberBounds;
constexpr NumberFault Bounds = NumberBounds::FromTo;
constexpr NumberFault AtLeast = NumberBounds::AtLeast;

}  // namespace

// Written with a loop rather than a regular expression: compiling one costs a run that
// plays a single match a noticeable share of its time.
bool IsDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
// (The same as AllDigits, report/option_values.h, without making a copy of the text.)

namespace {

// A whole number from min to max, written with digits only (no sign, no point).
OptionReader WholeNumber(std::uint64_t min, std::uint64_t max, void (*set)(LineReading&, std::uint64_t),
                  NumberFault fault = Bounds) {
    return [=](const QString& name, const QString& value, LineReading& reading) {
        std::string error;
        const std::optional<std::uint64_t> number =
            ReadWholeNumber(name.toStdString(), value.toStdString(), min, max, error, fault);
        if (!number) return QString::fromStdString(error);
        set(reading, *number);
        return QString();
    };
}

QString ReadSpeed(const QString& name, const QString& value, LineReading& reading) {
    bool ok = false;
    const double speed = value.toDouble(&ok);
    // Written so that NaN fails too.
    if (!ok || !(speed >= kMinSpeed && speed <= kMaxSpeed))
        return Invalid(name, value, QStringLiteral("a number from 0.25 to 16"));
    reading.speed = speed;
    return {};
}

OptionReader TacticOf(Tactic HostValues::*tactic) {
    return [tactic](const QString& name, const QString& value, LineReading& reading) {
        std::string error;
        const std::optional<Tactic> code = ReadTactic(name.toStdString(), value.toStdString(), error);
        if (!code) return QString::fromStdString(error);
        reading.host.*tactic = *code;
        return QString();
    };
}

QString ReadProviderValue(const QString& name, const QString& value, LineReading& reading) {
    std::string error;
    const std::optional<ProviderKind> provider = ReadProvider(name.toStdString(), value.toStdString(), error);
    if (!provider) return QString::fromStdString(error);
    reading.provider = *provider;
    return {};
}

OptionReader FilePath(QString LineReading::*path) {
    return [path](const QString& name, const QString& value, LineReading& reading) {
        reading.*path = value;
        return value.isEmpty() ? QStringLiteral("--%1 needs a file name.").arg(name) : QString();
    };
}

OptionReader Flag(void (*set)(LineReading&)) {
    return [set](const QString&, const QString&, LineReading& reading) {
        set(reading);
        return QString();
    };
}

// Every option once, in the order --help lists them (the manual page is made from it).
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("Show this help.")},
        {{QStringLiteral("seed")},
         QStringLiteral("N"),
         QStringLiteral("Play a repeatable match from seed N (0 to %1). With --matches, the matches use "
                        "seeds N, N+1, ...; without a seed every match is seeded from the clock.")
             .arg(kMaxSeed),
         WholeNumber(0, kMaxSeed, [](LineReading& r, std::uint64_t v) { r.seed = v; }),
         1},
        {{QStringLiteral("speed")},
         QStringLiteral("X"),
         QStringLiteral("Run the window's match X times faster (0.25 to 16, default 1). The match itself "
                        "is the same at every speed; a headless run is as fast as it goes anyway."),
         ReadSpeed,
         2,
         true},
        {{QStringLiteral("zoom")},
         QStringLiteral("N"),
         QStringLiteral("Show every screen N times its size (1 to 4), each pixel of the pictures as an N x N "
                        "block, for this run only; where the window would not fit the screen at N, at the "
                        "largest zoom that fits, said in one line on standard error. Without it the window uses "
                        "the zoom last chosen with Ctrl+Plus / Ctrl+Minus; the first time the largest zoom at which "
                        "the window takes at most half the screen's height (1 on 1920 x 1080, 2 on 3840 x 2160). A "
                        "headless run ignores it."),
         WholeNumber(kMinZoom, kMaxZoom, [](LineReading& r, std::uint64_t v) { r.zoom = int(v); }),
         3,
         true},
        {{QStringLiteral("headless")},
         {},
         QStringLiteral("Play without a display and print the final score and the statistics."),
         Flag([](LineReading& r) { r.headless = true; }),
         4,
         false,
         QStringLiteral("Taken, and changes nothing: every run is headless.")},
        {{QStringLiteral("matches")},
         QStringLiteral("K"),
         QStringLiteral("With --headless: play K matches (default 1) and print one line per match and a "
                        "summary (mean, minimum, maximum of every figure)."),
         WholeNumber(
             1, std::numeric_limits<int>::max(), [](LineReading& r, std::uint64_t v) { r.matches = int(v); }, AtLeast),
         5,
         false,
         QStringLiteral("Play K matches (default 1) and print one line per match and a summary (mean, minimum, "
                        "maximum of every figure).")},
        {{QStringLiteral("json")},
         {},
         QStringLiteral("Print the results as one JSON object with English keys (docs/hosts.md lists "
                        "them). In the window: once the window has been closed."),
         Flag([](LineReading& r) { r.json = true; }),
         6,
         false,
         QStringLiteral("Print the results as one JSON object with English keys (docs/hosts.md lists them).")},
        {{QStringLiteral("jsonl")},
         {},
         QStringLiteral("With --headless: print one JSON object per line as each match ends, and nothing "
                        "else (no summary): the form for host programs and for shards merged by seed."),
         Flag([](LineReading& r) { r.jsonLines = true; }),
         17,
         false,
         QStringLiteral("Print one JSON object per line as each match ends, and nothing else (no summary): the "
                        "form for host programs and for shards merged by seed.")},
        {{QStringLiteral("jobs")},
         QStringLiteral("N"),
         QStringLiteral("With --matches or --fixtures: play the matches on N threads (1 to %1, default: the number of "
                        "cores). The output is the same for every N.")
             .arg(kMaxJobs),
         WholeNumber(1, kMaxJobs, [](LineReading& r, std::uint64_t v) { r.jobs = int(v); }),
         18},
        {{QStringLiteral("trace")},
         QStringLiteral("FILE"),
         QStringLiteral("Write a CSV log of the match: a header, then one line per 50 ms tick with the "
                        "match codes and every entity's position, velocity and ball flag."),
         FilePath(&LineReading::tracePath),
         20},
        {{QStringLiteral("record")},
         QStringLiteral("FILE.gif"),
         QStringLiteral("Record the match as an animated GIF at 20 frames a second: the pitch, with the "
                        "score, the clock and the banners above it."),
         FilePath(&LineReading::recordPath),
         21},
        {{QStringLiteral("highlights")},
         QStringLiteral("FILE.gif"),
         QStringLiteral("Write a short animated GIF of the match's moments, with the score and the clock "
                        "above the pitch: every goal from about six seconds before it to the end of its "
                        "banner; a match without goals shows its penalties and shots instead (at most "
                        "five moments)."),
         FilePath(&LineReading::highlightsPath),
         22},
        {{QStringLiteral("sound")},
         {},
         QStringLiteral("Play the match's sounds: a click on every link, the crowd and the whistle on a goal, "
                        "and the score called out in Russian. In the window the M key turns sound on and off; "
                        "the choice is remembered and --sound turns it on. A headless run plays sound only "
                        "with --sound."),
         Flag([](LineReading& r) { r.sound = true; }),
         19,
         true},
        {{QStringLiteral("soundtrack")},
         QStringLiteral("FILE.wav"),
         QStringLiteral("Write the match's sounds, each at its moment, as one WAV file as long as the match; "
                        "it lines up with --record's GIF of the same run."),
         FilePath(&LineReading::soundtrackPath),
         23},
        {{QStringLiteral("cup")},
         {},
         QStringLiteral("A cup match (default: a league match). Level after 90 minutes, it goes to extra time "
                        "and is decided when the match screen closes."),
         Flag([](LineReading& r) { r.host.competition = Competition::Cup; }),
         7},
        {{QStringLiteral("round")},
         QStringLiteral("N"),
         QStringLiteral("The league matchday, or the cup stage code, shown in the header (0 to %1, default 0). "
                        "Cup stages: 6 last 32, 11 last 16, 16 quarter-final, 21 semi-final, 26 final; any "
                        "other code shows no stage.")
             .arg(kMaxRound),
         WholeNumber(0, kMaxRound, [](LineReading& r, std::uint64_t v) { r.host.round = std::uint8_t(v); }),
         9},
        {{QStringLiteral("team1-id")},
         QStringLiteral("N"),
         QStringLiteral("Club id of team 1 (0 to %1, default 0).").arg(kMaxClubId),
         WholeNumber(0, kMaxClubId, [](LineReading& r, std::uint64_t v) { r.host.team1Id = std::int32_t(v); }),
         10},
        {{QStringLiteral("team2-id")},
         QStringLiteral("N"),
         QStringLiteral("Club id of team 2 (0 to %1, default 0).").arg(kMaxClubId),
         WholeNumber(0, kMaxClubId, [](LineReading& r, std::uint64_t v) { r.host.team2Id = std::int32_t(v); }),
         11},
        {{QStringLiteral("user-club")},
         QStringLiteral("N"),
         QStringLiteral("Club id of the club the user manages (0 to 255, default 0). It is team 2 when it "
                        "equals team 2's id, otherwise team 1: the substitution screen stands for that team."),
         WholeNumber(0, 255, [](LineReading& r, std::uint64_t v) { r.host.userClub = std::uint8_t(v); }),
         12},
        {{QStringLiteral("user-team")},
         QStringLiteral("1|2"),
         QStringLiteral("The team the user manages, named directly whatever the club ids (a club id over 255 "
                        "can never equal --user-club): the substitution screen stands for that team."),
         WholeNumber(1, 2, [](LineReading& r, std::uint64_t v) { r.userTeam = int(v); }),
         26},
        {{QStringLiteral("squads")},
         QStringLiteral("FILE"),
         QStringLiteral("Play the host's squads of the JSON file FILE (- reads standard input): for each team "
                        "its name, the eleven on the pitch (row 1 the keeper) and a bench of 0 to 12, each "
                        "player with an id, a name, a shirt number and ratings 1 to 99 (default 50). A team left "
                        "out plays \"Игрок 1\" to \"Игрок 15\". docs/squads.schema.json describes the file; "
                        "examples/squads/ has two. A bad file is told in one line naming the place."),
         FilePath(&LineReading::squadsPath),
         27},
        {{QStringLiteral("not-watched")},
         {},
         QStringLiteral("The match is not watched: nothing moves, the clock shows 90:00, and the result comes "
                        "from the provider when the screen closes (with --headless: at once)."),
         Flag([](LineReading& r) { r.host.watched = false; }),
         8,
         false,
         QStringLiteral("The match is not watched: nothing moves, the clock shows 90:00, and the result comes "
                        "from the provider at once.")},
        {{QStringLiteral("tactic1")},
         QStringLiteral("NAME"),
         QStringLiteral("Team 1's tactic: %1 (default defence). How far the team's players reach for the "
                        "ball in their own half and in the opponents' half; docs/developers.md shows what each "
                        "does.")
             .arg(TacticNames()),
         TacticOf(&HostValues::tactic1),
         14},
        {{QStringLiteral("tactic2")},
         QStringLiteral("NAME"),
         QStringLiteral("Team 2's tactic, as --tactic1 (default defence)."),
         TacticOf(&HostValues::tactic2),
         15},
        {{QStringLiteral("close-at")},
         QStringLiteral("MINUTE"),
         QStringLiteral("With --headless: close the match screen when the clock reaches MINUTE (1 to %1), as a "
                        "user would. Without it the screen closes after the walk-off, and a cup match level "
                        "in extra time at minute %2.")
             .arg(kMaxCloseAt)
             .arg(CupCloseMinute),
         WholeNumber(1, kMaxCloseAt, [](LineReading& r, std::uint64_t v) { r.closeAt = int(v); }),
         13,
         false,
         QStringLiteral("Close the match screen when the clock reaches MINUTE (1 to %1), as a user would. Without "
                        "it the screen closes after the walk-off, and a cup match level in extra time at minute "
                        "%2.")
             .arg(kMaxCloseAt)
             .arg(CupCloseMinute)},
        {{QStringLiteral("provider")},
         QStringLiteral("NAME"),
         QStringLiteral("Who answers for a result that is not played out (a league match closed early, a match "
                        "not watched, a cup match decided on closing): zero (always 0:0, the default) or "
                        "random (plausible scores from a stream of the match's seed)."),
         ReadProviderValue,
         16},
        {{QStringLiteral("save-match")},
         QStringLiteral("FILE"),
         QStringLiteral("Write the match file when the match has closed (also when stopped by a signal): a few "
                        "lines that play the same match again, the user's substitutions and tactics included. "
                        "Without --seed the match gets a seed from the clock, so that it can be played again."),
         FilePath(&LineReading::saveMatchPath),
         25},
        {{QStringLiteral("replay")},
         QStringLiteral("FILE"),
         QStringLiteral("Play the match of a match file again, exactly, in the window or with --headless (the "
                        "same as giving FILE alone). The file holds the seed, the host values and the provider, so "
                        "those options cannot be given with it."),
         FilePath(&LineReading::replayPath),
         24,
         false,
         QStringLiteral("Play the match of a match file again, exactly (the same as giving FILE alone). The file "
                        "holds the seed, the host values and the provider, so those options cannot be given with "
                        "it.")},
        {{QStringLiteral("chances")},
         QStringLiteral("N"),
         QStringLiteral("With --headless: at every new minute of the clock play N of the match's possible "
                        "futures (1 to %1; 1000 is a good choice) and add what they say to the JSON: a chances "
                        "key with each minute's shares of team 1 winning, a draw and team 2 winning, and each "
                        "team's expected goals still to come. The match itself is the same with or without it.")
             .arg(MaxFutures),
         WholeNumber(1, MaxFutures, [](LineReading& r, std::uint64_t v) { r.chances = int(v); }),
         28},
        {{QStringLiteral("chances-chart")},
         QStringLiteral("FILE"),
         QStringLiteral("With --chances: draw the match's chances minute by minute as a PNG picture."),
         FilePath(&LineReading::chancesChartPath),
         29,
         true},
        {{QStringLiteral("fixtures")},
         QStringLiteral("FILE"),
         QStringLiteral("With --headless: play the matches a fixture list holds (a season, say), on every core, "
                        "and print one result per match in the file's order. FILE is CSV with a header (columns "
                        "seed, competition, round, team1_id, team2_id, user_club, watched, tactic1, tactic2, "
                        "provider, close_at) or JSON lines with those keys; seed is a line's one must, the other "
                        "values are the line's options where left out; - reads standard input. A bad line is told "
                        "with its number before anything is played (exit code 2)."),
         FilePath(&LineReading::fixturesPath),
         30,
         false,
         QStringLiteral("Play the matches a fixture list holds (a season, say), on every core, and print one "
                        "result per match in the file's order. FILE is CSV with a header (columns seed, "
                        "competition, round, team1_id, team2_id, user_club, watched, tactic1, tactic2, provider, "
                        "close_at) or JSON lines with those keys; seed is a line's one must, the other values are "
                        "the line's options where left out; - reads standard input. A bad line is told with its "
                        "number before anything is played (exit code 2).")},
        {{QStringLiteral("no-events")},
         {},
         QStringLiteral("Leave the events out: the JSON results have no \"events\" and no \"commentary\" (a "
                        "line of --jsonl is then about a fifth as long), and the text of one match has no match "
                        "report."),
         Flag([](LineReading& r) { r.events = false; }),
         31},
        {{QStringLiteral("version")}, {}, QStringLiteral("Show the version and the licence.")},
    };
    return options;
}

// ---- The rules between options ----------------------------------------------------------------

// A rule checked right after the option `after` has been read (given or not).
struct Rule {
    QString after;
    bool (*broken)(bool given, const LineReading& reading);  // given: `after` is on the line
    QString message;
};

bool WithoutHeadless(bool given, const LineReading& reading) { return given && !reading.headless; }

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {QStringLiteral("matches"), WithoutHeadless,
         QStringLiteral("--matches needs --headless: the window shows one match.")},
        {QStringLiteral("close-at"), WithoutHeadless,
         QStringLiteral("--close-at needs --headless: the window closes when the user closes it.")},
        {QStringLiteral("close-at"), [](bool given, const LineReading& r) { return given && !r.host.watched; },
         QString::fromUtf8(kCloseAtNotWatched.data(), qsizetype(kCloseAtNotWatched.size()))},
        {QStringLiteral("jsonl"), [](bool given, const LineReading& r) { return given && r.json; },
         QString::fromUtf8(kJsonOrJsonLines.data(), qsizetype(kJsonOrJsonLines.size()))},
        {QStringLiteral("jsonl"), WithoutHeadless,
         QStringLiteral("--jsonl needs --headless: it prints headless matches as they end (the window prints its "
                        "one result with --json when it closes).")},
        {QStringLiteral("jobs"), WithoutHeadless,
         QStringLiteral("--jobs needs --headless: the window shows one match.")},
        {QStringLiteral("chances"), WithoutHeadless,
         QStringLiteral("--chances needs --headless: the window shows the chances with its own key.")},
        {QStringLiteral("chances-chart"), [](bool given, const LineReading& r) { return given && r.chances == 0; },
         QStringLiteral("--chances-chart needs --chances N: the chart draws the futures it plays.")},
        {QStringLiteral("chances-chart"), [](bool given, const LineReading& r) { return given && r.matches > 1; },
         QStringLiteral("--chances-chart holds one match: it cannot be used with --matches above 1 (pick the match "
                        "with --seed).")},
        // Once the last of the outputs that hold one match has been read.
        {QStringLiteral("soundtrack"),
         [](bool, const LineReading& r) {
             return r.matches > 1 && !(r.tracePath.isEmpty() && r.recordPath.isEmpty() && r.soundtrackPath.isEmpty() &&
                                       r.highlightsPath.isEmpty());
         },
         QStringLiteral("--trace, --record, --soundtrack and --highlights hold one match: they cannot be used with "
                        "--matches above 1 (pick the match with --seed).")},
        {QStringLiteral("fixtures"), WithoutHeadless,
         QStringLiteral("--fixtures needs --headless: the window shows one match.")},
        {QStringLiteral("fixtures"), [](bool given, const LineReading& r) { return given && r.seed.has_value(); },
         QStringLiteral("--seed cannot be used with --fixtures: each match of the list has its own seed.")},
        {QStringLiteral("fixtures"), [](bool given, const LineReading& r) { return given && r.matches != 1; },
         QStringLiteral("--matches cannot be used with --fixtures: the list says which matches are played.")},
        {QStringLiteral("fixtures"),
         [](bool given, const LineReading& r) {
             return given && !(r.tracePath.isEmpty() && r.recordPath.isEmpty() && r.soundtrackPath.isEmpty() &&
                               r.highlightsPath.isEmpty() && r.saveMatchPath.isEmpty());
         },
         QStringLiteral("--trace, --record, --soundtrack, --highlights and --save-match hold one match: they "
                        "cannot be used with --fixtures.")},
    };
    return rules;
}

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

// Every option given, in the order the line is checked, and the rules that follow each.
QString ReadOptions(const QCommandLineParser& parser, LineReading& reading) {
    std::vector<const Option*> order;
    for (const Option& option : Options())
        if (option.read && Offered(option, reading.program)) order.push_back(&option);
    std::stable_sort(order.begin(), order.end(),
                     [](const Option* a, const Option* b) { return a->checked < b->checked; });
    for (const Option* option : order) {
        const QString& name = option->names.last();
        const bool given = parser.isSet(name);
        if (given) {
            const QString fault = option->read(name, parser.value(name), reading);
            if (!fault.isEmpty()) return fault;
        }
        for (const Rule& rule : Rules())
            if (rule.after == name && rule.broken(given, reading)) return rule.message;
    }
    return {};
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
        {QStringLiteral("--chances-chart"), &reading.chancesChartPath}};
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
    for (const Option& option : Options()) {
        if (!option.windowOnly) continue;
        const QString& name = option.names.last();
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
    for (const Option& option : Options()) {
        if (!Offered(option, program)) continue;
        QCommandLineOption offered(option.names,
                                   !desktop && !option.commandLineHelp.isEmpty() ? option.commandLineHelp : option.help,
                                   option.valueName);
        // The command line program takes --headless, so that a line moves from one program to
        // the other unchanged, but has nothing to say about it.
        if (!desktop && option.names.last() == QLatin1String("headless"))
            offered.setFlags(QCommandLineOption::HiddenFromHelp);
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
