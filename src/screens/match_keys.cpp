// The match screen's keys: Qt's key events mapped to the view's watching actions (the key
// table and what each action does are in view/), key repeats, and what only the window does
// for them: the timeline's hold and pace, the zoom (remembered) and full screen, the side
// screens, the caption of the screen in front, the overlay, the wait for a second Esc. The
// keys are taken by an application-wide filter, so they work whichever of the program's
// windows has the keyboard: the match screen, a banner or a side screen.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/match.h"
#include "screens/event_banner.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "screens/view_widgets.h"
#include "view/layouts.h"
#include "view/texts.h"
#include "view/watch_keys.h"
#include "widgets/settings.h"

namespace kestrava {

namespace {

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
class KeyFilter : public QObject {
public:
    explicit KeyFilter(MatchScreen& form) : form_(form) {}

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
            taken = view::IsWatchingKey(ViewKeyOf(key->key()));
        else
            taken = form_.Showing() && form_.WatchKey(key->key(), key->modifiers());
        // Accepted as well as filtered: Qt offers an ignored key press to each parent in turn,
        // and this filter would see it (and act on it) again.
        if (taken) key->accept();
        return taken;
    }

private:
    static constexpr quint64 kRepeatGapMs = 1000;
    // The physical key: its scan code, or (with none) a number apart from every scan code.
    static qint64 Place(const QKeyEvent& key) {
        return key.nativeScanCode() != 0 ? qint64(key.nativeScanCode()) : -qint64(key.key()) - 1;
    }
    MatchScreen& form_;
    std::map<qint64, quint64> down_;      // keys pressed and not yet released, with their last press
    std::map<qint64, quint64> released_;  // when each key was last released
};

}  // namespace

QString SpeedText(double speed) { return ViewText(view::PaceText(speed)); }

int ViewKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return view::KeyEscape;
    case Qt::Key_F11: return view::KeyF11;
    case Qt::Key_Left: return view::KeyLeft;
    case Qt::Key_Right: return view::KeyRight;
    case Qt::Key_Home: return view::KeyHome;
    case Qt::Key_End: return view::KeyEnd;
    case Qt::Key_PageUp: return view::KeyPageUp;
    case Qt::Key_PageDown: return view::KeyPageDown;
    default: return qtKey;  // a key that types a character: Qt's code is that character, upper case
    }
}

int ViewModifiersOf(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= view::ModShift;
    if (modifiers & Qt::ControlModifier) bits |= view::ModControl;
    if (modifiers & Qt::AltModifier) bits |= view::ModAlt;
    if (modifiers & Qt::MetaModifier) bits |= view::ModMeta;
    const Qt::KeyboardModifiers named =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    if (modifiers & ~named) bits |= view::ModOther;
    return bits;
}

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

QString WatchKeysHelp() { return ViewText(view::WatchKeysHelp()); }

namespace {
// `wallMs` of the wall clock as an interval on the timeline (which runs `speed` times faster
// when paced).
int WallInterval(int wallMs) {
    const bool paced = widgets::ClockMode() == widgets::TimelineMode::Paced;
    return std::max(1, int(std::lround(wallMs * (paced ? widgets::ClockSpeed() : 1.0))));
}
}  // namespace

void MatchScreen::CreateWatchControls() {
    speedBadgeTimer_.SetRunsWhileHeld(true);
    speedBadgeTimer_.SetOnTimer([this] {
        speedBadgeTimer_.SetEnabled(false);
        for (widgets::Label* caption : {speedBadge, statCaption_, changeCaption_})
            if (caption) caption->SetVisible(false);
    });
    escTimer_.SetRunsWhileHeld(true);
    escTimer_.SetOnTimer([this] {
        escTimer_.SetEnabled(false);
        watching_.EscWaitOver();
    });
    figuresTimer_.SetRunsWhileHeld(true);
    figuresTimer_.SetOnTimer([this] { watching_.FiguresDue(); });
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        keys_ = std::make_unique<KeyFilter>(*this);
        QCoreApplication::instance()->installEventFilter(keys_.get());
    }
}

bool MatchScreen::WatchKey(int key, Qt::KeyboardModifiers modifiers) {
    return watching_.Key(ViewKeyOf(key), ViewModifiersOf(modifiers));
}

// The statistics screen covers the match screen whole, the substitution screen lies over its
// middle: a caption on the match screen alone would not be seen behind either. So each side
// screen gets the caption of its own (white, as on the match screen: both are black): in the
// statistics screen's top right corner, below the substitution screen's right-hand list.
// The caption goes where the keyboard is.
widgets::Label* MatchScreen::FrontCaption() {
    if (substitutionScreen && substitutionScreen->Showing()) {
        if (!changeCaption_) changeCaption_ = NewViewLabel(substitutionScreen, view::SubstitutionCaptionControl());
        return changeCaption_;
    }
    if (statisticsScreen && statisticsScreen->Showing()) {
        if (!statCaption_) statCaption_ = NewViewLabel(statisticsScreen, view::StatisticsCaptionControl());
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
    speedBadgeTimer_.SetEnabled(false);
    speedBadgeTimer_.SetInterval(WallInterval(view::kCaptionWallMs));
    speedBadgeTimer_.SetEnabled(true);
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

// What the view asks of the window. The pause holds the whole timeline (the match, a
// banner's two seconds, the probes of a test), the pace is the paced clock's; the wall-clock
// waits (a caption's second, Esc's two) run on through a pause.
class MatchScreenFace : public view::WatchFace {
public:
    explicit MatchScreenFace(MatchScreen& screen) : s_(screen) {}

    void HoldTime(bool held) override {
        if (held)
            widgets::HoldTimeline();
        else
            widgets::ReleaseTimeline();
    }
    double Pace() const override { return widgets::ClockSpeed(); }
    void SetPace(double speed) override { widgets::SetClockSpeed(speed); }
    void ShowCaption(const std::string& text) override { s_.ShowCaption(ViewText(text)); }
    void ShowOverlay(std::string_view text, int fontHeight) override {
        s_.pitchView->SetOverlay(ViewText(text), widgets::Scaled(fontHeight, s_.DesignDpi()));
    }
    void StartEscWait(int wallMs) override {
        s_.escTimer_.SetEnabled(false);
        s_.escTimer_.SetInterval(WallInterval(wallMs));
        s_.escTimer_.SetEnabled(true);
    }
    void StopEscWait() override { s_.escTimer_.SetEnabled(false); }
    view::SideScreen OpenSideScreen() const override {
        if (statisticsScreen && statisticsScreen->Showing()) return view::SideScreen::Statistics;
        if (substitutionScreen && substitutionScreen->Showing()) return view::SideScreen::Substitution;
        return view::SideScreen::None;
    }
    void CloseSideScreen() override {
        if (statisticsScreen && statisticsScreen->Showing())
            statisticsScreen->ExitButtonClicked();
        else if (substitutionScreen && substitutionScreen->Showing())
            substitutionScreen->ExitClicked();
    }
    bool FullScreen() const override { return s_.FullScreen(); }
    void ToggleFullScreen() override { s_.ToggleFullScreen(); }
    void StepZoom(int direction) override { s_.StepZoom(direction); }
    std::optional<bool> ToggleSound() override {
        if (!s_.ToggleSound) return std::nullopt;
        return s_.ToggleSound();
    }
    void CloseMatch() override { s_.CloseButtonClicked(); }
    void ShowView(const Match& shown, bool past) override { s_.ShowView(shown, past); }
    // The live banner waits hidden while the past is shown, and comes back if still up.
    void LookingBack(bool past) override {
        if (!eventBanner || !eventBanner->Showing()) return;
        if (past)
            eventBanner->hide();
        else if (s_.match_ && s_.match_->Flow.bannerUp)
            eventBanner->show();
    }
    void ReplaySound(const std::string& cue) override {
        if (s_.ReplaySound) s_.ReplaySound(ViewText(cue));
    }
    // The keys work over the statistics screen, whose "Тактика" row must show the change.
    void TacticChanged() override {
        if (statisticsScreen && statisticsScreen->Showing()) statisticsScreen->ShowFigures();
    }
    bool HasLines() const override { return true; }
    void ShowLine(view::InfoLine line, std::string_view text) override {
        widgets::Label* label = line == view::InfoLine::Chances ? s_.chancesLine : s_.commentaryLine;
        label->SetCaption(ViewText(text));
        label->SetVisible(!text.empty());
    }
    void AwaitFigures(bool waiting) override {
        s_.figuresTimer_.SetEnabled(false);
        if (!waiting) return;
        s_.figuresTimer_.SetInterval(WallInterval(view::kFiguresPollWallMs));
        s_.figuresTimer_.SetEnabled(true);
    }

private:
    MatchScreen& s_;
};

std::unique_ptr<view::WatchFace> NewMatchScreenFace(MatchScreen& screen) {
    return std::make_unique<MatchScreenFace>(screen);
}

}  // namespace kestrava
