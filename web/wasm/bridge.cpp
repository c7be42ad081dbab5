// The page's way into the engine: one match behind a handle, made from a match file's text,
// moved on by the page's timers (or drained at once, as the program's headless run drains it),
// and read back as plain numbers and UTF-8 text. Only C types cross this boundary, nothing
// throws across it, and every handle is checked; a bad handle reads as an empty match.
// Every number from the page is checked where it enters, as the library's C interface checks
// its own: a call refused says why in kw_error().
//
// The closing rules, the tick log and the random result provider are the program's own (the
// engine's), so the same match file gives the same ticks here as `kestrava --headless --trace`.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/match_file.h"
#include "engine/random.h"
#include "engine/random_result.h"
#include "engine/tactics.h"
#include "engine/tick_log.h"
#include "engine/time_machine.h"
#include "kestrava/match.h"
#include "render/draw_entity.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define KW_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define KW_EXPORT extern "C"
#endif

namespace {

using namespace kestrava;

constexpr int CloseByRule = 2;
// Match time one kw_advance may run: an hour, so a page's call always comes back soon (a cup
// match's extra time on a watched page runs until it is closed).
constexpr double MaxAdvanceMs = 3600000;
constexpr std::size_t PitchBytes = std::size_t(PitchPictureWidth) * PitchPictureHeight * 4;

struct WebMatch;

// What the flow tells: the tick log, the headless closing rule, sound cues for the page, and
// the frame drawn at the start of each tick.
class PageObserver : public FlowObserver {
public:
    explicit PageObserver(WebMatch& w) : w_(w) {}
    void Effect(const std::string& name) override;
    void FrameDue(Match& m) override;
    void TickMoved(Match& m) override;
    void DriverAction(Match& m, int id) override;
    void Idle(Match& m) override;
    void ScriptedClose(Match& m, bool stop) override;
    void Closed() override;

private:
    WebMatch& w_;
};

struct WebMatch {
    MatchFile file;
    Match m;
    ResultProvider provider;
    PageObserver observer{*this};
    TimeMachine machine;
    bool headless = false;
    int closeAt = 0;
    bool closing = false;
    long ticks = 0;
    bool tracing = false;
    std::string trace;                 // lines not yet taken
    std::string effects;               // cue names not yet taken, one a line
    std::vector<std::uint32_t> pitch;  // 0xAARRGGBB, PitchPictureWidth x PitchPictureHeight
    std::vector<std::uint32_t> frame;  // the frame as last drawn
    std::vector<std::uint8_t> rgba;    // the same as RGBA bytes, for the page's ImageData
    bool viewing = false;              // looking back at viewTime
    Millis viewTime = 0;
    std::string text;  // the last string handed out

    const Match& Shown() { return viewing ? machine.At(m, viewTime) : m; }
};

void PageObserver::Effect(const std::string& name) {
    w_.effects += name;
    w_.effects += '\n';
}

void PageObserver::FrameDue(Match& m) {
    if (w_.pitch.empty()) return;
    w_.frame = w_.pitch;
    DrawEntities(m, TPixelBuffer{w_.frame.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth});
}

void PageObserver::TickMoved(Match& m) {
    ++w_.ticks;
    if (w_.tracing) {
        AppendTickLogLine(w_.trace, m, w_.ticks);
        w_.trace += '\n';
    }
    // A match that nobody watches closes as the program's headless run closes it; a page
    // showing a watched match waits for the user, as the program's window does.
    const bool due = w_.headless ? CloseDue(m, w_.closeAt) : !m.WatchMatch && CloseDue(m, 0);
    if (!w_.closing && due) {
        w_.closing = true;
        m.Time.RunAt(m.Time.Now(), CloseByRule);
    }
}

void PageObserver::DriverAction(Match& m, int id) {
    if (id != CloseByRule || m.Flow.closed) return;
    // The close picture cannot be reached while a banner is up: wait.
    if (m.Flow.bannerUp) {
        m.Time.RunAt(m.Time.Now() + TickMs, CloseByRule);
        return;
    }
    ClickClose(m, *this, w_.provider);
}

void PageObserver::Idle(Match& m) {
    if (w_.headless) ClickClose(m, *this, w_.provider);
}

void PageObserver::ScriptedClose(Match& m, bool stop) {
    if (stop)
        StopMatch(m, *this, w_.provider);
    else
        ClickClose(m, *this, w_.provider);
}

// A watched page closes as the program's match window does: back to the live match, and a
// banner still up goes with it. A headless match closes as the program's headless run does.
void PageObserver::Closed() {
    if (w_.headless) return;
    w_.viewing = false;
    CloseBanner(w_.m, *this);
}

std::string lastError;
std::vector<std::unique_ptr<WebMatch>> matches;  // handle k is matches[k - 1]

// A number from the page as it reads in a message: whole numbers without a fraction.
std::string NumberText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    char text[32];
    std::snprintf(text, sizeof text, x == std::trunc(x) && std::fabs(x) < 1e15 ? "%.0f" : "%.15g", x);
    return text;
}

// Refuses a call: `value` (an answer the page tells from every other) with the reason kept.
template <typename T>
T Refuse(T value, std::string reason) {
    lastError = std::move(reason);
    return value;
}

WebMatch* Find(int handle) {
    if (handle < 1 || handle > int(matches.size())) return nullptr;
    return matches[std::size_t(handle - 1)].get();
}

const char* Hand(WebMatch* w, std::string s) {
    static std::string none;
    if (!w) {
        none = std::move(s);
        return none.c_str();
    }
    w->text = std::move(s);
    return w->text.c_str();
}

// The shown score's round half to even, as the statistics screen shows possession.
std::string PossessionText(int possession, int minute) {
    if (minute <= 0) return "0";
    return std::to_string(long(std::nearbyint(double(possession) / minute * 100.0)));
}

std::string TacticName(int tactic) {
    switch (tactic) {
    case tcStorm: return "Штурм";
    case tcAttack: return "Атака";
    case tcDefence: return "Защита";
    case tcFortress: return "Крепость";
    default: return std::to_string(tactic);
    }
}

// A JSON string's body (the texts here are our own, so only quotes and backslashes matter).
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

// ---- A match ----------------------------------------------------------------------------------

// How many bytes of a file the page hands to kw_open at most: one more than a match file
// may have, so that the reader tells a larger one as such.
KW_EXPORT double kw_read_limit() { return double(MatchFileReadBytes); }

// Opens the match a match file describes (seed, host values, provider, the user's actions to
// perform again) and shows it: the walk-on begins at time 0. The file's bytes as they are
// (`length` of them, NUL bytes and all), judged by the program's own reader. `headless`
// closes it as the program's headless run does (`closeAt` as --close-at: a minute
// 1..MaxMinute, or 0 for no early close); `trace` keeps the tick log.
// Returns a handle above 0; 0 when the file is refused, -1 when an argument is; kw_error()
// says in one line what is wrong.
KW_EXPORT int kw_open(const std::uint8_t* bytes, int length, int headless, double closeAt, int trace) {
    if (!(closeAt == 0 || (closeAt >= 1 && closeAt <= MatchEngine::MaxMinute && closeAt == std::trunc(closeAt))))
        return Refuse(-1, "closeAt: a minute is 1.." + std::to_string(MatchEngine::MaxMinute) +
                              " (0: not closed early), not " + NumberText(closeAt));
    if (length < 0 || (length > 0 && !bytes)) return Refuse(-1, "no match file");
    MatchFile file;
    std::string error;
    if (!ReadMatchFile(std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(length)), file, error))
        return Refuse(0, error);
    auto w = std::make_unique<WebMatch>();
    w->file = file;
    w->headless = headless != 0;
    w->closeAt = int(closeAt);
    w->tracing = trace != 0;
    if (w->tracing) w->trace = TickLogHeader() + '\n';
    if (file.provider == MatchFile::Provider::Random)
        w->provider = MakeRandomResultProvider(file.seed);
    else
        w->provider = [](int, int, int& goals1, int& goals2) { goals1 = goals2 = 0; };
    w->machine = TimeMachine(w->provider);
    Match& m = w->m;
    SetRandomSeed(m.Rng, file.seed);
    CreateFlow(m);
    DeclareMatch(m, HostValuesOf(file));
    SetScript(m, file.actions);
    ShowMatch(m, w->observer);
    w->machine.Follow(m);
    matches.push_back(std::move(w));
    lastError.clear();
    return int(matches.size());
}

KW_EXPORT const char* kw_error() { return lastError.c_str(); }

KW_EXPORT void kw_close_handle(int handle) {
    if (Find(handle)) matches[std::size_t(handle - 1)].reset();
}

// ---- Time ---------------------------------------------------------------------------------------

KW_EXPORT double kw_now(int handle) {
    WebMatch* w = Find(handle);
    return w ? double(w->m.Time.Now()) : 0;
}

// Moves the live match on by `ms` (0..MaxAdvanceMs) of its own time, one tick's worth at a
// time as the program's window does, keeping copies for looking back. 1 while something is
// left to run, 0 once nothing is; -1 (kw_error says why) for a time it cannot run.
KW_EXPORT int kw_advance(int handle, double ms) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    Match& m = w->m;
    if (!(ms >= 0 && ms <= MaxAdvanceMs))
        return Refuse(-1, "advance: the time to run is 0.." + NumberText(MaxAdvanceMs) +
                              " ms (an hour of the match at most per call), not " + NumberText(ms));
    if (double(m.Time.Now()) + ms > double(MatchEngine::MaxTimeMs))
        return Refuse(
            -1, "advance: the match's time would pass its end (" + std::to_string(MatchEngine::MaxTimeMs) + " ms)");
    const Millis end = m.Time.Now() + Millis(ms);
    while (m.Time.Now() < end && FlowRunning(m) && !m.Time.Empty()) {
        AdvanceTo(m, w->observer, std::min<Millis>(end, m.Time.Now() + TickMs));
        w->machine.Follow(m);
    }
    if (m.Time.Now() < end && !FlowRunning(m)) m.Time.MoveTo(end);
    return FlowRunning(m) && !m.Time.Empty() ? 1 : 0;
}

// Plays on as fast as it goes and closes the match as the program's headless run does (a
// level cup match in extra time at minute 120, unless closeAt says earlier), so it always ends.
KW_EXPORT void kw_run_to_end(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return;
    w->headless = true;
    RunUntilIdle(w->m, w->observer);
}

// ---- The user's actions ---------------------------------------------------------------------

// The user's team plays tactic 0..3 from the next tick on. False when refused.
KW_EXPORT int kw_tactic(int handle, int tactic) {
    WebMatch* w = Find(handle);
    if (!w || !w->m.WatchMatch || w->m.Flow.closed) return 0;
    return ChangeTactic(w->m, UserTeam(w->m), tactic) ? 1 : 0;
}

// The user confirmed a substitution: pitch row 1..11 off, bench row 1..4 on. The lists swap
// the two names as the substitution screen does.
KW_EXPORT int kw_substitute(int handle, int pitchRow, int benchRow) {
    WebMatch* w = Find(handle);
    if (!w || w->m.Flow.closed || !w->m.WatchMatch) return 0;
    if (pitchRow < 1 || pitchRow > TeamSheet::PitchRows || benchRow < 1 || benchRow > TeamSheet::BenchRows) return 0;
    RaiseSubstitution(w->m, pitchRow, benchRow);
    return 1;
}

// The close picture: the result is handed back at once.
KW_EXPORT void kw_click_close(int handle) {
    WebMatch* w = Find(handle);
    if (!w || w->m.Flow.closed) return;
    ClickClose(w->m, w->observer, w->provider);
}

// A click on a link or button: its sound only.
KW_EXPORT void kw_click(int handle) {
    if (WebMatch* w = Find(handle)) w->observer.Effect("Click");
}

// ---- What is shown (the past while looking back) ----------------------------------------------

KW_EXPORT int kw_minute(int handle) {
    WebMatch* w = Find(handle);
    return w ? w->Shown().Flow.shownMinute : 0;
}

KW_EXPORT const char* kw_clock(int handle) {
    WebMatch* w = Find(handle);
    return Hand(w, ClockCaption(w ? w->Shown().Flow.shownMinute : 0));
}

KW_EXPORT int kw_goals(int handle, int team) {
    WebMatch* w = Find(handle);
    return w && (team == 1 || team == 2) ? DisplayedGoals(w->Shown(), team) : 0;
}

// The banner's word while one is up, else "".
KW_EXPORT const char* kw_banner(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    const Match& s = w->Shown();
    return Hand(w, s.Flow.bannerUp ? s.Flow.bannerWord : std::string());
}

KW_EXPORT int kw_walking(int handle) {
    WebMatch* w = Find(handle);
    return w ? w->Shown().Flow.walking : 0;
}

// Bit 1: the statistics link is offered; bit 2: the substitutions link (of the live match),
// which a closed match, or one nobody watches, no longer offers: nothing would take it.
KW_EXPORT int kw_links(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    const Match& m = w->m;
    const bool substitutions = m.Flow.substitutionsLink && !m.Flow.closed && m.WatchMatch;
    return (m.Flow.statisticsLink ? 1 : 0) | (substitutions ? 2 : 0);
}

// 0 walk-on, 1 play, 2 extra time, 3 ended (walked off), 4 closed: of the live match.
KW_EXPORT int kw_state(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return 4;
    const Match& m = w->m;
    if (m.Flow.closed) return 4;
    if (m.MatchEvent == meEnded) return 3;
    if (m.PlayPhase == ppWalkOn || m.MatchEvent == meWalkOn) return 0;
    if (m.CompetitionMode == cmCupExtra || (m.CompetitionMode == cmCup && m.MatchMinute > 90)) return 2;
    return 1;
}

KW_EXPORT int kw_watched(int handle) {
    WebMatch* w = Find(handle);
    return w && w->m.WatchMatch ? 1 : 0;
}

KW_EXPORT int kw_user_team(int handle) {
    WebMatch* w = Find(handle);
    return w ? UserTeam(w->m) : 1;
}

// The match screen's header: "Чемпионат России :  N тур" or "Кубок России :  <stage>".
KW_EXPORT const char* kw_header(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    const Match& m = w->m;
    if (m.CompetitionMode == cmLeague) return Hand(w, "Чемпионат России :  " + std::to_string(m.RoundCode) + " тур");
    std::string stage;
    switch (m.RoundCode) {
    case 6: stage = "1/16 финала"; break;
    case 11: stage = "1/8 финала"; break;
    case 16: stage = "1/4 финала"; break;
    case 21: stage = "1/2 финала"; break;
    case 26: stage = "финал"; break;
    default: break;
    }
    return Hand(w, "Кубок России :  " + stage);
}

// The statistics screen's rows as JSON: [[title, team1, team2], ...], then the match time.
KW_EXPORT const char* kw_statistics(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "[]");
    const Match& m = w->Shown();
    const auto pen = [](int a, int s) { return std::to_string(a) + " (" + std::to_string(s) + ")"; };
    const std::vector<std::vector<std::string>> rows = {
        {"Команды", "1-я команда", "2-я команда"},
        {"Голы", std::to_string(DisplayedGoals(m, 1)), std::to_string(DisplayedGoals(m, 2))},
        {"Пенальти", pen(m.Penalties1, m.PenaltyGoals1), pen(m.Penalties2, m.PenaltyGoals2)},
        {"Удары по воротам", std::to_string(m.Shots1), std::to_string(m.Shots2)},
        {"Штрафные", std::to_string(m.FreeKicks1), std::to_string(m.FreeKicks2)},
        {"Угловые", std::to_string(m.Corners1), std::to_string(m.Corners2)},
        {"Владение мячем (%)", PossessionText(m.Possession1, m.MatchMinute),
         PossessionText(m.Possession2, m.MatchMinute)},
        {"Тактика", TacticName(m.Tactic1), TacticName(m.Tactic2)},
        {"Время матча (мин)", ClockCaption(m.MatchMinute), ""},
    };
    std::string json = "[";
    for (const auto& row : rows) {
        if (json.size() > 1) json += ',';
        json += '[' + Quoted(row[0]) + ',' + Quoted(row[1]) + ',' + Quoted(row[2]) + ']';
    }
    return Hand(w, json + ']');
}

// The substitution screen's lists: the numbers of pitch rows 1..11, then bench rows 1..4.
KW_EXPORT const char* kw_team_sheet(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    std::string s;
    for (int n : w->m.Sheet.pitch) s += std::to_string(n) + ' ';
    s += '|';
    for (int n : w->m.Sheet.bench) s += ' ' + std::to_string(n);
    return Hand(w, s);
}

// The frame as last drawn, RGBA bytes row by row (PitchPictureWidth x PitchPictureHeight),
// or null before kw_set_pitch. Shows the past while looking back.
KW_EXPORT const std::uint8_t* kw_frame(int handle) {
    WebMatch* w = Find(handle);
    if (!w || w->pitch.empty()) return nullptr;
    const std::vector<std::uint32_t>* source = &w->frame;
    std::vector<std::uint32_t> past;
    if (w->viewing) {
        past = w->pitch;
        DrawEntities(w->Shown(), TPixelBuffer{past.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth});
        source = &past;
    }
    w->rgba.resize(source->size() * 4);
    for (std::size_t i = 0; i < source->size(); ++i) {
        const std::uint32_t p = (*source)[i];
        w->rgba[4 * i] = std::uint8_t(p >> 16);
        w->rgba[4 * i + 1] = std::uint8_t(p >> 8);
        w->rgba[4 * i + 2] = std::uint8_t(p);
        w->rgba[4 * i + 3] = 255;
    }
    return w->rgba.data();
}

// A buffer of `bytes` for the page to fill (the pitch picture), freed with kw_free.
KW_EXPORT std::uint8_t* kw_alloc(int bytes) { return bytes > 0 ? new std::uint8_t[std::size_t(bytes)] : nullptr; }
KW_EXPORT void kw_free(std::uint8_t* p) { delete[] p; }

// The pitch picture as RGBA bytes, PitchPictureWidth x PitchPictureHeight (`bytes` must be
// exactly that many); the frames are drawn over it from the next tick on (and at once).
// 1 when taken, 0 (kw_error says why) when not.
KW_EXPORT int kw_set_pitch(int handle, const std::uint8_t* rgba, double bytes) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (!rgba || bytes != double(PitchBytes))
        return Refuse(0, "setPitch: the pitch picture is " + std::to_string(PitchPictureWidth) + " x " +
                             std::to_string(PitchPictureHeight) + " RGBA pixels (" + std::to_string(PitchBytes) +
                             " bytes), not " + NumberText(rgba ? bytes : 0) + " bytes");
    w->pitch.resize(std::size_t(PitchPictureWidth) * PitchPictureHeight);
    for (std::size_t i = 0; i < w->pitch.size(); ++i)
        w->pitch[i] = 0xFF000000u | std::uint32_t(rgba[4 * i]) << 16 | std::uint32_t(rgba[4 * i + 1]) << 8 |
                      std::uint32_t(rgba[4 * i + 2]);
    w->frame = w->pitch;
    DrawEntities(w->m, TPixelBuffer{w->frame.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth});
    return 1;
}

// ---- Looking back -------------------------------------------------------------------------------

// The time of the live match (the page's pauses are not counted in it) and of what is shown.
KW_EXPORT double kw_play_time(int handle) {
    WebMatch* w = Find(handle);
    return w ? double(w->m.Time.Now()) : 0;
}

KW_EXPORT double kw_view_time(int handle) {
    WebMatch* w = Find(handle);
    return !w ? 0 : w->viewing ? double(w->viewTime) : double(w->m.Time.Now());
}

// Shows the match as it stood at play time `ms`; at or past the live time, the live match.
KW_EXPORT int kw_seek(int handle, double ms) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    const Millis live = w->m.Time.Now();
    // Anything not before the live time (infinity, NaN) is the live match.
    if (!(ms < double(live))) {
        w->viewing = false;
        return 0;
    }
    w->viewing = true;
    w->viewTime = Millis(std::max(0.0, ms));
    return 1;
}

KW_EXPORT int kw_viewing(int handle) {
    WebMatch* w = Find(handle);
    return w && w->viewing ? 1 : 0;
}

// Moments worth seeing again (goals, penalties, shots) of the live match: "kind time" lines,
// kind 1 goal, 2 penalty, 6 shot.
KW_EXPORT const char* kw_moments(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    std::string s;
    for (const MatchMoment& moment : TimeMachine::Moments(w->m))
        s += std::to_string(int(moment.kind)) + ' ' + std::to_string(moment.time) + '\n';
    return Hand(w, s);
}

// ---- Outputs ------------------------------------------------------------------------------------

// The tick log written since the last call (with its header line first), then emptied.
KW_EXPORT const char* kw_take_trace(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    std::string s;
    s.swap(w->trace);
    return Hand(w, std::move(s));
}

// The sound cues since the last call, one a line, then emptied.
KW_EXPORT const char* kw_take_effects(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    std::string s;
    s.swap(w->effects);
    return Hand(w, std::move(s));
}

// The match file of the match as played so far: its seed, values, provider and the user's
// actions at their moments.
KW_EXPORT const char* kw_match_file(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    MatchFile file = w->file;
    file.actions = w->m.Actions.done;
    return Hand(w, WriteMatchFile(file));
}

// The result handed back: the final goals (and for a cup match the decided ones).
KW_EXPORT int kw_final_goals(int handle, int team) {
    WebMatch* w = Find(handle);
    if (!w || !w->m.Flow.closed) return -1;
    return team == 2 ? w->m.FinalGoals2 : w->m.FinalGoals1;
}

// After closing: Goals1 and Goals2 as the hand-back leaves them (a cup match's decided score).
KW_EXPORT int kw_decided_goals(int handle, int team) {
    WebMatch* w = Find(handle);
    if (!w || !w->m.Flow.closed) return -1;
    return team == 2 ? w->m.Goals2 : w->m.Goals1;
}

KW_EXPORT double kw_ticks(int handle) {
    WebMatch* w = Find(handle);
    return w ? double(w->ticks) : 0;
}
