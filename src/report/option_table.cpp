// The option table and the rules between options.
#include "report/option_table.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "engine/closing_rule.h"
#include "engine/futures.h"
#include "engine/tactics.h"

namespace kestrava::app {

// Holds the command line's options as data, with the code that fills in their help texts, reads
// their values and checks them against each other. Text::Arg puts limits and names into the help
// while OptionTable is built. The functions after it make the readers, which write into a
// LineValues and return an error text, empty when the value is good. ReadOptionValues runs the
// readers by each option's checked number, whatever the order of the table, and after each one
// applies the rules tied to that option. A new option's number therefore decides which values its
// rules can see.
Text Text::Arg(const std::string& value) const {
    // The lowest marker present, every place it stands, in one pass: a marker in `value` stays
    // as it was typed.
    int lowest = 0;
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty text. A marker is
    // one digit long: %12 is marker 1 followed by a 2.
    for (std::size_t i = 0; i + 1 < size(); ++i)
        if ((*this)[i] == '%' && (*this)[i + 1] >= '1' && (*this)[i + 1] <= '9') {
            const int n = (*this)[i + 1] - '0';
            if (lowest == 0 || n < lowest) lowest = n;
        }
    // A text without markers comes back unchanged and the value is dropped, so an Arg call too
    // many does no harm to the help.
    if (lowest == 0) return *this;
    std::string out;
    for (std::size_t i = 0; i < size(); ++i) {
        // Chained calls fill the markers in rising order. In the help of --close-at the first Arg
        // replaces %1 with the largest minute; the second then finds 2 as the lowest marker and
        // puts in the cup's closing minute.
        if ((*this)[i] == '%' && i + 1 < size() && (*this)[i + 1] - '0' == lowest) {
            out += value;
            // Steps over the marker's digit; the loop's own step passes the percent sign.
            ++i;
        } else {
            out += (*this)[i];
        }
    }
    return Text(std::move(out));
}

namespace {

std::string TacticNames() { return TacticNamesText(); }

// A whole number from min to max, written with digits only (no sign, no point).
OptionReader WholeNumber(std::uint64_t min, std::uint64_t max, void (*set)(LineValues&, std::uint64_t),
                         NumberBounds fault = NumberBounds::FromTo) {
    // Captures by value, since the reader lives on in the table long after WholeNumber has
    // returned. The setter is a plain function pointer, so the lambdas given for it cannot capture
    // anything.
    return [=](const std::string& name, const std::string& value, LineValues& values) {
        std::string error;
        // The range check comes before the setter because the setters narrow the number without a
        // check of their own: --user-club casts to eight bits, which is sound only because its
        // maximum is 255. An option's maximum must fit the field it is stored in.
        const std::optional<std::uint64_t> number = ReadWholeNumber(name, value, min, max, error, fault);
        if (!number) return error;
        set(values, *number);
        return std::string();
    };
}
// For --matches, whose upper bound is merely the largest int its setter can store.
constexpr NumberBounds AtLeast = NumberBounds::AtLeast;

// Reads the speed with from_chars, which does not depend on the locale, so the decimal mark is
// always a point. The value is stored only once the whole text has been accepted; "1e1" is read as
// 10 and passes.
std::string ReadSpeed(const std::string& name, const std::string& value, LineValues& values) {
    // A decimal number, blanks around it allowed.
    std::string_view text = value;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so one plus is removed by hand. "+2" is then read as
    // 2, while "++2" and "+ 2" still fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double speed = 0;
    // A good start is not enough: "2x" reads as 2 but leaves end at the x, so the test on end
    // turns it down. "inf" and "nan" are read without a fault and are caught by the range test
    // instead.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), speed);
    // Written so that NaN fails too.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() ||
        !(speed >= kMinSpeed && speed <= kMaxSpeed))
        return InvalidValue(name, value, "a number from 0.25 to 16");
    values.speed = speed;
    return {};
}

// The pointer to member says which tactic of the host values is written, so --tactic1 and
// --tactic2 share one reader. An unknown name returns the error from ReadTactic and leaves the
// tactic as it was.
OptionReader TacticOf(Tactic HostValues::*tactic) {
    return [tactic](const std::string& name, const std::string& value, LineValues& values) {
        std::string error;
        const std::optional<Tactic> code = ReadTactic(name, value, error);
        if (!code) return error;
        values.host.*tactic = *code;
        return std::string();
    };
}

// Has the signature of an OptionReader, so the table names it directly. The provider is replaced
// only when the name was recognised; otherwise the error text goes back to the caller.
std::string ReadProviderValue(const std::string& name, const std::string& value, LineValues& values) {
    std::string error;
    const std::optional<ProviderKind> provider = ReadProvider(name, value, error);
    if (!provider) return error;
    values.provider = *provider;
    return {};
}

// Serves every option that takes a file, with the pointer to member choosing the path to fill.
// Only an empty name is refused: the file is not opened here, so a missing or unwritable one
// passes this step, as does the - that stands for standard input.
OptionReader FilePath(std::string LineValues::*path) {
    return [path](const std::string& name, const std::string& value, LineValues& values) {
        values.*path = value;
        return value.empty() ? "--" + name + " needs a file name." : std::string();
    };
}

// A reader for options without a value. It ignores the name and the value it is handed and cannot
// fail; being called at all means that the option was given.
OptionReader Flag(void (*set)(LineValues&)) {
    return [set](const std::string&, const std::string&, LineValues& values) {
        set(values);
        return std::string();
    };
}

}  // namespace

// Every option once, in the order --help lists them (the manual page is made from it).
const std::vector<Option>& OptionTable() {
    // Built once, on the first call, and not changed afterwards, so references and pointers to its
    // entries stay good. After the help text come the reader, the checked number, whether only the
    // desktop program has the option, and a help text for the other programs. The numbers differ
    // from the listing order on purpose: --close-at is listed after --not-watched and has 13
    // against 8, while --sound is listed after --highlights yet has 19 against 22. Entries without
    // a reader, help and version, have no number and are not read by ReadOptionValues.
    static const std::vector<Option> options = {
        {{Text("h"), Text("help")}, {}, Text("Show this help.")},
        {{Text("seed")},
         Text("N"),
         Text("Play a repeatable match from seed N (0 to %1). With --matches, the matches use "
              "seeds N, N+1, ...; without a seed every match is seeded from the clock.")
             .Arg(kMaxSeed),
         WholeNumber(0, kMaxSeed, [](LineValues& r, std::uint64_t v) { r.seed = v; }),
         1},
        {{Text("speed")},
         Text("X"),
         Text("Run the window's match X times faster (0.25 to 16, default 1). The match itself "
              "is the same at every speed; a headless run is as fast as it goes anyway."),
         ReadSpeed,
         2,
         true},
        {{Text("zoom")},
         Text("N"),
         Text("Show every screen N times its size (1 to 4), each pixel of the pictures as an N x N "
              "block, for this run only; where the window would not fit the screen at N, at the "
              "largest zoom that fits, said in one line on standard error. Without it the window uses "
              "the zoom last chosen with Ctrl+Plus / Ctrl+Minus; the first time the largest zoom at which "
              "the window takes at most half the screen's height (1 on 1920 x 1080, 2 on 3840 x 2160). A "
              "headless run ignores it."),
         WholeNumber(kMinZoom, kMaxZoom, [](LineValues& r, std::uint64_t v) { r.zoom = int(v); }),
         3,
         true},
        {{Text("headless")},
         {},
         Text("Play without a display and print the final score and the statistics."),
         Flag([](LineValues& r) { r.headless = true; }),
         4,
         false,
         Text("Taken, and changes nothing: every run is headless.")},
        {{Text("matches")},
         Text("K"),
         Text("With --headless: play K matches (default 1) and print one line per match and a "
              "summary (mean, minimum, maximum of every figure)."),
         WholeNumber(
             1, std::numeric_limits<int>::max(), [](LineValues& r, std::uint64_t v) { r.matches = int(v); }, AtLeast),
         5,
         false,
         Text("Play K matches (default 1) and print one line per match and a summary (mean, minimum, "
              "maximum of every figure).")},
        {{Text("json")},
         {},
         Text("Print the results as one JSON object with English keys (docs/hosts.md lists "
              "them). In the window: once the window has been closed."),
         Flag([](LineValues& r) { r.json = true; }),
         6,
         false,
         Text("Print the results as one JSON object with English keys (docs/hosts.md lists them).")},
        {{Text("jsonl")},
         {},
         Text("With --headless: print one JSON object per line as each match ends, and nothing "
              "else (no summary): the form for host programs and for shards merged by seed."),
         Flag([](LineValues& r) { r.jsonLines = true; }),
         17,
         false,
         Text("Print one JSON object per line as each match ends, and nothing else (no summary): the "
              "form for host programs and for shards merged by seed.")},
        {{Text("jobs")},
         Text("N"),
         Text("With --matches or --fixtures: play the matches on N threads (1 to %1, default: the number of "
              "cores). The output is the same for every N.")
             .Arg(kMaxJobs),
         WholeNumber(1, kMaxJobs, [](LineValues& r, std::uint64_t v) { r.jobs = int(v); }),
         18},
        {{Text("trace")},
         Text("FILE"),
         Text("Write a CSV log of the match: a header, then one line per 50 ms tick with the "
              "match codes and every entity's position, velocity and ball flag."),
         FilePath(&LineValues::tracePath),
         20},
        {{Text("record")},
         Text("FILE.gif"),
         Text("Record the match as an animated GIF at 20 frames a second: the pitch, with the "
              "score, the clock and the banners above it."),
         FilePath(&LineValues::recordPath),
         21},
        {{Text("highlights")},
         Text("FILE.gif"),
         Text("Write a short animated GIF of the match's moments, with the score and the clock "
              "above the pitch: every goal from about six seconds before it to the end of its "
              "banner; a match without goals shows its penalties and shots instead (at most "
              "five moments)."),
         FilePath(&LineValues::highlightsPath),
         22},
        {{Text("sound")},
         {},
         Text("Play the match's sounds: a click on every link, the crowd and the whistle on a goal, "
              "and the score called out in Russian. In the window the M key turns sound on and off; "
              "the choice is remembered and --sound turns it on. A headless run plays sound only "
              "with --sound."),
         Flag([](LineValues& r) { r.sound = true; }),
         19,
         true},
        {{Text("soundtrack")},
         Text("FILE.wav"),
         Text("Write the match's sounds, each at its moment, as one WAV file as long as the match; "
              "it lines up with --record's GIF of the same run."),
         FilePath(&LineValues::soundtrackPath),
         23},
        {{Text("cup")},
         {},
         Text("A cup match (default: a league match). Level after 90 minutes, it goes to extra time "
              "and is decided when the match screen closes."),
         Flag([](LineValues& r) { r.host.competition = Competition::Cup; }),
         7},
        {{Text("round")},
         Text("N"),
         Text("The league matchday, or the cup stage code, shown in the header (0 to %1, default 0). "
              "Cup stages: 6 last 32, 11 last 16, 16 quarter-final, 21 semi-final, 26 final; any "
              "other code shows no stage.")
             .Arg(kMaxRound),
         WholeNumber(0, kMaxRound, [](LineValues& r, std::uint64_t v) { r.host.round = std::uint8_t(v); }),
         9},
        {{Text("team1-id")},
         Text("N"),
         Text("Club id of team 1 (0 to %1, default 0).").Arg(kMaxClubId),
         WholeNumber(0, kMaxClubId, [](LineValues& r, std::uint64_t v) { r.host.team1Id = std::int32_t(v); }),
         10},
        {{Text("team2-id")},
         Text("N"),
         Text("Club id of team 2 (0 to %1, default 0).").Arg(kMaxClubId),
         WholeNumber(0, kMaxClubId, [](LineValues& r, std::uint64_t v) { r.host.team2Id = std::int32_t(v); }),
         11},
        {{Text("user-club")},
         Text("N"),
         Text("Club id of the club the user manages (0 to 255, default 0). It is team 2 when it "
              "equals team 2's id, otherwise team 1: the substitution screen stands for that team."),
         WholeNumber(0, 255, [](LineValues& r, std::uint64_t v) { r.host.userClub = std::uint8_t(v); }),
         12},
        {{Text("user-team")},
         Text("1|2"),
         Text("The team the user manages, named directly whatever the club ids (a club id over 255 "
              "can never equal --user-club): the substitution screen stands for that team."),
         WholeNumber(1, 2, [](LineValues& r, std::uint64_t v) { r.userTeam = int(v); }),
         26},
        {{Text("squads")},
         Text("FILE"),
         Text("Play the host's squads of the JSON file FILE (- reads standard input): for each team "
              "its name, the eleven on the pitch (row 1 the keeper) and a bench of 0 to 12, each "
              "player with an id, a name, a shirt number and ratings 1 to 99 (default 50). A team left "
              "out plays \"Игрок 1\" to \"Игрок 15\". docs/squads.schema.json describes the file; "
              "examples/squads/ has two. A bad file is told in one line naming the place."),
         FilePath(&LineValues::squadsPath),
         27},
        {{Text("not-watched")},
         {},
         Text("The match is not watched: nothing moves, the clock shows 90:00, and the result comes "
              "from the provider when the screen closes (with --headless: at once)."),
         Flag([](LineValues& r) { r.host.watched = false; }),
         8,
         false,
         Text("The match is not watched: nothing moves, the clock shows 90:00, and the result comes "
              "from the provider at once.")},
        {{Text("tactic1")},
         Text("NAME"),
         Text("Team 1's tactic: %1 (default defence). How far the team's players reach for the "
              "ball in their own half and in the opponents' half; docs/developers.md shows what each "
              "does.")
             .Arg(TacticNames()),
         TacticOf(&HostValues::tactic1),
         14},
        {{Text("tactic2")},
         Text("NAME"),
         Text("Team 2's tactic, as --tactic1 (default defence)."),
         TacticOf(&HostValues::tactic2),
         15},
        {{Text("close-at")},
         Text("MINUTE"),
         Text("With --headless: close the match screen when the clock reaches MINUTE (1 to %1), as a "
              "user would. Without it the screen closes after the walk-off, and a cup match level "
              "in extra time at minute %2.")
             .Arg(kMaxCloseAt)
             .Arg(CupCloseMinute),
         WholeNumber(1, kMaxCloseAt, [](LineValues& r, std::uint64_t v) { r.closeAt = int(v); }),
         13,
         false,
         Text("Close the match screen when the clock reaches MINUTE (1 to %1), as a user would. Without "
              "it the screen closes after the walk-off, and a cup match level in extra time at minute "
              "%2.")
             .Arg(kMaxCloseAt)
             .Arg(CupCloseMinute)},
        {{Text("provider")},
         Text("NAME"),
         Text("Who answers for a result that is not played out (a league match closed early, a match "
              "not watched, a cup match decided on closing): zero (always 0:0, the default) or "
              "random (plausible scores from a stream of the match's seed)."),
         ReadProviderValue,
         16},
        {{Text("save-match")},
         Text("FILE"),
         Text("Write the match file when the match has closed (also when stopped by a signal): a few "
              "lines that play the same match again, the user's substitutions and tactics included. "
              "Without --seed the match gets a seed from the clock, so that it can be played again."),
         FilePath(&LineValues::saveMatchPath),
         25},
        {{Text("replay")},
         Text("FILE"),
         Text("Play the match of a match file again, exactly, in the window or with --headless (the "
              "same as giving FILE alone). The file holds the seed, the host values and the provider, so "
              "those options cannot be given with it."),
         FilePath(&LineValues::replayPath),
         24,
         false,
         Text("Play the match of a match file again, exactly (the same as giving FILE alone). The file "
              "holds the seed, the host values and the provider, so those options cannot be given with "
              "it.")},
        {{Text("chances")},
         Text("N"),
         Text("With --headless: at every new minute of the clock play N of the match's possible "
              "futures (1 to %1; 1000 is a good choice) and add what they say to the JSON: a chances "
              "key with each minute's shares of team 1 winning, a draw and team 2 winning, and each "
              "team's expected goals still to come. The match itself is the same with or without it.")
             .Arg(MaxFutures),
         WholeNumber(1, MaxFutures, [](LineValues& r, std::uint64_t v) { r.chances = int(v); }),
         28},
        {{Text("chances-chart")},
         Text("FILE"),
         Text("With --chances: draw the match's chances minute by minute as a PNG picture."),
         FilePath(&LineValues::chancesChartPath),
         29,
         true},
        {{Text("fixtures")},
         Text("FILE"),
         Text("With --headless: play the matches a fixture list holds (a season, say), on every core, "
              "and print one result per match in the file's order. FILE is CSV with a header (columns "
              "seed, competition, round, team1_id, team2_id, user_club, watched, tactic1, tactic2, "
              "provider, close_at, squads) or JSON lines with those keys; seed is a line's one must, the other "
              "values are the line's options where left out; - reads standard input. A bad line is told "
              "with its number before anything is played (exit code 2)."),
         FilePath(&LineValues::fixturesPath),
         30,
         false,
         Text("Play the matches a fixture list holds (a season, say), on every core, and print one "
              "result per match in the file's order. FILE is CSV with a header (columns seed, "
              "competition, round, team1_id, team2_id, user_club, watched, tactic1, tactic2, provider, "
              "close_at, squads) or JSON lines with those keys; seed is a line's one must, the other values are "
              "the line's options where left out; - reads standard input. A bad line is told with its "
              "number before anything is played (exit code 2).")},
        {{Text("no-events")},
         {},
         Text("Leave the events out: the JSON results have no \"events\" and no \"commentary\" (a "
              "line of --jsonl is then about a fifth as long), and the text of one match has no match "
              "report."),
         Flag([](LineValues& r) { r.events = false; }),
         31},
        {{Text("heatmap")},
         Text("FILE.png"),
         Text("Write the match's heat maps as one PNG picture: where each team and each player who "
              "stood on the pitch was during play, as a colour scale over the pitch (blue seldom, red "
              "most often, each map scaled to its own busiest place)."),
         FilePath(&LineValues::heatmapPath),
         32},
        {{Text("version")}, {}, Text("Show the version and the licence.")},
    };
    return options;
}

// The desktop program offers the whole table; other programs lack the entries marked windowOnly,
// such as --speed and --zoom. ReadOptionValues uses the same test, so an option that is not
// offered is neither read nor checked.
bool Offered(const Option& option, ProgramKind program) {
    return program == ProgramKind::Desktop || !option.windowOnly;
}

// An empty commandLineHelp means that the one text suits both kinds of program. The result refers
// into the option, so it must not outlive it; entries of OptionTable last as long as the program.
const std::string& HelpOf(const Option& option, ProgramKind program) {
    return program != ProgramKind::Desktop && !option.commandLineHelp.empty() ? option.commandLineHelp : option.help;
}

// Gives the phrase that says what the named option does, or nothing for an option that is not in
// the list. The name comes without dashes and must match the spelling in OptionTable, so an option
// renamed there has to be renamed here too.
std::optional<std::string> OnlyOnLinux(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> needs[] = {
        {"fixtures", "fixture lists are read"},
        {"squads", "squads files are read"},
        {"record", "GIFs are written"},
        {"highlights", "GIFs are written"},
        {"soundtrack", "soundtracks are written"},
        {"chances", "the chances are played"},
        {"chances-chart", "the chances are drawn"},
        {"heatmap", "heat maps are drawn"},
    };
    for (const auto& [option, what] : needs)
        if (option == name) return std::string(what);
    return std::nullopt;
}

// ---- The rules between options ----------------------------------------------------------------

namespace {
// The condition shared by the options that make sense only without a window. It holds only when
// the option was given, so leaving the option out breaks nothing.
bool WithoutHeadless(bool given, const LineValues& reading) { return given && !reading.headless; }
}  // namespace

const std::vector<OptionRule>& OptionRules() {
    // Each rule names the option after whose turn it is tested, by the last of that option's
    // names. That option must have the highest checked number of all those the condition looks at,
    // or the condition would see values not yet read: --jsonl (17) can look at --json (6), and
    // --chances-chart (29) at --chances (28). Among rules for the same option the first broken one
    // is reported, so --close-at with --not-watched but without --headless is told about
    // --headless.
    static const std::vector<OptionRule> rules = {
        {Text("matches"), WithoutHeadless, Text("--matches needs --headless: the window shows one match.")},
        {Text("close-at"), WithoutHeadless,
         Text("--close-at needs --headless: the window closes when the user closes it.")},
        {Text("close-at"), [](bool given, const LineValues& r) { return given && !r.host.watched; },
         Text(kCloseAtNotWatched)},
        {Text("jsonl"), [](bool given, const LineValues& r) { return given && r.json; }, Text(kJsonOrJsonLines)},
        {Text("jsonl"), WithoutHeadless,
         Text("--jsonl needs --headless: it prints headless matches as they end (the window prints its "
              "one result with --json when it closes).")},
        {Text("jobs"), WithoutHeadless, Text("--jobs needs --headless: the window shows one match.")},
        {Text("chances"), WithoutHeadless,
         Text("--chances needs --headless: the window shows the chances with its own key.")},
        {Text("chances-chart"), [](bool given, const LineValues& r) { return given && r.chances == 0; },
         Text("--chances-chart needs --chances N: the chart draws the futures it plays.")},
        {Text("chances-chart"), [](bool given, const LineValues& r) { return given && r.matches > 1; },
         Text("--chances-chart holds one match: it cannot be used with --matches above 1 (pick the match "
              "with --seed).")},
        // Once the last of the outputs that hold one match has been read.
        {Text("soundtrack"),
         [](bool, const LineValues& r) {
             // Leaves out given on purpose: the rule must also run when --soundtrack is absent.
             // With --matches 3 and --trace alone it is tested at --soundtrack's turn, 23, when
             // the paths of --trace (20), --record (21) and --highlights (22) are known, and the
             // filled tracePath breaks it.
             return r.matches > 1 && !(r.tracePath.empty() && r.recordPath.empty() && r.soundtrackPath.empty() &&
                                       r.highlightsPath.empty());
         },
         Text("--trace, --record, --soundtrack and --highlights hold one match: they cannot be used with "
              "--matches above 1 (pick the match with --seed).")},
        {Text("heatmap"), [](bool given, const LineValues& r) { return given && r.matches > 1; },
         Text("--heatmap holds one match: it cannot be used with --matches above 1 (pick the match with "
              "--seed).")},
        {Text("heatmap"), [](bool given, const LineValues& r) { return given && !r.fixturesPath.empty(); },
         Text("--heatmap holds one match: it cannot be used with --fixtures.")},
        {Text("fixtures"), WithoutHeadless, Text("--fixtures needs --headless: the window shows one match.")},
        {Text("fixtures"), [](bool given, const LineValues& r) { return given && r.seed.has_value(); },
         Text("--seed cannot be used with --fixtures: each match of the list has its own seed.")},
        {Text("fixtures"), [](bool given, const LineValues& r) { return given && r.matches != 1; },
         Text("--matches cannot be used with --fixtures: the list says which matches are played.")},
        {Text("fixtures"),
         [](bool given, const LineValues& r) {
             // Unlike the --soundtrack rule this one depends on given, since it concerns
             // --fixtures itself. It can also look at --save-match, because that has number 25 and
             // --fixtures has 30. One filled path is enough to break it.
             return given && !(r.tracePath.empty() && r.recordPath.empty() && r.soundtrackPath.empty() &&
                               r.highlightsPath.empty() && r.saveMatchPath.empty());
         },
         Text("--trace, --record, --soundtrack, --highlights and --save-match hold one match: they "
              "cannot be used with --fixtures.")},
    };
    return rules;
}

// Fills values from the options that valueOf reports as given and returns the first fault as a
// text for the user, or an empty string when all is well. It stops at that fault, so values may
// then be partly filled and should not be used for a run.
std::string ReadOptionValues(ProgramKind program,
                             const std::function<std::optional<std::string>(const std::string& name)>& valueOf,
                             LineValues& values) {
    // Pointers are enough, because the table they point into is static; sorting them leaves the
    // table in the order the help needs.
    std::vector<const Option*> order;
    for (const Option& option : OptionTable())
        if (option.read && Offered(option, program)) order.push_back(&option);
    // The numbers in the table are all different, so they alone settle the order. Should two ever
    // be equal, the stable sort keeps them as the table lists them.
    std::stable_sort(order.begin(), order.end(),
                     [](const Option* a, const Option* b) { return a->checked < b->checked; });
    // Since the order is fixed, the same mistakes give the same message however the line was
    // typed: with a bad --speed and a bad --seed, the seed (1) is reported before the speed (2).
    for (const Option* option : order) {
        // The last name is the long one where an option has a short form too. valueOf is asked for
        // this name, and the rules and the error texts use it as well.
        const std::string& name = option->names.back();
        // No value means that the option was not given, which is different from an empty value: a
        // flag needs no text, and an empty file name must still reach FilePath to be refused.
        const std::optional<std::string> value = valueOf(name);
        if (value) {
            const std::string fault = option->read(name, *value, values);
            if (!fault.empty()) return fault;
        }
        // Runs for options that were not given as well, with false for given, which the rule on
        // outputs that hold one match relies on. It comes after the option's own reader, so a rule
        // never judges a value that the reader has refused.
        for (const OptionRule& rule : OptionRules())
            if (rule.after == name && rule.broken(value.has_value(), values)) return rule.message;
    }
    return {};
}

}  // namespace kestrava::app
