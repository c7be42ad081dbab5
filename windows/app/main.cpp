// kestrava.exe: one watched match in the Win32 face. The start-up as the Linux program's
// window run has it (the match declared a watched league match, then shown), the options a
// player uses, and the tick log for checking the window's match against any other run's.
//
//   kestrava.exe [--seed N] [--speed X] [--zoom N] [--sound] [--trace FILE]
//   kestrava.exe --headless [--seed N] --trace FILE     the match played with no window, as fast
//                                                       as it goes, closed after the walk-off
// A bad option is told in a message box and ends the program with status 2; a tick log that
// cannot be written ends it with status 1. For the tests: --hold-at-tick N stops the window's
// clock for good after tick N, --screen-log FILE writes every change of what the screens show.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <optional>
#include <string>

#include "engine/flow.h"
#include "engine/tick_log.h"
#include "match_face.h"
#include "view/match_driver.h"

namespace {

using namespace kestrava;

// The tick log of the match shown, one line per tick (LF line ends, as on Linux).
class TickLogFile : public FlowObserver {
public:
    bool Open(const std::wstring& path) {
        file_ = _wfopen(path.c_str(), L"wb");
        if (!file_) return false;
        const std::string header = TickLogHeader() + "\n";
        return std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    }
    bool Close() {
        if (!file_) return true;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed && ok_;
    }
    void TickMoved(Match& m) override {
        if (!file_) return;
        line_.clear();
        AppendTickLogLine(line_, m, ++ticks_);
        line_ += '\n';
        ok_ = ok_ && std::fwrite(line_.data(), 1, line_.size(), file_) == line_.size();
    }

private:
    FILE* file_ = nullptr;
    std::string line_;
    std::int64_t ticks_ = 0;
    bool ok_ = true;
};

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    win::FaceOptions face;
    std::wstring trace;
};

int Refuse(const std::wstring& message) {
    MessageBoxW(nullptr,
                (message + L"\n\nkestrava.exe [--seed N] [--speed X] [--zoom N] [--sound] [--trace FILE]\n"
                           L"kestrava.exe --headless [--seed N] --trace FILE")
                    .c_str(),
                L"Kestrava", MB_OK | MB_ICONERROR);
    return 2;
}

bool Number(const wchar_t* text, long double min, long double max, long double& out) {
    wchar_t* end = nullptr;
    out = std::wcstold(text, &end);
    return end && end != text && *end == L'\0' && out >= min && out <= max;
}

// Reads the command line; an error message, or empty.
std::wstring Parse(int argc, wchar_t** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring name = argv[i];
        const bool takesValue = name == L"--seed" || name == L"--speed" || name == L"--zoom" || name == L"--trace" ||
                                name == L"--hold-at-tick" || name == L"--screen-log";
        if (name == L"--headless") {
            o.headless = true;
            continue;
        }
        if (!takesValue && name != L"--sound") return L"unknown option '" + name + L"'";
        if (name == L"--sound") {
            o.face.sound = true;
            continue;
        }
        if (i + 1 >= argc) return name + L" needs a value";
        const wchar_t* value = argv[++i];
        long double v = 0;
        if (name == L"--trace") {
            o.trace = value;
        } else if (name == L"--screen-log") {
            o.face.screenLog = value;
        } else if (name == L"--seed") {
            if (!Number(value, 0, 9223372036854775807.0L, v) || v != (long double)(std::uint64_t)v)
                return L"--seed '" + std::wstring(value) + L"' is not a whole number from 0 to 9223372036854775807";
            o.seed = std::wcstoull(value, nullptr, 10);
        } else if (name == L"--speed") {
            if (!Number(value, 0.25, 16, v)) return L"--speed '" + std::wstring(value) + L"' is not from 0.25 to 16";
            o.face.speed = double(v);
        } else if (name == L"--zoom") {
            if (!Number(value, 1, 4, v) || v != (long double)(int)v)
                return L"--zoom '" + std::wstring(value) + L"' is not a whole number from 1 to 4";
            o.face.zoom = int(v);
        } else {
            if (!Number(value, 1, 1e9, v) || v != (long double)(std::int64_t)v)
                return L"--hold-at-tick '" + std::wstring(value) + L"' is not a whole number from 1";
            o.face.holdAtTick = std::int64_t(v);
        }
    }
    return {};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    Options options;
    const std::wstring error = Parse(argc, argv, options);
    LocalFree(argv);
    if (!error.empty()) return Refuse(error);
    if (options.headless && options.trace.empty())
        return Refuse(L"--headless writes only a tick log: give --trace FILE");

    TickLogFile trace;
    if (!options.trace.empty() && !trace.Open(options.trace))
        return Refuse(L"--trace: cannot write '" + options.trace + L"'");

    auto match = std::make_unique<Match>();
    Match& m = *match;
    // Seeded (or from the clock), declared a watched league match, as every face starts one
    // (view/match_driver.h). A match nobody watches in a window closes once nothing is left to
    // happen, as a user would close it after the walk-off.
    view::MatchDriver driver(ResultProvider(), &trace);
    driver.Prepare(m, {options.seed});
    if (options.headless) {
        ShowMatch(m, driver);
        driver.RunUntilIdle(m);
    } else {
        win::MatchFace face(m, ResultProvider(), options.face, options.trace.empty() ? nullptr : &trace);
        face.Run();
    }
    return trace.Close() ? 0 : 1;
}
