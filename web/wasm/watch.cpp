// Watching a match on the page, through the view's Watching as the window watches it: the
// page hands its keys (mapped to the view's key codes) and its buttons' actions here, moves
// the match on a pace step at a time against its wall clock, opens and closes the side
// screens by the view's rules, and carries out what the view asks of it (the requests).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/players.h"
#include "view/offers.h"
#include "view/texts.h"
#include "view/watch_keys.h"
#include "view/watching.h"
#include "web_match.h"

namespace kestrava::web {

namespace {

// The most pace steps one call runs: an hour of the match's time.
constexpr int MaxPaceSteps = 3600000 / TickMs;

bool Running(const Match& m) { return FlowRunning(m) && !m.Time.Empty(); }

bool KnownAction(int action) {
    using A = view::WatchAction;
    switch (A(action)) {
    case A::Pause:
    case A::Faster:
    case A::Slower:
    case A::ZoomIn:
    case A::ZoomOut:
    case A::FullScreen:
    case A::Sound:
    case A::Escape:
    case A::StepBack:
    case A::StepForward:
    case A::ToWalkOn:
    case A::ToLive:
    case A::PreviousMoment:
    case A::NextMoment:
    case A::ReplayGoal:
    case A::TacticStorm:
    case A::TacticAttack:
    case A::TacticDefence:
    case A::TacticFortress: return true;
    // The page shows the chances and the commentary in panels of its own, which these keys
    // open and close there (kw_key_action tells them); the match's face has no lines.
    case A::ChancesLine:
    case A::CommentaryLine:
    case A::None: break;
    }
    return false;
}

// A side screen closes as its own exit does: the statistics screen's picture plays no
// sound, the substitution screen's "Выход" its click.
void CloseSide(WebMatch& w) {
    if (w.side == view::SideScreen::Substitution) w.observer.Effect("Click");
    w.side = view::SideScreen::None;
}

}  // namespace

void PageFace::HoldTime(bool held) { w_.held = held; }
double PageFace::Pace() const { return w_.pace; }
void PageFace::SetPace(double speed) { w_.pace = speed; }
void PageFace::ShowCaption(const std::string& text) { w_.Request("caption", text); }
void PageFace::ShowOverlay(std::string_view text, int fontHeight) {
    w_.Request("overlay", std::to_string(fontHeight) + '\t' + std::string(text));
}
void PageFace::StartEscWait(int wallMs) { w_.Request("esc-wait", std::to_string(wallMs)); }
void PageFace::StopEscWait() { w_.Request("esc-wait", "0"); }
view::SideScreen PageFace::OpenSideScreen() const { return w_.side; }
void PageFace::CloseSideScreen() { CloseSide(w_); }
bool PageFace::FullScreen() const { return w_.fullScreen; }
void PageFace::ToggleFullScreen() { w_.Request("full-screen", w_.fullScreen ? "0" : "1"); }
void PageFace::StepZoom(int direction) { w_.Request("zoom", direction > 0 ? "1" : "-1"); }
std::optional<bool> PageFace::ToggleSound() {
    if (!w_.hasSound) return std::nullopt;
    w_.soundOn = !w_.soundOn;
    w_.Request("sound", w_.soundOn ? "1" : "0");
    return w_.soundOn;
}
void PageFace::CloseMatch() {
    if (!w_.m.Flow.closed) w_.observer.ClickClose(w_.m);
}
void PageFace::ReplaySound(const std::string& cue) { w_.observer.Effect(cue); }

}  // namespace kestrava::web

using namespace kestrava;
using namespace kestrava::web;

// ---- Keys and actions -----------------------------------------------------------------------------

// A key as the view's key table counts it (a character's code point upper case, or one of
// its named keys) with its modifier bits: 1 when it was taken (the page then keeps it from
// the browser), 0 when not (a looking-back key over the substitution screen belongs to its
// lists).
KW_EXPORT int kw_key(int handle, int key, int modifiers) {
    WebMatch* w = Find(handle);
    return w ? Guarded([&] { return w->watching.Key(key, modifiers) ? 1 : 0; }) : 0;
}

// Whether a key gives an action with any modifiers: the page swallows the repeats a held
// key sends for these, as the window does.
KW_EXPORT int kw_is_watching_key(int key) { return view::IsWatchingKey(key) ? 1 : 0; }

// The action a key with its modifier bits gives by the view's table (0: none), so the page can
// tell the keys of the panels it shows itself (ChancesLine, CommentaryLine).
KW_EXPORT int kw_key_action(int key, int modifiers) { return int(view::ActionOfKey(key, modifiers)); }

// One of the view's watching actions by its number (a button of the page): 1 when taken, 0
// when not, -1 for a number that is no action (ProviderFailed as Guarded says, for this and
// the key and pace calls, which may close the match).
KW_EXPORT int kw_action(int handle, int action) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (!KnownAction(action)) return Refuse(-1, "action: no watching action has the number " + std::to_string(action));
    return Guarded([&] { return w->watching.Apply(view::WatchAction(action)) ? 1 : 0; });
}

// The pause set as it is asked (a hidden tab holds the match, and lets it go when it was the
// one that held it); a closed match takes none. 1 when paused now.
KW_EXPORT int kw_set_paused(int handle, int paused) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    w->watching.SetPaused(paused != 0);
    return w->watching.Paused() ? 1 : 0;
}

KW_EXPORT int kw_paused(int handle) {
    WebMatch* w = Find(handle);
    return w && w->watching.Paused() ? 1 : 0;
}

// The page's wait for a second Esc is over.
KW_EXPORT void kw_esc_wait_over(int handle) {
    if (WebMatch* w = Find(handle)) w->watching.EscWaitOver();
}

// What the page tells of itself: whether it is in full screen, and whether it has sound and
// has it on (remembered from an earlier visit).
KW_EXPORT void kw_set_full_screen(int handle, int on) {
    if (WebMatch* w = Find(handle)) w->fullScreen = on != 0;
}

KW_EXPORT void kw_set_sound(int handle, int available, int on) {
    if (WebMatch* w = Find(handle)) {
        w->hasSound = available != 0;
        w->soundOn = w->hasSound && on != 0;
    }
}

// What the view asks of the page since the last call, one "name<TAB>argument" a line, then
// emptied: caption TEXT (for a second on the screen in front), overlay HEIGHT<TAB>TEXT (over
// the pitch; empty: none), esc-wait MS (0: stop waiting), full-screen 1|0, zoom 1|-1,
// sound 1|0.
KW_EXPORT const char* kw_take_requests(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    std::string s;
    s.swap(w->requests);
    return Hand(w, std::move(s));
}

// ---- The pace -------------------------------------------------------------------------------

// The pace of the match's time against the wall clock (times real time), and the one the page
// starts a match at (0.25..16, from its address; a pace between the steps goes to the step
// next to it on the first step up or down). 1 when taken, 0 (kw_error says why) when not.
KW_EXPORT double kw_pace(int handle) {
    WebMatch* w = Find(handle);
    return w ? w->pace : 1;
}

KW_EXPORT int kw_set_pace(int handle, double speed) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    constexpr double slowest = view::kPaceSteps[0];
    constexpr double fastest = view::kPaceSteps[std::size(view::kPaceSteps) - 1];
    if (!(speed >= slowest && speed <= fastest))
        return Refuse(
            0, "speed: a pace is " + NumberText(slowest) + ".." + NumberText(fastest) + ", not " + NumberText(speed));
    w->pace = speed;
    return 1;
}

// 1 while the match's time stands for the page's wall clock: paused, or a side screen in front.
KW_EXPORT int kw_time_held(int handle) {
    WebMatch* w = Find(handle);
    return w && w->TimeHeld() ? 1 : 0;
}

// Moves on `steps` pace steps (a tick's worth of the match's time each, 0..72000): the live
// match, or the past while it is shown, as the window's pace timer does. Nothing while the
// time is held; the live match no further once nothing is left to run in it (a closed match
// stands where it closed, and looking back stops there). 1 while the live match has something
// left to run, 0 once it has not, -1 (kw_error says why) for a count it cannot run.
KW_EXPORT int kw_pace_steps(int handle, double steps) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (!(steps >= 0 && steps <= MaxPaceSteps && steps == std::trunc(steps)))
        return Refuse(
            -1, "paceSteps: a count of steps is 0.." + std::to_string(MaxPaceSteps) + ", not " + NumberText(steps));
    return Guarded([&] {
        for (int i = 0; i < int(steps) && !w->TimeHeld(); ++i) {
            if (!w->watching.LookingBack() && !Running(w->m)) break;
            w->watching.PaceStep(w->observer);
        }
        return Running(w->m) ? 1 : 0;
    });
}

// Looks back to the match's time `ms` (the page's timeline), as the looking-back keys do: in
// a watched match, not while a side screen is in front; at or past the live time the live
// match. 1 when taken.
KW_EXPORT int kw_look_back_to(int handle, double ms) {
    WebMatch* w = Find(handle);
    if (!w || !view::LookingBackWorks(w->m) || w->side != view::SideScreen::None) return 0;
    if (!(ms < double(w->m.Time.Now())))
        w->watching.ReturnToLive();
    else
        w->watching.SeekTo(Millis(std::max(0.0, ms)));
    return 1;
}

// ---- The side screens -----------------------------------------------------------------------

// 0 none, 1 the statistics screen, 2 the substitution screen in front.
KW_EXPORT int kw_side_screen(int handle) {
    WebMatch* w = Find(handle);
    return w ? int(w->side) : 0;
}

// A click on the match screen's link to a side screen (1 statistics, 2 substitutions), as the
// window takes it: only when the link is offered and no banner is up (the window's banner is
// modal and takes every click; the page's lies over the pitch only, so the rule is kept
// here); its click sounds, the live match is shown again, and the substitution screen opens
// in open play only (else the click was all). 1 when the screen opened.
KW_EXPORT int kw_open_side_screen(int handle, int which) {
    WebMatch* w = Find(handle);
    if (!w || w->side != view::SideScreen::None || w->m.Flow.bannerUp) return 0;
    const Match& m = w->m;
    if (which == 1) {
        if (!view::StatisticsOffered(m)) return 0;
        w->observer.Effect("Click");
        w->watching.ReturnToLive();
        w->side = view::SideScreen::Statistics;
        return 1;
    }
    if (which != 2 || !view::SubstitutionsOffered(m) || w->benchEmpty) return 0;
    w->observer.Effect("Click");
    w->watching.ReturnToLive();  // a substitution is made in the live match
    if (!view::SubstitutionScreenOpens(m)) return 0;
    // As the window's lists: a host's squad as its sheet stands at each opening, the default
    // squad's made once and then swapped by the screen itself.
    if (!w->listsMade || HostSquad(m, UserTeam(m))) {
        view::SubstitutionRows rows = view::SubstitutionListRows(m);
        w->fieldPlayers = std::move(rows.pitch);
        w->bench = std::move(rows.bench);
        w->listsMade = true;
    }
    w->side = view::SideScreen::Substitution;
    return 1;
}

// The side screen in front closes as its own exit does.
KW_EXPORT void kw_close_side_screen(int handle) {
    if (WebMatch* w = Find(handle)) CloseSide(*w);
}

// The substitution screen's lists as they stand: {"fieldPlayers": [...], "bench": [...]}, the
// rows' texts, named as the layout names the lists.
KW_EXPORT const char* kw_substitution_lists(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "{}");
    const auto rows = [](const std::vector<std::string>& texts) {
        std::string json = "[";
        for (const std::string& text : texts) json += (json.size() > 1 ? "," : "") + JsonText(text);
        return json + ']';
    };
    return Hand(w, "{\"fieldPlayers\":" + rows(w->fieldPlayers) + ",\"bench\":" + rows(w->bench) + '}');
}

// "Заменить" with the rows selected (counted from 0, -1 for none), by the view's rule: 1 the
// two names swapped and the substitution raised (the screen closes), 0 nothing chosen (it
// stays open), 2 nobody on the bench to bring on (it closes); -1 (kw_error says why) when the
// substitution screen is not in front or a row is not in its list.
KW_EXPORT int kw_choose_substitution(int handle, int pitchRow, int benchRow) {
    WebMatch* w = Find(handle);
    if (!w) return -1;
    if (w->side != view::SideScreen::Substitution) return Refuse(-1, "substitute: the substitution screen is not open");
    const int pitchRows = int(w->fieldPlayers.size()), benchRows = int(w->bench.size());
    if (pitchRow < -1 || pitchRow >= pitchRows || benchRow < -1 || benchRow >= benchRows)
        return Refuse(-1, "substitute: the lists have rows 0.." + std::to_string(pitchRows - 1) + " and 0.." +
                              std::to_string(benchRows - 1) + " (-1: none), not " + std::to_string(pitchRow) + " and " +
                              std::to_string(benchRow));
    w->observer.Effect("Click");
    switch (view::ChooseSubstitution(benchRows, pitchRow, benchRow)) {
    case view::SubstitutionChoice::NothingChosen: return 0;
    case view::SubstitutionChoice::NobodyToBringOn:
        w->side = view::SideScreen::None;
        w->benchEmpty = true;
        return 2;
    case view::SubstitutionChoice::Substitute: break;
    }
    std::swap(w->fieldPlayers[std::size_t(pitchRow)], w->bench[std::size_t(benchRow)]);
    RaiseSubstitution(w->m, pitchRow + 1, benchRow + 1);
    w->side = view::SideScreen::None;
    return 1;
}
