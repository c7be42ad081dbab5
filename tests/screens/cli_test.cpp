// The command line: the options and their checks, headless matches printed as text and as
// JSON, batches and their summary, and the tick log; what a headless line does is checked on
// both programs that read it (the desktop program with --headless and kestrava-cli), run as
// a user runs them.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "../common/programs.h"
#include "../common/read_file.h"
#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/session.h"
#include "cli/version.h"
#include "engine/match.h"
#include "program/run.h"

namespace kestrava::testing {
namespace {

using app::CommandLine;

// The parser takes the whole line with the program's name in front, so the lists in these tests
// hold just what follows the name. No program kind is passed, which leaves the parser's default;
// the tests below show it to be the desktop reading, as a line without --headless needs a display
// and --matches alone is refused.
CommandLine Parse(const QStringList& options) {
    return app::ParseCommandLine(QStringList{QStringLiteral("kestrava")} + options);
}

// The line as the given program reads it.
CommandLine ParseFor(const ProgramUnderTest& program, const QStringList& options) {
    // The kind follows from the exact name: "kestrava" is read as the desktop program and whatever
    // else ProgramsUnderTest() holds as the command line program. The name goes in as the first
    // word too, since error messages end by pointing to that name with --help.
    return app::ParseCommandLine(QStringList{program.name} + options, program.name == QLatin1String("kestrava")
                                                                          ? app::ProgramKind::Desktop
                                                                          : app::ProgramKind::CommandLine);
}

// Decides by the same comparison as ParseFor above, so the two must change together if the desktop
// program gets another name. Otherwise a test would expect one program's help and errors while its
// line is parsed as the other's.
bool IsDesktop(const ProgramUnderTest& program) { return program.name == QLatin1String("kestrava"); }

// ---- Options --------------------------------------------------------------------------------

TEST(CommandLine, GoodLinesAreReadIntoTheirValues) {
    // The empty line is the baseline of the whole test: its zoom, speed and seed are checked here,
    // and the host's values further down are read from the same object.
    const CommandLine plain = Parse({});
    EXPECT_EQ(plain.action, CommandLine::Action::Run);
    // The seed is an optional because 0 is a seed like any other: the batch line below gives
    // --seed 0 and must hold a value of 0, while a line without the option must hold none.
    EXPECT_FALSE(plain.seed.has_value());
    EXPECT_FALSE(plain.headless);
    EXPECT_EQ(plain.matches, 1);
    // Exact comparison of doubles is sound here and below, as 1.0, 0.25 and 16.0 all have an exact
    // binary form.
    EXPECT_EQ(plain.speed, 1.0);
    EXPECT_EQ(plain.zoom, 0);  // the remembered zoom
    EXPECT_TRUE(app::NeedsDisplay(plain));

    // Takes the ends of the ranges that the bad lines below step over: the seed is 2^63 - 1 where
    // 2^63 is refused, the speed 0.25 where 0.2 is refused, and the zoom 4 where 5 is refused. It
    // also mixes the two spellings of a value, "--speed=0.25" and "--trace t.csv".
    const CommandLine window = Parse(
        {"--seed", "9223372036854775807", "--speed=0.25", "--trace", "t.csv", "--record", "m.gif", "--zoom", "4"});
    EXPECT_EQ(window.zoom, 4);
    EXPECT_EQ(window.action, CommandLine::Action::Run);
    EXPECT_EQ(window.seed, std::optional<std::uint64_t>(9223372036854775807ULL));
    EXPECT_EQ(window.speed, 0.25);
    EXPECT_EQ(window.tracePath, QStringLiteral("t.csv"));
    EXPECT_EQ(window.recordPath, QStringLiteral("m.gif"));
    EXPECT_TRUE(app::NeedsDisplay(window));

    // One dash works for the long names too.
    const CommandLine batch = Parse({"-headless", "--matches", "100", "--json", "--seed", "0", "--speed", "16"});
    // Holds the other ends, seed 0 and speed 16 (16.5 is refused below). It also shows that
    // --speed may stand on a headless line of the desktop program without bringing back the need
    // for a display.
    EXPECT_EQ(batch.action, CommandLine::Action::Run);
    EXPECT_TRUE(batch.headless);
    EXPECT_TRUE(batch.json);
    EXPECT_EQ(batch.matches, 100);
    EXPECT_EQ(batch.seed, std::optional<std::uint64_t>(0));
    EXPECT_EQ(batch.speed, 16.0);
    EXPECT_FALSE(app::NeedsDisplay(batch));

    // The host's values; --json also for the window, which prints the result when it closes.
    const CommandLine host =
        Parse({"--cup", "--round", "16", "--team1-id", "3", "--team2-id", "2147483647", "--user-club", "255",
               "--not-watched", "--provider", "random", "--json", "--tactic1", "storm", "--tactic2=fortress"});
    // The user club 255 and the team id 2147483647 are the largest values taken; 256 and
    // 2147483648 are among the bad lines below. Round 16 lies inside its range of 0 to 255.
    EXPECT_EQ(host.action, CommandLine::Action::Run);
    EXPECT_EQ(host.host.competition, Competition::Cup);
    EXPECT_EQ(host.host.round, 16);
    EXPECT_EQ(host.host.team1Id, 3);
    EXPECT_EQ(host.host.team2Id, 2147483647);
    EXPECT_EQ(host.host.userClub, 255);
    EXPECT_FALSE(host.host.watched);
    EXPECT_EQ(host.host.tactic1, Tactic::Storm);
    EXPECT_EQ(host.host.tactic2, Tactic::Fortress);
    // The long line names storm and fortress and the empty line gives defence by default, so
    // attack is the one tactic left to read.
    EXPECT_EQ(Parse({"--tactic2", "attack"}).host.tactic2, Tactic::Attack);
    EXPECT_EQ(host.provider, app::ProviderKind::Random);
    EXPECT_TRUE(host.json);
    // Neither --json nor the host's values make a line headless: without --headless it still opens
    // a window, so the display is still needed.
    EXPECT_TRUE(app::NeedsDisplay(host));
    // Without them: the start-up's watched league match between clubs 0 and 0, provider 0:0.
    EXPECT_EQ(plain.host.competition, Competition::League);
    EXPECT_TRUE(plain.host.watched);
    // One sum stands for four checks: as long as none of the four is negative, a total of 0 means
    // that each of them is 0.
    EXPECT_EQ(plain.host.team1Id + plain.host.team2Id + plain.host.round + plain.host.userClub, 0);
    EXPECT_EQ(plain.host.tactic1, Tactic::Defence);
    EXPECT_EQ(plain.host.tactic2, Tactic::Defence);
    EXPECT_EQ(plain.provider, app::ProviderKind::Zero);
    // Zero can mean "no early closing" because it cannot be typed: --close-at takes 1 to 999, and
    // 0 is refused as an invalid value. The next check takes the upper end of that range.
    EXPECT_EQ(plain.closeAt, 0);
    EXPECT_EQ(Parse({"--headless", "--close-at", "999"}).closeAt, 999);

    // --matches 1 keeps the tick log and the recording.
    EXPECT_EQ(Parse({"--headless", "--matches", "1", "--trace", "t.csv"}).action, CommandLine::Action::Run);
}

// The command line program's every line is headless: without --headless, with it (taken so
// that a line moves between the programs unchanged), and the options that need it.
TEST(CommandLine, TheCommandLineProgramReadsEveryLineAsHeadless) {
    // Parses with the command line program's name and kind together, so that the options which are
    // refused on the desktop program without --headless can be tried here without it.
    const auto parse = [](const QStringList& options) {
        return app::ParseCommandLine(QStringList{QStringLiteral("kestrava-cli")} + options,
                                     app::ProgramKind::CommandLine);
    };
    // The lines with --matches, --jsonl and --close-at are the telling ones. The desktop program
    // refuses these options with "needs --headless", and here they must pass with the headless
    // flag already set by the program kind.
    for (const QStringList& options :
         {QStringList{}, QStringList{"--headless"}, QStringList{"--matches", "3", "--jsonl", "--jobs", "2"},
          QStringList{"--close-at", "30", "--seed", "4"}}) {
        const CommandLine line = parse(options);
        EXPECT_EQ(line.action, CommandLine::Action::Run)
            << options.join(' ').toStdString() << line.message.toStdString();
        EXPECT_TRUE(line.headless);
        EXPECT_FALSE(app::NeedsDisplay(line));
    }
    // Reading a line as headless must not lose its values, so one value of a batch, one of an
    // early closing and one of the host are read back.
    EXPECT_EQ(parse({"--matches", "3"}).matches, 3);
    EXPECT_EQ(parse({"--close-at", "30"}).closeAt, 30);
    EXPECT_EQ(parse({"--cup", "--team2-id", "5"}).host.team2Id, 5);
}

// The empty class gives these tests a suite name of their own. GoogleTest instantiates
// parameterised tests per suite, so the line after it belongs to this name alone; without it no
// TEST_P body of the suite would run. With it each body runs once for every program in
// ProgramsUnderTest().
class ProgramLine : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, ProgramLine, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

TEST_P(ProgramLine, HelpIsPrintedWithExitCodeZero) {
    // Serves as the expected answer of the second word list below: the words must be found in the
    // desktop program's help and must be absent from the other's. The options in that list carry
    // their leading spaces so that they match an entry of the option list, not a mention inside a
    // sentence.
    const bool desktop = IsDesktop(Program());
    for (const char* option : {"--help", "-h"}) {
        const LineRun run = Run({option});
        EXPECT_EQ(run.code, 0) << option;
        EXPECT_TRUE(run.err.isEmpty()) << option;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: %1 [options] [FILE]\n").arg(Program().name))) << option;
        // The words are searched for as plain substrings, so the help may be laid out and ordered
        // freely as long as they all stay in it. A new option that both programs share belongs in
        // this list.
        for (const char* text : {"Usage:",       "--seed",
                                 "--matches",    "--json",
                                 "--trace",      "--record",
                                 "--cup",        "--round",
                                 "--team1-id",   "--team2-id",
                                 "--user-club",  "--not-watched",
                                 "--close-at",   "--provider",
                                 "--soundtrack", "--jsonl",
                                 "--jobs",       "--highlights",
                                 "Exit codes",   "--tactic1",
                                 "--tactic2",    "storm, attack, defence or fortress",
                                 "--save-match", "--replay",
                                 "--fixtures",   "--no-events"})
            EXPECT_TRUE(run.out.contains(QLatin1String(text))) << option << " lacks " << text;
        // The window's options and keys are the desktop program's alone; the command line
        // program takes --headless without listing it.
        for (const char* text : {"  --speed", "  --zoom", "  --sound ", "  --headless", "Keys while a match is shown",
                                 "Space", "Ctrl+Plus", "F11", "Esc"})
            EXPECT_EQ(run.out.contains(QLatin1String(text)), desktop) << option << ": " << text;
        EXPECT_FALSE(app::NeedsDisplay(ParseFor(Program(), {option})));
    }
}

// The manual page is made from --help and --version, and the package checks compare the
// version line with the package's version: both must print on stdout and need no display,
// whatever else is on the line.
TEST_P(ProgramLine, VersionIsPrintedWithExitCodeZero) {
    // The line break is part of the expected start, so the version has to end the first line: a
    // longer version that merely begins with the same characters does not pass. Both values go
    // through one arg() call, which fills the two places at once and leaves any percent sign in a
    // value alone.
    const QString first = QStringLiteral("%1 %2\n").arg(Program().name, QLatin1String(app::kVersion));
    // The second line shows that --version wins over a match that could otherwise be played, the
    // third that a single dash reads the long name and not a row of one-letter options.
    for (const QStringList& line :
         {QStringList{"--version"}, QStringList{"--version", "--headless", "--seed", "3"}, QStringList{"-version"}}) {
        const LineRun run = Run(line);
        EXPECT_EQ(run.code, 0) << line.join(' ').toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << line.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith(first)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("MIT"))) << run.out.toStdString();
        EXPECT_FALSE(app::NeedsDisplay(ParseFor(Program(), line)));
    }
    EXPECT_TRUE(Run({"--help"}).out.contains(QLatin1String("--version")));
}

TEST_P(ProgramLine, BadLinesFailWithExitCodeTwoAndSayWhy) {
    // Inside this test the enumerator CommandLine hides the type of the same name.
    // CommandLine::Action still works, because a name in front of :: is looked up among types and
    // namespaces only, but a variable declared here as plain CommandLine would not compile.
    enum TFor { Both, Desktop, CommandLine };
    // A row that leaves out its last member applies to both programs through the default. Rows
    // that name a program are lines which the other one accepts or refuses in other words, such as
    // --matches 3, which the command line program reads as headless already.
    const struct {
        QStringList options;
        const char* says;
        TFor program = Both;  // a line about the window is one program's
    } cases[] = {
        {{"--seed", "-5"}, "Invalid value for --seed: '-5'"},
        {{"--seed=-5"}, "Invalid value for --seed: '-5'"},
        {{"--seed", "abc"}, "Invalid value for --seed: 'abc'"},
        {{"--seed", "+5"}, "Invalid value for --seed: '+5'"},
        {{"--seed", "7.0"}, "Invalid value for --seed"},
        {{"--seed", "9223372036854775808"}, "Invalid value for --seed"},  // 2^63
        {{"--seed", "99999999999999999999999"}, "Invalid value for --seed"},
        {{"--seed"}, "Missing value after '--seed'"},
        {{"--speed", "0.2"}, "Invalid value for --speed: '0.2'", Desktop},
        {{"--speed", "16.5"}, "Invalid value for --speed", Desktop},
        {{"--speed", "0"}, "Invalid value for --speed", Desktop},
        {{"--speed", "nan"}, "Invalid value for --speed", Desktop},
        {{"--speed", "fast"}, "Invalid value for --speed", Desktop},
        {{"--zoom", "0"}, "Invalid value for --zoom: '0'", Desktop},
        {{"--zoom", "5"}, "Invalid value for --zoom: '5'", Desktop},
        {{"--zoom", "2.0"}, "Invalid value for --zoom", Desktop},
        {{"--zoom", "-1"}, "Invalid value for --zoom", Desktop},
        {{"--headless", "--matches", "0"}, "Invalid value for --matches: '0'"},
        {{"--headless", "--matches", "-3"}, "Invalid value for --matches"},
        {{"--headless", "--matches", "ten"}, "Invalid value for --matches"},
        {{"--headless", "--matches", "99999999999"}, "Invalid value for --matches"},
        {{"--matches", "3"}, "--matches needs --headless", Desktop},
        {{"--matches", "1"}, "--matches needs --headless", Desktop},
        {{"--round", "300"}, "Invalid value for --round: '300' (a whole number from 0 to 255)"},
        {{"--round", "-1"}, "Invalid value for --round: '-1'"},
        {{"--round", "1.5"}, "Invalid value for --round"},
        {{"--team1-id", "-4"}, "Invalid value for --team1-id: '-4'"},
        {{"--team2-id", "2147483648"}, "Invalid value for --team2-id"},
        {{"--team2-id", "x"}, "Invalid value for --team2-id"},
        {{"--user-club", "256"}, "Invalid value for --user-club: '256' (a whole number from 0 to 255)"},
        // A value is quoted as typed, whatever it holds.
        {{"--round", "%1"}, "Invalid value for --round: '%1' (a whole number from 0 to 255)."},
        {{"--seed", "%2%1"}, "Invalid value for --seed: '%2%1' (a whole number from 0 to 9223372036854775807)."},
        {{"--jobs", "%3"}, "Invalid value for --jobs: '%3' (a whole number from 1 to 256)."},
        {{"--headless", "--close-at", "0"}, "Invalid value for --close-at: '0' (a whole number from 1 to 999)"},
        {{"--headless", "--close-at", "1000"}, "Invalid value for --close-at"},
        {{"--close-at", "30"}, "--close-at needs --headless", Desktop},
        {{"--headless", "--not-watched", "--close-at", "30"}, "cannot be used with --not-watched"},
        {{"--provider", "host"}, "Invalid value for --provider: 'host' (zero or random)"},
        {{"--tactic1", "Storm"}, "Invalid value for --tactic1: 'Storm' (storm, attack, defence or fortress)"},
        {{"--tactic2", "defense"}, "Invalid value for --tactic2: 'defense' (storm, attack, defence or fortress)"},
        {{"--tactic2", "2"}, "Invalid value for --tactic2: '2'"},
        {{"--tactic1="}, "Invalid value for --tactic1: ''"},
        {{"--tactic1"}, "Missing value after '--tactic1'"},
        {{"--json", "--matches", "2"}, "--matches needs --headless", Desktop},
        {{"--headless", "--matches", "2", "--trace", "t.csv"}, "cannot be used with --matches above 1"},
        {{"--headless", "--matches", "2", "--record", "m.gif"}, "cannot be used with --matches above 1"},
        {{"--headless", "--trace", ""}, "--trace needs a file name"},
        {{"--headless", "--record="}, "--record needs a file name"},
        {{"--headless", "--trace", "same.out", "--record", "same.out"}, "name the same file"},
        {{"--headless", "--seed", "9223372036854775807", "--matches", "2"}, "the last seed would pass"},
        {{"--json", "--jsonl"}, "--json and --jsonl are two forms of the same output: pick one"},
        {{"--headless", "--json", "--jsonl"}, "pick one"},
        {{"--jsonl"}, "--jsonl needs --headless", Desktop},
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--headless", "extra"}, "Unexpected argument 'extra'"},
        // The command line program has no window and no sound: it says whose options they are.
        {{"--speed", "2"},
         "Unknown option 'speed'. This program has no window and plays no sound: --speed is the desktop program's "
         "(kestrava).",
         CommandLine},
        {{"--zoom=2"}, "Unknown option 'zoom'. This program has no window", CommandLine},
        {{"--seed", "3", "--sound"}, "--sound is the desktop program's (kestrava)", CommandLine},
    };
    // Maps the program under test to the enumerator used in the rows, so that one comparison in
    // the loop can skip the lines meant for the other program.
    const TFor program = IsDesktop(Program()) ? Desktop : CommandLine;
    for (const auto& c : cases) {
        if (c.program != Both && c.program != program) continue;
        const QString line = c.options.join(QLatin1Char(' '));
        // The line is first parsed alone and then run as a whole. The first half shows that the
        // parser itself finds the fault, the second that the program turns it into the usage exit
        // code and a message.
        EXPECT_EQ(ParseFor(Program(), c.options).action, CommandLine::Action::Error) << line.toStdString();
        // A refused line must not ask for a display, or a mistyped option could not be told on a
        // machine that has none.
        EXPECT_FALSE(app::NeedsDisplay(ParseFor(Program(), c.options))) << line.toStdString();
        const LineRun run = Run(c.options);
        EXPECT_EQ(run.code, app::kExitUsage) << line.toStdString();
        // The complaint belongs on the error stream alone: a script that reads the results from
        // standard output gets nothing to mistake for one.
        EXPECT_TRUE(run.out.isEmpty()) << line.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says)))
            << line.toStdString() << " said: " << run.err.toStdString();
        // The pointer to the help must name the program that was run, not its sibling, because the
        // two print different option lists.
        EXPECT_TRUE(run.err.contains(Program().name + QStringLiteral(" --help"))) << line.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("prints nothing"))) << "the window prints its result with --json";
    }
    // The last seed of a batch may be the largest seed itself.
    EXPECT_EQ(ParseFor(Program(), {"--headless", "--seed", "9223372036854775806", "--matches", "2"}).action,
              CommandLine::Action::Run);
}

// The line is checked in an order of its own, not the order --help lists the options in nor
// the order of the words: a line with several faults is always told the same one.
TEST(CommandLine, ALineWithSeveralFaultsIsToldTheOneCheckedFirst) {
    // Both halves of a row hold a fault, and the expected words belong to the one checked first.
    // They are not simply sorted into bad values and bad combinations: "--close-at 5" has a good
    // value and lacks --headless, yet it is told before the invalid value of --tactic1.
    const struct {
        QStringList a, b;  // on the line in either order
        const char* says;
    } cases[] = {
        {{"--round", "x"}, {"--jsonl"}, "Invalid value for --round"},
        {{"--close-at", "0"}, {"--tactic1", "x"}, "Invalid value for --close-at"},
        {{"--close-at", "5"}, {"--tactic1", "x"}, "--close-at needs --headless"},
        {{"--jsonl"}, {"--jobs", "x"}, "--jsonl needs --headless"},
        {{"--headless", "--replay", ""}, {"--save-match", ""}, "--replay needs a file name"},
        {{"--headless", "--matches", "2", "--trace", "t.csv"}, {"--save-match", ""}, "hold one match"},
        {{"--headless", "--soundtrack", "same.out"},
         {"--highlights", "same.out"},
         "--soundtrack and --highlights name the same file"},
        {{"--headless", "nosuch.kmatch", "--close-at", "5"},
         {"--provider", "random"},
         "--provider cannot be used with a match file"},
    };
    // The halves are swapped as blocks, so an option keeps its value: the first row is read as
    // "--round x --jsonl" and as "--jsonl --round x", and both must complain about --round. A
    // parser that stopped at the first bad word would give two different answers.
    for (const auto& c : cases)
        for (const QStringList& options : {c.a + c.b, c.b + c.a}) {
            const CommandLine line = Parse(options);
            EXPECT_EQ(line.action, CommandLine::Action::Error) << options.join(' ').toStdString();
            // The lines are parsed with the desktop reading, which some rows need: "--close-at
            // needs --headless" and "--jsonl needs --headless" are no faults for the command line
            // program.
            EXPECT_TRUE(line.message.contains(QLatin1String(c.says)))
                << options.join(' ').toStdString() << " said: " << line.message.toStdString();
        }
}

TEST_P(ProgramLine, OutputFilesThatCannotBeWrittenFailWithExitCodeOne) {
    QTemporaryDir dir;
    // The folder is missing inside a fresh temporary directory, so opening the file fails for
    // every user. A folder closed by its permissions would not do, since root may write there all
    // the same.
    const QString missing = dir.path() + QStringLiteral("/no/such/folder/");
    for (const QStringList& options : {QStringList{"--headless", "--trace", missing + "t.csv"},
                                       QStringList{"--headless", "--record", missing + "m.gif"}}) {
        const LineRun run = Run(options);
        // The line itself is well formed, so this is the failure code and not the usage code of
        // the tests above.
        EXPECT_EQ(run.code, app::kExitFailure) << options.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The common start of both paths is enough for the two lines: it shows that the message
        // holds the path as given, whichever file name follows.
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write ") + missing)) << run.err.toStdString();
    }
}

// Every output that fails is told, each naming its option and its file, with the system's
// reason. /dev/full takes the file open and refuses the writes, as a full disk does.
TEST_P(ProgramLine, EveryOutputThatFailsIsToldByItsOptionAndFile) {
    // The device belongs to Linux. Where it is missing the outputs would fail for another reason
    // or not fail at all, so the test stops here and does not report misleading differences.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    QTemporaryDir dir;
    // A second name for the full device, so that two outputs may fail in one run.
    const QString full = QStringLiteral("/dev/full"), full2 = dir.filePath(QStringLiteral("full2"));
    // The same path given to two options is refused on the line ("name the same file") before
    // anything is written. The link has a path of its own, so the line passes that check and both
    // outputs reach the device.
    ASSERT_TRUE(QFile::link(full, full2));
    // The C library's English words for ENOSPC, the error that a write to /dev/full gives.
    const QString noSpace = QStringLiteral(": No space left on device");
    // Prefix() already ends with the colon and the space, as the next test shows by putting the
    // message directly after it. The two characters are cut here because the rows write ": "
    // themselves.
    const QString kestrava = Prefix().chopped(2);  // each message starts with the program's name
    const struct {
        QStringList options;
        QStringList says;
    } cases[] = {
        {{"--record", full}, {kestrava + ": --record: writing " + full + " failed" + noSpace}},
        {{"--highlights", full}, {kestrava + ": --highlights: writing " + full + " failed" + noSpace}},
        {{"--trace", full}, {kestrava + ": --trace: writing " + full + " failed" + noSpace}},
        {{"--soundtrack", full}, {kestrava + ": --soundtrack: writing " + full + " failed" + noSpace}},
        {{"--trace", full, "--record", full2},
         {kestrava + ": --trace: writing " + full + " failed" + noSpace,
          kestrava + ": --record: writing " + full2 + " failed" + noSpace}},
        {{"--record", full, "--highlights", full2},
         {kestrava + ": --record: writing " + full + " failed" + noSpace,
          kestrava + ": --highlights: writing " + full2 + " failed" + noSpace}},
    };
    for (const auto& c : cases) {
        const QStringList options = QStringList{"--headless", "--seed", "7"} + c.options;
        SCOPED_TRACE(options.join(' ').toStdString());
        const LineRun run = Run(options);
        EXPECT_EQ(run.code, app::kExitFailure);
        // The whole error stream is compared as a list, so an extra line fails as much as a
        // missing one, and the order counts: the tick log is told before the recording and the
        // recording before the highlights. Dropping empty parts removes what follows the last line
        // break.
        EXPECT_EQ(run.err.split('\n', Qt::SkipEmptyParts), c.says);
    }
}

// What goes to standard output must arrive there: a full disk fails the run with exit code 1
// and a message, for the help, a headless result and a batch alike.
TEST_P(ProgramLine, StandardOutputThatCannotBeWrittenFailsWithExitCodeOne) {
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    // The rows take three ways of printing: the help, which plays nothing, one match as JSON, and
    // a batch as text. The help has a message of its own; the other two share theirs.
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--help"}, "writing the help to standard output failed: No space left on device"},
        {{"--headless", "--seed", "7", "--json"},
         "writing the results to standard output failed: No space left on device"},
        {{"--headless", "--seed", "7", "--matches", "2", "--jobs", "1"},
         "writing the results to standard output failed: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // The program's standard output is tied to the device itself, so what it printed cannot be
        // looked at. The exit code and the error stream are the evidence.
        const LineRun run = Run(c.options, {.standardOutputFile = QStringLiteral("/dev/full")});
        EXPECT_EQ(run.code, app::kExitFailure);
        // Compared as a whole, so a failed write is told once and not again for each match or line
        // that could not be printed.
        EXPECT_EQ(run.err.trimmed(), Prefix() + QLatin1String(c.says));
    }
}

// The same for a watched match's result, printed when its window has been closed (from
// outside, a moment after it opened).
TEST(CommandLine, AWatchedResultThatCannotBeWrittenFailsWithExitCodeOne) {
    // Points the user's settings to an empty temporary folder, so that the result does not depend
    // on the settings of whoever runs the tests. The path is set for both formats because
    // QSettings keeps one for each.
    QTemporaryDir settings;  // a watched run reads the sound setting
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QFile full(QStringLiteral("/dev/full"));
    // Opening the device succeeds; only writes are refused. As QTextStream and QFile both buffer,
    // the error may not show until the stream is flushed, so an exit code decided before the flush
    // would come out as success here.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QTextStream out(&full);
    QString errText;
    QTextStream err(&errText);
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [] { app::CloseMatchFromOutside(); });
    // The timer has to be started before the run, because RunCommandLine does not return until the
    // window is closed; it fires from the event loop that runs inside that call. The program is
    // called in this process, not started as another one, so that CloseMatchFromOutside reaches
    // its window.
    close.start(300);
    const int code = app::RunCommandLine({"kestrava", "--seed", "7", "--json"}, out, err);
    EXPECT_EQ(code, app::kExitFailure);
    EXPECT_EQ(errText.trimmed(),
              QLatin1String("kestrava: writing the results to standard output failed: No space left on device"));
}

// ---- Both programs ------------------------------------------------------------------------------

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // The text returned for an unreadable file has 16 characters, so it fails the check below for
    // more than 100 bytes. Without that check two files missing on both sides would compare as
    // equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The same line gives the same bytes from the desktop program and from kestrava-cli: on
// standard output and in every file it writes (tick log, GIF, highlights, soundtrack, match
// file), and a match file one of them wrote plays the same in the other.
TEST(BothPrograms, TheSameLineWritesTheSameBytesEverywhere) {
    const std::vector<ProgramUnderTest> programs = ProgramsUnderTest();
    // The folders and the runs are arrays of two, indexed together with the programs, so any other
    // number of programs must stop the test here.
    ASSERT_EQ(programs.size(), 2u);
    // The folders outlive the single cases, and the order of the rows depends on it: the --replay
    // row reads the m.kmatch that an earlier row saved. Each program replays the file in its own
    // folder, and as those two files were found equal byte for byte, this amounts to playing the
    // other's.
    QTemporaryDir dirs[2];
    // A word of a line that equals one of these names is replaced by the path in the program's own
    // folder. A row that writes a new file needs its name here, or both programs would write it
    // into the current folder.
    const QStringList files{"t.csv", "m.gif", "h.gif", "s.wav", "m.kmatch"};
    const auto in = [&](int k, const QString& name) { return dirs[k].filePath(name); };
    const struct {
        QStringList options;  // FILE stands for the file of that name in each program's own folder
        QStringList written;
    } cases[] = {
        {{"--headless", "--seed", "7"}, {}},
        {{"--headless", "--seed", "7", "--json"}, {}},
        {{"--headless", "--seed", "11", "--matches", "5", "--jsonl", "--jobs", "2"}, {}},
        {{"--headless", "--seed", "11", "--matches", "5"}, {}},
        {{"--headless", "--seed", "3", "--cup", "--round", "16", "--team1-id", "3", "--team2-id", "5", "--close-at",
          "40", "--provider", "random", "--json"},
         {}},
        {{"--headless", "--seed", "5", "--not-watched", "--provider", "random"}, {}},
        {{"--headless", "--seed", "7", "--trace", "t.csv", "--record", "m.gif", "--soundtrack", "s.wav", "--save-match",
          "m.kmatch", "--json"},
         {"t.csv", "m.gif", "s.wav", "m.kmatch"}},
        {{"--headless", "--seed", "41", "--highlights", "h.gif"}, {"h.gif"}},
        {{"--headless", "--replay", "m.kmatch", "--json", "--trace", "t.csv"}, {"t.csv"}},
        {{"--headless", "--seed", "2", "--trace", "-"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        LineRun runs[2];
        for (int k = 0; k < 2; ++k) {
            QStringList options;
            // The two programs get different paths for the same file, so equal output further down
            // also means that no path finds its way into the printed results.
            for (const QString& word : c.options) options << (files.contains(word) ? in(k, word) : word);
            runs[k] = RunProgram(programs[size_t(k)], options);
            EXPECT_EQ(runs[k].code, 0) << programs[size_t(k)].name.toStdString() << ": " << runs[k].err.toStdString();
            EXPECT_TRUE(runs[k].err.isEmpty()) << runs[k].err.toStdString();
        }
        // Two empty outputs would be equal too, so the comparison after this means something only
        // together with it.
        EXPECT_FALSE(runs[0].out.isEmpty());
        EXPECT_EQ(runs[0].out, runs[1].out);
        for (const QString& name : c.written) {
            const QByteArray bytes = ReadBytes(in(0, name));
            EXPECT_GT(bytes.size(), 100) << name.toStdString();
            // Compared inside EXPECT_TRUE, so that a difference prints the file's name and not the
            // bytes of a whole picture or sound file.
            EXPECT_TRUE(bytes == ReadBytes(in(1, name))) << name.toStdString() << " differs";
        }
    }
}

// ---- Headless matches -------------------------------------------------------------------------

class HeadlessMatch : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, HeadlessMatch, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

TEST_P(HeadlessMatch, PrintsTheScoreAndTheStatisticsScreensFiguresTheSameOnEveryRun) {
    const LineRun first = Run({"--headless", "--seed", "7"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.isEmpty());
    const LineRun second = Run({"--headless", "--seed", "7"});
    EXPECT_EQ(second.out, first.out);

    // Empty lines are dropped, so the indices below count printed lines: 0 the score, 1 the seed,
    // 2 the competition, 3 how it ended, 4 to 12 the nine rows of the statistics, and 13 the title
    // of the match report with two goals after it.
    QStringList lines = first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Thirteen lines of the result and the statistics, then the match report: its title and seed 7's two goals.
    ASSERT_EQ(lines.size(), 16) << first.out.toStdString();
    // Checked before lines are removed below: afterwards the same title stands at index 11.
    EXPECT_EQ(lines[13], QStringLiteral("Ход матча:"));
    EXPECT_EQ(lines[1], QStringLiteral("seed: 7"));
    EXPECT_EQ(lines[2], QStringLiteral("Чемпионат России :  0 тур"));
    EXPECT_EQ(lines[3], QStringLiteral("ended: finished at minute 90"));
    // From here on each later index is two lower: the header row with the teams is at 2, the goals
    // at 3 and the clock at 10.
    lines.remove(2, 2);  // the rest as before the host's lines
    // The rows in the screen's order, each under its own title.
    const char* titles[] = {"Команды",          "Голы",    "Пенальти",           "Удары по воротам",
                            "Штрафные",         "Угловые", "Владение мячем (%)", "Тактика",
                            "Время матча (мин)"};
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(lines[2 + i].startsWith(QString::fromUtf8(titles[i]))) << i;
    EXPECT_TRUE(lines[2].contains(QStringLiteral("1-я команда")) && lines[2].contains(QStringLiteral("2-я команда")));
    EXPECT_TRUE(lines[10].endsWith(QStringLiteral("90:00")));
    // Both team columns line up under their headers.
    const qsizetype column2 = lines[2].indexOf(QStringLiteral("2-я команда"));
    // Rows 3 to 9 run from the goals to the tactics. A blank just before the header's column and a
    // character right at it mean that the second value starts exactly under its header. The
    // clock's row at 10 is left out of this check.
    for (int i = 3; i <= 9; ++i) {
        EXPECT_EQ(lines[i].at(column2 - 1), QLatin1Char(' ')) << lines[i].toStdString();
        EXPECT_NE(lines[i].at(column2), QLatin1Char(' ')) << lines[i].toStdString();
    }

    // The score line and the goals row say the same.
    const QStringList goals = lines[3].mid(4).simplified().split(QLatin1Char(' '));
    ASSERT_EQ(goals.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("1-я команда %1 - %2 2-я команда").arg(goals[0], goals[1]));
}

TEST_P(HeadlessMatch, JsonHoldsEveryMatchWithItsSeedAndASummaryOfThem) {
    const LineRun run = Run({"--headless", "--matches", "3", "--seed", "41", "--json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc[QStringLiteral("schema")].toInt(), 1);
    const QJsonArray matches = doc[QStringLiteral("matches")].toArray();
    ASSERT_EQ(matches.size(), 3);
    // One match per line, each the match's own result object.
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // The matches start at the third line, so the third of them is at index 2 + 2 = 4 and five
    // lines are needed.
    ASSERT_GE(lines.size(), 5);

    // The starting values lie outside what a match can give: any number of goals is below 1e9 and
    // above -1, so the first match replaces both.
    double goalsSum = 0, goalsMin = 1e9, goalsMax = -1;
    for (int k = 0; k < 3; ++k) {
        const QJsonObject m = matches[k].toObject();
        // Inside the array each match but the last is followed by a comma, which has to go before
        // the line can be parsed as an object of its own. It must then equal the element of the
        // whole document, so a reader may take the output line by line.
        QString line = lines[2 + k].trimmed();
        if (line.endsWith(QLatin1Char(','))) line.chop(1);
        EXPECT_EQ(QJsonDocument::fromJson(line.toUtf8()).object(), m) << k;
        EXPECT_EQ(m[QStringLiteral("schema")].toInt(), 1);
        // The seeds count up from the one given, so the three matches have 41, 42 and 43. The
        // value is read as a 64-bit integer, as a seed may be far larger than an int.
        EXPECT_EQ(m[QStringLiteral("seed")].toInteger(), 41 + k);
        const QJsonArray score = m[QStringLiteral("final_score")].toArray();
        // Goals and final score agree because these are league matches played to the end. The
        // batch test with --close-at below shows matches where they do not.
        EXPECT_EQ(m[QStringLiteral("goals")].toArray(), score);
        EXPECT_EQ(m[QStringLiteral("competition")].toString(), QStringLiteral("league"));
        EXPECT_EQ(m[QStringLiteral("ended_by")].toString(), QStringLiteral("finished"));
        EXPECT_EQ(m[QStringLiteral("minute")].toInt(), 90);
        EXPECT_TRUE(m[QStringLiteral("walked_off")].toBool());
        EXPECT_EQ(m[QStringLiteral("provider_requests")].toInt(), 0);
        // A missing key would be undefined in Qt's JSON classes, for which isNull() is false. The
        // key must therefore be there and hold null.
        EXPECT_TRUE(m[QStringLiteral("decided_score")].isNull());
        goalsSum += score[0].toInt();
        goalsMin = std::min(goalsMin, score[0].toDouble());
        goalsMax = std::max(goalsMax, score[0].toDouble());
    }
    const QJsonObject summary = doc[QStringLiteral("summary")].toObject();
    EXPECT_EQ(summary[QStringLiteral("matches")].toInt(), 3);
    const QJsonObject figures = summary[QStringLiteral("figures")].toObject();
    ASSERT_EQ(figures.size(), 7);
    const QJsonObject goals1 = figures[QStringLiteral("goals")][QStringLiteral("team1")].toObject();
    // The mean is worked out again from the matches printed above. The comparison allows a few
    // units in the last place, so the JSON has to carry the mean in full: three matches with 4
    // goals give 1.3333..., and a rounded 1.33 would fail.
    EXPECT_DOUBLE_EQ(goals1[QStringLiteral("mean")].toDouble(), goalsSum / 3);
    EXPECT_EQ(goals1[QStringLiteral("min")].toDouble(), goalsMin);
    EXPECT_EQ(goals1[QStringLiteral("max")].toDouble(), goalsMax);

    // A match of a batch is the match its seed plays alone: nothing carries over between them.
    const LineRun alone = Run({"--headless", "--seed", "42", "--json"});
    const QJsonObject single = QJsonDocument::fromJson(alone.out.toUtf8())[QStringLiteral("matches")][0].toObject();
    EXPECT_EQ(single, matches[1].toObject());
}

TEST_P(HeadlessMatch, ABatchPrintsOneLinePerMatchAndTheSummaryOfEveryFigure) {
    const LineRun run = Run({"--headless", "--matches", "3", "--seed", "41"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Empty parts are kept this time, because the blank line between matches and summary is part
    // of the layout: the header is at 0, the matches at 1 to 3, the blank at 4, the summary's
    // title at 5, its two header lines at 6 and 7, and the figures from 8 on.
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 14);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("#")) && lines[0].contains(QStringLiteral("seed")) &&
                lines[0].contains(QStringLiteral("Удары по воротам")));
    for (int k = 0; k < 3; ++k) {
        // A row such as "1 41 2 - 0" falls into five cells: the number, the seed, and the score as
        // three cells with the dash at index 3.
        const QStringList cells = lines[1 + k].simplified().split(QLatin1Char(' '));
        ASSERT_GE(cells.size(), 5);
        EXPECT_EQ(cells[0], QString::number(k + 1));
        EXPECT_EQ(cells[1], QString::number(41 + k));
        EXPECT_EQ(cells[3], QStringLiteral("-"));  // the score, "a - b"
    }
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_EQ(lines[5], QStringLiteral("summary of 3 matches, seeds 41 to 43"));
    EXPECT_TRUE(lines[6].contains(QStringLiteral("1-я команда")) && lines[6].contains(QStringLiteral("2-я команда")));
    EXPECT_EQ(lines[7].simplified(), QStringLiteral("mean min max mean min max"));
    const char* titles[] = {"Голы",     "Пенальти", "Забитые пенальти",  "Удары по воротам",
                            "Штрафные", "Угловые",  "Владение мячем (%)"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(lines[8 + i].startsWith(QString::fromUtf8(titles[i]))) << i;
        // Six numbers per row: mean, min, max for each team.
        const QString numbers = lines[8 + i].mid(QString::fromUtf8(titles[i]).size()).simplified();
        EXPECT_EQ(numbers.split(QLatin1Char(' ')).size(), 6) << lines[8 + i].toStdString();
    }
}

// A batch whose results can differ from the goals shown (a cup match decided on closing, a
// league match closed early with the provider's figures) shows on each line the result that
// goes to the host, the same as the JSON's.
TEST_P(HeadlessMatch, ABatchLineShowsTheResultHandedBack) {
    // The key names the JSON field that holds the result handed back: decided_score for the cup
    // matches closed early, final_score for the league matches. The field "goals" holds what was
    // shown in both cases.
    const struct {
        QStringList options;
        const char* key;
    } cases[] = {
        {{"--cup", "--close-at", "30"}, "decided_score"},
        {{"--close-at", "30", "--provider", "random"}, "final_score"},
    };
    for (const auto& c : cases) {
        // One list of options serves both runs, with --jsonl added for the second, so line k of
        // the text and object k of the JSON belong to the same seed.
        const QStringList options =
            QStringList{"--headless", "--seed", "11", "--matches", "6", "--jobs", "1"} + c.options;
        SCOPED_TRACE(options.join(' ').toStdString());
        const LineRun text = Run(options);
        const LineRun json = Run(options + QStringList{"--jsonl"});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        ASSERT_EQ(json.code, 0) << json.err.toStdString();
        const QStringList lines = text.out.split(QLatin1Char('\n'));
        const QStringList results = json.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(results.size(), 6);
        // The result gets its own column before the goals, so a match line now has eight leading
        // cells: number, seed, three for the result and three for the goals. That is where the
        // positions 2 and 5 and the minimum of 8 below come from.
        EXPECT_EQ(lines[0].simplified().split(' ').mid(0, 4), (QStringList{"#", "seed", "result", "Голы"}));
        int differ = 0;
        for (int k = 0; k < 6; ++k) {
            const QJsonObject m = QJsonDocument::fromJson(results[k].toUtf8()).object();
            const QJsonArray result = m[QLatin1String(c.key)].toArray();
            const QJsonArray goals = m[QStringLiteral("goals")].toArray();
            const QStringList cells = lines[1 + k].simplified().split(QLatin1Char(' '));
            ASSERT_GE(cells.size(), 8);
            EXPECT_EQ(cells.mid(2, 3),
                      (QStringList{QString::number(result[0].toInt()), "-", QString::number(result[1].toInt())}));
            EXPECT_EQ(cells.mid(5, 3),
                      (QStringList{QString::number(goals[0].toInt()), "-", QString::number(goals[1].toInt())}));
            // Counts the matches whose result is not the goals shown. If there were none, a
            // program that printed the goals in both columns would pass the checks above, so at
            // least one is required after the loop.
            differ += result != goals;
        }
        EXPECT_GT(differ, 0) << "the seeds should show a result other than the goals";
    }
    // A league run played to the end hands back the goals: no column for them.
    const LineRun league = Run({"--headless", "--seed", "11", "--matches", "2", "--jobs", "1"});
    // Looks at the header line alone, which is where the column would be announced.
    EXPECT_FALSE(league.out.section('\n', 0, 0).contains(QLatin1String("result")));
}

TEST_P(HeadlessMatch, ClockSeededBatchesShowNoSeed) {
    const LineRun run = Run({"--headless", "--matches", "2", "--json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonArray matches = QJsonDocument::fromJson(run.out.toUtf8())[QStringLiteral("matches")].toArray();
    // The number is made sure of first, because the loop below would pass without checking
    // anything if the array were empty.
    ASSERT_EQ(matches.size(), 2);
    for (const QJsonValue m : matches) EXPECT_TRUE(m[QStringLiteral("seed")].isNull());
}

TEST(Summary, MeanMinimumAndMaximumPerTeam) {
    // Builds a match with nothing but its figures, as the summary is worked out from
    // report.numbers. The arguments go by figure and then by team: both teams' goals, then both
    // teams' shots.
    const auto report = [](double goals1, double goals2, double shots1, double shots2) {
        app::PlayedMatch m;
        m.report.numbers = {{std::string("Голы"), {goals1, goals2}}, {std::string("Удары"), {shots1, shots2}}};
        return m;
    };
    // Team 1's goals are 1, 3 and 2: mean 6 / 3 = 2, from 1 to 3. Team 2's are 0, 0 and 6: the
    // same mean of 2, but from 0 to 6, so swapped teams show in the extremes although the means
    // agree. Team 1's shots 4, 2 and 9 give 15 / 3 = 5, and team 2's 9, 5 and 1 have the largest
    // first and the smallest last.
    const auto summary = app::Summarise({report(1, 0, 4, 9), report(3, 0, 2, 5), report(2, 6, 9, 1)});
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].title, std::string("Голы"));
    EXPECT_DOUBLE_EQ(summary[0].mean[0], 2.0);
    EXPECT_DOUBLE_EQ(summary[0].mean[1], 2.0);
    EXPECT_EQ(summary[0].min[0], 1);
    EXPECT_EQ(summary[0].max[0], 3);
    EXPECT_EQ(summary[0].min[1], 0);
    EXPECT_EQ(summary[0].max[1], 6);
    EXPECT_DOUBLE_EQ(summary[1].mean[0], 5.0);
    EXPECT_EQ(summary[1].min[1], 1);
    EXPECT_EQ(summary[1].max[1], 9);
    // No matches give no rows at all, which also keeps a mean from being divided by zero.
    EXPECT_TRUE(app::Summarise({}).empty());
}

// ---- Tick log ---------------------------------------------------------------------------------

class TickLog : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, TickLog, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

TEST_P(TickLog, HasAHeaderAndOneFullLinePerTickAndIsTheSameOnEveryRun) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.csv")), b = dir.filePath(QStringLiteral("b.csv"));
    // The two runs share the seed and differ in the file alone, so the logs must be equal byte for
    // byte, which is checked below.
    ASSERT_EQ(Run({"--headless", "--seed", "3", "--trace", a}).code, 0);
    ASSERT_EQ(Run({"--headless", "--seed", "3", "--trace", b}).code, 0);
    const QString log = QString::fromUtf8(ReadAll(a));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(ReadAll(a), ReadAll(b));

    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 90 * 20);  // 90 minutes of 20 ticks, and the walks
    const QStringList header = lines[0].split(QLatin1Char(','));
    // Five columns describe the match as a whole, and each of the 23 entities adds five more: 5 +
    // 115 = 120. The first ten names checked next are the five common ones and the five of entity
    // 1.
    ASSERT_EQ(header.size(), 5 + 23 * 5);
    EXPECT_EQ(header.mid(0, 10).join(QLatin1Char(',')),
              QStringLiteral("tick,MatchEvent,PlayPhase,BallHolder,MatchMinute,X1,Y1,VX1,VY1,HasBall1"));
    EXPECT_EQ(header.last(), QStringLiteral("HasBall23"));

    int lastMinute = 0;
    // Starts after the header, so the index of a line is also the number its tick must have.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 5 + 23 * 5) << "line " << i;
        EXPECT_EQ(cells[0].toInt(), i) << "ticks are numbered 1, 2, ...";
        for (const QString& cell : cells) {
            bool ok = false;
            cell.toDouble(&ok);
            ASSERT_TRUE(ok) << "line " << i << ": '" << cell.toStdString() << "'";
        }
        for (int e = 0; e < 23; ++e) {
            // Skips the five common columns and the entities before this one, then takes the last
            // of its five: index 9 for the first entity and 5 + 22 * 5 + 4 = 119, the last column,
            // for the 23rd. It is compared as text, so "true" or "1.0" would not do.
            const QString hasBall = cells[5 + e * 5 + 4];
            ASSERT_TRUE(hasBall == QLatin1String("0") || hasBall == QLatin1String("1")) << "line " << i;
        }
        const int minute = cells[4].toInt();
        // The clock may stand still from tick to tick, as a minute lasts many ticks, but it must
        // not run back.
        EXPECT_GE(minute, lastMinute) << "line " << i;
        lastMinute = minute;
    }
    // Together with the check above, this makes 90 the highest minute in the log: the ticks after
    // the final whistle neither count on nor start again.
    EXPECT_EQ(lastMinute, 90);
}

}  // namespace
}  // namespace kestrava::testing
