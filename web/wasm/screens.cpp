// What the page's screens show, from the view layer as the window has it: each screen's
// layout as numbers (the page places its elements from them), the captions the match gives
// them by the layout's control names, the text styles that follow the mouse, the key table
// and the watching actions by name, and the tactics' names.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/match_events.h"
#include "engine/tactics.h"
#include "view/figures.h"
#include "view/layouts.h"
#include "view/offers.h"
#include "view/texts.h"
#include "view/watch_keys.h"
#include "view/watching.h"
#include "web_match.h"

namespace kestrava::web {

namespace {

std::string Number(int n) { return std::to_string(n); }

std::string ColourText(const view::Colour& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

std::string_view KindName(view::ControlKind kind) {
    switch (kind) {
    case view::ControlKind::Picture: return "picture";
    case view::ControlKind::PitchBox: return "pitch";
    case view::ControlKind::List: return "list";
    case view::ControlKind::Label: break;
    }
    return "label";
}

std::string_view AlignName(view::Align align) {
    switch (align) {
    case view::Align::Centre: return "centre";
    case view::Align::Right: return "right";
    case view::Align::Left: break;
    }
    return "left";
}

std::string_view PictureFile(view::PictureName picture) {
    switch (picture) {
    case view::PictureName::Pitch: return "pitch.png";
    case view::PictureName::Close: return "close.png";
    case view::PictureName::Exit: return "exit.png";
    case view::PictureName::None: break;
    }
    return "";
}

// JSON written by appending: a member's name after the comma it needs, then its value.
void Name(std::string& json, std::string_view name) {
    if (json.back() != '{' && json.back() != '[') json += ',';
    if (!name.empty()) json += JsonText(name) + ':';
}
void Put(std::string& json, std::string_view name, std::string_view text) {
    Name(json, name);
    json += JsonText(text);
}
void PutNumber(std::string& json, std::string_view name, int n) {
    Name(json, name);
    json += Number(n);
}
void PutRaw(std::string& json, std::string_view name, std::string_view raw) {
    Name(json, name);
    json += raw;
}

void PutControl(std::string& json, std::string_view name, const view::Control& c) {
    Name(json, name);
    json += '{';
    Put(json, "name", c.name);
    Put(json, "kind", KindName(c.kind));
    PutNumber(json, "left", c.left);
    PutNumber(json, "top", c.top);
    PutNumber(json, "width", c.width);
    PutNumber(json, "height", c.height);
    Put(json, "text", c.text);
    PutNumber(json, "fontHeight", c.fontHeight);
    PutRaw(json, "bold", JsonBool(c.bold));
    Put(json, "colour", ColourText(c.colour));
    Put(json, "align", AlignName(c.align));
    PutRaw(json, "fitsText", JsonBool(c.fitsText));
    PutRaw(json, "growsToText", JsonBool(c.growsToText));
    PutRaw(json, "visible", JsonBool(c.visible));
    PutRaw(json, "clickable", JsonBool(c.clickable));
    if (c.background)
        Put(json, "background", ColourText(*c.background));
    else
        PutRaw(json, "background", "null");
    Put(json, "picture", PictureFile(c.picture));
    PutNumber(json, "rowHeight", c.rowHeight);
    PutRaw(json, "rows", "[");
    for (const std::string& row : c.rows) Put(json, {}, row);
    json += "]}";
}

std::string LayoutJson(const view::ScreenLayout& s, const view::Control* caption) {
    std::string json = "{";
    Put(json, "name", s.name);
    Put(json, "title", s.title);
    PutNumber(json, "width", s.width);
    PutNumber(json, "height", s.height);
    PutNumber(json, "designDpi", s.designDpi);
    PutNumber(json, "fontHeight", s.fontHeight);
    Put(json, "colour", ColourText(s.colour));
    PutRaw(json, "navyFrame", JsonBool(s.navyFrame));
    Put(json, "navy", ColourText(view::Navy));
    PutRaw(json, "controls", "[");
    for (const view::Control& c : s.controls) PutControl(json, {}, c);
    json += ']';
    if (caption)
        PutControl(json, "caption", *caption);
    else
        PutRaw(json, "caption", "null");
    return json + '}';
}

void PutStyle(std::string& json, std::string_view name, const view::TextStyle& s) {
    PutRaw(json, name, "{");
    PutRaw(json, "bold", JsonBool(s.bold));
    PutRaw(json, "underline", JsonBool(s.underline));
    if (s.colour)
        Put(json, "colour", ColourText(*s.colour));
    else
        PutRaw(json, "colour", "null");
    json += '}';
}

// The statistics screen's captions by control name. Each figure's title label is named
// "<figure>Title" and its two values "<figure>Team1" and "<figure>Team2"; the match time's
// value is the title's name without "Title". A row whose title the layout does not hold is
// left out, and the page's test finds it missing.
std::string StatisticsCaptions(const Match& m) {
    const view::ScreenLayout layout = view::StatisticsScreenLayout();
    const auto stemOf = [&layout](std::string_view title) -> std::string {
        for (const view::Control& c : layout.controls) {
            const std::string_view name = c.name;
            if (c.text == title && name.size() > 5 && name.substr(name.size() - 5) == "Title")
                return std::string(name.substr(0, name.size() - 5));
        }
        return {};
    };
    const view::MatchFigures f = view::FiguresOf(m);
    std::string json = "{";
    for (const view::FigureRow& row : f.rows) {
        const std::string stem = stemOf(row.title);
        if (stem.empty()) continue;
        Put(json, stem + "Team1", row.team1);
        Put(json, stem + "Team2", row.team2);
    }
    const std::string time = stemOf(f.timeTitle);
    if (!time.empty()) Put(json, time, f.time);
    return json + '}';
}

}  // namespace

}  // namespace kestrava::web

using namespace kestrava;
using namespace kestrava::web;

// A screen's layout as JSON (0 the match screen, 1 the statistics screen, 2 the substitution
// screen, 3 the banner): its size in design pixels at its design resolution, its colour and
// frame, and its controls in the order they are made, each with its place, size, design text,
// font, colour, alignment and whether it starts visible and takes clicks; a side screen also
// has the caption that answers a key over it. Null for any other number.
KW_EXPORT const char* kw_layout(int screen) {
    std::string json;
    switch (screen) {
    case 0: json = LayoutJson(view::MatchScreenLayout(), nullptr); break;
    case 1: {
        const view::Control caption = view::StatisticsCaptionControl();
        json = LayoutJson(view::StatisticsScreenLayout(), &caption);
        break;
    }
    case 2: {
        const view::Control caption = view::SubstitutionCaptionControl();
        json = LayoutJson(view::SubstitutionScreenLayout(), &caption);
        break;
    }
    case 3: json = LayoutJson(view::BannerLayout(), nullptr); break;
    default: json = "null"; break;
    }
    return Hand(nullptr, std::move(json));
}

// The styles of the texts that follow the mouse: a link plain and hot, a text button plain
// and hot (a colour of null leaves the colour as it is).
KW_EXPORT const char* kw_text_styles() {
    std::string json = "{";
    PutStyle(json, "linkPlain", view::LinkPlain);
    PutStyle(json, "linkHot", view::LinkHot);
    PutStyle(json, "buttonPlain", view::ButtonPlain);
    PutStyle(json, "buttonHot", view::ButtonHot);
    return Hand(nullptr, json + '}');
}

// The watching's key table and actions as JSON: "actions" by name, "keys" (the named keys'
// codes), "modifiers" (their bits), "bindings" [key, modifier rule, action] in the table's
// order (first match wins; rules any, none, control, not-control), the paces, and the wall
// times of a caption and of the wait for a second Esc.
KW_EXPORT const char* kw_watch_table() {
    using A = view::WatchAction;
    const std::pair<const char*, A> actions[] = {
        {"Pause", A::Pause},
        {"Faster", A::Faster},
        {"Slower", A::Slower},
        {"ZoomIn", A::ZoomIn},
        {"ZoomOut", A::ZoomOut},
        {"FullScreen", A::FullScreen},
        {"Sound", A::Sound},
        {"Escape", A::Escape},
        {"StepBack", A::StepBack},
        {"StepForward", A::StepForward},
        {"ToWalkOn", A::ToWalkOn},
        {"ToLive", A::ToLive},
        {"PreviousMoment", A::PreviousMoment},
        {"NextMoment", A::NextMoment},
        {"ReplayGoal", A::ReplayGoal},
        {"ChancesLine", A::ChancesLine},
        {"CommentaryLine", A::CommentaryLine},
        {"TacticStorm", A::TacticStorm},
        {"TacticAttack", A::TacticAttack},
        {"TacticDefence", A::TacticDefence},
        {"TacticFortress", A::TacticFortress},
    };
    std::string json = "{";
    PutRaw(json, "actions", "{");
    for (const auto& [name, action] : actions) PutNumber(json, name, int(action));
    const std::pair<const char*, int> keys[] = {
        {"Escape", view::KeyEscape}, {"F11", view::KeyF11},           {"Left", view::KeyLeft},
        {"Right", view::KeyRight},   {"Home", view::KeyHome},         {"End", view::KeyEnd},
        {"PageUp", view::KeyPageUp}, {"PageDown", view::KeyPageDown},
    };
    json += '}';
    PutRaw(json, "keys", "{");
    for (const auto& [name, key] : keys) PutNumber(json, name, key);
    json += '}';
    PutRaw(json, "modifiers", "{");
    PutNumber(json, "Shift", view::ModShift);
    PutNumber(json, "Control", view::ModControl);
    PutNumber(json, "Alt", view::ModAlt);
    PutNumber(json, "Meta", view::ModMeta);
    PutNumber(json, "Other", view::ModOther);
    json += '}';
    PutRaw(json, "bindings", "[");
    for (const view::KeyBinding& b : view::WatchKeyTable()) {
        std::string_view rule = "any";
        switch (b.modifiers) {
        case view::ModifierRule::None: rule = "none"; break;
        case view::ModifierRule::Control: rule = "control"; break;
        case view::ModifierRule::NotControl: rule = "not-control"; break;
        case view::ModifierRule::Any: break;
        }
        PutRaw(json, {}, "[");
        PutNumber(json, {}, b.key);
        Put(json, {}, rule);
        PutNumber(json, {}, int(b.action));
        json += ']';
    }
    json += ']';
    PutRaw(json, "paces", "[");
    for (double pace : view::kPaceSteps) PutRaw(json, {}, NumberText(pace));
    json += ']';
    PutNumber(json, "captionMs", view::kCaptionWallMs);
    PutNumber(json, "escWaitMs", view::kEscWaitWallMs);
    json += '}';
    return Hand(nullptr, std::move(json));
}

// The tactics: [{"key": "storm", "name": "Штурм"}, ...] by code, the keys as match files and
// the address spell them, the names as the screens show them.
KW_EXPORT const char* kw_tactics() {
    std::string json = "[";
    for (int code = 0; code < TacticCount; ++code) {
        PutRaw(json, {}, "{");
        Put(json, "key", TacticKey(code));
        Put(json, "name", view::TacticName(code));
        json += '}';
    }
    return Hand(nullptr, json + ']');
}

// What a screen shows of the match (0 the match screen, 1 the statistics screen), the past
// while looking back, as JSON: "captions" by control name, and for the match screen which of
// its links and captions are "visible" now and the "banner" word (null when none is shown:
// the live banner waits while the past is shown), then the live "score", the user's team's
// "tactic", "paused", "sound", and whether the pause, the tactics and looking back work now.
// The caption over the pitch comes as a request (kw_take_requests).
KW_EXPORT const char* kw_screen(int handle, int screen) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "null");
    const bool past = w->watching.LookingBack();
    const Match& shown = w->watching.Shown();
    if (screen == 1) return Hand(w, "{\"captions\":" + StatisticsCaptions(shown) + '}');
    if (screen != 0) return Hand(w, "null");
    std::string json = "{";
    PutRaw(json, "captions", "{");
    Put(json, "competitionHeader", w->header);
    Put(json, "clock", view::ClockText(shown.Flow.shownMinute));
    Put(json, "scoreTeam1", view::ScoreText(shown, 1));
    Put(json, "scoreTeam2", view::ScoreText(shown, 2));
    Put(json, "walkCounter", view::WalkCounterText(shown.Flow.walking));
    Put(json, "replayCaption", past ? view::ReplayCaption(shown) : std::string());
    json += '}';
    const Match& live = w->m;
    PutRaw(json, "visible", "{");
    PutRaw(json, "statisticsLink", JsonBool(view::StatisticsOffered(live)));
    PutRaw(json, "substitutionsLink", JsonBool(view::SubstitutionsOffered(live) && !w->benchEmpty));
    PutRaw(json, "replayCaption", JsonBool(past));
    json += '}';
    if (!past && live.Flow.bannerUp)
        Put(json, "banner", live.Flow.bannerWord);
    else
        PutRaw(json, "banner", "null");
    // What the page's own controls show: the live score (the tab's title), the user's team's
    // tactic, the pause and the sound, and what the watching's actions can do now.
    PutRaw(json, "score", "[");
    PutNumber(json, {}, DisplayedGoals(live, 1));
    PutNumber(json, {}, DisplayedGoals(live, 2));
    json += ']';
    PutNumber(json, "tactic", UserTeam(live) == 1 ? live.Tactic1 : live.Tactic2);
    PutRaw(json, "paused", JsonBool(w->watching.Paused()));
    PutRaw(json, "sound", JsonBool(w->soundOn));
    PutRaw(json, "pauseWorks", JsonBool(view::PauseWorks(live)));
    PutRaw(json, "tacticsWork", JsonBool(view::TacticKeysWork(live)));
    PutRaw(json, "lookingBackWorks", JsonBool(view::LookingBackWorks(live)));
    return Hand(w, json + '}');
}

// The live match's moments for the page's timeline, as JSON: "live" (the live match's time)
// and "marks" in time order, each with its "time", "kind" (goal, set-piece, substitution,
// tactic, or period for the kick-off, extra time and the finish), the "word" its banner showed
// (a tactic change: the tactic's name) and the "team" it was for (0: none).
KW_EXPORT const char* kw_timeline(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "null");
    std::vector<TimelineMark> marks = w->marks;
    for (const MatchEventRecord& e : w->m.Events)
        if (e.kind == MatchEventKind::Tactic) marks.push_back({e.time, view::TacticName(e.tactic), "tactic", e.team});
    std::stable_sort(marks.begin(), marks.end(),
                     [](const TimelineMark& a, const TimelineMark& b) { return a.time < b.time; });
    std::string json = "{";
    PutRaw(json, "live", std::to_string(w->m.Time.Now()));
    PutRaw(json, "marks", "[");
    for (const TimelineMark& mark : marks) {
        PutRaw(json, {}, "{");
        PutRaw(json, "time", std::to_string(mark.time));
        Put(json, "kind", mark.kind);
        Put(json, "word", mark.word);
        PutNumber(json, "team", mark.team);
        json += '}';
    }
    return Hand(w, json + "]}");
}

// The competition header a match of this competition (cup 1, league 0) and round would show,
// for the page's choices before a match.
KW_EXPORT const char* kw_competition_header(int cup, int round) {
    Match m;
    m.CompetitionMode = cup ? cmCup : cmLeague;
    m.RoundCode = round;
    return Hand(nullptr, view::CompetitionHeader(m, view::DesignCompetitionHeader()));
}
