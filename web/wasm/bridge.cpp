// The page's way into the engine: one match behind a handle, made from a match file's text,
// moved on by the page's timers (or drained at once, as the program's headless run drains it),
// and read back as plain numbers and UTF-8 text. Only C types cross this boundary, nothing
// throws across it, and every handle is checked; a bad handle reads as an empty match.
// Every number from the page is checked where it enters, as the library's C interface checks
// its own: a call refused says why in kw_error().
//
// The closing rules, the tick log and the random result provider are the program's own (the
// engine's), so the same match file gives the same ticks here as `kestrava --headless --trace`.
// What a watching user does (keys, the pace, the side screens) is in watch.cpp, what the
// screens show in screens.cpp: both the view layer's, as the window has them.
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
#include "engine/tick_log.h"
#include "engine/user_actions.h"
#include "engine/time_machine.h"
#include "kestrava/match.h"
#include "render/draw_entity.h"
#include "view/figures.h"
#include "view/match_driver.h"
#include "view/offers.h"
#include "view/texts.h"
#include "web_match.h"

namespace kestrava::web {

namespace {

// Match time one kw_advance may run: an hour, so a page's call always comes back soon (a cup
// match's extra time on a watched page runs until it is closed).
constexpr double MaxAdvanceMs = 3600000;
constexpr std::size_t PitchBytes = std::size_t(PitchPictureWidth) * PitchPictureHeight * 4;

std::string lastError;
std::vector<std::unique_ptr<WebMatch>> matches;  // handle k is matches[k - 1]

}  // namespace

// A banner on the timeline: a set piece's for the team its code names, a goal's for who
// scored it, a substitution's for the user's team; the kick-off, extra time and the finish
// for nobody.
void PageObserver::BannerShown(const std::string& word) {
    const Match& m = w_.m;
    const int event = m.Flow.bannerEvent;
    TimelineMark mark{m.Time.Now(), word, "period", 0};
    switch (event) {
    case meFreeKickTo1:
    case mePenaltyTo1:
    case meCornerTo1:
    case meGoalKickTo1: mark = {mark.time, word, "set-piece", 1}; break;
    case meFreeKickTo2:
    case mePenaltyTo2:
    case meCornerTo2:
    case meGoalKickTo2: mark = {mark.time, word, "set-piece", 2}; break;
    case meGoal:
        mark.kind = "goal";
        if (!m.Events.empty() && m.Events.back().kind == MatchEventKind::Goal) mark.team = m.Events.back().team;
        break;
    case meSubstitution: mark = {mark.time, word, "substitution", UserTeam(m)}; break;
    default: break;
    }
    w_.marks.push_back(mark);
}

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
    MatchDriver::TickMoved(m);  // the closing rule (kw_open turns it on)
}

// A watched page closes as the program's match screen does: no pause, no Esc waiting for its
// second, back to the live match, no side screen, and a banner still up goes with it. A
// headless match closes as the program's headless run does.
void PageObserver::Closed() {
    if (w_.headless) return;
    w_.watching.EndWatching();
    w_.watching.ReturnToLive();
    w_.side = view::SideScreen::None;
    CloseBanner(w_.m, *this);
}

void WebMatch::Request(std::string_view name, std::string_view argument) {
    requests += name;
    requests += '\t';
    requests += argument;
    requests += '\n';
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

void SetError(std::string reason) { lastError = std::move(reason); }

std::string NumberText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    char text[32];
    std::snprintf(text, sizeof text, x == std::trunc(x) && std::fabs(x) < 1e15 ? "%.0f" : "%.15g", x);
    return text;
}

std::string JsonText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string JsonBool(bool b) { return b ? "true" : "false"; }

}  // namespace kestrava::web

using namespace kestrava;
using namespace kestrava::web;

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
    w->observer.SetProvider(view::ProviderOf(file));
    // A match that nobody watches closes as the program's headless run closes it; a page
    // showing a watched match waits for the user, as the program's window does.
    if (w->headless || !file.watched) w->observer.UseClosingRule(w->closeAt);
    Match& m = w->m;
    // Started as every face starts a match file's match (view/match_driver.h).
    w->observer.Prepare(m, view::SetupOf(file));
    w->watching.Watch(m, w->observer.Provider());
    // As the match screen does when it is shown: a mode other than league or cup keeps the
    // header shown before.
    w->header = view::CompetitionHeader(m, view::DesignCompetitionHeader());
    ShowMatch(m, w->observer);
    w->watching.Follow();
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
    return Guarded([&] {
        while (m.Time.Now() < end && FlowRunning(m) && !m.Time.Empty()) {
            AdvanceTo(m, w->observer, std::min<Millis>(end, m.Time.Now() + TickMs));
            w->watching.Follow();
        }
        if (m.Time.Now() < end && !FlowRunning(m)) m.Time.MoveTo(end);
        return FlowRunning(m) && !m.Time.Empty() ? 1 : 0;
    });
}

// Plays on as fast as it goes and closes the match as the program's headless run does (a
// level cup match in extra time at minute 120, unless closeAt says earlier), so it always ends.
// 0, or ProviderFailed when a host's provider failed (the match stands before that close).
KW_EXPORT int kw_run_to_end(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    w->headless = true;
    return Guarded([&] {
        w->observer.RunToEnd(w->m, w->closeAt);
        return 0;
    });
}

// ---- A host's actions -----------------------------------------------------------------------

// The user's team plays tactic 0..3 from the next tick on. False when refused.
KW_EXPORT int kw_tactic(int handle, int tactic) {
    WebMatch* w = Find(handle);
    if (!w || !view::TacticKeysWork(w->m)) return 0;
    return ChangeTactic(w->m, UserTeam(w->m), tactic) ? 1 : 0;
}

// A substitution confirmed: pitch row 1..11 off, bench row 1..4 on. The page's substitution
// screen confirms through kw_choose_substitution (watch.cpp), which swaps its lists too.
KW_EXPORT int kw_substitute(int handle, int pitchRow, int benchRow) {
    WebMatch* w = Find(handle);
    if (!w || w->m.Flow.closed || !w->m.WatchMatch) return 0;
    if (pitchRow < 1 || pitchRow > TeamSheet::PitchRows || benchRow < 1 || benchRow > TeamSheet::BenchRows) return 0;
    return RaiseSubstitution(w->m, pitchRow, benchRow) ? 1 : 0;  // false: dropped from the finish on
}

// The close picture: the result is handed back at once. 0, or ProviderFailed (still open).
KW_EXPORT int kw_click_close(int handle) {
    WebMatch* w = Find(handle);
    if (!w || w->m.Flow.closed) return 0;
    return Guarded([&] {
        w->observer.ClickClose(w->m);
        return 0;
    });
}

// A click on a link or button: its sound only.
KW_EXPORT void kw_click(int handle) {
    if (WebMatch* w = Find(handle)) w->observer.Effect("Click");
}

// ---- What is shown (the past while looking back) ----------------------------------------------

KW_EXPORT int kw_minute(int handle) {
    WebMatch* w = Find(handle);
    return w ? w->watching.Shown().Flow.shownMinute : 0;
}

KW_EXPORT const char* kw_clock(int handle) {
    WebMatch* w = Find(handle);
    return Hand(w, view::ClockText(w ? w->watching.Shown().Flow.shownMinute : 0));
}

KW_EXPORT int kw_goals(int handle, int team) {
    WebMatch* w = Find(handle);
    return w && (team == 1 || team == 2) ? DisplayedGoals(w->watching.Shown(), team) : 0;
}

// The banner's word while one is up, else "".
KW_EXPORT const char* kw_banner(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    const Match& s = w->watching.Shown();
    return Hand(w, s.Flow.bannerUp ? s.Flow.bannerWord : std::string());
}

KW_EXPORT int kw_walking(int handle) {
    WebMatch* w = Find(handle);
    return w ? w->watching.Shown().Flow.walking : 0;
}

// Bit 1: the statistics link is offered; bit 2: the substitutions link (of the live match),
// as the view offers them (no substitution once the match has closed: nothing would take it).
KW_EXPORT int kw_links(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    return (view::StatisticsOffered(w->m) ? 1 : 0) | (view::SubstitutionsOffered(w->m) ? 2 : 0);
}

// 0 walk-on, 1 play, 2 extra time, 3 ended (walked off), 4 closed: of the live match.
KW_EXPORT int kw_state(int handle) {
    WebMatch* w = Find(handle);
    return w ? int(view::PhaseOf(w->m)) : 4;
}

KW_EXPORT int kw_watched(int handle) {
    WebMatch* w = Find(handle);
    return w && w->m.WatchMatch ? 1 : 0;
}

KW_EXPORT int kw_user_team(int handle) {
    WebMatch* w = Find(handle);
    return w ? UserTeam(w->m) : 1;
}

// The match screen's header as shown: "Чемпионат России :  N тур" or "Кубок России :  <stage>".
KW_EXPORT const char* kw_header(int handle) {
    WebMatch* w = Find(handle);
    return Hand(w, w ? w->header : std::string());
}

// The statistics screen's rows as JSON: [[title, team1, team2], ...], then the match time.
KW_EXPORT const char* kw_statistics(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "[]");
    const view::MatchFigures f = view::FiguresOf(w->watching.Shown());
    std::vector<view::FigureRow> rows{f.header};
    rows.insert(rows.end(), f.rows.begin(), f.rows.end());
    rows.push_back({f.timeTitle, f.time, ""});
    std::string json = "[";
    for (const view::FigureRow& row : rows) {
        if (json.size() > 1) json += ',';
        json += '[' + JsonText(row.title) + ',' + JsonText(row.team1) + ',' + JsonText(row.team2) + ']';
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
    if (w->watching.LookingBack()) {
        past = w->pitch;
        DrawEntities(w->watching.Shown(),
                     TPixelBuffer{past.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth});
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
    return w ? double(w->watching.ViewTime()) : 0;
}

// Shows the match as it stood at play time `ms`, through the view's looking back; at or past
// the live time (infinity, NaN), the live match. 1 while the past is shown.
KW_EXPORT int kw_seek(int handle, double ms) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (!(ms < double(w->m.Time.Now())))
        w->watching.ReturnToLive();
    else
        w->watching.SeekTo(Millis(std::max(0.0, ms)));
    return w->watching.LookingBack() ? 1 : 0;
}

KW_EXPORT int kw_viewing(int handle) {
    WebMatch* w = Find(handle);
    return w && w->watching.LookingBack() ? 1 : 0;
}

// Moments worth seeing again (goals, penalties and shots) of the live match: "kind time" lines,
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
