// kestrava-cli.exe: the command line program on Windows. Matches played with no window, as
// fast as they go, with the Linux command line's outputs byte for byte (LF line ends): the
// text, --json and --jsonl results (src/report writes them, as it does for the Linux
// programs), the tick log (--trace) and the match file (--save-match; --replay FILE or FILE
// alone plays one again); --matches plays many, one after another. The line is read from the
// Linux programs' own option table (report/option_table.h), so every option means the same,
// is checked in the same order and is told in the same words. What the Linux program does
// with Qt (fixture lists, squads files, GIFs, highlights, soundtracks, chances) is refused
// with a message that says so, and exit code 2.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match_file.h"
#include "engine/random_result.h"
#include "engine/tick_log.h"
#include "kestrava/version.h"
#include "report/fill_report.h"
#include "report/option_table.h"
#include "report/option_values.h"
#include "report/result_json.h"
#include "report/result_text.h"
#include "view/match_driver.h"
#include "view/texts.h"

namespace {

using namespace kestrava;
using namespace kestrava::app;

constexpr const char* kProgram = "kestrava-cli";

// ---- Text and files ------------------------------------------------------------------------------

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? Utf8(text) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

bool IsStandardOutput(const std::string& path) { return path == "-"; }
std::string OutputName(const std::string& path) { return IsStandardOutput(path) ? "standard output" : path; }

// Where a name leads, for telling two names of one file apart (Windows' names are not case
// sensitive).
std::wstring FullPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(wide.c_str(), DWORD(std::size(buffer)), buffer, nullptr);
    std::wstring full = n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : wide;
    CharLowerBuffW(full.data(), DWORD(full.size()));
    return full;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (IsStandardOutput(a) || IsStandardOutput(b)) return IsStandardOutput(a) && IsStandardOutput(b);
    return FullPath(a) == FullPath(b);
}

// One output: standard output ("-"), written as it comes; or a file, written as it comes
// (Streamed) or whole into a temporary file beside it that takes the file's name at the end,
// so that a failure leaves no half file (Whole).
class Output {
public:
    enum class Keep { Streamed, Whole };

    bool Open(const std::string& path, Keep keep, std::string& error) {
        name_ = OutputName(path);
        if (IsStandardOutput(path)) {
            file_ = stdout;
            return true;
        }
        target_ = Wide(path);
        opened_ = keep == Keep::Whole ? target_ + L".kestrava-part" : target_;
        file_ = _wfopen(opened_.c_str(), L"wb");
        if (!file_) {
            error =
                "cannot write " + name_ + ": " + SystemMessage(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
            return false;
        }
        whole_ = keep == Keep::Whole;
        return true;
    }
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text) {
        if (file_ && !text.empty()) ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    }
    bool Close(std::string& error) {
        if (!file_) return true;
        bool ok = ok_ && std::fflush(file_) == 0;
        if (file_ != stdout) ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        if (ok && whole_ && !MoveFileExW(opened_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) ok = false;
        if (!ok) {
            if (whole_) DeleteFileW(opened_.c_str());
            error =
                "writing " + name_ + " failed: " + SystemMessage(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
        }
        return ok;
    }
    ~Output() {
        if (file_ && file_ != stdout) {
            std::fclose(file_);
            if (whole_) DeleteFileW(opened_.c_str());
        }
    }

private:
    FILE* file_ = nullptr;
    std::string name_;
    std::wstring target_, opened_;
    bool whole_ = false;
    bool ok_ = true;
};

// The match file to play: read once to its end, as far as the reader needs to see (so a pipe
// plays like a file); "-" is standard input.
bool LoadMatchFile(const std::string& path, MatchFile& file, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    FILE* in = standardInput ? stdin : _wfopen(Wide(path).c_str(), L"rb");
    const DWORD attributes = standardInput ? 0 : GetFileAttributesW(Wide(path).c_str());
    if (!standardInput && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (in) std::fclose(in);
        error = name + ": cannot read it: it is a folder";
        return false;
    }
    if (!in) {
        error = name + ": cannot read it: " + SystemMessage(GetLastError());
        return false;
    }
    std::string data(MatchFileReadBytes, '\0');
    std::size_t size = 0, got = 0;
    while (size < data.size() && (got = std::fread(data.data() + size, 1, data.size() - size, in)) > 0) size += got;
    const bool failed = std::ferror(in) != 0;
    if (!standardInput) std::fclose(in);
    data.resize(size);
    std::string message;
    if (failed)
        message = "cannot read it: the read failed";
    else if (ReadMatchFile(data, file, message))
        return true;
    error = name + ": " + message;
    return false;
}

// ---- The line ----------------------------------------------------------------------------------
// Read from the Linux command line's own table (report/option_table.h): the same options,
// checked in the same order and told in the same words; what needs the Linux programs is
// refused with a line that says so.

struct Line : LineValues {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::array<std::optional<TeamSquad>, 2> squads;
    std::optional<MatchFile> replay;
};

// A fault in the line (exit code 2); `hint` points to --help.
struct LineFault {
    std::string message;
    bool hint = true;
};

const Option* OptionNamed(const std::string& name) {
    for (const Option& option : OptionTable())
        for (const std::string& n : option.names)
            if (n == name) return &option;
    return nullptr;
}

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<LineFault> ParseLine(const std::vector<std::string>& args, Line& line) {
    // Each option by its long name with the last value given (a flag: an empty text).
    std::vector<std::pair<std::string, std::string>> given;
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // "--name", "-name" (one dash reads as two), "--name=value".
        std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
        std::optional<std::string> inlineValue;
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const Option* option = OptionNamed(name);
        if (option && option->windowOnly)
            return LineFault{"Unknown option '" + name + "'. This program has no window and plays no sound: --" + name +
                             " is the desktop program's (kestrava.exe)."};
        if (!option) return LineFault{"Unknown option '" + name + "'."};
        if (const std::optional<std::string> needs = OnlyOnLinux(option->names.back()))
            return LineFault{"--" + option->names.back() + " is not in this Windows program: " + *needs +
                                 " by the Linux command line program, kestrava-cli.",
                             false};
        const bool takesValue = !option->valueName.empty();
        if (!takesValue && inlineValue) return LineFault{"Unexpected value after '--" + name + "'."};
        if (option->names.back() == "help") {
            line.action = Line::Action::Help;
            return std::nullopt;
        }
        if (option->names.back() == "version") {
            line.action = Line::Action::Version;
            return std::nullopt;
        }
        std::string value;
        if (takesValue) {
            if (!inlineValue && i + 1 >= args.size()) return LineFault{"Missing value after '" + arg + "'."};
            value = inlineValue ? *inlineValue : args[++i];
        }
        given.emplace_back(option->names.back(), value);
    }
    const auto valueOf = [&](const std::string& name) -> std::optional<std::string> {
        std::optional<std::string> value;
        for (const auto& [n, v] : given)
            if (n == name) value = v;
        return value;
    };

    // FILE, the match file to play: one, and not with --replay.
    if (!positional.empty()) {
        if (positional.size() > 1 || valueOf("replay"))
            return LineFault{"Unexpected argument '" + positional.back() + "': one match file is played at a time."};
        const std::string& word = positional.front();
        const bool looksLikeFile = word == "-" || (word.size() > 7 && word.substr(word.size() - 7) == ".kmatch") ||
                                   word.find('/') != std::string::npos || word.find('\\') != std::string::npos;
        if (!looksLikeFile && !Exists(word))
            return LineFault{"Unexpected argument '" + word + "': neither an option nor a match file."};
        line.replayPath = word;
    }
    line.headless = true;
    if (const std::string fault = ReadOptionValues(ProgramKind::WindowsCommandLine, valueOf, line); !fault.empty())
        return LineFault{fault};
    // No output may overwrite another, nor the match file being played.
    if (!line.tracePath.empty() && !line.saveMatchPath.empty() && SameFile(line.tracePath, line.saveMatchPath))
        return LineFault{"--trace and --save-match name the same file."};
    const std::pair<const char*, const std::string*> outputs[] = {{"--trace", &line.tracePath},
                                                                  {"--save-match", &line.saveMatchPath}};
    for (const auto& [option, path] : outputs)
        if (!path->empty() && !line.replayPath.empty() && line.replayPath != "-" && SameFile(*path, line.replayPath))
            return LineFault{std::string(option) + " names the match file being played: it would be overwritten."};
    if (line.matches > 1 && (!line.replayPath.empty() || !line.saveMatchPath.empty()))
        return LineFault{std::string(line.replayPath.empty() ? "--save-match" : "a match file") +
                         " holds one match: it cannot be used with --matches above 1."};
    if (!line.replayPath.empty()) {
        for (const char* name : kHeldByTheMatchFile)
            if (valueOf(name)) return LineFault{HeldByTheMatchFileText(name)};
        MatchFile file;
        std::string error;
        if (!LoadMatchFile(line.replayPath, file, error)) return LineFault{error, false};
        line.seed = file.seed;
        line.host = HostValuesOf(file);
        line.provider = file.provider == MatchFile::Provider::Random ? ProviderKind::Random : ProviderKind::Zero;
        line.squads = {file.squad1, file.squad2};
        line.userTeam = file.userTeam;
        line.replay = std::move(file);
    }
    if (line.replayPath.empty() && !line.saveMatchPath.empty() && !line.seed) {
        // A match from the clock's seeds could not be played again: it gets one seed from the
        // clock instead.
        line.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % (kMaxSeed + 1);
    }
    if (line.seed && std::uint64_t(line.matches - 1) > kMaxSeed - *line.seed)
        return LineFault{"--seed " + std::to_string(*line.seed) + " with --matches " + std::to_string(line.matches) +
                         ": the last seed would pass " + std::to_string(kMaxSeed) + "."};
    return std::nullopt;
}

// The help: what the program is, then every option it has with the table's help, wrapped.
std::string HelpText() {
    std::string text =
        "Usage: kestrava-cli [options] [FILE]\n"
        "kestrava-cli for Windows: Kestrava's simulated football matches on the command line.\n"
        "\n"
        "Plays the whole program flow of a match (walk-on, 90 minutes, banners, walk-off) with no\n"
        "window, as fast as it goes, and prints the final score and the statistics screen's\n"
        "figures. Its results, traces and match files are byte for byte those of kestrava-cli on\n"
        "Linux (LF line ends); many matches are played one after another, the same whatever\n"
        "--jobs says. Fixture lists, squads files, GIFs, highlights, soundtracks and chances are\n"
        "the Linux program's: those options are refused with exit code 2.\n"
        "\n"
        "Options:\n";
    for (const Option& option : OptionTable()) {
        if (!Offered(option, ProgramKind::WindowsCommandLine) || OnlyOnLinux(option.names.back()) ||
            option.names.back() == "headless")
            continue;
        std::string names;
        for (const std::string& n : option.names)
            names += (names.empty() ? "" : ", ") + std::string(n.size() == 1 ? "-" : "--") + n;
        if (!option.valueName.empty()) names += " <" + option.valueName + ">";
        constexpr std::size_t kColumn = 24, kWidth = 79;
        std::string row = "  " + names;
        row += row.size() + 2 <= kColumn ? std::string(kColumn - row.size(), ' ') : "\n" + std::string(kColumn, ' ');
        std::size_t used = kColumn;
        const std::string& help = HelpOf(option, ProgramKind::CommandLine);
        for (std::size_t at = 0; at < help.size();) {
            std::size_t end = help.find(' ', at);
            if (end == std::string::npos) end = help.size();
            const std::string word = help.substr(at, end - at);
            if (used > kColumn && used + 1 + word.size() > kWidth) {
                row += "\n" + std::string(kColumn, ' ');
                used = kColumn;
            }
            if (used > kColumn) {
                row += ' ';
                ++used;
            }
            row += word;
            used += word.size();
            at = end + 1;
        }
        text += row + "\n";
    }
    text += "  FILE                  A match file to play again (as --replay).\n";
    return text;
}

// ---- The match ---------------------------------------------------------------------------------

// Ctrl-C, Ctrl-Break or the console window closed: taken as the user closing the match
// screen, as a stop signal is on Linux. The match is closed (its result handed back), every
// output is finished, what was played is printed, and the program then ends with the status
// Windows gives a program ended by Ctrl-C. A second one ends the program at once.
std::atomic<bool> stopRequested{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    if (stopRequested.exchange(true)) return FALSE;  // the second: the default, which ends the program
    return TRUE;
}

constexpr int kExitStopped = int(0xC000013AU);  // STATUS_CONTROL_C_EXIT

// The tick log and the count of ticks, after the driver's closing rule has looked at each;
// a stop from outside closes the match, as from outside (a banner with it), once a tick.
class TickCounter : public FlowObserver {
public:
    Output* trace = nullptr;
    view::MatchDriver* driver = nullptr;
    long ticks = 0;
    void TickMoved(Match& m) override {
        ++ticks;
        if (trace) {
            line_.clear();
            AppendTickLogLine(line_, m, ticks);
            line_ += '\n';
            trace->Write(line_);
        }
        if (driver && stopRequested && !m.Flow.closed) driver->Stop(m);
    }

private:
    std::string line_;
};

void Tell(const std::string& message) {
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        if (end > start) std::fprintf(stderr, "%s: %s\n", kProgram, message.substr(start, end - start).c_str());
        start = end + 1;
    }
    std::fflush(stderr);
}

// Plays one match: its report, or false with `error` (one line per output that failed, each
// after its option) when an output could not be written or the host's values are refused.
bool PlayOne(const Line& line, std::optional<std::uint64_t> seed, PlayedMatch& played, std::string& error) {
    const std::vector<std::string> problems = HostValuesProblems(line.host);
    if (!problems.empty()) {
        error = JoinProblems(problems, "\n");
        return false;
    }
    // Every output is opened before the match, so one that cannot be written is told before
    // anything is played.
    std::string message;
    Output trace, saved;
    if (!line.tracePath.empty() && !trace.Open(line.tracePath, Output::Keep::Streamed, message)) {
        error = "--trace: " + message;
        return false;
    }
    if (!line.saveMatchPath.empty() && !saved.Open(line.saveMatchPath, Output::Keep::Whole, message)) {
        error = "--save-match: " + message;
        return false;
    }
    if (trace.IsOpen()) trace.Write(TickLogHeader() + '\n');

    ResultProvider provider = [](int, int, int& goals1, int& goals2) { goals1 = goals2 = 0; };
    if (line.provider == ProviderKind::Random)
        provider = MakeRandomResultProvider(
            seed ? *seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    TickCounter counter;
    counter.trace = trace.IsOpen() ? &trace : nullptr;
    auto match = std::make_unique<Match>();
    Match& m = *match;
    // Closed as a headless run closes it (view/match_driver.h), unless its match file does.
    view::MatchDriver driver(provider, &counter);
    counter.driver = &driver;
    driver.UseClosingRule(line.closeAt);
    driver.Prepare(m, {seed, line.host, line.replay ? line.replay->actions : std::vector<UserAction>{}, line.squads,
                       line.userTeam});
    const std::string header = view::CompetitionHeader(m, view::DesignCompetitionHeader());
    ShowMatch(m, driver);
    driver.RunUntilIdle(m);

    played.seed = seed;
    FillReport(m, header, &played.report);
    played.report.ticks = counter.ticks;
    played.report.provider = line.provider;
    played.report.complete = played.report.result.walkedOff || driver.ClosedByDriver();
    if (!line.events) played.report.events.clear();

    bool ok = true;
    const auto failed = [&](const char* option) {
        error += (error.empty() ? "" : "\n") + std::string(option) + ": " + message;
        ok = false;
    };
    if (trace.IsOpen() && !trace.Close(message)) failed("--trace");
    if (saved.IsOpen()) {
        saved.Write(WriteMatchFile(PlayedMatchFile(m, line.host, line.provider, line.userTeam, line.squads)));
        if (!saved.Close(message)) failed("--save-match");
    }
    return ok;
}

bool Print(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// The matches of the line, one after another (the output is the same for any number of jobs),
// each printed as it ends: a JSON line, a piece of --json's document, or a line of the table;
// one match alone is printed with its statistics.
int Play(const Line& line) {
    const bool many = line.matches > 1;
    const std::uint64_t largest = line.seed ? *line.seed + std::uint64_t(line.matches - 1) : 0;
    const int seedWidth = std::max(4, line.seed ? int(std::to_string(largest).size()) : 0) + 2;
    const bool withResult = line.host.competition == Competition::Cup || line.closeAt > 0 || !line.host.watched;
    SummaryBuilder summary;
    PlayedMatch single;
    for (int k = 0; k < line.matches; ++k) {
        PlayedMatch played;
        std::string error;
        const std::optional<std::uint64_t> seed =
            line.seed ? std::optional(*line.seed + std::uint64_t(k)) : std::nullopt;
        if (!PlayOne(line, seed, played, error)) {
            Tell(error);
            return kExitFailure;
        }
        // Stopped from outside, the match was closed as by the user: one match still shows
        // its result; of several, only the finished ones count.
        if (stopRequested && line.matches > 1) break;
        if (!played.report.complete && !stopRequested) {
            Tell("the match with seed " + (seed ? std::to_string(*seed) : std::string("-")) +
                 " did not reach its end.");
            return kExitFailure;
        }
        std::string text;
        if (line.jsonLines) {
            text = FormatMatchJsonLine(played, line.events) + '\n';
        } else if (line.json) {
            if (k == 0) text = JsonDocumentOpening();
            text += JsonDocumentMatch(k, played, line.events);
        } else if (many) {
            if (k == 0) text = MatchLineHeaderText(played, seedWidth, withResult);
            text += MatchLineText(k + 1, played, seedWidth, withResult);
        } else {
            single = played;
        }
        summary.Add(played);
        if (!Print(text)) {
            Tell("writing the results to standard output failed");
            return kExitFailure;
        }
    }
    std::string text;
    if (line.json)
        text = JsonDocumentClosing(summary);
    else if (!line.jsonLines)
        text = many ? "\n" + SummaryText(summary) : MatchText(single, line.events);
    if (!Print(text)) {
        Tell("writing the results to standard output failed");
        return kExitFailure;
    }
    return stopRequested ? kExitStopped : kExitOk;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // LF stays LF, in files and on standard output; a console shows the Russian texts as UTF-8.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) SetConsoleOutputCP(CP_UTF8);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
    Line line;
    if (const std::optional<LineFault> fault = ParseLine(args, line)) {
        Tell(fault->message);
        if (fault->hint) std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
        return kExitUsage;
    }
    if (line.action == Line::Action::Help || line.action == Line::Action::Version) {
        const std::string text = line.action == Line::Action::Help
                                     ? HelpText()
                                     : std::string(kProgram) + " " + KESTRAVA_VERSION_STRING +
                                           "\nCopyright (c) 2026 The Kestrava developers.\n"
                                           "MIT licence: free to use, change and share, with no warranty.\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    return Play(line);
}
