// Fixture lists (--fixtures FILE) on both programs that play them: every match of the list
// with its own seed and host values, in the file's order whatever the number of jobs, from CSV
// or JSON lines or standard input; a bad list told in one message with its line number and
// exit code 2 before anything is played; and --no-events for lean results.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../common/programs.h"
#include "cli/options.h"

namespace kestrava::testing {
namespace {

// Runs a program on small fixture lists and checks its exit code, standard output and error text.
// The tests are parameterised, so a test body is run again for another entry of
// ProgramsUnderTest(). Lists and squads files go into a temporary folder through Write, and the
// path it returns goes on the command line given to Run. Where matches are played from several
// list forms, the expected lines are not stored here: they come from playing the same matches
// alone with the same program, so a change in the engine moves both sides together.
class Fixtures : public EachProgram {
protected:
    // Opened without text mode, so "\r\n" and "\n" reach the program as the test wrote them.
    // WriteOnly truncates, which lets the loops below reuse the name bad.csv for case after case.
    // The file is closed and flushed when the method returns, before a program can read it. A
    // failed write is recorded but does not stop the test.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        return path;
    }
    // Needed where a message spells out the full path of a file that the list names without a
    // folder.
    QString Folder() const { return dir_.path(); }

private:
    // Removed with its contents when the fixture object goes. GoogleTest makes a new object for a
    // test, so files with the same name in two tests or for two programs never meet.
    QTemporaryDir dir_;
};
INSTANTIATE_TEST_SUITE_P(Programs, Fixtures, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

// Skipping empty parts drops the piece after the final newline, so "a\nb\n" gives two lines and
// not three. It also hides blank lines, so a check that depends on a line's position splits the
// text itself.
QStringList Lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// A line that does not parse gives an empty object, so it shows up as failed key checks rather
// than a crash.
QJsonObject Object(const QString& line) { return QJsonDocument::fromJson(line.toUtf8()).object(); }

// The same matches as a CSV list, as JSON lines, and one by one from the command line.
TEST_P(Fixtures, EveryMatchIsPlayedWithItsOwnValuesInTheFilesOrder) {
    // Four matches in awkward dress: a blank line between rows, a quoted seed, spaces around
    // fields and a "\r\n" ending. An empty field means the value is not given. Seed 41 comes twice
    // with different tactics and closing minute, so a result cannot be matched to its row by seed
    // alone.
    const QString csv =
        Write(QStringLiteral("season.csv"),
              "seed,competition,round,team1_id,team2_id,user_club,watched,tactic1,tactic2,provider,close_at\n"
              "41,,3,1,2,,,,,,\n"
              "\n"
              "9,cup,16,3,5,5,,storm,fortress,random,100\n"
              "\"12\", league , 7,  6,4,,false,,,random,\n"
              "41,,3,1,2,,,attack,,,60\r\n");
    // The same four matches in the same order. A missing key does the work of an empty CSV field,
    // "squads": null counts as not given, and the last line shows that key order does not matter.
    const QString jsonl =
        Write(QStringLiteral("season.jsonl"),
              "{\"seed\": 41, \"round\": 3, \"team1_id\": 1, \"team2_id\": 2}\n"
              "{\"seed\": 9, \"competition\": \"cup\", \"round\": 16, \"team1_id\": 3, \"team2_id\": 5, "
              "\"user_club\": 5, \"tactic1\": \"storm\", \"tactic2\": \"fortress\", \"provider\": "
              "\"random\", \"close_at\": 100}\n"
              "\n"
              "{\"seed\": 12, \"competition\": \"league\", \"round\": 7, \"team1_id\": 6, "
              "\"team2_id\": 4, \"watched\": false, \"provider\": \"random\", \"squads\": null}\n"
              "{\"tactic1\": \"attack\", \"seed\": 41, \"round\": 3, \"team1_id\": 1, \"team2_id\": 2, "
              "\"close_at\": 60}\n");
    // One entry for a list row, in row order, with an option just where the row has a value. The
    // third row says league outright, yet its entry has no option for it, since that is what plays
    // by default.
    const QList<QStringList> alone = {
        {"--seed", "41", "--round", "3", "--team1-id", "1", "--team2-id", "2"},
        {"--seed", "9", "--cup", "--round", "16", "--team1-id", "3", "--team2-id", "5", "--user-club", "5", "--tactic1",
         "storm", "--tactic2", "fortress", "--provider", "random", "--close-at", "100"},
        {"--seed", "12", "--round", "7", "--team1-id", "6", "--team2-id", "4", "--not-watched", "--provider", "random"},
        {"--seed", "41", "--round", "3", "--team1-id", "1", "--team2-id", "2", "--tactic1", "attack", "--close-at",
         "60"},
    };
    QStringList expected;
    for (const QStringList& options : alone) {
        const LineRun run = Run(QStringList{"--headless", "--jsonl"} + options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        // Trimmed because Lines() gives the list's output without newlines.
        expected << run.out.trimmed();
    }
    // Both forms are played with one job and with three. Four matches on three jobs can finish out
    // of order, while the output still has to follow the list.
    for (const QString& list : {csv, jsonl})
        for (const char* jobs : {"1", "3"}) {
            SCOPED_TRACE(list.toStdString() + " --jobs " + jobs);
            const LineRun run = Run({"--headless", "--fixtures", list, "--jsonl", "--jobs", jobs});
            ASSERT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_TRUE(run.err.isEmpty());
            // List equality covers the number of lines, their order and their exact text at once.
            EXPECT_EQ(Lines(run.out), expected);
        }
    // Standard input, and the text: a line a match with its clubs, and a summary whose seeds
    // are no range.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The name "-" stands for standard input, which gets the CSV's own bytes. Without --jsonl the
    // answer is the text table.
    const LineRun text = Run({"--headless", "--fixtures", "-"}, {.standardInput = file.readAll()});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(QLatin1Char('\n'));
    // simplified() folds the column padding into single spaces, so the check holds whatever the
    // column widths.
    EXPECT_EQ(lines[0].simplified().split(' ').mid(0, 4), (QStringList{"#", "seed", "clubs", "result"}));
    // Index 0 is the heading, so index 2 is the second match: number 2, seed 9, clubs 3 - 5. The
    // four matches take indexes 1 to 4.
    EXPECT_EQ(lines[2].simplified().split(' ').mid(0, 5), (QStringList{"2", "9", "3", "-", "5"}));
    EXPECT_EQ(lines[6], QStringLiteral("summary of 4 matches"));
}

// The line's host values stand for what a list leaves out.
TEST_P(Fixtures, TheLinesValuesStandForWhatTheListLeavesOut) {
    // Seeds 5 and 6 go with first clubs 3 and 4, which is why the loop below can expect 5 + k and
    // 3 + k.
    const QString list = Write(QStringLiteral("cup.csv"), "seed,team1_id\n5,3\n6,4\n");
    const LineRun run = Run({"--headless", "--fixtures", list, "--cup", "--round", "21", "--team2-id", "9",
                             "--provider", "random", "--jsonl"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = Lines(run.out);
    // Stops the test here, as the loop indexes both lines.
    ASSERT_EQ(lines.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const QJsonObject m = Object(lines[k]);
        EXPECT_EQ(m[QStringLiteral("seed")].toInteger(), 5 + k);
        EXPECT_EQ(m[QStringLiteral("team1_id")].toInt(), 3 + k);
        EXPECT_EQ(m[QStringLiteral("team2_id")].toInt(), 9);
        EXPECT_EQ(m[QStringLiteral("competition")].toString(), QStringLiteral("cup"));
        EXPECT_EQ(m[QStringLiteral("round")].toInt(), 21);
        EXPECT_EQ(m[QStringLiteral("provider")].toString(), QStringLiteral("random"));
    }
}

TEST_P(Fixtures, ABadListIsToldWithItsLineNumberAndExitCodeTwo) {
    // Several numeric cases sit one step outside a limit: 256 against 255, 2147483648 against
    // 2147483647, close_at 0 against 1.
    const struct {
        QByteArray text;
        // Compared as the beginning of the message, so a case may stop early, as "not a JSON
        // object (" does before the detail in brackets.
        const char* says;  // after "FILE: "
    } cases[] = {
        {"", "holds no match"},
        {"seed,round\n\n", "holds no match"},
        {"round,team1_id\n1,2\n", "line 1: no seed column: every match needs its seed"},
        {"seed,rounds\n1,2\n",
         "line 1: unknown column 'rounds' (the columns are seed, competition, round, team1_id, team2_id, user_club, "
         "watched, tactic1, tactic2, provider, close_at, squads)"},
        {"seed,round,seed\n", "line 1: the column 'seed' is named twice"},
        {"seed,,round\n", "line 1: a column has no name"},
        {"seed,round\n1,2\n2\n", "line 3: 1 fields where the header names 2"},
        {"seed,round\n1,2,3\n", "line 2: 3 fields where the header names 2"},
        {"seed\n1\n\n\nx\n", "line 5: invalid seed 'x' (a whole number from 0 to 9223372036854775807)"},
        {"seed\n-1\n", "line 2: invalid seed '-1'"},
        {"seed\n9223372036854775808\n", "line 2: invalid seed '9223372036854775808'"},
        {"seed,round\n,3\n", "line 2: no seed: every match needs its seed"},
        {"seed,round\n1,300\n", "line 2: invalid round '300' (a whole number from 0 to 255)"},
        {"seed,team1_id\n1,2147483648\n",
         "line 2: invalid team1_id '2147483648' (a whole number from 0 to 2147483647)"},
        {"seed,user_club\n1,256\n", "line 2: invalid user_club '256' (a whole number from 0 to 255)"},
        {"seed,competition\n1,friendly\n", "line 2: invalid competition 'friendly' (league or cup)"},
        {"seed,watched\n1,yes\n", "line 2: invalid watched 'yes' (true or false)"},
        {"seed,tactic1\n1,Storm\n", "line 2: invalid tactic1 'Storm' (storm, attack, defence or fortress)"},
        {"seed,provider\n1,host\n", "line 2: invalid provider 'host' (zero or random)"},
        {"seed,close_at\n1,0\n", "line 2: invalid close_at '0' (a whole number from 1 to 999)"},
        {"seed,watched,close_at\n1,false,30\n",
         "line 2: close_at cannot be used with watched false: a match that is not watched closes at once"},
        {"seed,squads\n1,-\n", "line 2: squads: '-' cannot be read here: the fixture list names a squads file"},
        {"{\"seed\": 1, \"squads\": 3}\n",
         "line 1: invalid squads 3 (the name of a squads file, or a squads object)"},
        {"{\"seed\": 1}\n{\"seed\": 2, \"squads\": {\"team1\": {\"name\": \"x\", \"pitch\": []}}}\n",
         "line 2: squads: team 1, pitch: no players, so no keeper; eleven play, row 1 the keeper"},
        {"seed,round\n\"1,2\n", "line 2: a quoted field is not closed"},
        {"{\"seed\": 1}\n{\"seed\": 2, \"round\": 300}\n",
         "line 2: invalid round '300' (a whole number from 0 to 255)"},
        {"{\"seed\": 1}\n{seed: 2}\n", "line 2: not a JSON object ("},
        {"{\"seed\": 1}\n[1]\n", "line 2: not a JSON object"},
        {"{\"round\": 1}\n", "line 1: no seed: every match needs its seed"},
        {"{\"seed\": 1, \"rounds\": 2}\n", "line 1: unknown key 'rounds' (the keys are seed, competition, round,"},
        {"{\"seed\": \"1\"}\n", "line 1: invalid seed '\"1\"'"},
        {"{\"seed\": 1.5}\n", "line 1: invalid seed '1.5'"},
        {"{\"seed\": 1, \"watched\": \"false\"}\n", "line 1: invalid watched '\"false\"' (true or false)"},
        {"{\"seed\": 1, \"tactic2\": 3}\n", "line 1: invalid tactic2 '3' (storm, attack, defence or fortress)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString list = Write(QStringLiteral("bad.csv"), c.text);
        const LineRun run = Run({"--headless", "--fixtures", list, "--jsonl"});
        EXPECT_EQ(run.code, app::kExitUsage);
        EXPECT_TRUE(run.out.isEmpty()) << "nothing is played";
        EXPECT_TRUE(run.err.startsWith(Prefix() + list + QStringLiteral(": ") + QLatin1String(c.says)))
            << run.err.toStdString();
        // A single newline means the message is one line. Errors in the options themselves differ:
        // they also point to --help, as a later test checks.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1)
            << "one message, and no hint about the line: " << run.err.toStdString();
    }
    // Here the list cannot be read at all, so the message has no line number, and it is compared
    // in full.
    for (const auto& [path, says] :
         {std::pair{Folder(), ": cannot read it: it is a folder"},
          std::pair{Folder() + QStringLiteral("/none.csv"), ": cannot read it: No such file or directory"}}) {
        const LineRun run = Run({"--headless", "--fixtures", path});
        EXPECT_EQ(run.code, app::kExitUsage);
        EXPECT_EQ(run.err, Prefix() + path + QLatin1String(says) + QLatin1Char('\n'));
    }
}

// A line's squads: a squads file's name (beside the list, read once however many lines name
// it) or, in JSON lines, the document itself. Each match plays as --squads plays it alone, a
// line without squads takes the command line's, and a bad one is told with its line and the
// squads file's own check.
TEST_P(Fixtures, EachLinesSquadsPlayAsSquadsFromTheCommandLine) {
    const QString examples = QStringLiteral(KESTRAVA_SOURCE_DIR "/examples/squads/");
    QFile example(examples + QStringLiteral("strong_against_weak.json"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray document = example.readAll();
    Write(QStringLiteral("both.json"), document);
    // Compact form keeps the document on one line, as it must be to sit inside a line of the JSON
    // lines list.
    const QByteArray inline_ = QJsonDocument::fromJson(document).toJson(QJsonDocument::Compact);
    const QString csv = Write(QStringLiteral("season.csv"), "seed,team1_id,squads\n7,1,both.json\n8,2,\n9,3,both.json\n");
    // Shows three ways to treat squads in one list: the object itself, no key, and a file name.
    const QString jsonl = Write(QStringLiteral("season.jsonl"), "{\"seed\": 7, \"team1_id\": 1, \"squads\": " + inline_ +
                                                                    "}\n{\"seed\": 8, \"team1_id\": 2}\n"
                                                                    "{\"seed\": 9, \"team1_id\": 3, \"squads\": \"both.json\"}\n");
    // Given for the whole list below, so it must reach seed 8 and give way to the row's own squads
    // for seeds 7 and 9.
    const QString weak = examples + QStringLiteral("weak_club.json");
    // Uses EXPECT because an ASSERT macro returns without a value and cannot stand in a lambda
    // that returns one. The output keeps its newline, so three of them joined make the list's
    // whole output.
    const auto alone = [&](const char* seed, const char* team1, const QString& squads) {
        const LineRun run = Run({"--headless", "--seed", seed, "--team1-id", team1, "--squads", squads, "--jsonl"});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return run.out;
    };
    // The line without squads plays the command line's --squads.
    const QString expected = alone("7", "1", examples + QStringLiteral("strong_against_weak.json")) +
                             alone("8", "2", weak) +
                             alone("9", "3", examples + QStringLiteral("strong_against_weak.json"));
    for (const QString& list : {csv, jsonl}) {
        SCOPED_TRACE(list.toStdString());
        const LineRun run = Run({"--headless", "--fixtures", list, "--squads", weak, "--jsonl", "--jobs", "2"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected);
        // Equality alone would also hold if both sides lost the same part, so the key is asked for
        // by itself.
        EXPECT_TRUE(run.out.contains(QStringLiteral("\"players\"")));
    }

    // A bad squads file: the line, where the file was looked for, and the check's own words.
    QJsonObject bad = QJsonDocument::fromJson(document).object();
    // Qt's JSON getters return copies, so the changed rating has to be stored back level by level:
    // ratings, player, pitch, team, document. Leaving out one step would write a valid file.
    QJsonObject team1 = bad[QStringLiteral("team1")].toObject();
    QJsonArray pitch = team1[QStringLiteral("pitch")].toArray();
    // Index 2 is the row the message calls "pitch row 3", as it counts from 1.
    QJsonObject third = pitch[2].toObject();
    QJsonObject ratings = third[QStringLiteral("ratings")].toObject();
    // One above the highest rating allowed, 99.
    ratings[QStringLiteral("pace")] = 100;
    third[QStringLiteral("ratings")] = ratings;
    pitch[2] = third;
    team1[QStringLiteral("pitch")] = pitch;
    bad[QStringLiteral("team1")] = team1;
    Write(QStringLiteral("bad.json"), QJsonDocument(bad).toJson());
    const struct {
        QByteArray text;
        QString says;
    } cases[] = {
        {"seed,squads\n1,both.json\n2,bad.json\n",
         QStringLiteral("line 3: squads: %1/bad.json: team 1, pitch row 3, rating \"pace\": 100 is out of range; "
                        "ratings are whole numbers 1..99")
             .arg(Folder())},
        {"seed,squads\n1,none.json\n",
         QStringLiteral("line 2: squads: %1/none.json: cannot read it: No such file or directory").arg(Folder())},
    };
    for (const auto& c : cases) {
        const QString list = Write(QStringLiteral("bad.csv"), c.text);
        const LineRun run = Run({"--headless", "--fixtures", list, "--jsonl"});
        EXPECT_EQ(run.code, app::kExitUsage);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err, Prefix() + list + QStringLiteral(": ") + c.says + QLatin1Char('\n'));
    }
}

// What a list cannot be played with: a seed or a count of its own, the outputs of one match,
// a match file; the desktop program needs --headless for it.
TEST_P(Fixtures, ALineThatCannotPlayAListSaysWhy) {
    // A list that is valid by itself, so the refusal comes from the option added to it.
    const QString list = Write(QStringLiteral("two.csv"), "seed\n1\n2\n");
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--seed", "4"}, "--seed cannot be used with --fixtures: each match of the list has its own seed."},
        {{"--matches", "3"}, "--matches cannot be used with --fixtures"},
        {{"--trace", "t.csv"}, "hold one match: they cannot be used with --fixtures."},
        {{"--record", "m.gif"}, "hold one match: they cannot be used with --fixtures."},
        {{"--save-match", "m.kmatch"}, "hold one match: they cannot be used with --fixtures."},
        {{"--fixtures="}, "--fixtures needs a file name."},
    };
    for (const auto& c : cases) {
        // The case's options come last, so "--fixtures=" follows a good --fixtures and is still
        // refused for its empty name.
        const QStringList options = QStringList{"--headless", "--fixtures", list} + c.options;
        SCOPED_TRACE(options.join(' ').toStdString());
        const LineRun run = Run(options);
        EXPECT_EQ(run.code, app::kExitUsage);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(Program().name + QStringLiteral(" --help")));
    }
    // Run without --headless just for the program of this name; for another the block is skipped.
    if (Program().name == QLatin1String("kestrava")) {
        const LineRun run = Run({"--fixtures", list});
        EXPECT_EQ(run.code, app::kExitUsage);
        EXPECT_TRUE(run.err.contains(QLatin1String("--fixtures needs --headless"))) << run.err.toStdString();
    }
}

// --no-events: the same results without their "events" and the commentary that tells them, in
// every form.
TEST_P(Fixtures, NoEventsLeavesTheEventsAndTheirCommentaryOutAndNothingElse) {
    // Shared by the runs compared below, so that they differ in the output options alone.
    const QStringList batch{"--headless", "--seed", "41", "--matches", "3"};
    const LineRun full = Run(batch + QStringList{"--jsonl"});
    const LineRun lean = Run(batch + QStringList{"--jsonl", "--no-events"});
    ASSERT_EQ(full.code, 0);
    ASSERT_EQ(lean.code, 0);
    const QStringList fullLines = Lines(full.out), leanLines = Lines(lean.out);
    ASSERT_EQ(leanLines.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QJsonObject withEvents = Object(fullLines[k]);
        // The full line must have events, and commentary below, before they are removed; otherwise
        // the comparison would prove nothing.
        EXPECT_FALSE(withEvents[QStringLiteral("events")].toArray().isEmpty());
        withEvents.remove(QStringLiteral("events"));
        EXPECT_FALSE(withEvents[QStringLiteral("commentary")].toArray().isEmpty());
        withEvents.remove(QStringLiteral("commentary"));
        // Objects compare by keys and values, so whatever else --no-events dropped or changed
        // would show here.
        EXPECT_EQ(Object(leanLines[k]), withEvents);
        EXPECT_FALSE(leanLines[k].contains(QLatin1String("events")));
        // The lean line must be under a third of the full one: against 9000 characters, fewer than
        // 3000.
        EXPECT_LT(leanLines[k].size() * 3, fullLines[k].size()) << "a lean line is a fraction of a full one";
    }
    const LineRun document = Run(batch + QStringList{"--json", "--no-events"});
    EXPECT_FALSE(document.out.contains(QLatin1String("\"events\"")));
    // A document that fails to parse or has no "matches" gives an empty array, so the count of 3
    // also checks its shape.
    EXPECT_EQ(QJsonDocument::fromJson(document.out.toUtf8())[QStringLiteral("matches")].toArray().size(), 3);
    const LineRun text = Run({"--headless", "--seed", "7", "--no-events"});
    const LineRun report = Run({"--headless", "--seed", "7"});
    // Shows that the heading is in the full report, which gives its absence from the lean one a
    // meaning.
    EXPECT_TRUE(report.out.contains(QStringLiteral("Ход матча:")));
    EXPECT_FALSE(text.out.contains(QStringLiteral("Ход матча:")));
    // The lean text is the full report's beginning, unchanged, so what --no-events leaves out must
    // stand at the report's end. A section printed after the events would break this.
    EXPECT_TRUE(report.out.startsWith(text.out));
}

}  // namespace
}  // namespace kestrava::testing
