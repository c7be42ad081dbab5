// kestrava-cli.exe: the command line program on Windows. One match played with no window, as
// fast as it goes, with the Linux command line's outputs byte for byte (LF line ends): the
// text, --json and --jsonl results (src/report writes them, as it does for the Linux
// programs), the tick log (--trace) and the match file (--save-match; --replay FILE or FILE
// alone plays one again); --matches plays many, one after another. Its values are read and told through the same meanings as the Linux
// line's (report/option_values.h). What the Linux program does with Qt (fixture lists, squads
// files, GIFs, highlights, soundtracks, chances) is refused
// with a message that says so, and exit code 2.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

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
            error = "cannot write " + name_ + ": " + SystemMessage(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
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
            error = "writing " + name_ + " failed: " + SystemMessage(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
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

struct Line {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<std::uint64_t> seed;
    HostValues host;
    int closeAt = 0;
    ProviderKind provider = ProviderKind::Zero;
    int userTeam = 0;
    std::array<std::optional<TeamSquad>, 2> squads;
    int matches = 1;  // seeds N, N+1, ...
    bool json = false, jsonLines = false, events = true;
    std::string tracePath, saveMatchPath, replayPath;
    std::optional<MatchFile> replay;
};

// A fault in the line (exit code 2); `hint` points to --help.
struct LineFault {
    std::string message;
    bool hint = true;
};

const char* const kValueOptions[] = {"seed",    "round",    "team1-id", "team2-id", "user-club",  "user-team", "tactic1",
                                     "tactic2", "close-at", "provider", "trace",    "save-match", "replay",    "matches",
                                     "jobs"};
const char* const kFlags[] = {"cup", "not-watched", "json", "jsonl", "no-events", "headless", "help", "h", "version"};
// The Linux command line's options that this program does not have, with what they need.
struct Missing {
    const char* name;
    bool takesValue;
    const char* why;
};
const Missing kMissing[] = {
    {"fixtures", true, "fixture lists are read by the Linux command line program"},
    {"squads", true, "squads files are read by the Linux command line program (a match file's squads play here)"},
    {"record", true, "GIFs are written by the Linux command line program"},
    {"highlights", true, "GIFs are written by the Linux command line program"},
    {"soundtrack", true, "soundtracks are written by the Linux command line program"},
    {"chances", true, "the chances are played by the Linux command line program"},
    {"chances-chart", true, "the chances are drawn by the Linux desktop program"},
};
const char* const kWindowOptions[] = {"speed", "zoom", "sound"};

template <std::size_t N>
bool Among(const char* const (&names)[N], const std::string& name) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

const Missing* MissingOption(const std::string& name) {
    for (const Missing& m : kMissing)
        if (name == m.name) return &m;
    return nullptr;
}

std::optional<LineFault> ReadValue(const std::string& name, const std::string& value, Line& line) {
    std::string error;
    const auto whole = [&](std::uint64_t min, std::uint64_t max) {
        return ReadWholeNumber(name, value, min, max, error);
    };
    std::optional<std::uint64_t> n;
    if (name == "seed") {
        if ((n = whole(0, kMaxSeed))) line.seed = *n;
    } else if (name == "matches") {
        if ((n = ReadWholeNumber(name, value, 1, 2147483647, error, NumberBounds::AtLeast))) line.matches = int(*n);
    } else if (name == "jobs") {
        // Taken, and changes nothing: the matches are played one after another, and the
        // output is the same for every number of jobs.
        whole(1, kMaxJobs);
    } else if (name == "round") {
        if ((n = whole(0, kMaxRound))) line.host.round = std::uint8_t(*n);
    } else if (name == "team1-id") {
        if ((n = whole(0, kMaxClubId))) line.host.team1Id = std::int32_t(*n);
    } else if (name == "team2-id") {
        if ((n = whole(0, kMaxClubId))) line.host.team2Id = std::int32_t(*n);
    } else if (name == "user-club") {
        if ((n = whole(0, 255))) line.host.userClub = std::uint8_t(*n);
    } else if (name == "user-team") {
        if ((n = whole(1, 2))) line.userTeam = int(*n);
    } else if (name == "close-at") {
        if ((n = whole(1, kMaxCloseAt))) line.closeAt = int(*n);
    } else if (name == "tactic1" || name == "tactic2") {
        if (const std::optional<Tactic> t = ReadTactic(name, value, error))
            (name == "tactic1" ? line.host.tactic1 : line.host.tactic2) = *t;
    } else if (name == "provider") {
        if (const std::optional<ProviderKind> p = ReadProvider(name, value, error)) line.provider = *p;
    } else {
        std::string& path = name == "trace" ? line.tracePath : name == "save-match" ? line.saveMatchPath : line.replayPath;
        path = value;
        if (value.empty()) error = "--" + name + " needs a file name.";
    }
    if (!error.empty()) return LineFault{error};
    return std::nullopt;
}

std::optional<LineFault> ParseLine(const std::vector<std::string>& args, Line& line) {
    std::vector<std::string> given, positional;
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
        if (Among(kWindowOptions, name))
            return LineFault{"Unknown option '" + name + "'. This program has no window and plays no sound: --" + name +
                             " is the desktop program's (kestrava.exe)."};
        if (const Missing* m = MissingOption(name))
            return LineFault{"--" + name + " is not in this Windows program: " + m->why + " (kestrava-cli on Linux).",
                             false};
        const bool takesValue = Among(kValueOptions, name);
        if (!takesValue && !Among(kFlags, name)) return LineFault{"Unknown option '" + name + "'."};
        if (!takesValue && inlineValue) return LineFault{"Unexpected value after '--" + name + "'."};
        given.push_back(name);
        if (name == "help" || name == "h") {
            line.action = Line::Action::Help;
            return std::nullopt;
        }
        if (name == "version") {
            line.action = Line::Action::Version;
            return std::nullopt;
        }
        if (!takesValue) {
            if (name == "cup") line.host.competition = Competition::Cup;
            if (name == "not-watched") line.host.watched = false;
            if (name == "json") line.json = true;
            if (name == "jsonl") line.jsonLines = true;
            if (name == "no-events") line.events = false;
            continue;
        }
        if (!inlineValue && i + 1 >= args.size()) return LineFault{"Missing value after '" + arg + "'."};
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (auto fault = ReadValue(name, value, line)) return fault;
    }
    const auto isGiven = [&](const char* name) {
        for (const std::string& g : given)
            if (g == name) return true;
        return false;
    };
    if (line.json && line.jsonLines) return LineFault{std::string(kJsonOrJsonLines)};
    if (line.closeAt > 0 && !line.host.watched) return LineFault{std::string(kCloseAtNotWatched)};
    if (line.matches > 1 && !line.tracePath.empty())
        return LineFault{"--trace, --record, --soundtrack and --highlights hold one match: they cannot be used with "
                         "--matches above 1 (pick the match with --seed)."};
    if (!positional.empty()) {
        if (positional.size() > 1 || isGiven("replay"))
            return LineFault{"Unexpected argument '" + positional.back() + "': one match file is played at a time."};
        line.replayPath = positional.front();
    }
    const std::pair<const char*, const std::string*> outputs[] = {{"--trace", &line.tracePath},
                                                                   {"--save-match", &line.saveMatchPath}};
    if (!line.tracePath.empty() && !line.saveMatchPath.empty() && SameFile(line.tracePath, line.saveMatchPath))
        return LineFault{"--trace and --save-match name the same file."};
    for (const auto& [option, path] : outputs)
        if (!path->empty() && !line.replayPath.empty() && line.replayPath != "-" && SameFile(*path, line.replayPath))
            return LineFault{std::string(option) + " names the match file being played: it would be overwritten."};
    if (line.matches > 1 && (!line.replayPath.empty() || !line.saveMatchPath.empty()))
        return LineFault{std::string(line.replayPath.empty() ? "--save-match" : "a match file") +
                         " holds one match: it cannot be used with --matches above 1."};
    if (!line.replayPath.empty()) {
        for (const char* name : kHeldByTheMatchFile)
            if (isGiven(name)) return LineFault{HeldByTheMatchFileText(name)};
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

const char* const kHelp =
    "Usage: kestrava-cli [options] [FILE]\n"
    "kestrava-cli for Windows: one of Kestrava's simulated football matches on the command line.\n"
    "\n"
    "Plays the whole program flow of a match (walk-on, 90 minutes, banners, walk-off) with no\n"
    "window, as fast as it goes, and prints the final score and the statistics screen's figures.\n"
    "Its results, traces and match files are byte for byte those of kestrava-cli on Linux (LF\n"
    "line ends). Fixture lists, squads files, GIFs, highlights, soundtracks and\n"
    "chances are the Linux program's: those options are refused with exit code 2.\n"
    "\n"
    "Options:\n"
    "  -h, --help           Show this help.\n"
    "  --seed <N>           Play a repeatable match from seed N (0 to 9223372036854775807).\n"
    "  --matches <K>        Play K matches (seeds N, N+1, ...), a line each, and a summary.\n"
    "  --jobs <N>           Taken, and changes nothing: the matches are played one after another.\n"
    "  --json               Print the results as one JSON object with English keys.\n"
    "  --jsonl              Print the result as one JSON line, and nothing else.\n"
    "  --no-events          Leave the events (and the commentary) out.\n"
    "  --trace <FILE>       Write a CSV log of the match, one line per 50 ms tick.\n"
    "  --cup                A cup match (default: a league match).\n"
    "  --round <N>          The league matchday, or the cup stage code (0 to 255).\n"
    "  --team1-id <N>       Club id of team 1 (0 to 2147483647).\n"
    "  --team2-id <N>       Club id of team 2 (0 to 2147483647).\n"
    "  --user-club <N>      Club id of the club the user manages (0 to 255).\n"
    "  --user-team <1|2>    The team the user manages, named directly.\n"
    "  --not-watched        The match is not watched: the result comes from the provider at once.\n"
    "  --tactic1 <NAME>     Team 1's tactic: storm, attack, defence or fortress (default defence).\n"
    "  --tactic2 <NAME>     Team 2's tactic, as --tactic1.\n"
    "  --close-at <MINUTE>  Close the match screen when the clock reaches MINUTE (1 to 999).\n"
    "  --provider <NAME>    Who answers for a result not played out: zero (default) or random.\n"
    "  --save-match <FILE>  Write the match file when the match has closed.\n"
    "  --replay <FILE>      Play the match of a match file again, exactly (the same as FILE alone).\n"
    "  --version            Show the version and the licence.\n"
    "\n"
    "Each of --trace and --save-match writes standard output when its FILE is -; --replay - reads\n"
    "standard input. Exit codes: 0 done, 1 an output could not be written, 2 a bad option or value.\n";

// ---- The match ---------------------------------------------------------------------------------

// The tick log and the count of ticks, after the driver's closing rule has looked at each.
class TickCounter : public FlowObserver {
public:
    Output* trace = nullptr;
    long ticks = 0;
    void TickMoved(Match& m) override {
        ++ticks;
        if (!trace) return;
        line_.clear();
        AppendTickLogLine(line_, m, ticks);
        line_ += '\n';
        trace->Write(line_);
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
        const std::optional<std::uint64_t> seed = line.seed ? std::optional(*line.seed + std::uint64_t(k)) : std::nullopt;
        if (!PlayOne(line, seed, played, error)) {
            Tell(error);
            return kExitFailure;
        }
        if (!played.report.complete) {
            Tell("the match with seed " + (seed ? std::to_string(*seed) : std::string("-")) + " did not reach its end.");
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
    return kExitOk;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // LF stays LF, in files and on standard output; a console shows the Russian texts as UTF-8.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
    Line line;
    if (const std::optional<LineFault> fault = ParseLine(args, line)) {
        Tell(fault->message);
        if (fault->hint) std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
        return kExitUsage;
    }
    if (line.action == Line::Action::Help || line.action == Line::Action::Version) {
        const std::string text =
            line.action == Line::Action::Help
                ? std::string(kHelp)
                : std::string(kProgram) + " " + KESTRAVA_VERSION_STRING +
                      "\nCopyright (c) 2026 The Kestrava developers.\n"
                      "MIT licence: free to use, change and share, with no warranty.\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    return Play(line);
}
