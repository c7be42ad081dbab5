// The command line: options, their checks, the runs they ask for and the output formats.
#include "cli.h"

#include "batch/batch.h"
#include "cli/result_json.h"

#include <QCommandLineParser>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "cli/event_report.h"
#include "cli/match_files.h"
#include "cli/result_json.h"
#include "cli/version.h"
#include "engine/tactics.h"
#include "media/sound_output.h"
#include "platform/stop_signals.h"

#include "screens/match_keys.h"
#include "widgets/settings.h"
#include "widgets/window.h"

namespace kestrava::app {

namespace {

// The statistics screen's rows shown on a per-match line: goals, penalties, shots, free
// kicks, corners, possession (the report lists them first, in this order; tactics and the
// match time are the same in every match of a run).
constexpr int kLineFigures = 6;
// Pad needs a text shorter than the column to keep it aligned, so numbers up to 99999 line up;
// match 100000 has six characters, takes one space after it and pushes the rest of its row one
// character to the right.
constexpr int kNumberWidth = 6;  // the match number column of a per-match line
constexpr int kResultWidth = 9;  // "result", and two-digit results either side

// The parser prints this above the option list of --help. It repeats in prose several rules that
// ParseCommandLine enforces (what cannot go with --matches) and the exit codes that RunCommandLine
// and RunHeadless return, so a change to either has to be made here as well.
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
    "--trace, --record, --soundtrack and --highlights hold one match, so they cannot be\n"
    "combined with --matches above 1 (pick the match with --seed).\n"
    "\n"
    "A host program sets what a club-management game would (--cup or a league match,\n"
    "--round, --team1-id, --team2-id, --user-club, --not-watched, --tactic1, --tactic2)\n"
    "and reads the result with --json, also for a watched match (printed when the window\n"
    "closes):\n"
    "  league matchday 12:    --headless --round 12 --team1-id 3 --team2-id 5 --json\n"
    "  cup quarter-final:     --headless --cup --round 16 --team1-id 3 --team2-id 5 --user-club 5 --json\n"
    "  not watched:           --headless --not-watched --provider random --json\n"
    "  tactics:               --headless --tactic1 storm --tactic2 fortress --json\n"
    "docs/hosts.md lists every key of the JSON object.\n"
    "\n"
    "A match file keeps a match to play again: --save-match FILE writes it when the\n"
    "match closes (its seed, host values and the user's substitutions, each at its\n"
    "moment); kestrava FILE (or --replay FILE) plays the same match again, tick for\n"
    "tick, in the window or with --headless and any of --trace, --record, --json.\n"
    "\n"
    "Many matches: --matches plays them on every core (--jobs) and prints them in seed\n"
    "order as they end, the same whatever the number of jobs. A seed range is a shard:\n"
    "--seed S --matches K --jsonl on several machines, merged by seed, equals one run.\n"
    "\n"
    "Exit codes: 0 done (also when the reader of the output stops reading, as | head\n"
    "does), 1 an output could not be written (a file, or standard output), a match was\n"
    "lost or the window could not open, 2 a bad option or value. A headless run never\n"
    "needs a display, whatever DISPLAY or QT_QPA_PLATFORM say.");

// Works on a copy of the line and hands it back marked as an error, with the options read so far
// still in it. ParseCommandLine returns the result at once, so a user with several mistakes is
// told about the first one found.
TCommandLine Fail(TCommandLine line, const QString& message) {
    line.action = TCommandLine::TAction::Error;
    line.message = message;
    return line;
}

// Qt's number conversions also take a sign and surrounding spaces: "+5" and " 5 " both convert.
// Callers therefore ask for this test as well as the conversion's own ok flag, and an empty text
// fails it too.
bool IsDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// A whole number in min..max written with digits only (no sign), or nullopt.
std::optional<int> WholeNumber(const QString& text, int min, int max) {
    // Read as 64 bits and narrowed last, so that 5000000000 is compared with max as it is instead
    // of being cut to an int first. A text too long even for 64 bits clears ok. Leading zeros are
    // accepted: "007" is 7.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!IsDigits(text) || !ok || value < min || value > max) return std::nullopt;
    return int(value);
}

// A match seeded by the clock has no seed to print, so its cell holds a dash and the column keeps
// its place.
QString SeedText(const std::optional<std::uint64_t>& seed) {
    return seed ? QString::number(*seed) : QStringLiteral("-");
}

// A cell of `width` characters; a longer text keeps one space before the next cell.
QString Pad(const QString& text, int width) {
    // With width 6, "12" becomes "12" and four spaces, while a text of six characters or more is
    // left whole and gets a single space. Nothing is ever cut, so a long value shifts its own row
    // rather than losing characters.
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

// Lines end at their last cell, not in padding.
QString TrimEnd(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

QString PairText(const TFigure& figure) { return figure.team1 + QStringLiteral(" - ") + figure.team2; }

// Shows the goals handed back on closing, for a cup match too; the decided cup score is a separate
// line that OutcomeText adds below it.
QString ScoreLine(const TMatchReport& report) {
    return report.header.team1 + QLatin1Char(' ') + QString::number(report.finalGoals1) + QStringLiteral(" - ") +
           QString::number(report.finalGoals2) + QLatin1Char(' ') + report.header.team2;
}

// The per-match line's column widths: each main figure's title, and room for two-digit
// values either side (a penalty cell, "1 (1) - 2 (1)", is the widest).
int LineColumnWidth(const QString& title, int index) {
    // Column 1 holds the penalties, and "1 (1) - 2 (1)" is 13 characters; the others need 7, as in
    // "10 - 12". Two more keep the columns apart: a short title gives 15 for the penalties, and a
    // title of ten characters gives 12 elsewhere. The header and the rows both take their widths
    // from here, which is what lines them up.
    const int values = index == 1 ? 13 : 7;
    return std::max(int(title.size()), values) + 2;
}

// The match screen's header, how the match ended, and a cup match's decided result.
QString OutcomeText(const TMatchReport& r) {
    // Used by the two endings that can rest on a provider's answer; a match that finished by
    // itself does not mention it. The singular is for exactly one, so none reads "0 provider
    // answers".
    const QString answers = r.providerRequests == 1 ? QStringLiteral("1 provider answer")
                                                    : QStringLiteral("%1 provider answers").arg(r.providerRequests);
    QString text = r.competitionHeader + QLatin1Char('\n');
    // There is no default branch: an ending added to TMatchEnd needs a case here, or the text
    // would have an empty line where its "ended:" line belongs.
    switch (r.endedBy) {
    case TMatchEnd::Finished: text += QStringLiteral("ended: finished at minute %1").arg(r.minute); break;
    case TMatchEnd::ClosedEarly:
        text += QStringLiteral("ended: closed early at minute %1, %2").arg(r.minute).arg(answers);
        break;
    case TMatchEnd::DecidedOnClosing:
        text += QStringLiteral("ended: decided on closing at minute %1, %2").arg(r.minute).arg(answers);
        break;
    }
    text += QLatin1Char('\n');
    // In a cup match the decided goals can differ from the goals of the score line, so they are
    // printed under their own label. A league match has no such line.
    if (r.competition == 1)
        text += QStringLiteral("cup result: ") + r.header.team1 + QLatin1Char(' ') + QString::number(r.decidedGoals1) +
                QStringLiteral(" - ") + QString::number(r.decidedGoals2) + QLatin1Char(' ') + r.header.team2 +
                QLatin1Char('\n');
    return text;
}

// A value of 3.0 is written as 3 and 2.5 stays 2.5. The limit of 1e15 lies inside the range where
// a double holds every whole number exactly, and it keeps the cast away from values that do not
// fit in 64 bits, for which the conversion is undefined.
QJsonValue NumberJson(double value) {
    // Whole numbers as integers (counts, per cents); a mean keeps its fraction.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QJsonValue(qint64(value));
    return QJsonValue(value);
}

// "storm, attack, defence or fortress"
QString TacticNames() {
    // The separator is chosen before each name but the first: with four tactics, codes 1 and 2 are
    // preceded by a comma and code 3, the last, by "or". The help and the error messages both call
    // this, so a tactic added to the engine's table appears in both.
    QString text;
    for (int code = 0; code < TacticCount; ++code) {
        if (code > 0) text += code + 1 == TacticCount ? QStringLiteral(" or ") : QStringLiteral(", ");
        // A string_view need not end in a zero byte, so its length is passed along with its data.
        const std::string_view key = TacticKey(code);
        text += QLatin1String(key.data(), qsizetype(key.size()));
    }
    return text;
}

// Where a path leads: the file itself when it exists (links and other spellings resolved),
// else the file of that name in its folder as it resolves.
QString FileIdentity(const QString& path) {
    // The result serves for comparison and is not a path to open. An output usually does not exist
    // yet, and then canonicalFilePath is empty, so the folder is resolved instead: if "link"
    // points to "real", then link/a.csv and real/a.csv both come out as a.csv in "real". When the
    // folder is missing as well, the plain absolute path has to do.
    const QFileInfo info(path);
    QString identity = info.canonicalFilePath();
    if (identity.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        identity = folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
    }
    return identity;
}

// True when two paths lead to the same file: the same place, or two names of one file (a
// hard link). A device or a pipe stores nothing that an output could overwrite: only the same
// spelling counts there (a second name for /dev/full lets two outputs fail in one run).
bool SameFile(const QString& a, const QString& b) {
    // Two looks at the file system before anything is compared: one path that exists and is no
    // regular file is enough to switch to comparing spellings. A path that does not exist yet goes
    // on to the checks below.
    const QFileInfo infoA(a), infoB(b);
    if ((infoA.exists() && !infoA.isFile()) || (infoB.exists() && !infoB.isFile()))
        return infoA.absoluteFilePath() == infoB.absoluteFilePath();
    // This comparison comes first because it also works for files that are still to be created,
    // whereas equivalent() reports an error when it cannot find them.
    if (FileIdentity(a) == FileIdentity(b)) return true;
    std::error_code error;
    // Catches hard links, whose resolved paths differ. The overload with an error code does not
    // throw for a file system error, and && runs left to right, so the code is filled in before it
    // is tested. An error counts as "not the same file".
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error) &&
           !error;
}

}  // namespace

// Turns the arguments into a TCommandLine or into the first error met. The order matters: help and
// version come before any value is checked, single values before the rules between options, and
// the match file is loaded near the end, so a wrong option is reported before a bad file. No
// output is written here, though paths are looked up on disk and a match file is read.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    QCommandLineParser parser;
    // "-headless" means --headless rather than -h -e -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    // Not addHelpOption(): its --help-all lists Qt's own options, which this line refuses.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and the licence."));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Play a repeatable match from seed N (0 to %1). With --matches, the matches use "
                       "seeds N, N+1, ...; without a seed every match is seeded from the clock.")
            .arg(kMaxSeed),
        QStringLiteral("N"));
    // This text and the error message further down spell the limits out in figures, so both have
    // to follow kMinSpeed and kMaxSpeed when those change. The zoom's two texts depend on its
    // limits in the same way.
    const QCommandLineOption speed(
        QStringLiteral("speed"),
        QStringLiteral("Run the window's match X times faster (0.25 to 16, default 1). The match itself "
                       "is the same at every speed; a headless run is as fast as it goes anyway."),
        QStringLiteral("X"));
    const QCommandLineOption zoom(
        QStringLiteral("zoom"),
        QStringLiteral("Show every screen N times its size (1 to 4), each pixel of the pictures as an N x N "
                       "block, for this run only. Without it the window uses the zoom last chosen with "
                       "Ctrl+Plus / Ctrl+Minus; the first time the largest zoom at which the window takes at most half "
                       "the screen's height (1 on 1920 x 1080, 2 on 3840 x 2160). A headless run ignores it."),
        QStringLiteral("N"));
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        QStringLiteral("Play without a display and print the final score and the statistics."));
    const QCommandLineOption matches(
        QStringLiteral("matches"),
        QStringLiteral("With --headless: play K matches (default 1) and print one line per match and a "
                       "summary (mean, minimum, maximum of every figure)."),
        QStringLiteral("K"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print the results as one JSON object with English keys (docs/hosts.md lists "
                       "them). In the window: once the window has been closed."));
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
    const QCommandLineOption sound(
        QStringLiteral("sound"),
        QStringLiteral("Play the match's sounds: a click on every link, the crowd and the whistle on a goal, "
                       "and the score called out in Russian. In the window the M key turns sound on and off; "
                       "the choice is remembered and --sound turns it on. A headless run plays sound only "
                       "with --sound."));
    const QCommandLineOption soundtrack(
        QStringLiteral("soundtrack"),
        QStringLiteral("Write the match's sounds, each at its moment, as one WAV file as long as the match; "
                       "it lines up with --record's GIF of the same run."),
        QStringLiteral("FILE.wav"));
    const QCommandLineOption cup(
        QStringLiteral("cup"),
        QStringLiteral("A cup match (default: a league match). Level after 90 minutes, it goes to extra time "
                       "and is decided when the match screen closes."));
    const QCommandLineOption round(
        QStringLiteral("round"),
        QStringLiteral("The league matchday, or the cup stage code, shown in the header (0 to %1, default 0). "
                       "Cup stages: 6 last 32, 11 last 16, 16 quarter-final, 21 semi-final, 26 final; any "
                       "other code shows no stage.")
            .arg(kMaxRound),
        QStringLiteral("N"));
    const QCommandLineOption team1Id(QStringLiteral("team1-id"),
                                     QStringLiteral("Club id of team 1 (0 to %1, default 0).").arg(kMaxClubId),
                                     QStringLiteral("N"));
    const QCommandLineOption team2Id(QStringLiteral("team2-id"),
                                     QStringLiteral("Club id of team 2 (0 to %1, default 0).").arg(kMaxClubId),
                                     QStringLiteral("N"));
    // The limit of 255 is what the eight-bit field that takes this id can hold; the table of
    // whole-number options below repeats it.
    const QCommandLineOption userClub(
        QStringLiteral("user-club"),
        QStringLiteral("Club id of the club the user manages (0 to 255, default 0). It is team 2 when it "
                       "equals team 2's id, otherwise team 1: the substitution screen stands for that team."),
        QStringLiteral("N"));
    const QCommandLineOption notWatched(
        QStringLiteral("not-watched"),
        QStringLiteral("The match is not watched: nothing moves, the clock shows 90:00, and the result comes "
                       "from the provider when the screen closes (with --headless: at once)."));
    // Each call of arg() fills the lowest numbered marker still left, so the order of the two
    // calls decides which number lands in which place.
    const QCommandLineOption closeAt(
        QStringLiteral("close-at"),
        QStringLiteral("With --headless: close the match screen when the clock reaches MINUTE (1 to %1), as a "
                       "user would. Without it the screen closes after the walk-off, and a cup match level "
                       "in extra time at minute %2.")
            .arg(kMaxCloseAt)
            .arg(CupCloseMinute),
        QStringLiteral("MINUTE"));
    const QCommandLineOption provider(
        QStringLiteral("provider"),
        QStringLiteral("Who answers for a result that is not played out (a league match closed early, a match "
                       "not watched, a cup match decided on closing): zero (always 0:0, the default) or "
                       "random (plausible scores from a stream of the match's seed)."),
        QStringLiteral("NAME"));
    const QCommandLineOption jsonLines(
        QStringLiteral("jsonl"),
        QStringLiteral("With --headless: print one JSON object per line as each match ends, and nothing "
                       "else (no summary): the form for host programs and for shards merged by seed."));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QStringLiteral("With --matches: play the matches on N threads (1 to %1, default: the number of "
                       "cores). The output is the same for every N.")
            .arg(kMaxJobs),
        QStringLiteral("N"));
    const QCommandLineOption highlights(
        QStringLiteral("highlights"),
        QStringLiteral("Write a short animated GIF of the match's moments, with the score and the clock "
                       "above the pitch: every goal from about six seconds before it to the end of its "
                       "banner; a match without goals shows its penalties and shots instead (at most "
                       "five moments)."),
        QStringLiteral("FILE.gif"));
    // The names come from TacticNames when the option is built, so the help lists the tactics that
    // TacticFromKey is later asked about.
    const QCommandLineOption tactic1(
        QStringLiteral("tactic1"),
        QStringLiteral("Team 1's tactic: %1 (default defence). How far the team's players reach for the "
                       "ball in their own half and in the opponents' half; docs/developers.md shows what each "
                       "does.")
            .arg(TacticNames()),
        QStringLiteral("NAME"));
    const QCommandLineOption tactic2(QStringLiteral("tactic2"),
                                     QStringLiteral("Team 2's tactic, as --tactic1 (default defence)."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption saveMatch(
        QStringLiteral("save-match"),
        QStringLiteral("Write the match file when the match has closed (also when stopped with Ctrl-C): a few "
                       "lines that play the same match again, the user's substitutions included. Without --seed "
                       "the match gets a seed from the clock, so that it can be played again."),
        QStringLiteral("FILE"));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Play the match of a match file again, exactly, in the window or with --headless (the "
                       "same as giving FILE alone). The file holds the seed, the host values and the provider, so "
                       "those options cannot be given with it."),
        QStringLiteral("FILE"));
    // The help lists the options in this order, with --version after them because it is added
    // last. A new option has to be added here as well as declared: isSet and value know just the
    // options the parser was given.
    parser.addOptions({help,     seed,       speed,      zoom,    headless,   matches,  json,      jsonLines, jobs,
                       trace,    record,     highlights, sound,   soundtrack, cup,      round,     team1Id,   team2Id,
                       userClub, notWatched, tactic1,    tactic2, closeAt,    provider, saveMatch, replay});
    // This shapes the help text and nothing more. The parser accepts any number of such arguments,
    // so the limit of one is checked by hand below.
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A match file to play again (as --replay)."),
                                 QStringLiteral("[FILE]"));
    parser.addOption(version);

    // parse() reports a mistake through its return value, where process() would print it and end
    // the program. That leaves the streams and the exit code to RunCommandLine.
    if (!parser.parse(arguments)) return Fail(line, parser.errorText());
    // Help wins over version and over any bad value: "--help --seed x" shows the help. An option
    // the parser does not know has already been refused by then, even next to --help.
    if (parser.isSet(help)) {
        line.action = TCommandLine::TAction::Help;
        line.message = parser.helpText() + QStringLiteral("\nKeys while a match is shown:\n") + WatchKeysHelp();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = TCommandLine::TAction::Version;
        line.message = QStringLiteral(
                           "kestrava %1\nCopyright (c) 2026 The Kestrava developers.\n"
                           "MIT licence: free to use, change and share, with no warranty.\n")
                           .arg(QLatin1String(kVersion));
        return line;
    }
    // From here on a non-empty replayPath means that a match file is played, whichever of the two
    // forms named it. An empty one can also come from an empty name given to --replay, which is
    // why that case is tested with isSet further down.
    QString replayPath = parser.value(replay);
    const QStringList positional = parser.positionalArguments();
    // The last argument is named because it is the one too many: with two files the second is
    // reported, and with --replay the file given on its own.
    if (positional.size() > 1 || (!positional.isEmpty() && parser.isSet(replay)))
        return Fail(
            line,
            QStringLiteral("Unexpected argument '%1': one match file is played at a time.").arg(positional.last()));
    // An empty argument stops here too, as it neither looks like a file nor exists, so a path
    // taken from this branch is not empty.
    if (!positional.isEmpty()) {
        // A word that names no file is more likely a mistyped option than a lost match file,
        // unless it looks like a file's name: that one is read, to say why it cannot be.
        const QString word = positional.first();
        // A forgotten dash, as in "headless", is refused unless a file of that name exists.
        // "old/final" or "final.kmatch" goes on to LoadMatchFile even when missing, and the user
        // gets the loader's message instead.
        const bool looksLikeFile = word == QLatin1String("-") || word.endsWith(QLatin1String(".kmatch")) ||
                                   word.contains(QLatin1Char('/'));
        if (!looksLikeFile && !QFileInfo::exists(word))
            return Fail(line, QStringLiteral("Unexpected argument '%1': neither an option nor a match file.")
                                  .arg(positional.first()));
        replayPath = positional.first();
    }

    // Seeds are 64-bit, so WholeNumber with its int result cannot read them. A number too large
    // for 64 bits clears ok, and one that fits is still held to kMaxSeed.
    if (parser.isSet(seed)) {
        const QString text = parser.value(seed);
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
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
        // No ok flag is needed, because a failed conversion gives 0 and that is below the smallest
        // zoom. Refusing 0 matters: in the session's options it stands for the zoom remembered
        // from the last run.
        const int value = text.toInt();
        if (!IsDigits(text) || value < widgets::kMinZoom || value > widgets::kMaxZoom)
            return Fail(line, QStringLiteral("Invalid value for --zoom: '%1' (a whole number from 1 to 4).").arg(text));
        line.zoom = value;
    }
    // Set before the checks below, since --matches, --close-at, --jsonl and --jobs are each
    // refused unless it is true.
    line.headless = parser.isSet(headless);
    // The number is checked before the need for --headless, so a bad value is reported first.
    // Without --headless even "--matches 1" is refused. Apart from what an int holds there is no
    // upper limit here; the last seed of the run is checked at the very end.
    if (parser.isSet(matches)) {
        const QString text = parser.value(matches);
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!IsDigits(text) || !ok || value < 1)
            return Fail(line,
                        QStringLiteral("Invalid value for --matches: '%1' (a whole number, 1 or more).").arg(text));
        if (!line.headless)
            return Fail(line, QStringLiteral("--matches needs --headless: the window shows one match."));
        line.matches = value;
    }
    line.json = parser.isSet(json);
    if (parser.isSet(cup)) line.host.competition = Competition::Cup;
    // The option is stated in the negative and the field in the positive, so leaving it out gives
    // a watched match.
    line.host.watched = !parser.isSet(notWatched);
    // Whole-number options that differ only in their limits and their target. Each setter runs
    // after its range check, and two of them narrow to eight bits: a maximum raised above 255
    // without widening the field would turn 256 into 0. The setters hold references to this
    // function's line, so the table must not outlive the call.
    const struct {
        const QCommandLineOption* option;
        int max;
        std::function<void(int)> set;
    } numbers[] = {
        {&round, kMaxRound, [&](int v) { line.host.round = std::uint8_t(v); }},
        {&team1Id, kMaxClubId, [&](int v) { line.host.team1Id = v; }},
        {&team2Id, kMaxClubId, [&](int v) { line.host.team2Id = v; }},
        {&userClub, 255, [&](int v) { line.host.userClub = std::uint8_t(v); }},
        {&closeAt, kMaxCloseAt, [&](int v) { line.closeAt = v; }},
    };
    for (const auto& n : numbers) {
        if (!parser.isSet(*n.option)) continue;
        const QString text = parser.value(*n.option);
        // For --close-at, 0 has to stay out of reach, because a closeAt of 0 means that the option
        // was not given; the checks below and ResultMayDifferFromGoals test for a value above 0.
        const int min = n.option == &closeAt ? 1 : 0;
        const std::optional<int> value = WholeNumber(text, min, n.max);
        if (!value)
            return Fail(line, QStringLiteral("Invalid value for --%1: '%2' (a whole number from %3 to %4).")
                                  .arg(n.option->names().first(), text)
                                  .arg(min)
                                  .arg(n.max));
        n.set(*value);
    }
    // Placed after the loop above, which is what fills in closeAt.
    if (line.closeAt > 0 && !line.headless)
        return Fail(line, QStringLiteral("--close-at needs --headless: the window closes when the user closes it."));
    if (line.closeAt > 0 && !line.host.watched)
        return Fail(line, QStringLiteral("--close-at cannot be used with --not-watched: a match that is not "
                                         "watched has no clock and closes at once."));
    // Each option is paired with the field it fills, so both teams go through the same lookup and
    // the same message.
    for (const auto& [option, code] :
         {std::pair{&tactic1, &line.host.tactic1}, std::pair{&tactic2, &line.host.tactic2}}) {
        if (!parser.isSet(*option)) continue;
        const QString name = parser.value(*option);
        const std::optional<int> value = TacticFromKey(name.toStdString());
        if (!value)
            return Fail(
                line,
                QStringLiteral("Invalid value for --%1: '%2' (%3).").arg(option->names().first(), name, TacticNames()));
        *code = Tactic(*value);
    }
    // The names are compared exactly, so "Random" with a capital is refused. Without the option
    // the line keeps its default provider.
    if (parser.isSet(provider)) {
        const QString name = parser.value(provider);
        if (name == QLatin1String("zero"))
            line.provider = TProviderKind::Zero;
        else if (name == QLatin1String("random"))
            line.provider = TProviderKind::Random;
        else
            return Fail(line, QStringLiteral("Invalid value for --provider: '%1' (zero or random).").arg(name));
    }
    line.jsonLines = parser.isSet(jsonLines);
    if (line.json && line.jsonLines)
        return Fail(line, QStringLiteral("--json and --jsonl are two forms of the same output: pick one."));
    if (line.jsonLines && !line.headless)
        return Fail(line, QStringLiteral("--jsonl needs --headless: it prints headless matches as they end (the "
                                         "window prints its one result with --json when it closes)."));
    // The value is a ceiling: RunHeadless starts no more threads than there are matches, so --jobs
    // 8 with --matches 3 uses three. When the option is missing, line.jobs keeps its default and
    // RunHeadless counts the cores for any value that is not above 0.
    if (parser.isSet(jobs)) {
        const QString text = parser.value(jobs);
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!IsDigits(text) || !ok || value < 1 || value > kMaxJobs)
            return Fail(line, QStringLiteral("Invalid value for --jobs: '%1' (a whole number from 1 to %2).")
                                  .arg(text)
                                  .arg(kMaxJobs));
        if (!line.headless) return Fail(line, QStringLiteral("--jobs needs --headless: the window shows one match."));
        line.jobs = value;
    }
    line.sound = parser.isSet(sound);
    // An empty name must be an error, because an empty path means "no such output" everywhere
    // after this: an empty name given to --trace would otherwise play the match and leave no log
    // without a word.
    for (const auto& [option, path] :
         {std::pair{&trace, &line.tracePath}, std::pair{&record, &line.recordPath},
          std::pair{&highlights, &line.highlightsPath}, std::pair{&soundtrack, &line.soundtrackPath}}) {
        if (!parser.isSet(*option)) continue;
        *path = parser.value(*option);
        if (path->isEmpty()) return Fail(line, QStringLiteral("--%1 needs a file name.").arg(option->names().first()));
    }
    // The paths are shared by all matches of a run, so several matches would write to the same
    // file. A plain --matches 1 is allowed.
    if (line.matches > 1 && !(line.tracePath.isEmpty() && line.recordPath.isEmpty() && line.soundtrackPath.isEmpty() &&
                              line.highlightsPath.isEmpty()))
        return Fail(line, QStringLiteral("--trace, --record, --soundtrack and --highlights hold one match: they cannot "
                                         "be used with --matches above 1 (pick the match with --seed)."));
    // Without this check an empty name would pass for "no match file" below, and a fresh match
    // would be played instead of the one asked for.
    if (parser.isSet(replay) && replayPath.isEmpty()) return Fail(line, QStringLiteral("--replay needs a file name."));
    if (parser.isSet(saveMatch)) {
        line.saveMatchPath = parser.value(saveMatch);
        if (line.saveMatchPath.isEmpty()) return Fail(line, QStringLiteral("--save-match needs a file name."));
    }
    // No output may overwrite another, nor the match file being played: the same file however
    // it is spelt (another path to it, a link), refused before anything is written.
    const std::pair<QString, const QString*> outputs[] = {{QStringLiteral("--trace"), &line.tracePath},
                                                          {QStringLiteral("--record"), &line.recordPath},
                                                          {QStringLiteral("--soundtrack"), &line.soundtrackPath},
                                                          {QStringLiteral("--highlights"), &line.highlightsPath},
                                                          {QStringLiteral("--save-match"), &line.saveMatchPath}};
    // Each pair is compared once, the second index starting after the first: five outputs make at
    // most ten comparisons. Outputs that were not asked for have an empty path and are skipped on
    // both sides.
    for (size_t i = 0; i < std::size(outputs); ++i) {
        if (outputs[i].second->isEmpty()) continue;
        for (size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[j].second->isEmpty() && SameFile(*outputs[i].second, *outputs[j].second))
                return Fail(line,
                            QStringLiteral("%1 and %2 name the same file.").arg(outputs[i].first, outputs[j].first));
        // A lone dash is left out of the comparison, because SameFile would look it up as a file
        // of that name in the current folder.
        if (!replayPath.isEmpty() && replayPath != QLatin1String("-") && SameFile(*outputs[i].second, replayPath))
            return Fail(line, QStringLiteral("%1 names the match file being played: it would be overwritten.")
                                  .arg(outputs[i].first));
    }
    // Only the wording depends on which of the two was given; when both were, the message speaks
    // of the match file.
    if (!replayPath.isEmpty() || !line.saveMatchPath.isEmpty()) {
        const QString what = replayPath.isEmpty() ? QStringLiteral("--save-match") : QStringLiteral("a match file");
        if (line.matches > 1)
            return Fail(line,
                        QStringLiteral("%1 holds one match: it cannot be used with --matches above 1.").arg(what));
    }
    // These options are refused rather than ignored: the values from the file replace seed, host
    // and provider as a whole below, so an option given beside it would have no effect and the
    // user would not know.
    if (!replayPath.isEmpty()) {
        for (const QCommandLineOption* option :
             {&seed, &cup, &round, &team1Id, &team2Id, &userClub, &notWatched, &tactic1, &tactic2, &provider, &closeAt})
            if (parser.isSet(*option))
                return Fail(line, QStringLiteral("--%1 cannot be used with a match file: the file holds the match's "
                                                 "seed, host values and provider, and where it was closed.")
                                      .arg(option->names().first()));
        MatchFile file;
        QString error;
        // The error still ends the run with the exit code for wrong usage; just the hint to try
        // --help is dropped.
        if (!LoadMatchFile(replayPath, &file, &error)) {
            line = Fail(line, error);
            line.usageHint = false;  // the line is right; the file is not
            return line;
        }
        // Everything needed from the file is read before it is moved into line.replay at the end
        // of this block; after the move its contents can no longer be relied on. RunCommandLine
        // later takes the recorded actions from line.replay.
        line.seed = file.seed;
        line.host = HostValuesOf(file);
        line.provider = file.provider == MatchFile::Provider::Random ? TProviderKind::Random : TProviderKind::Zero;
        line.replay = std::move(file);
    } else if (!line.saveMatchPath.isEmpty() && !line.seed) {
        // A match from the clock's seeds could not be played again: it gets one seed from the
        // clock instead.
        line.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % (kMaxSeed + 1);
    }
    // Written as a subtraction because adding the count to a large seed could wrap around. With K
    // matches the last seed is N + K - 1: three matches from kMaxSeed - 2 end exactly at the limit
    // (2 > 2 is false) and pass, while from kMaxSeed - 1 they are refused (2 > 1). It comes last
    // so that a seed drawn from the clock or read from a file is covered too.
    if (line.seed && std::uint64_t(line.matches - 1) > kMaxSeed - *line.seed)
        return Fail(line, QStringLiteral("--seed %1 with --matches %2: the last seed would pass %3.")
                              .arg(*line.seed)
                              .arg(line.matches)
                              .arg(kMaxSeed));
    return line;
}

// Help, version and errors are plain text, so they need no display even when --headless is
// missing.
bool NeedsDisplay(const TCommandLine& line) { return line.action == TCommandLine::TAction::Run && !line.headless; }

// Keeps running totals in place of the matches, so a run of any length needs the same memory.
// Until Figures is called, the field named mean holds the sum.
void TSummaryBuilder::Add(const TPlayedMatch& match) {
    const auto& numbers = match.report.numbers;
    // The first match fixes the list of figures and their titles and gives the smallest and
    // largest values their start. Starting those from 0 would show a minimum of 0 for a figure
    // that was never that low.
    if (count_ == 0) {
        header_ = match.report.header;
        firstSeed_ = match.seed;
        for (const auto& [title, values] : numbers) {
            TFigureSummary s;
            s.title = title;
            s.min[0] = s.max[0] = values.first;
            s.min[1] = s.max[1] = values.second;
            sums_.push_back(s);
        }
    }
    // First and last mean the order of the calls, not the size of the seeds. The summary's "seeds
    // N to M" is right as long as matches are added in seed order, which the headless run does.
    lastSeed_ = match.seed;
    ++count_;
    // Figures are matched by position, not by title, so every report has to list its numbers in
    // the same order. The first match passes through here as well, which puts its values into the
    // sums.
    for (size_t i = 0; i < sums_.size() && i < numbers.size(); ++i) {
        const double v[2] = {numbers[i].second.first, numbers[i].second.second};
        for (int team = 0; team < 2; ++team) {
            // Goals of 2, 0 and 4 leave a sum of 6 with a minimum of 0 and a maximum of 4; Figures
            // then divides by three and gives a mean of 2.
            sums_[i].mean[team] += v[team];
            sums_[i].min[team] = std::min(sums_[i].min[team], v[team]);
            sums_[i].max[team] = std::max(sums_[i].max[team], v[team]);
        }
    }
}

// Divides in a copy, so the sums stay intact and it can be called in the middle of a run or more
// than once. Before the first match the list is empty, so there is no division by zero.
std::vector<TFigureSummary> TSummaryBuilder::Figures() const {
    std::vector<TFigureSummary> summary = sums_;
    for (TFigureSummary& s : summary)
        for (double& mean : s.mean) mean /= double(count_);
    return summary;
}

// Goes through the builder so that a finished list and a streamed run give the same figures. An
// empty list gives an empty summary.
std::vector<TFigureSummary> Summarise(const std::vector<TPlayedMatch>& matches) {
    TSummaryBuilder builder;
    for (const TPlayedMatch& match : matches) builder.Add(match);
    return builder.Figures();
}

QString FormatMatchText(const TPlayedMatch& match) {
    const TMatchReport& r = match.report;
    // Both widths start from the header row and grow to the longest cell of their column. The
    // third column needs none, as it ends the line.
    int titleWidth = int(r.header.title.size()), width1 = int(r.header.team1.size());
    for (const TFigure& f : r.figures) {
        titleWidth = std::max(titleWidth, int(f.title.size()));
        width1 = std::max(width1, int(f.team1.size()));
    }
    // The two spaces make every cell shorter than its column, so Pad fills up each one and the
    // rows stay aligned: a longest title of 14 characters gives a column of 16.
    titleWidth += 2;
    width1 += 2;
    QString text = ScoreLine(r) + QLatin1Char('\n');
    text += QStringLiteral("seed: ") + SeedText(match.seed) + QLatin1Char('\n');
    // OutcomeText already ends its last line, so this extra line break is the blank line before
    // the table.
    text += OutcomeText(r) + QLatin1Char('\n');
    const auto row = [&](const QString& title, const QString& team1, const QString& team2) {
        // No padding after the last cell: a row with one value ends at the value.
        text += Pad(title, titleWidth) + (team2.isEmpty() ? team1 : Pad(team1, width1) + team2) + QLatin1Char('\n');
    };
    row(r.header.title, r.header.team1, r.header.team2);
    for (const TFigure& f : r.figures) row(f.title, f.team1, f.team2);
    // The blank line is added together with the events, so a match without an event report does
    // not end in an empty line.
    const QString events = EventReportText(r.events, r.header.team1, r.header.team2);
    if (!events.isEmpty()) text += QLatin1Char('\n') + events;
    return text;
}

// In these three cases the result can come from elsewhere than the goals played, so the goals
// column alone could mislead and a result column is added. The answer depends on the command line
// and not on a match, so it holds for a whole run and the header and all rows agree.
bool ResultMayDifferFromGoals(const TCommandLine& line) {
    return line.host.competition == Competition::Cup || line.closeAt > 0 || !line.host.watched;
}

// Has to be given the same seedWidth and withResult as the rows that follow, since the columns of
// both are built from them. A report with fewer figures than the line has room for gives fewer
// columns.
QString FormatMatchLineHeader(const TPlayedMatch& first, int seedWidth, bool withResult) {
    QString text = Pad(QStringLiteral("#"), kNumberWidth) + Pad(QStringLiteral("seed"), seedWidth);
    if (withResult) text += Pad(QStringLiteral("result"), kResultWidth);
    const auto& figures = first.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(figures[i].title, LineColumnWidth(figures[i].title, i));
    return TrimEnd(text) + QLatin1Char('\n');
}

QString FormatMatchLine(int number, const TPlayedMatch& match, int seedWidth, bool withResult) {
    QString text = Pad(QString::number(number), kNumberWidth) + Pad(SeedText(match.seed), seedWidth);
    if (withResult) {
        const TMatchReport& r = match.report;
        // A cup row shows the decided score, and a league row the one handed back on closing.
        // FormatMatchText makes the same distinction by way of OutcomeText.
        const bool cup = r.competition == 1;
        text += Pad(QStringLiteral("%1 - %2")
                        .arg(cup ? r.decidedGoals1 : r.finalGoals1)
                        .arg(cup ? r.decidedGoals2 : r.finalGoals2),
                    kResultWidth);
    }
    const auto& figures = match.report.figures;
    // The width comes from this match's own titles, so the cells stand under the header's as long
    // as the titles are the same in every match.
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(PairText(figures[i]), LineColumnWidth(figures[i].title, i));
    return TrimEnd(text) + QLatin1Char('\n');
}

QString FormatSummaryText(const std::vector<TPlayedMatch>& matches) {
    TSummaryBuilder builder;
    for (const TPlayedMatch& match : matches) builder.Add(match);
    return FormatSummaryText(builder);
}

QString FormatSummaryText(const TSummaryBuilder& builder) {
    // A run stopped before its first match has no header and no figures, so it gets no table at
    // all.
    if (builder.Count() == 0) return {};
    const std::vector<TFigureSummary> summary = builder.Figures();
    const TFigure& header = builder.Header();
    int titleWidth = 0;
    for (const TFigureSummary& s : summary) titleWidth = std::max(titleWidth, int(s.title.size()));
    titleWidth += 2;
    constexpr int kCell = 8;  // "mean", "min", "max" columns, right-aligned numbers
    // Three columns of 8 make 24, and 3 more keep the teams apart: 27 as a rule. A team name of 30
    // characters widens both blocks to 33, so the second team still starts in the same column on
    // every line.
    const int teamWidth = std::max(3 * kCell, int(std::max(header.team1.size(), header.team2.size()))) + 3;

    QString text = QStringLiteral("summary of %1 matches").arg(builder.Count());
    // Matches seeded by the clock have no seeds, and the title then ends after the number of
    // matches.
    if (builder.FirstSeed() && builder.LastSeed())
        text += QStringLiteral(", seeds %1 to %2").arg(*builder.FirstSeed()).arg(*builder.LastSeed());
    text += QLatin1Char('\n');
    // Team names centred over their three columns.
    const auto over = [&](const QString& name) {
        // The numbers are right-aligned, so the block seems to begin at "mean", four characters
        // in; adding 2 centres the name over the visible part. A name of 10 gets (24 - 10) / 2 + 2
        // = 9 spaces and has its middle at 14, halfway between 4 and 24. For a name of 30 the
        // count is -1, which QString turns into no spaces.
        const int cells = 3 * kCell;
        return Pad(QString((cells - int(name.size())) / 2 + 2, QLatin1Char(' ')) + name, teamWidth);
    };
    text += Pad(QString(), titleWidth) + over(header.team1) + TrimEnd(over(header.team2)) + QLatin1Char('\n');
    QString names;
    // Built from the same cell width as the numbers below, so each title ends above the last digit
    // of its column. The first team's block is padded to where the second begins.
    for (int team = 0; team < 2; ++team) {
        QString cells;
        for (const char* name : {"mean", "min", "max"}) cells += QString::fromLatin1(name).rightJustified(kCell);
        names += team == 0 ? Pad(cells, teamWidth) : cells;
    }
    text += Pad(QString(), titleWidth) + TrimEnd(names) + QLatin1Char('\n');
    for (const TFigureSummary& s : summary) {
        QString line = Pad(s.title, titleWidth);
        for (int team = 0; team < 2; ++team) {
            // The mean has two fixed decimals, while the extremes use the shortest form: sums of 8
            // over three matches print as 2.67, and a maximum of 3.0 as 3.
            const QString cells = QString::number(s.mean[team], 'f', 2).rightJustified(kCell) +
                                  QString::number(s.min[team]).rightJustified(kCell) +
                                  QString::number(s.max[team]).rightJustified(kCell);
            line += team == 0 ? Pad(cells, teamWidth) : cells;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The document is made of three pieces, this opening, one piece per match and the closing, so that
// a long run can print matches as they end. None of the pieces is valid JSON by itself.
QByteArray FormatJsonOpening() { return "{\"schema\": " + QByteArray::number(ResultSchema) + ",\n\"matches\": ["; }

// The comma goes before a match and not after it, because when a match is printed it is not yet
// known whether another will follow. Index 0 opens the list without one, so the index has to count
// the matches already printed.
QByteArray FormatJsonMatch(long long index, const TPlayedMatch& match) {
    return (index == 0 ? "\n  " : ",\n  ") + FormatMatchJsonLine(match);
}

// Closes the list, adds the summary and then the brace that the opening left open. It needs the
// builder that received the printed matches, or the summary would not describe the list above it.
QByteArray FormatJsonClosing(const TSummaryBuilder& builder) {
    QJsonObject summaryFigures;
    const std::vector<TFigureSummary> summary = builder.Figures();
    for (size_t k = 0; k < summary.size(); ++k) {
        const TFigureSummary& s = summary[k];
        QJsonObject figure;
        for (int team = 0; team < 2; ++team)
            figure.insert(team == 0 ? QStringLiteral("team1") : QStringLiteral("team2"),
                          QJsonObject{{QStringLiteral("mean"), NumberJson(s.mean[team])},
                                      {QStringLiteral("min"), NumberJson(s.min[team])},
                                      {QStringLiteral("max"), NumberJson(s.max[team])}});
        // The key is looked up by position, so a change in the order of the report's numbers would
        // put figures under the wrong keys unless FigureKey follows.
        summaryFigures.insert(FigureKey(int(k)), figure);
    }
    const QJsonObject summaryObject{{QStringLiteral("matches"), qint64(builder.Count())},
                                    {QStringLiteral("figures"), summaryFigures}};
    // With no match the bracket closes on the opening's own line and leaves an empty list;
    // otherwise it goes on a line of its own after the last match.
    QByteArray text = builder.Count() == 0 ? "],\n" : "\n],\n";
    text += "\"summary\": " + QJsonDocument(summaryObject).toJson(QJsonDocument::Compact) + "}\n";
    return text;
}

// One match per line, then the summary on its own line: still one JSON object, but a
// reader of `| head` or a line-based tool sees whole matches (Qt sorts an object's keys,
// so an indented document would put every figure before the seed and the score).
QByteArray FormatJson(const std::vector<TPlayedMatch>& matches) {
    TSummaryBuilder builder;
    QByteArray text = FormatJsonOpening();
    for (const TPlayedMatch& match : matches) {
        // Count is read before Add so that it is the zero-based index of this match. The other way
        // round the first match would have index 1 and the list would begin with a comma.
        text += FormatJsonMatch(builder.Count(), match);
        builder.Add(match);
    }
    return text + FormatJsonClosing(builder);
}

// A message of several lines gets the program's name on each of them, and blank lines are dropped.
// An empty message prints nothing.
void PrintError(QTextStream& err, const QString& program, const QString& message) {
    for (const QString& text : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        err << program << ": " << text << '\n';
    err << Qt::flush;
}

QString OutputFailure(QTextStream& out) {
    // The stream holds text back in a buffer, so a full disk may show up only when it is flushed;
    // its status means little before that.
    out.flush();
    if (out.status() == QTextStream::Ok) return {};
    const auto* file = qobject_cast<const QFileDevice*>(out.device());
    // The device keeps the system's message and not its number, so the texts are compared. A
    // reader that has closed its end has all it wanted, so this counts as success and the empty
    // string is returned.
    if (file && file->errorString() == qt_error_string(EPIPE)) return {};
    return file ? file->errorString() : QStringLiteral("the output refused the data");
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return RunCommandLine(ParseCommandLine(arguments), arguments, out, err);
}

int RunCommandLine(const TCommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // The arguments serve here for the program's name in messages, without its folder. An empty
    // list falls back to the plain name.
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("kestrava"))).fileName();
    // What was printed to standard output must have arrived: a full disk is a failure.
    const auto printed = [&](const char* what) {
        const QString failure = OutputFailure(out);
        if (failure.isEmpty()) return kExitOk;
        PrintError(err, program, QStringLiteral("writing %1 to standard output failed: %2").arg(what, failure));
        return kExitFailure;
    };
    // These two were asked for and go to standard output, where a failed write changes the exit
    // code. Errors go to the other stream and return the usage code whatever becomes of the text.
    if (line.action == TCommandLine::TAction::Help || line.action == TCommandLine::TAction::Version) {
        out << line.message;
        return printed(line.action == TCommandLine::TAction::Help ? "the help" : "the version");
    }
    if (line.action == TCommandLine::TAction::Error) {
        err << program << ": " << line.message << '\n';
        if (line.usageHint) err << "Try '" << program << " --help' for more information.\n";
        err << Qt::flush;
        return kExitUsage;
    }

    // The settings' notices (a value ignored, a file that cannot be written) go where this
    // run's messages go.
    widgets::SetSettingsNotices([&](const QString& text) { err << program << ": " << text << '\n' << Qt::flush; });
    // The handler set above refers to this call's err and program, which may be gone once the
    // function returns. A destructor takes it away again on each of the return paths below.
    struct TNoticesBack {
        ~TNoticesBack() { widgets::SetSettingsNotices({}); }
    } noticesBack;

    // Holds what every match of the run shares. The seed is not copied here: the window branch
    // sets it below, and a headless run gives each match its own.
    TSessionOptions options;
    options.headless = line.headless;
    options.speed = line.speed;
    options.zoom = line.zoom;
    options.tracePath = line.tracePath;
    options.recordPath = line.recordPath;
    options.soundtrackPath = line.soundtrackPath;
    // The window remembers the sound setting (the M key changes it too); a headless run plays
    // sound only when asked, so a batch of matches does not burst into noise.
    if (line.sound && !line.headless) StoreSoundEnabled(true);
    // Read after the store above, so --sound also shows in the stored setting of a window run. A
    // headless run neither reads nor changes that setting, and the thread pool turns sound off
    // again for its matches.
    options.sound = line.sound || (!line.headless && StoredSoundEnabled());
    bool told = false;  // the missing audio output is reported once, however many matches
    // The handler refers to "told", so every copy of the options made for a match shares the one
    // flag. exchange returns the old value: the first call sees false and prints, later ones see
    // true and return.
    options.onMessage = [&](const QString& message) {
        if (std::exchange(told, true)) return;
        err << program << ": " << message << '\n' << Qt::flush;
    };
    options.host = line.host;
    options.closeAt = line.closeAt;
    options.provider = line.provider;
    options.highlightsPath = line.highlightsPath;
    options.saveMatchPath = line.saveMatchPath;
    // The recorded actions are what make a replay the same match when the user had made
    // substitutions; seed and host values alone would play it without them.
    if (line.replay) options.script = line.replay->actions;
    QString error;

    if (!line.headless) {
        // With --json the result is printed when the user has closed the window.
        TPlayedMatch match;
        // The seed is set twice on purpose: this one is printed with the result, the next one
        // plays the match.
        match.seed = line.seed;
        options.seed = line.seed;
        // The report is handed over only when it will be printed. RunMatchSession returns after
        // the window has closed, so the result follows the match.
        if (!RunMatchSession(options, line.json ? &match.report : nullptr, &error)) {
            PrintError(err, program, error);
            return kExitFailure;
        }
        // Uses the same document as a headless run, a list of one match and a summary of it, so a
        // host program reads both with the same code.
        if (line.json) out << QString::fromUtf8(FormatJson({match}));
        return printed("the results");
    }

    return RunHeadless(line, options, program, out, err);
}

}  // namespace kestrava::app
