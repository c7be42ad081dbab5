// The Win32 face of a watched match: the screens, the pace, the keys, clicks and hovers,
// what the match tells, and closing.
#include "match_face.h"

#include <algorithm>
#include <cmath>

#include "engine/match_events.h"
#include "render/draw_entity.h"
#include "view/figures.h"
#include "view/layouts.h"
#include "view/offers.h"
#include "view/texts.h"
#include "view/watch_keys.h"

namespace kestrava::win {

namespace {

constexpr wchar_t kStartupClass[] = L"KestravaStartup";
constexpr UINT_PTR kPaceTimer = 1;
constexpr UINT_PTR kCaptionTimer = 2;
constexpr UINT_PTR kEscTimer = 3;
constexpr UINT kPaceTimerMs = 10;  // the first wait; then until the next step is due
constexpr UINT kHeldTimerMs = 50;  // while the clock is held
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;
constexpr int kMaxFullScreenZoom = 8;
constexpr int kMatchDesignDpi = 120;
// A stalled machine does not make the match race afterwards: at most this much match time
// is caught up at once, the rest is let go (as a paused clock would).
constexpr Millis kMostCaughtUp = 2000;

// The statistics rows in the order the layer gives them, by the names of their labels.
constexpr const char* kFigureRows[] = {"goals", "penalties", "shots", "freeKicks", "corners", "possession", "tactics"};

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

// A Windows virtual key as the layer's key table names keys: a key that types a character by
// its upper-case code point, the others by the layer's numbers; 0 for a key it has no name
// for. Letters and digits are the same virtual keys on every keyboard layout (a Russian
// layout's M key is still VK 'M'), so the keys work whatever layout is on.
int KeyOf(UINT vk, bool shift) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return int(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return int('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_ESCAPE: return view::KeyEscape;
    case VK_F11: return view::KeyF11;
    case VK_LEFT: return view::KeyLeft;
    case VK_RIGHT: return view::KeyRight;
    case VK_HOME: return view::KeyHome;
    case VK_END: return view::KeyEnd;
    case VK_PRIOR: return view::KeyPageUp;
    case VK_NEXT: return view::KeyPageDown;
    case VK_ADD: return '+';
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';  // "=" is "+" without Shift
    default: return 0;
    }
}

int Modifiers(bool numpad) {
    int m = 0;
    if (GetKeyState(VK_SHIFT) < 0 && !numpad) m |= view::ModShift;
    if (GetKeyState(VK_CONTROL) < 0) m |= view::ModControl;
    if (GetKeyState(VK_MENU) < 0) m |= view::ModAlt;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) m |= view::ModMeta;
    return m;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

MatchFace::MatchFace(Match& m, ResultProvider provider, const FaceOptions& options, FlowObserver* next)
    : RelayObserver(next), m_(m), provider_(std::move(provider)), options_(options), watching_(*this) {
    pace_ = options.speed;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    wallFrequency_ = std::max<std::int64_t>(1, frequency.QuadPart);

    // The start-up window: the program's main window, never shown (the match screen is what
    // the user sees); it carries the program's title and its timers.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TimerWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kStartupClass;
    RegisterClassExW(&wc);
    startup_ = CreateWindowExW(0, kStartupClass, L"Kestrava", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               363, 122, nullptr, nullptr, wc.hInstance, nullptr);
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

// With the match's tick, so a test can tell when a caption came.
void MatchFace::LogShown(const std::string& line) {
    std::fprintf(screenLog_, "%lld %s\n", static_cast<long long>(m_.Flow.ticks), line.c_str());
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
    Anchor();
    stepped_ = m_.Time.Now();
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
    DrawEntities(watching_.Shown(), TPixelBuffer{frame_.data(), pitch.width, pitch.height, pitch.width});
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
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(3 * z), &black, 0,
                            nullptr);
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
    if (!watching_.LookingBack()) banner_->Show(false);
    RelayObserver::BannerShown(word);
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
    settings_.Set("view/zoom", std::to_string(next));  // on disk before the window shows it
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
        banner_->Show(false);
}

void MatchFace::ReplaySound(const std::string& cue) { sound_.Play(cue); }

void MatchFace::TacticChanged() {
    if (statistics_->Showing()) ShowFigures();
}

// ---- Keys ---------------------------------------------------------------------------------------

// A watching key acts once however long it is held: its repeats are swallowed. A key the
// layer does not take (a looking-back key over a side screen's lists) goes on to the list.
bool MatchFace::Key(UINT vk, bool repeat) {
    if (done_) return false;
    const bool numpad = (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_ADD || vk == VK_SUBTRACT;
    const int modifiers = Modifiers(numpad);
    const int key = KeyOf(vk, modifiers & view::ModShift);
    if (key == 0 || !view::IsWatchingKey(key)) return false;
    if (repeat) return true;
    return watching_.Key(key, modifiers);
}

// ---- The match screen's clicks and hovers ------------------------------------------------------

// The banner is modal as the side screens are: the match screen takes no click while it is
// up. The statistics screen's exit picture lies over the match screen's close picture, so
// the second click of a double-click on "Выход" lands on the match screen once the side
// screen has gone: within the double-click time of a side screen closing, a click there is
// that second click, not a decision to end the match.
bool MatchFace::ClickTaken() {
    if (banner_->Showing()) return false;
    return sideScreenClosedAt_ == 0 || GetTickCount64() - sideScreenClosedAt_ >= GetDoubleClickTime();
}

void MatchFace::MatchClicked(std::string_view control) {
    if (!ClickTaken()) return;
    if (control == "statisticsLink")
        StatisticsLinkClicked();
    else if (control == "substitutionsLink")
        SubstitutionsLinkClicked();
    else if (control == "closeButton")
        CloseMatch();
}

// A link is hot under the mouse; the background, the credits and the close picture make both
// plain; the other captions leave them as they are.
void MatchFace::MatchHovered(std::string_view control) {
    if (control == "statisticsLink") {
        matchScreen_->SetStyle("statisticsLink", view::LinkHot);
        matchScreen_->SetStyle("substitutionsLink", view::LinkPlain);
    } else if (control == "substitutionsLink") {
        matchScreen_->SetStyle("substitutionsLink", view::LinkHot);
        matchScreen_->SetStyle("statisticsLink", view::LinkPlain);
    } else if (control.empty() || control == "creditAuthor" || control == "creditAddress" ||
               control == "closeButton") {
        matchScreen_->SetStyle("statisticsLink", view::LinkPlain);
        matchScreen_->SetStyle("substitutionsLink", view::LinkPlain);
    }
}

void MatchFace::StatisticsLinkClicked() {
    Effect("Click");
    watching_.ReturnToLive();  // the side screens are about the match as it stands
    ShowSideScreen(*statistics_);
    ShowFigures();
}

void MatchFace::SubstitutionsLinkClicked() {
    Effect("Click");
    watching_.ReturnToLive();  // a substitution is made in the live match
    if (!view::SubstitutionScreenOpens(m_)) return;
    // The lists show the team sheet as it stands; each opening starts from the first rows.
    std::vector<std::string> pitch, bench;
    for (int number : m_.Sheet.pitch) pitch.push_back(view::PlayerRowText(number));
    for (int number : m_.Sheet.bench) bench.push_back(view::PlayerRowText(number));
    substitution_->SetRows("fieldPlayers", pitch);
    substitution_->SetRows("bench", bench);
    substitution_->Select("fieldPlayers", 0);
    if (substitution_->RowCount("bench") > 0) substitution_->Select("bench", 0);
    ShowSideScreen(*substitution_);
}

// A side screen is modal: the match's time stands while it is open (everything on it, a
// banner's two seconds too), and the match screen takes no input meanwhile.
void MatchFace::ShowSideScreen(ScreenWindow& screen) {
    HoldTime(true);
    EnableWindow(matchScreen_->Handle(), FALSE);
    screen.ApplyZoom(zoom_, Monitor(), false);
    screen.Show(true);
    if (&screen == substitution_.get()) {
        HWND list = FindWindowExW(screen.Handle(), nullptr, L"LISTBOX", nullptr);
        if (list) SetFocus(list);
    }
}

void MatchFace::SideScreenClosed(ScreenWindow& screen) {
    EnableWindow(matchScreen_->Handle(), TRUE);
    screen.Hide();
    SetForegroundWindow(matchScreen_->Handle());
    SetFocus(matchScreen_->Handle());
    HoldTime(false);
    sideScreenClosedAt_ = GetTickCount64();
}

void MatchFace::ShowFigures() {
    const view::MatchFigures f = view::FiguresOf(m_);
    statistics_->SetText("matchTime", f.time);
    for (std::size_t row = 0; row < f.rows.size() && row < std::size(kFigureRows); ++row) {
        statistics_->SetText(std::string(kFigureRows[row]) + "Team1", f.rows[row].team1);
        statistics_->SetText(std::string(kFigureRows[row]) + "Team2", f.rows[row].team2);
    }
}

// No sound here, unlike the match screen's links; the link's underline stays until the next
// hover resets it, only its colour goes back.
void MatchFace::StatisticsExitClicked() {
    if (!statistics_->Showing()) return;
    SideScreenClosed(*statistics_);
    const view::Colour blue = view::Blue;
    matchScreen_->SetStyle("statisticsLink", {true, matchScreen_->Underlined("statisticsLink"), blue});
}

void MatchFace::SubstituteClicked() {
    Effect("Click");
    const int out = substitution_->Selected("fieldPlayers");
    const int in = substitution_->Selected("bench");
    switch (view::ChooseSubstitution(substitution_->RowCount("bench"), out, in)) {
    case view::SubstitutionChoice::NothingChosen: return;  // the screen stays open for the choice
    case view::SubstitutionChoice::NobodyToBringOn: break;
    case view::SubstitutionChoice::Substitute: {
        const std::wstring leaving = substitution_->RowText("fieldPlayers", out);
        substitution_->SetRowText("fieldPlayers", out, substitution_->RowText("bench", in));
        substitution_->SetRowText("bench", in, leaving);
        RaiseSubstitution(m_, out + 1, in + 1);  // list positions count from 1
        break;
    }
    }
    // Hidden until the player is back in place, so only one substitution runs at a time.
    matchScreen_->SetStyle("substitutionsLink", view::ButtonPlain);
    matchScreen_->SetVisible("substitutionsLink", false);
    substitution_->SetStyle("substituteButton", view::ButtonPlain);
    substitution_->SetStyle("exitButton", view::ButtonPlain);
    SideScreenClosed(*substitution_);
    matchScreen_->SetStyle("substitutionsLink", {true, false, view::Blue});
}

void MatchFace::SubstitutionExitClicked() {
    if (!substitution_->Showing()) return;
    Effect("Click");
    substitution_->SetStyle("substituteButton", view::ButtonPlain);
    substitution_->SetStyle("exitButton", view::ButtonPlain);
    SideScreenClosed(*substitution_);
    matchScreen_->SetStyle("substitutionsLink", {true, false, view::Blue});
}

void MatchFace::SubstitutionHovered(std::string_view control) {
    if (control == "substituteButton") {
        substitution_->SetStyle("substituteButton", view::ButtonHot);
        substitution_->SetStyle("exitButton", view::ButtonPlain);
    } else if (control == "exitButton") {
        substitution_->SetStyle("exitButton", view::ButtonHot);
        substitution_->SetStyle("substituteButton", view::ButtonPlain);
    } else if (control.empty()) {
        substitution_->SetStyle("substituteButton", view::ButtonPlain);
        substitution_->SetStyle("exitButton", view::ButtonPlain);
    }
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
    if (!m_.Flow.closed) kestrava::CloseMatch(m_, *this, provider_);
    CloseBanner(m_, *this);
    for (ScreenWindow* screen : {banner_.get(), statistics_.get(), substitution_.get(), matchScreen_.get()})
        screen->Hide();
    PostQuitMessage(0);
}

}  // namespace kestrava::win
