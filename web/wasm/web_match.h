// One match of the page's bridge behind its handle: the engine's match with the program's
// closing rules and tick log, the view's watching over it, and what the page's face of that
// watching holds (the pause, the pace, the side screen in front, full screen and sound as the
// page reports them) with the requests it has not yet carried out. bridge.cpp makes and moves
// the matches, watch.cpp gives the page the watching and the side screens, screens.cpp the
// screens' layouts and texts. Only C types cross the boundary to the page.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/match_file.h"
#include "view/match_driver.h"
#include "view/watching.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define KW_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define KW_EXPORT extern "C"
#endif

namespace kestrava::web {

struct WebMatch;

// What the flow tells: the tick log, the headless closing rule, sound cues for the page, and
// the frame drawn at the start of each tick.
class PageObserver : public view::MatchDriver {
public:
    explicit PageObserver(WebMatch& w) : w_(w) {}
    void BannerShown(const std::string& word) override;
    void Effect(const std::string& name) override;
    void FrameDue(Match& m) override;
    void TickMoved(Match& m) override;
    void Closed() override;
    // Between two steps of the match: a new minute's chances for the chart (futures.cpp).
    void EntryRun(Match& m) override;

private:
    WebMatch& w_;
};

// What the view asks of the page: what only the page can do (its wall-clock waits, full
// screen, the zoom, sound, a caption's second) is queued as a request the page carries out;
// what is state (the pause, the pace, the side screen in front) is kept here for the page to
// read.
class PageFace : public view::WatchFace {
public:
    explicit PageFace(WebMatch& w) : w_(w) {}
    void HoldTime(bool held) override;
    double Pace() const override;
    void SetPace(double speed) override;
    void ShowCaption(const std::string& text) override;
    void ShowOverlay(std::string_view text, int fontHeight) override;
    void StartEscWait(int wallMs) override;
    void StopEscWait() override;
    view::SideScreen OpenSideScreen() const override;
    void CloseSideScreen() override;
    bool FullScreen() const override;
    void ToggleFullScreen() override;
    void StepZoom(int direction) override;
    std::optional<bool> ToggleSound() override;
    void CloseMatch() override;
    void ShowView(const Match&, bool) override {}       // the page reads what is shown when it draws
    void LookingBack(bool) override {}                  // the page hides the live banner while viewing()
    void ReplaySound(const std::string& cue) override;  // with the match's own cues
    void TacticChanged() override {}                    // the page reads the statistics when it draws

private:
    WebMatch& w_;
};

// A moment of the live match for the page's timeline: a banner as the match showed it (its
// word and event code, and the team it was for where there is one), or a tactic change.
struct TimelineMark {
    Millis time = 0;
    std::string word;
    std::string_view kind;  // goal, set-piece, substitution, tactic, period
    int team = 0;
};

struct WebMatch {
    MatchFile file;
    Match m;
    PageObserver observer{*this};  // the view's driver of the match, with the page's outputs
    PageFace face{*this};
    view::Watching watching{face};  // the pause, Esc, looking back (its time machine)
    bool headless = false;
    int closeAt = 0;
    long ticks = 0;
    bool tracing = false;
    std::string trace;                 // lines not yet taken
    std::string effects;               // cue names not yet taken, one a line
    std::vector<std::uint32_t> pitch;  // 0xAARRGGBB, PitchPictureWidth x PitchPictureHeight
    std::vector<std::uint32_t> frame;  // the frame as last drawn
    std::vector<std::uint8_t> rgba;    // the same as RGBA bytes, for the page's ImageData
    std::string header;                // the competition header as shown
    std::vector<TimelineMark> marks;   // the banners of the live match, in order

    // The page's face of the watching.
    bool held = false;  // paused
    double pace = 1;
    view::SideScreen side = view::SideScreen::None;
    bool fullScreen = false;
    bool hasSound = false;
    bool soundOn = false;
    std::string requests;  // "name<TAB>argument" lines not yet taken
    // The substitution screen's lists as they stand: with the default squad as the user has
    // swapped them (made at the first opening), with a host's squad as its sheet stands.
    std::vector<std::string> fieldPlayers;
    std::vector<std::string> bench;
    bool listsMade = false;
    bool benchEmpty = false;  // "Заменить" found nobody to bring on: the link is gone, as in the window

    // The chances chart (futures.cpp): the futures played at each new minute of the clock,
    // between two steps of the match, as the command line's --chances plays them; 0: off.
    int chartFutures = 0;
    int chartMinute = -1;    // the last minute they were played at
    std::string chartPoints;  // its points not yet taken, JSON objects joined by commas

    std::string text;  // the last string handed out

    void Request(std::string_view name, std::string_view argument = {});
    // The live match's time stands: paused, or a side screen in front.
    bool TimeHeld() const { return held || side != view::SideScreen::None; }
};

// Handle k is the k-th match opened; a handle never opened or already closed finds nothing.
WebMatch* Find(int handle);
// Keeps `s` for the page to read (until the next string handed out for the same match).
const char* Hand(WebMatch* w, std::string s);
// Refuses a call: `value` (an answer the page tells from every other) with the reason kept
// for kw_error().
void SetError(std::string reason);
template <typename T>
T Refuse(T value, std::string reason) {
    SetError(std::move(reason));
    return value;
}
// A chart point for the minute the clock shows now, unless it has one (futures.cpp).
void CountChartPoint(WebMatch& w, const Match& m);
// Runs `f`, a call that may close the match, and answers what it answers. A host's own result
// provider can fail (web/wasm/host.cpp); the match's driver has then undone the close, and
// the call answers ProviderFailed with the reason in kw_error(). Nothing else it runs throws.
constexpr int ProviderFailed = -2;
template <typename F>
int Guarded(F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return Refuse(ProviderFailed, e.what());
    }
}
// A number from the page as it reads in a message: whole numbers without a fraction.
std::string NumberText(double x);

// ---- JSON, for what the page reads as objects ---------------------------------------------

// A JSON string; the texts here are our own, so only quotes, backslashes and control
// characters need escaping.
std::string JsonText(std::string_view s);
std::string JsonBool(bool b);

}  // namespace kestrava::web
