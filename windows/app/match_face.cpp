// The Win32 face of a watched match: the screens, the pace, drawing, what the match tells,
// what the layer asks of the face, and closing. The input is in match_input.cpp.
#include "match_face.h"

#include <algorithm>
#include <cmath>

#include "engine/match_events.h"
#include "render/draw_entity.h"
#include "view/layouts.h"
#include "view/texts.h"

namespace kestrava::win {

namespace {

constexpr wchar_t kStartupClass[] = L"KestravaStartup";
constexpr UINT_PTR kPaceTimer = 1;
constexpr UINT_PTR kCaptionTimer = 2;
constexpr UINT_PTR kEscTimer = 3;
constexpr UINT_PTR kFiguresTimer = 4;  // looks for the chances' figures while they are worked out
constexpr UINT kPaceTimerMs = 10;  // the first wait; then until the next step is due
constexpr UINT kHeldTimerMs = 50;  // while the clock is held
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;
constexpr int kMaxFullScreenZoom = 8;
constexpr int kMatchDesignDpi = 120;
// A stalled machine does not make the match race afterwards: at most this much match time
// is caught up at once, the rest is let go (as a paused clock would).
constexpr Millis kMostCaughtUp = 2000;

std::int64_t WallNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int LargestZoomFitting(SIZE content, SIZE area, int maxZoom) {
    if (content.cx <= 0 || content.cy <= 0) return kMinZoom;
    const int z = std::min(area.cx / content.cx, area.cy / content.cy);
    return std::clamp(z, kMinZoom, std::max(kMinZoom, maxZoom));
}

SIZE MonitorSize(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    return SIZE{info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top};
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

MatchFace::MatchFace(Match& m, ResultProvider provider, const FaceOptions& options, FlowObserver* next)
    : RelayObserver(next), m_(m), provider_(std::move(provider)), options_(options), watching_(*this) {
    pace_ = options.speed;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    wallFrequency_ = std::max<std::int64_t>(1, frequency.QuadPart);
    madeAt_ = WallNow();

    // The start-up window: the program's main window, never shown (the match screen is what
    // the user sees); it carries the program's title and its timers.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TimerWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kStartupClass;
    RegisterClassExW(&wc);
    startup_ = CreateWindowExW(0, kStartupClass, L"Kestrava", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 363,
                               122, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(startup_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    matchScreen_ = std::make_unique<ScreenWindow>(view::MatchScreenLayout(), nullptr, true);
    const HWND owner = matchScreen_->Handle();
    substitution_ = std::make_unique<ScreenWindow>(view::SubstitutionScreenLayout(), owner, false);
    statistics_ = std::make_unique<ScreenWindow>(view::StatisticsScreenLayout(), owner, false);
    banner_ = std::make_unique<ScreenWindow>(view::BannerLayout(), owner, false);
    if (!options.screenLog.empty()) screenLog_ = _wfopen(options.screenLog.c_str(), L"wb");
    for (ScreenWindow* screen : {matchScreen_.get(), substitution_.get(), statistics_.get(), banner_.get()}) {
        if (screenLog_) screen->OnShown = [this](const std::string& line) { LogShown(line); };
        screen->OnKey = [this](UINT vk, bool repeat) { return Key(vk, repeat); };
        screen->OnCloseAsked = [this, screen] {
            if (screen == matchScreen_.get())
                Shutdown();
            else if (screen == statistics_.get())
                StatisticsExitClicked();
            else if (screen == substitution_.get())
                SubstitutionExitClicked();
        };
    }
    matchScreen_->OnClick = [this](std::string_view c) { MatchClicked(c); };
    matchScreen_->OnHover = [this](std::string_view c) { MatchHovered(c); };
    matchScreen_->OnPaintPitch = [this](HDC dc, const RECT& place) { PaintPitch(dc, place); };
    statistics_->OnClick = [this](std::string_view c) {
        if (c == "exitButton") StatisticsExitClicked();
    };
    substitution_->OnClick = [this](std::string_view c) {
        if (c == "substituteButton") SubstituteClicked();
        if (c == "exitButton") SubstitutionExitClicked();
    };
    substitution_->OnHover = [this](std::string_view c) { SubstitutionHovered(c); };
    substitution_->OnListHover = [this](std::string_view) { SubstitutionHovered({}); };

    const Picture pitch = PictureOf(view::PictureName::Pitch);
    frame_.assign(pitch.pixels, pitch.pixels + std::size_t(pitch.width) * pitch.height);
    header_ = view::DesignCompetitionHeader();

    const bool soundOn = options.sound || settings_.Bool("sound/enabled").value_or(false);
    sound_.SetEnabled(soundOn);

    zoom_ = windowZoom_ = StartZoom();
    ApplyZoomEverywhere();
    watching_.Watch(m_, provider_);
}

MatchFace::~MatchFace() {
    if (startup_) DestroyWindow(startup_);
    if (screenLog_) std::fclose(screenLog_);
}

// With the match's tick and the wall clock's milliseconds since the face was made, so a test
// can tell when a caption came, and that the match never ran ahead of its pace.
void MatchFace::LogShown(const std::string& line) {
    const long long wallMs = (WallNow() - madeAt_) * 1000 / wallFrequency_;
    std::fprintf(screenLog_, "%lld %lld %s\n", static_cast<long long>(m_.Flow.ticks), wallMs, line.c_str());
    std::fflush(screenLog_);
}

HMONITOR MatchFace::Monitor() const {
    const HWND window = matchScreen_ ? matchScreen_->Handle() : nullptr;
    return window ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                  : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

// --zoom when given; else the zoom saved last time, else the first run's (the largest at which
// the match screen takes at most half the screen's height); never larger than fits the screen.
int MatchFace::StartZoom() const {
    const SIZE base = matchScreen_->BaseSize();
    const SIZE screen = MonitorSize(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const int fits = LargestZoomFitting(base, screen, kMaxZoom);
    if (options_.zoom && *options_.zoom >= kMinZoom && *options_.zoom <= kMaxZoom) return *options_.zoom;
    const int first = std::min(std::max(1, int(screen.cy / 2 / std::max<LONG>(1, base.cy))), fits);
    return std::min(settings_.Int("view/zoom", kMinZoom, kMaxZoom).value_or(first), fits);
}

void MatchFace::ApplyZoomEverywhere() {
    const HMONITOR monitor = Monitor();
    matchScreen_->ApplyZoom(zoom_, monitor, fullScreen_);
    for (ScreenWindow* screen : {substitution_.get(), statistics_.get(), banner_.get()})
        screen->ApplyZoom(zoom_, monitor, false);
}

// ---- Running ----------------------------------------------------------------------------------

void MatchFace::Run() {
    header_ = view::CompetitionHeader(m_, header_);
    matchScreen_->SetText("competitionHeader", header_);
    ShowMatch(m_, *this);
    watching_.Follow();
    matchScreen_->Show(true);
    RenderFrame();
    // The pace's clock starts at the match's time now, from this moment of the wall clock.
    anchorTime_ = stepped_ = m_.Time.Now();
    anchorWall_ = WallNow();
    SetTimer(startup_, kPaceTimer, kPaceTimerMs, nullptr);
    MSG msg;
    while (!done_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK MatchFace::TimerWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    auto* face = reinterpret_cast<MatchFace*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (face && message == WM_TIMER) {
        switch (w) {
        case kPaceTimer: face->PaceTimer(); return 0;
        case kCaptionTimer:
            KillTimer(hwnd, kCaptionTimer);
            face->matchScreen_->SetVisible("speedBadge", false);
            face->statistics_->SetVisible("LblCaption", false);
            face->substitution_->SetVisible("LblCaption", false);
            return 0;
        case kEscTimer:
            KillTimer(hwnd, kEscTimer);
            face->watching_.EscWaitOver();
            return 0;
        case kFiguresTimer: face->watching_.FiguresDue(); return 0;
        default: break;
        }
    }
    if (face && message == WM_CLOSE) {
        face->Shutdown();
        return 0;
    }
    return DefWindowProcW(hwnd, message, w, l);
}

Millis MatchFace::ClockNow() const {
    if (holds_ > 0) return anchorTime_;
    const double wallMs = double(WallNow() - anchorWall_) * 1000.0 / double(wallFrequency_);
    return anchorTime_ + Millis(std::floor(wallMs * pace_));
}

void MatchFace::Anchor() {
    anchorTime_ = ClockNow();
    anchorWall_ = WallNow();
}

// The match's time moves on by whole ticks, as far as the wall clock at the pace has come.
void MatchFace::PaceTimer() {
    if (done_) return;
    Millis now = ClockNow();
    if (now - stepped_ > kMostCaughtUp) {
        stepped_ = now - kMostCaughtUp;
    }
    while (running_ && !done_ && !heldAtTick_ && stepped_ + TickMs <= now) {
        stepped_ += TickMs;
        running_ = watching_.PaceStep(*this);
        if (options_.holdAtTick && m_.Flow.ticks >= *options_.holdAtTick && !watching_.LookingBack()) {
            heldAtTick_ = true;
            HoldTime(true);
            if (screenLog_) LogShown("matchScreen pitchView held");
        }
        now = ClockNow();
    }
    if (frameDirty_ && !done_) {
        RenderFrame();
        frameDirty_ = false;
    }
    if (!running_) {
        KillTimer(startup_, kPaceTimer);
        return;
    }
    // Woken when the next step is due at the pace (a held clock is looked at now and then),
    // not more often: an idle wait costs nothing.
    const double untilNext = double(stepped_ + TickMs - ClockNow()) / pace_;
    const UINT wait = holds_ > 0 ? kHeldTimerMs : UINT(std::clamp(std::ceil(untilNext), 1.0, double(TickMs)));
    SetTimer(startup_, kPaceTimer, wait, nullptr);
}

// ---- Drawing the pitch ------------------------------------------------------------------------

void MatchFace::RenderFrame() {
    const Picture pitch = PictureOf(view::PictureName::Pitch);
    std::copy(pitch.pixels, pitch.pixels + frame_.size(), frame_.begin());
    DrawEntities(watching_.Shown(), PixelBuffer{frame_.data(), pitch.width, pitch.height, pitch.width});
    matchScreen_->Repaint("pitchView");
}

void MatchFace::PaintPitch(HDC dc, const RECT& place) {
    const Picture pitch = PictureOf(view::PictureName::Pitch);
    const int z = matchScreen_->Zoom();
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = pitch.width;
    bmi.bmiHeader.biHeight = -pitch.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);  // each pixel a z x z block, no smoothing
    StretchDIBits(dc, place.left, place.top, pitch.width * z, pitch.height * z, 0, 0, pitch.width, pitch.height,
                  frame_.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    if (overlay_.empty()) return;
    // White text with a black outline, readable on the grass and on the white lines alike.
    HFONT font = CreateFontW(-z * Scaled(overlayHeight_, kMatchDesignDpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, overlay_.c_str(), int(overlay_.size()), &extent);
    const int x = place.left + (pitch.width * z - extent.cx) / 2;
    const int y = place.top + (pitch.height * z - extent.cy) / 2;
    SetBkMode(dc, TRANSPARENT);
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen =
        ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(3 * z), &black, 0, nullptr);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, white);
    BeginPath(dc);
    TextOutW(dc, x, y, overlay_.c_str(), int(overlay_.size()));
    EndPath(dc);
    StrokePath(dc);
    BeginPath(dc);
    TextOutW(dc, x, y, overlay_.c_str(), int(overlay_.size()));
    EndPath(dc);
    FillPath(dc);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(white);
    DeleteObject(pen);
    DeleteObject(font);
}

// ---- What the match tells -----------------------------------------------------------------------

void MatchFace::BannerShown(const std::string& word) {
    banner_->SetText("word", word);
    banner_->ApplyZoom(zoom_, Monitor(), false);
    if (!watching_.LookingBack()) ShowBanner();
    RelayObserver::BannerShown(word);
}

// The banner comes up with the match's events, wherever the user is, and never takes the
// keyboard. While the user works in another program it is not put on top of everything: it
// lies just above the match screen, as the match screen lies among the user's windows.
void MatchFace::ShowBanner() {
    const HWND front = GetForegroundWindow();
    bool ours = false;
    for (ScreenWindow* screen : {matchScreen_.get(), statistics_.get(), substitution_.get(), banner_.get()})
        ours = ours || screen->Handle() == front;
    const HWND banner = banner_->Handle();
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (ours) {
        SetWindowPos(banner, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    } else {
        SetWindowPos(banner, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
        const HWND above = GetWindow(matchScreen_->Handle(), GW_HWNDPREV);
        SetWindowPos(banner, above ? above : HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    }
    banner_->Show(false);
}

void MatchFace::BannerHidden() {
    banner_->Hide();
    RelayObserver::BannerHidden();
}

void MatchFace::Effect(const std::string& name) {
    sound_.Play(name);
    RelayObserver::Effect(name);
}

void MatchFace::ClockShown(int minute) {
    matchScreen_->SetText("clock", view::ClockText(minute));
    RelayObserver::ClockShown(minute);
}

void MatchFace::GoalsShown(int team) {
    matchScreen_->SetText(team == 2 ? "scoreTeam2" : "scoreTeam1", view::ScoreText(m_, team));
    RelayObserver::GoalsShown(team);
}

void MatchFace::LinkShown(FlowLink link, bool visible) {
    matchScreen_->SetVisible(link == FlowLink::Statistics ? "statisticsLink" : "substitutionsLink", visible);
    RelayObserver::LinkShown(link, visible);
}

void MatchFace::WalkCounter(int walking) {
    matchScreen_->SetText("walkCounter", view::WalkCounterText(walking));
    RelayObserver::WalkCounter(walking);
}

void MatchFace::FrameDue(Match& m) {
    frameDirty_ = true;
    RelayObserver::FrameDue(m);
}

void MatchFace::Closed() {
    RelayObserver::Closed();
    Shutdown();
}

// ---- What the layer asks ------------------------------------------------------------------------

void MatchFace::HoldTime(bool held) {
    Anchor();
    holds_ = std::max(0, holds_ + (held ? 1 : -1));
    anchorWall_ = WallNow();
}

void MatchFace::SetPace(double speed) {
    Anchor();
    pace_ = speed;
}

ScreenWindow* MatchFace::FrontScreen() {
    if (substitution_->Showing()) {
        if (!substitutionCaption_) substitution_->AddControl(view::SubstitutionCaptionControl());
        substitutionCaption_ = true;
        return substitution_.get();
    }
    if (statistics_->Showing()) {
        if (!statisticsCaption_) statistics_->AddControl(view::StatisticsCaptionControl());
        statisticsCaption_ = true;
        return statistics_.get();
    }
    return matchScreen_.get();
}

void MatchFace::ShowCaption(const std::string& text) {
    matchScreen_->SetVisible("speedBadge", false);
    statistics_->SetVisible("LblCaption", false);
    substitution_->SetVisible("LblCaption", false);
    ScreenWindow* front = FrontScreen();
    const char* name = front == matchScreen_.get() ? "speedBadge" : "LblCaption";
    front->SetText(name, text);
    front->SetVisible(name, true);
    SetTimer(startup_, kCaptionTimer, view::kCaptionWallMs, nullptr);
}

void MatchFace::ShowOverlay(std::string_view text, int fontHeight) {
    std::wstring wide = Wide(text);
    if (wide == overlay_ && fontHeight == overlayHeight_) return;
    overlay_ = std::move(wide);
    overlayHeight_ = fontHeight;
    if (screenLog_) LogShown("matchScreen pitchView overlay " + std::string(text));
    matchScreen_->Repaint("pitchView");
}

void MatchFace::StartEscWait(int wallMs) { SetTimer(startup_, kEscTimer, UINT(wallMs), nullptr); }

void MatchFace::StopEscWait() { KillTimer(startup_, kEscTimer); }

// The chances line and the commentary line: labels of the match screen's layout.
void MatchFace::ShowLine(view::InfoLine line, std::string_view text) {
    const char* name = line == view::InfoLine::Chances ? "chancesLine" : "commentaryLine";
    matchScreen_->SetText(name, text);
    matchScreen_->SetVisible(name, !text.empty());
}

// The wall clock's timer: the figures are worked out in wall time, whatever the pace.
void MatchFace::AwaitFigures(bool waiting) {
    if (waiting)
        SetTimer(startup_, kFiguresTimer, view::kFiguresPollWallMs, nullptr);
    else
        KillTimer(startup_, kFiguresTimer);
}

view::SideScreen MatchFace::OpenSideScreen() const {
    if (statistics_->Showing()) return view::SideScreen::Statistics;
    if (substitution_->Showing()) return view::SideScreen::Substitution;
    return view::SideScreen::None;
}

void MatchFace::CloseSideScreen() {
    if (statistics_->Showing())
        StatisticsExitClicked();
    else if (substitution_->Showing())
        SubstitutionExitClicked();
}

void MatchFace::ToggleFullScreen() {
    if (!fullScreen_) {
        windowZoom_ = zoom_;
        fullScreen_ = true;
        zoom_ = LargestZoomFitting(matchScreen_->BaseSize(), MonitorSize(Monitor()), kMaxFullScreenZoom);
    } else {
        fullScreen_ = false;
        zoom_ = windowZoom_;
    }
    ApplyZoomEverywhere();
}

void MatchFace::StepZoom(int direction) {
    if (fullScreen_) return;  // full screen has its own zoom: the largest that fits
    const int fits = LargestZoomFitting(matchScreen_->BaseSize(), MonitorSize(Monitor()), kMaxZoom);
    const int next = std::clamp(zoom_ + (direction > 0 ? 1 : -1), kMinZoom, kMaxZoom);
    if (next == zoom_ || (next > zoom_ && next > fits)) return;  // a window larger than the screen helps nobody
    settings_.Set("view/zoom", std::to_string(next));            // on disk before the window shows it
    zoom_ = windowZoom_ = next;
    ApplyZoomEverywhere();
}

std::optional<bool> MatchFace::ToggleSound() {
    const bool on = !sound_.Enabled();
    sound_.SetEnabled(on);
    settings_.Set("sound/enabled", on ? "true" : "false");
    return on;
}

void MatchFace::CloseMatch() {
    if (!m_.Flow.closed) ClickClose(m_, *this, provider_);  // its hand-back closes the screen (Closed)
    Shutdown();
}

void MatchFace::ShowView(const Match& shown, bool past) {
    matchScreen_->SetText("clock", view::ClockText(shown.Flow.shownMinute));
    matchScreen_->SetText("scoreTeam1", view::ScoreText(shown, 1));
    matchScreen_->SetText("scoreTeam2", view::ScoreText(shown, 2));
    if (past) matchScreen_->SetText("replayCaption", view::ReplayCaption(shown));
    matchScreen_->SetVisible("replayCaption", past);
    RenderFrame();
}

void MatchFace::LookingBack(bool past) {
    // The live banner waits hidden while the past is shown.
    if (past)
        banner_->Hide();
    else if (m_.Flow.bannerUp)
        ShowBanner();
}

void MatchFace::ReplaySound(const std::string& cue) { sound_.Play(cue); }

void MatchFace::TacticChanged() {
    if (statistics_->Showing()) ShowFigures();
}

// ---- Closing ------------------------------------------------------------------------------------

// However the match screen closes (the close picture, Esc, the window manager), the match is
// handed back and a banner still up goes with it; then the message loop ends.
void MatchFace::Shutdown() {
    if (done_) return;
    done_ = true;
    watching_.EndWatching();
    watching_.ReturnToLive();
    KillTimer(startup_, kPaceTimer);
    KillTimer(startup_, kCaptionTimer);
    KillTimer(startup_, kFiguresTimer);
    if (!m_.Flow.closed) kestrava::CloseMatch(m_, *this, provider_);
    CloseBanner(m_, *this);
    for (ScreenWindow* screen : {banner_.get(), statistics_.get(), substitution_.get(), matchScreen_.get()})
        screen->Hide();
    PostQuitMessage(0);
}

}  // namespace kestrava::win
