// The command line's options, each declared once: its names, its help, how its value is read
// and into what, its place in the order the line is checked, and the rules between options.
// Standard library only: the Linux programs (cli/options.cpp, with Qt's parser of the line)
// and the Windows command line program read their lines from this one table, so an option
// means the same, is checked in the same order and is refused in the same words in each.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_values.h"
#include "report/match_report.h"
#include "report/option_values.h"

namespace kestrava::app {

// The programs that read this line: the desktop program (the window, or --headless), the
// command line program kestrava-cli, whose every run is headless and which has no window, no
// live sound and no settings (no --speed, --zoom or --sound), and kestrava-cli.exe on
// Windows, which is kestrava-cli without what needs the Linux programs (OnlyOnLinux).
enum class ProgramKind { Desktop, CommandLine, WindowsCommandLine };

// What the options are read into.
struct LineValues {
    std::optional<std::uint64_t> seed;  // of the first match; the next ones count up from it
    double speed = 1.0;
    int zoom = 0;
    bool headless = false;
    int matches = 1;
    bool json = false;
    bool jsonLines = false;
    int jobs = 0;
    std::string tracePath, recordPath;
    bool sound = false;
    std::string soundtrackPath;
    HostValues host;
    int closeAt = 0;
    ProviderKind provider = ProviderKind::Zero;
    std::string highlightsPath, heatmapPath, saveMatchPath, replayPath;
    int chances = 0;
    std::string chancesChartPath, squadsPath;
    int userTeam = 0;
    std::string fixturesPath;
    bool events = true;
};

// A text whose %1, %2, ... markers are filled in one at a time (the lowest first).
struct Text : std::string {
    Text(const char* text) : std::string(text) {}
    Text(std::string text) : std::string(std::move(text)) {}
    Text(std::string_view text) : std::string(text) {}
    Text Arg(const std::string& value) const;
    Text Arg(std::uint64_t value) const { return Arg(std::to_string(value)); }
    Text Arg(int value) const { return Arg(std::to_string(value)); }
};

// Takes the value given to the option called `name` into the values; returns what is wrong
// with the value, or an empty text.
using OptionReader = std::function<std::string(const std::string& name, const std::string& value, LineValues& values)>;

struct Option {
    std::vector<std::string> names;  // the messages use the last one, the long name
    std::string valueName;           // none: a flag
    std::string help;
    OptionReader read = {};  // none: --help and --version, which answer the line before anything is read
    // The option's place in the order the line is checked, which is older than the order of the
    // help: a line with several faults is told the first one found, the same as it always was.
    // A new option takes the next number.
    int checked = 0;
    // Only the desktop program has it (the window's and live sound's): the command line
    // programs do not know it.
    bool windowOnly = false;
    // The command line program's help, where the desktop program's speaks of the window or of
    // --headless (empty: the same help).
    std::string commandLineHelp = {};
};

// Every option once, in the order --help lists them (the manual page is made from it).
const std::vector<Option>& OptionTable();
// Whether `program` knows the option (the Windows program knows those it refuses, to say why).
bool Offered(const Option& option, ProgramKind program);
// The help the program gives for it.
const std::string& HelpOf(const Option& option, ProgramKind program);
// Why the Windows program refuses an option the Linux programs have (what it needs that only
// they have), or none when it has it too. `name` without its dashes.
std::optional<std::string> OnlyOnLinux(std::string_view name);

// A rule checked right after the option `after` has been read (given or not).
struct OptionRule {
    std::string after;
    bool (*broken)(bool given, const LineValues& values);  // given: `after` is on the line
    std::string message;
};
const std::vector<OptionRule>& OptionRules();

// Reads every option offered to `program`, in the order the line is checked, with the rules
// that follow each: `valueOf(name)` is the value given to the option with that long name (an
// empty text for a flag), or none when the line does not have it. Returns the first fault, or
// an empty text.
std::string ReadOptionValues(ProgramKind program,
                             const std::function<std::optional<std::string>(const std::string& name)>& valueOf,
                             LineValues& values);

}  // namespace kestrava::app
