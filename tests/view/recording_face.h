// A face for the view's tests: it does what a window would do with the view's requests as
// plain state (held or not, the pace, full screen, the side screen in front, the sound) and
// writes each request as one line, so a test reads what an action did.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "view/texts.h"
#include "view/watching.h"

namespace kestrava::testing {

class RecordingFace : public view::WatchFace {
public:
    std::vector<std::string> log;  // the requests since the last Take()
    bool held = false;
    double pace = 1;
    bool fullScreen = false;
    view::SideScreen side = view::SideScreen::None;
    bool hasSound = true;
    bool soundOn = false;
    std::string overlay;
    int overlayHeight = 0;
    bool escWaiting = false;
    bool matchClosed = false;
    bool past = false;               // between LookingBack(true) and LookingBack(false)
    std::vector<Millis> shownTimes;  // the time of each match shown
    std::string replayCaption;       // as the last past shown would have it
    std::string chancesLine, commentaryLine;  // as shown (empty: hidden)
    bool awaitingFigures = false;
    bool hasLines = true;

    // The lines logged since the last call, and a fresh log.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(log);
        return lines;
    }

    void HoldTime(bool h) override {
        held = h;
        log.push_back(h ? "hold" : "release");
    }
    double Pace() const override { return pace; }
    void SetPace(double speed) override {
        pace = speed;
        log.push_back("pace " + view::PaceText(speed));
    }
    void ShowCaption(const std::string& text) override { log.push_back("caption " + text); }
    void ShowOverlay(std::string_view text, int fontHeight) override {
        overlay = std::string(text);
        overlayHeight = fontHeight;
        log.push_back("overlay '" + overlay + "' " + std::to_string(fontHeight));
    }
    void StartEscWait(int wallMs) override {
        escWaiting = true;
        log.push_back("esc wait " + std::to_string(wallMs));
    }
    void StopEscWait() override {
        escWaiting = false;
        log.push_back("esc wait stopped");
    }
    view::SideScreen OpenSideScreen() const override { return side; }
    void CloseSideScreen() override {
        side = view::SideScreen::None;
        log.push_back("side screen closed");
    }
    bool FullScreen() const override { return fullScreen; }
    void ToggleFullScreen() override {
        fullScreen = !fullScreen;
        log.push_back(fullScreen ? "full screen" : "window");
    }
    void StepZoom(int direction) override { log.push_back(direction > 0 ? "zoom in" : "zoom out"); }
    std::optional<bool> ToggleSound() override {
        if (!hasSound) return std::nullopt;
        soundOn = !soundOn;
        return soundOn;
    }
    void CloseMatch() override {
        matchClosed = true;
        log.push_back("close match");
    }
    void ShowView(const Match& shown, bool isPast) override {
        shownTimes.push_back(shown.Time.Now());
        if (isPast) replayCaption = view::ReplayCaption(shown);
        log.push_back(isPast ? "show past" : "show live");
    }
    void LookingBack(bool isPast) override {
        past = isPast;
        log.push_back(isPast ? "looking back" : "live again");
    }
    void ReplaySound(const std::string& cue) override { log.push_back("replay sound " + cue); }
    void TacticChanged() override { log.push_back("tactic shown"); }
    bool HasLines() const override { return hasLines; }
    void ShowLine(view::InfoLine line, std::string_view text) override {
        const bool chances = line == view::InfoLine::Chances;
        (chances ? chancesLine : commentaryLine) = std::string(text);
        log.push_back(std::string(chances ? "chances line '" : "commentary line '") + std::string(text) + "'");
    }
    void AwaitFigures(bool waiting) override {
        awaitingFigures = waiting;
        log.push_back(waiting ? "await figures" : "figures awaited");
    }
};

}  // namespace kestrava::testing
