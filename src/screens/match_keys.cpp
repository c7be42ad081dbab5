// The match screen's keys: pause (Space), pace (Plus/Minus), zoom (Ctrl+Plus/Minus), full
// screen (F11), sound (M) and close (Esc, twice on a running match); the pause caption, the
// pace and sound caption and the second-Esc prompt; the remembered zoom and the first zoom.
// The keys are taken by an application-wide filter, so they work whichever of the program's
// windows has the keyboard: the match screen, a banner or a side screen.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/match.h"
#include "engine/tactics.h"
#include "screens/event_banner.h"
#include "screens/match_figures.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/colours.h"
#include "widgets/settings.h"

namespace kestrava {

namespace {

// M, or the same key on a Russian layout (the soft sign).
bool IsSoundKey(int key) { return key == Qt::Key_M || key == 0x042C; }

// 1 to 4: the user's team's tactic, storm to fortress (the digits are the same on every layout).
bool IsTacticKey(int key) { return key >= Qt::Key_1 && key <= Qt::Key_4; }

constexpr int MatchDesignDpi = 120;
constexpr int kSpeedShownMs = 1000;  // wall time the pace caption stays up
constexpr int kEscWaitMs = 2000;     // wall time in which a second Esc closes the match
const QString kZoomKey = QStringLiteral("view/zoom");

QSize ScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return QSize(1024, 768);
}

// Takes the watching keys on their way to any widget of the program's windows.
//
// A key held down acts once. Qt marks the repeats a held key sends, but not always: when the
// window under the key changes (Esc closes a side screen and the repeats go to the match
// screen) a repeat arrives looking like a fresh press, and would close the match as well. So
// a press of a key that is still down (no release seen, the last press or repeat less than a
// second ago), or that comes at the very instant of its release, counts as a repeat too.
//
// A key is followed by where it lies on the keyboard (its scan code), not by what it types:
// Plus is Shift and "=", and people let Shift go before the key, so its release comes as
// "=". Followed by the typed key, that release was never matched, Plus stayed "down", and
// a second Plus within a second was taken for a repeat. Events with no scan code (sent by
// another program or a test) are followed by their key.
class TKeyFilter : public QObject {
public:
    explicit TKeyFilter(MatchScreen& form) : form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt's own releases when the keyboard moves to another window carry no time.
            if (!key->isAutoRepeat() && key->timestamp() != 0) {
                down_.erase(Place(*key));
                released_[Place(*key)] = key->timestamp();
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto held = down_.find(Place(*key));
        const auto released = released_.find(Place(*key));
        // A repeat may also come as a release and a press at the very same instant.
        // Events sent by other programs may carry no time at all; those are taken as they come.
        const bool timed = key->timestamp() != 0;
        const bool repeat = key->isAutoRepeat() ||
                            (timed && held != down_.end() && key->timestamp() - held->second < kRepeatGapMs) ||
                            (timed && released != released_.end() && released->second == key->timestamp());
        down_[Place(*key)] = key->timestamp();
        bool taken = false;
        if (repeat)
            taken = IsWatchKey(key->key());
        else
            taken = form_.Showing() && form_.WatchKey(key->key(), key->modifiers());
        // Accepted as well as filtered: Qt offers an ignored key press to each parent in turn,
        // and this filter would see it (and act on it) again.
        if (taken) key->accept();
        return taken;
    }

private:
    static constexpr quint64 kRepeatGapMs = 1000;
    static bool IsWatchKey(int key) {
        return key == Qt::Key_Space || key == Qt::Key_F11 || key == Qt::Key_Escape || key == Qt::Key_Plus ||
               key == Qt::Key_Equal || key == Qt::Key_Minus || IsSoundKey(key) || IsTacticKey(key) ||
               key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
               key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_R || key == 0x041A;
    }
    // The physical key: its scan code, or (with none) a number apart from every scan code.
    static qint64 Place(const QKeyEvent& key) {
        return key.nativeScanCode() != 0 ? qint64(key.nativeScanCode()) : -qint64(key.key()) - 1;
    }
    MatchScreen& form_;
    std::map<qint64, quint64> down_;      // keys pressed and not yet released, with their last press
    std::map<qint64, quint64> released_;  // when each key was last released
};

}  // namespace

double NextSpeed(double speed, int direction) {
    constexpr double eps = 1e-9;
    if (direction > 0) {
        for (double step : kSpeedSteps)
            if (step > speed + eps) return step;
        return std::max(speed, kSpeedSteps[std::size(kSpeedSteps) - 1]);
    }
    for (auto it = std::rbegin(kSpeedSteps); it != std::rend(kSpeedSteps); ++it)
        if (*it < speed - eps) return *it;
    return std::min(speed, kSpeedSteps[0]);
}

QString SpeedText(double speed) { return QStringLiteral("x") + QString::number(speed); }

int SavedZoom() { return widgets::ReadIntSetting(kZoomKey, widgets::kMinZoom, widgets::kMaxZoom, widgets::kMinZoom); }

void SaveZoom(int zoom) { widgets::WriteSetting(kZoomKey, zoom); }

int FirstZoom(const QSize& base, const QSize& screen) {
    if (base.isEmpty()) return widgets::kMinZoom;
    const int halfHeight = std::max(1, screen.height() / 2 / base.height());
    return std::min(halfHeight, widgets::LargestZoomFitting(base, screen, widgets::kMaxZoom));
}

int WindowStartZoom(int requested) { return WindowStartZoom(requested, widgets::WindowArea().size()); }

int WindowStartZoom(int requested, const QSize& screen) {
    const QSize base = matchScreen ? matchScreen->BaseSize() : QSize();
    const int fits = matchScreen ? widgets::LargestZoomFitting(base, screen, widgets::kMaxZoom) : widgets::kMaxZoom;
    // --zoom too, so the header and the clock are never off the screen.
    if (requested >= widgets::kMinZoom && requested <= widgets::kMaxZoom) return std::min(requested, fits);
    // With no saved zoom (or one that is not a zoom, which the notice then names) the first
    // run's zoom, which always fits.
    const int first = matchScreen ? FirstZoom(base, screen) : widgets::kMinZoom;
    return std::min(widgets::ReadIntSetting(kZoomKey, widgets::kMinZoom, widgets::kMaxZoom, first), fits);
}

QString WatchKeysHelp() {
    return QStringLiteral(
        "  Space              pause / resume (the match stands, tick for tick the same)\n"
        "  Plus, Minus        faster / slower: 0.25, 0.5, 1, 2, 4, 8, 16 times\n"
        "  Ctrl+Plus/Minus    zoom 1 to 4, remembered for the next run\n"
        "  F11                full screen at the largest whole zoom that fits\n"
        "  M                  sound on / off, remembered for the next run\n"
        "  1 2 3 4            your team's tactic: storm, attack, defence, fortress\n"
        "  Left, Right        ten seconds of match time back / forward (\"Повтор\" while behind)\n"
        "  Home, End          back to the walk-on / back to live\n"
        "  PageUp, PageDown   the previous / next moment (goal, penalty, shot)\n"
        "  R                  the last goal again at half speed, then live\n"
        "  Esc                leave full screen; close a statistics or substitution screen;\n"
        "                     on a running match press it twice within two seconds to close\n"
        "                     (one Esc asks for the second); after the final walk-off one closes\n"
        "  Every key works on every screen; pace and sound show a caption for a second.\n");
}

void MatchScreen::CreateWatchControls() {
    speedBadge = widgets::NewLabel(this, "speedBadge", 662, 12, 80, 20, SpeedText(1), 17, true, widgets::clWhite,
                                   widgets::TextAlignment::Right);
    speedBadge->SetVisible(false);
    speedBadgeTimer.SetRunsWhileHeld(true);
    speedBadgeTimer.SetOnTimer([this] {
        speedBadgeTimer.SetEnabled(false);
        for (widgets::Label* caption : {speedBadge, statCaption_, changeCaption_})
            if (caption) caption->SetVisible(false);
    });
    EscTimer.SetRunsWhileHeld(true);
    EscTimer.SetOnTimer([this] {
        EscTimer.SetEnabled(false);
        escArmed_ = false;
        UpdateOverlay();
    });
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        keys_ = std::make_unique<TKeyFilter>(*this);
        QCoreApplication::instance()->installEventFilter(keys_.get());
    }
}

namespace {
// `wallMs` of the wall clock as an interval on the timeline (which runs `speed` times faster
// when paced).
int WallInterval(int wallMs) {
    const bool paced = widgets::ClockMode() == widgets::TimelineMode::Paced;
    return std::max(1, int(std::lround(wallMs * (paced ? widgets::ClockSpeed() : 1.0))));
}
}  // namespace

void MatchScreen::UpdateOverlay() {
    QString text;
    if (escArmed_)
        text = QStringLiteral("Esc ещё раз — закрыть");
    else if (paused_)
        text = QStringLiteral("Пауза");
    pitchView->SetOverlay(text, widgets::Scaled(escArmed_ ? 17 : 23, MatchDesignDpi));
}

void MatchScreen::EndWatchingKeys() {
    escArmed_ = false;
    EscTimer.SetEnabled(false);
    SetPaused(false);
    UpdateOverlay();
}

void MatchScreen::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
        widgets::HoldTimeline();
    else
        widgets::ReleaseTimeline();
    UpdateOverlay();
}

// The statistics screen covers the match screen whole, the substitution screen lies over its
// middle: a caption on the match screen alone would not be seen behind either. So each side
// screen gets the caption of its own (white, as on the match screen: both are black): in the
// statistics screen's top right corner, below the substitution screen's right-hand list.
// The caption goes where the keyboard is.
widgets::Label* MatchScreen::FrontCaption() {
    if (substitutionScreen && substitutionScreen->Showing()) {
        if (!changeCaption_)
            changeCaption_ = widgets::NewLabel(substitutionScreen, "LblCaption", 144, 89, 129, 15, QString(), 12, true,
                                               widgets::clWhite, widgets::TextAlignment::Right, false);
        return changeCaption_;
    }
    if (statisticsScreen && statisticsScreen->Showing()) {
        if (!statCaption_)
            statCaption_ = widgets::NewLabel(statisticsScreen, "LblCaption", 497, 8, 108, 20, QString(), 16, true,
                                             widgets::clWhite, widgets::TextAlignment::Right, false);
        return statCaption_;
    }
    return speedBadge;
}

void MatchScreen::ShowCaption(const QString& text) {
    for (widgets::Label* caption : {speedBadge, statCaption_, changeCaption_})
        if (caption) caption->SetVisible(false);
    widgets::Label* caption = FrontCaption();
    caption->SetCaption(text);
    caption->SetVisible(true);
    caption->raise();
    // About a second of the wall clock at the pace (virtual time runs `speed` times faster).
    speedBadgeTimer.SetEnabled(false);
    speedBadgeTimer.SetInterval(WallInterval(kSpeedShownMs));
    speedBadgeTimer.SetEnabled(true);
}

void MatchScreen::StepSpeed(int direction) {
    const double speed = NextSpeed(widgets::ClockSpeed(), direction);
    widgets::SetClockSpeed(speed);
    ShowCaption(SpeedText(speed));
}

void MatchScreen::StepZoom(int direction) {
    if (FullScreen()) return;  // full screen has its own zoom: the largest that fits
    const int fits = widgets::LargestZoomFitting(BaseSize(), widgets::WindowArea().size(), widgets::kMaxZoom);
    const int zoom = widgets::ScreenZoom();
    int next = std::clamp(zoom + (direction > 0 ? 1 : -1), widgets::kMinZoom, widgets::kMaxZoom);
    if (next > zoom && next > fits) return;  // a window larger than the screen helps nobody
    if (next == zoom) return;
    SaveZoom(next);  // on disk before the window shows it, so a size seen is a size remembered
    widgets::SetScreenZoom(next);
    windowZoom_ = next;
    KeepScreensInFront();
}

void MatchScreen::ToggleFullScreen() {
    if (!FullScreen()) {
        windowZoom_ = widgets::ScreenZoom();
        SetFullScreen(true);
        widgets::SetScreenZoom(widgets::LargestZoomFitting(BaseSize(), ScreenSize(), widgets::kMaxFullScreenZoom));
    } else {
        SetFullScreen(false);
        widgets::SetScreenZoom(windowZoom_);
    }
    KeepScreensInFront();
}

// The keys work on every screen, so the match window can change its size or leave or enter
// full screen while a side screen or a banner is up; the window system may then put it in
// front of them, where a side screen's exit can no longer be reached. They belong in front.
void MatchScreen::KeepScreensInFront() {
    for (widgets::Window* screen :
         {static_cast<widgets::Window*>(statisticsScreen), static_cast<widgets::Window*>(substitutionScreen),
          static_cast<widgets::Window*>(eventBanner)})
        if (screen && screen->Showing()) screen->raise();
}

// Esc answers the window that has the keyboard: a side screen closes as its own exit does.
// On the match screen Esc first leaves full screen, as it does in every desktop program. A
// running match is not ended by one stray Esc: the first asks (over the pitch) for a second
// one within two seconds, and the second closes as the close picture does. Once the match is
// over (the walk-off done), or in a match that is not watched (nothing runs in it), there is
// nothing left to lose and one Esc closes. During a banner
// the match screen closes too, and the banner with it, so the program ends at once rather
// than two seconds later.
void MatchScreen::EscapeKey() {
    if (statisticsScreen && statisticsScreen->Showing()) {
        statisticsScreen->ExitButtonClicked();
    } else if (substitutionScreen && substitutionScreen->Showing()) {
        substitutionScreen->ExitClicked();
    } else if (FullScreen()) {
        ToggleFullScreen();
    } else if (match_ && match_->WatchMatch && match_->MatchEvent != meEnded && !escArmed_) {
        escArmed_ = true;
        UpdateOverlay();
        EscTimer.SetEnabled(false);
        EscTimer.SetInterval(WallInterval(kEscWaitMs));
        EscTimer.SetEnabled(true);
    } else {
        CloseButtonClicked();  // closing ends the wait for a second Esc, and a banner that is up
    }
}

// The user's team plays `tactic` from the next tick on, once the match has begun and until
// it is over; the caption says what it plays now.
void MatchScreen::ChangeTactic(int tactic) {
    if (!match_ || !match_->WatchMatch || match_->Flow.closed) return;
    const int team = UserTeam(*match_);
    kestrava::ChangeTactic(*match_, team, tactic);
    ShowCaption(TacticName(team == 1 ? match_->Tactic1 : match_->Tactic2));
    // The keys work over the statistics screen, whose "Тактика" row must show the change.
    if (statisticsScreen && statisticsScreen->Showing()) statisticsScreen->ShowFigures();
}

bool MatchScreen::WatchKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool plus = key == Qt::Key_Plus || key == Qt::Key_Equal;  // "=" is "+" without Shift
    const bool minus = key == Qt::Key_Minus;
    if (plus || minus) {
        if (ctrl)
            StepZoom(plus ? 1 : -1);
        else
            StepSpeed(plus ? 1 : -1);
        return true;
    }
    if (IsSoundKey(key)) {
        if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier || !ToggleSound) return false;
        ShowCaption(ToggleSound() ? QStringLiteral("Звук вкл") : QStringLiteral("Звук выкл"));
        return true;
    }
    if ((modifiers & ~Qt::KeypadModifier) == Qt::NoModifier && ReplayKey(key)) return true;
    if (IsTacticKey(key)) {
        if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        ChangeTactic(key - Qt::Key_1);
        return true;
    }
    switch (key) {
    case Qt::Key_Space: SetPaused(!paused_); return true;
    case Qt::Key_F11: ToggleFullScreen(); return true;
    case Qt::Key_Escape: EscapeKey(); return true;
    default: return false;
    }
}

}  // namespace kestrava
