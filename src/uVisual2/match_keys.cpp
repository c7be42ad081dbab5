// The match screen's keys: pause (Space), pace (Plus/Minus), zoom (Ctrl+Plus/Minus), full
// screen (F11) and close (Esc); the pause caption and the pace caption; the remembered zoom.
// The keys are taken by an application-wide filter, so they work whichever of the program's
// windows has the keyboard: the match screen, a banner or a side screen.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <map>

#include "uChange/change_screen.h"
#include "uResults/banner.h"
#include "uStatistics/stat_screen.h"
#include "uVisual2/match_screen.h"
#include "uVisual2/watching.h"
#include "ui/colours.h"

namespace kestrava {

namespace {

constexpr int MatchDesignDpi = 120;
constexpr int kSpeedShownMs = 1000;  // wall time the pace caption stays up
const QString kZoomKey = QStringLiteral("view/zoom");

QSettings Settings() { return QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")); }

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
class TKeyFilter : public QObject {
public:
    explicit TKeyFilter(TForm10& form) : form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt's own releases when the keyboard moves to another window carry no time.
            if (!key->isAutoRepeat() && key->timestamp() != 0) {
                down_.erase(key->key());
                released_[key->key()] = key->timestamp();
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto held = down_.find(key->key());
        const auto released = released_.find(key->key());
        // A repeat may also come as a release and a press at the very same instant.
        // Events sent by other programs may carry no time at all; those are taken as they come.
        const bool timed = key->timestamp() != 0;
        const bool repeat = key->isAutoRepeat() ||
                            (timed && held != down_.end() && key->timestamp() - held->second < kRepeatGapMs) ||
                            (timed && released != released_.end() && released->second == key->timestamp());
        down_[key->key()] = key->timestamp();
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
               key == Qt::Key_Equal || key == Qt::Key_Minus;
    }
    TForm10& form_;
    std::map<int, quint64> down_;      // keys pressed and not yet released, with their last press
    std::map<int, quint64> released_;  // when each key was last released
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

int SavedZoom() {
    bool ok = false;
    const int zoom = Settings().value(kZoomKey).toInt(&ok);
    return ok && zoom >= ui::kMinZoom && zoom <= ui::kMaxZoom ? zoom : ui::kMinZoom;
}

void SaveZoom(int zoom) { Settings().setValue(kZoomKey, zoom); }

int WindowStartZoom(int requested) {
    if (requested >= ui::kMinZoom && requested <= ui::kMaxZoom) return requested;
    const int fits = Form10 ? ui::LargestZoomFitting(Form10->BaseSize(), ScreenSize(), ui::kMaxZoom) : ui::kMaxZoom;
    return std::min(SavedZoom(), fits);
}

QString WatchKeysHelp() {
    return QStringLiteral(
        "  Space              pause / resume (the match stands, tick for tick the same)\n"
        "  Plus, Minus        faster / slower: 0.25, 0.5, 1, 2, 4, 8, 16 times\n"
        "  Ctrl+Plus/Minus    zoom 1 to 4, remembered for the next run\n"
        "  F11                full screen at the largest whole zoom that fits\n"
        "  Esc                close the match (as the close picture does)\n"
        "  M                  sound on / off, remembered for the next run\n");
}

void TForm10::CreateWatchControls() {
    LblSpeed =
        ui::NewLabel(this, "LblSpeed", 662, 12, 80, 20, SpeedText(1), 17, true, ui::clWhite, ui::TAlignment::Right);
    LblSpeed->SetVisible(false);
    SpeedTimer.SetRunsWhileHeld(true);
    SpeedTimer.SetOnTimer([this] {
        SpeedTimer.SetEnabled(false);
        LblSpeed->SetVisible(false);
    });
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        keys_ = std::make_unique<TKeyFilter>(*this);
        QCoreApplication::instance()->installEventFilter(keys_.get());
    }
}

void TForm10::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
        ui::HoldTimeline();
    else
        ui::ReleaseTimeline();
    pb->SetOverlay(paused ? QStringLiteral("Пауза") : QString(), ui::Scaled(23, MatchDesignDpi));
}

void TForm10::StepSpeed(int direction) {
    const double speed = NextSpeed(ui::ClockSpeed(), direction);
    ui::SetClockSpeed(speed);
    LblSpeed->SetCaption(SpeedText(speed));
    LblSpeed->SetVisible(true);
    LblSpeed->raise();
    // About a second of the wall clock at the new pace (virtual time runs `speed` times faster).
    SpeedTimer.SetEnabled(false);
    const bool paced = ui::ClockMode() == ui::TClockMode::Paced;
    SpeedTimer.SetInterval(std::max(1, int(std::lround(kSpeedShownMs * (paced ? speed : 1.0)))));
    SpeedTimer.SetEnabled(true);
}

void TForm10::StepZoom(int direction) {
    if (FullScreen()) return;  // full screen has its own zoom: the largest that fits
    const int fits = ui::LargestZoomFitting(BaseSize(), ScreenSize(), ui::kMaxZoom);
    const int zoom = ui::ScreenZoom();
    int next = std::clamp(zoom + (direction > 0 ? 1 : -1), ui::kMinZoom, ui::kMaxZoom);
    if (next > zoom && next > fits) return;  // a window larger than the screen helps nobody
    if (next == zoom) return;
    ui::SetScreenZoom(next);
    windowZoom_ = next;
    SaveZoom(next);
}

void TForm10::ToggleFullScreen() {
    if (!FullScreen()) {
        windowZoom_ = ui::ScreenZoom();
        SetFullScreen(true);
        ui::SetScreenZoom(ui::LargestZoomFitting(BaseSize(), ScreenSize(), ui::kMaxFullScreenZoom));
    } else {
        SetFullScreen(false);
        ui::SetScreenZoom(windowZoom_);
    }
}

// Esc answers the window that has the keyboard: a side screen closes as its own exit does,
// the match screen as its close picture does. During a banner the match screen closes too,
// and the banner with it, so the program ends at once rather than two seconds later.
void TForm10::EscapeKey() {
    if (fmStat && fmStat->Showing()) {
        fmStat->Image1Click();
    } else if (fmChange && fmChange->Showing()) {
        fmChange->Button2Click();
    } else {
        Image1Click();
        if (!Showing() && fmResults && fmResults->Showing()) fmResults->Close();
    }
}

bool TForm10::WatchKey(int key, Qt::KeyboardModifiers modifiers) {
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
    switch (key) {
    case Qt::Key_Space: SetPaused(!paused_); return true;
    case Qt::Key_F11: ToggleFullScreen(); return true;
    case Qt::Key_Escape: EscapeKey(); return true;
    default: return false;
    }
}

}  // namespace kestrava
