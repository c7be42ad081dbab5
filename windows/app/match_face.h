// The Win32 face of a watched match: the match screen, the banner and the two side screens
// as Win32 windows (screen_window.h), driven by the layer that says what is shown and what
// the user's watching actions do (src/view). The face only translates: Windows
// messages (keys, clicks, hovers, timers, the window manager's close) become the layer's
// actions or the engine's inputs, and what the match tells (banners, clock, goals, links,
// frames, sounds, the end) is drawn as the layer's texts and the renderer's pixels. What only
// Windows can do stays here: pacing the match's time against the wall clock, modality, the
// zoom and full screen, the sound device, the settings file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "screen_window.h"
#include "settings.h"
#include "sound_output.h"
#include "view/watching.h"

namespace kestrava::win {

struct FaceOptions {
    double speed = 1;         // the pace at the start (0.25 .. 16)
    std::optional<int> zoom;  // --zoom for this run only; else the saved zoom or the first run's
    bool sound = false;       // --sound: on whatever the setting says
    // The window's clock stops for good once this many ticks have run (the picture then stands
    // at that tick, with nothing laid over it): a frame to compare with the Linux program's.
    std::optional<std::int64_t> holdAtTick;
    // Every change of what the screens show, a line each (screen_window.h), for the tests.
    std::wstring screenLog;
};

class MatchFace : public RelayObserver, public view::WatchFace {
public:
    // `next` hears everything the match tells after the face (a tick log); may be null.
    MatchFace(Match& m, ResultProvider provider, const FaceOptions& options, FlowObserver* next);
    ~MatchFace() override;

    // Shows the match screen and runs the message loop until the match screen has closed.
    void Run();

    // ---- What the match tells ------------------------------------------------------------------
    void BannerShown(const std::string& word) override;
    void BannerHidden() override;
    void Effect(const std::string& name) override;
    void ClockShown(int minute) override;
    void GoalsShown(int team) override;
    void LinkShown(FlowLink link, bool visible) override;
    void WalkCounter(int walking) override;
    void FrameDue(Match& m) override;
    void Closed() override;

    // ---- What the layer asks of the face ---------------------------------------------------------
    void HoldTime(bool held) override;
    double Pace() const override { return pace_; }
    void SetPace(double speed) override;
    void ShowCaption(const std::string& text) override;
    void ShowOverlay(std::string_view text, int fontHeight) override;
    void StartEscWait(int wallMs) override;
    void StopEscWait() override;
    view::SideScreen OpenSideScreen() const override;
    void CloseSideScreen() override;
    bool FullScreen() const override { return fullScreen_; }
    void ToggleFullScreen() override;
    void StepZoom(int direction) override;
    std::optional<bool> ToggleSound() override;
    void CloseMatch() override;
    void ShowView(const Match& shown, bool past) override;
    void LookingBack(bool past) override;
    void ReplaySound(const std::string& cue) override;
    void TacticChanged() override;
    bool HasLines() const override { return true; }
    void ShowLine(view::InfoLine line, std::string_view text) override;
    void AwaitFigures(bool waiting) override;

private:
    // The pace: the match's time against the wall clock, held by the pause and the side screens.
    Millis ClockNow() const;
    void Anchor();
    void PaceTimer();
    void RenderFrame();
    void PaintPitch(HDC dc, const RECT& place);
    void ShowBanner();
    bool Key(UINT vk, bool repeat);
    int StartZoom() const;
    HMONITOR Monitor() const;
    void ApplyZoomEverywhere();
    ScreenWindow* FrontScreen();

    // Clicks, hovers and the screens' own handlers.
    bool ClickTaken();  // false while a banner is up or just after a side screen closed
    void MatchClicked(std::string_view control);
    void MatchHovered(std::string_view control);
    void StatisticsLinkClicked();
    void SubstitutionsLinkClicked();
    void ShowSideScreen(ScreenWindow& screen);
    void SideScreenClosed(ScreenWindow& screen);
    void ShowFigures();
    void StatisticsExitClicked();
    void SubstituteClicked();
    void SubstitutionExitClicked();
    void SubstitutionHovered(std::string_view control);
    void Shutdown();
    static LRESULT CALLBACK TimerWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);

    Match& m_;
    ResultProvider provider_;
    FaceOptions options_;
    view::Watching watching_;
    Settings settings_;
    SoundOutput sound_;

    HWND startup_ = nullptr;  // the program's main window: hidden, it owns the timers
    std::unique_ptr<ScreenWindow> matchScreen_;
    std::unique_ptr<ScreenWindow> statistics_;
    std::unique_ptr<ScreenWindow> substitution_;
    std::unique_ptr<ScreenWindow> banner_;
    bool statisticsCaption_ = false;
    bool substitutionCaption_ = false;

    std::string header_;  // the competition header as last shown
    std::vector<std::uint32_t> frame_;
    bool frameDirty_ = false;
    std::wstring overlay_;
    int overlayHeight_ = 0;

    double pace_ = 1;
    int holds_ = 0;
    Millis anchorTime_ = 0;        // the match time at the anchor ...
    std::int64_t anchorWall_ = 0;  // ... and the wall clock then (performance counter)
    std::int64_t wallFrequency_ = 1;
    std::int64_t madeAt_ = 0;  // the wall clock when the face was made (the screen log's times)
    Millis stepped_ = 0;       // the match time the pace steps have reached
    bool running_ = true;
    bool heldAtTick_ = false;

    int zoom_ = 1;
    int windowZoom_ = 1;  // the zoom to go back to when full screen ends
    bool fullScreen_ = false;
    ULONGLONG sideScreenClosedAt_ = 0;
    bool done_ = false;
    FILE* screenLog_ = nullptr;
    void LogShown(const std::string& line);
};

}  // namespace kestrava::win
