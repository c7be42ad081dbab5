// Window: modal showing on the timeline (a banner that closes itself, timers that keep ticking
// behind a modal window, a modal window opened from a tick, the idle handler), showing over
// the other windows without waiting, Qt's own close, design scaling, and the borderless frame.
#include "widgets/window.h"
#include "widgets/timeline.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava::widgets {
namespace {

std::vector<std::string> events;

void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Now())); }

// Shaped like the event banner: its timer is enabled at creation, Shown enables it, and
// its tick disables it and closes the window.
class TBanner : public Window {
public:
    TBanner() {
        closeTimer.SetOnTimer([this] { CloseTick(); });
    }
    Timer closeTimer{nullptr, 2000, true};
    int closes = 0;

protected:
    void Shown() override {
        Note("show");
        closeTimer.SetEnabled(true);
    }
    void Closing() override {
        ++closes;
        Note("close");
    }

private:
    void CloseTick() {
        closeTimer.SetEnabled(false);
        Close();
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockMode(TimelineMode::Drained);
        SetIdleHandler(nullptr);
        ResetTimeline();
        events.clear();
    }
    void TearDown() override {
        SetIdleHandler(nullptr);
        ResetTimeline();
    }
};

TEST_F(FormTest, BannerClosesItselfTwoSecondsAfterShowingWhileOtherTimersTick) {
    TBanner banner;
    banner.Create();
    // The first tick, 2000 ms after creation, meets a hidden window: it only stops the timer.
    RunUntil([] { return Now() >= 2000; });
    EXPECT_FALSE(banner.closeTimer.Enabled());
    EXPECT_FALSE(banner.isVisible());

    Timer callOut([] { Note("callout"); }, 800);
    bool returned = false;
    RunAt(3000, [&] {
        callOut.SetEnabled(true);
        banner.ShowModal();
        Note("returned");
        returned = true;
    });
    RunUntil([&] { return returned; });
    std::vector<std::string> expected = {"close@2000",   "show@3000",  "callout@3800",
                                         "callout@4600", "close@5000", "returned@5000"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(banner.Showing());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(banner.closeTimer.Enabled());
}

// Shaped like the match screen: a 50 ms tick that stops itself around a modal banner.
class TMatch : public Window {
public:
    explicit TMatch(TBanner& banner) : banner_(banner) {
        tickTimer.SetOnTimer([this] { Tick(); });
    }
    Timer tickTimer{nullptr, 50};
    int ticks = 0;

protected:
    void Shown() override { tickTimer.SetEnabled(true); }

private:
    void Tick() {
        ++ticks;
        Note("tick");
        if (ticks == 2) {
            tickTimer.SetEnabled(false);
            banner_.ShowModal();
            tickTimer.SetEnabled(true);
        }
        if (ticks == 4) Close();
    }
    TBanner& banner_;
};

TEST_F(FormTest, ModalWindowOpenedFromATickReturnsToTheTick) {
    TBanner banner;
    banner.closeTimer.SetEnabled(false);
    TMatch match(banner);
    match.ShowModal();
    std::vector<std::string> expected = {"tick@50", "tick@100", "show@100", "close@2100", "tick@2150", "tick@2200"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(match.Showing());
    EXPECT_EQ(Now(), 2200);
}

// A banner opened at an instant, and a timer that falls due at the very moment the banner
// closes, enabled after the banner's own timer: the code that opened the banner resumes
// before that timer ticks, in a window (paced) just as in a headless run (drained).
std::vector<std::string> BannerAndTieScenario() {
    events.clear();
    TBanner banner;
    banner.closeTimer.SetEnabled(false);
    TMatch match(banner);
    Timer other([] { Note("other"); }, 2000);
    bool done = false;
    RunAt(0, [&] {
        banner.ShowModal();
        Note("returned");
        match.ShowModal();  // ticks, and a banner opened from its second tick
        done = true;
    });
    RunAt(0, [&] { other.SetEnabled(true); });  // runs while the first banner is up
    RunUntil([&] { return done; });
    std::vector<std::string> order;
    for (const std::string& e : events) order.push_back(e.substr(0, e.find('@')));
    return order;
}

TEST_F(FormTest, PacedModalWindowsKeepTheDrainedOrder) {
    std::vector<std::string> drained = BannerAndTieScenario();
    std::vector<std::string> expected = {"show", "close", "returned", "other", "tick", "tick",
                                         "show", "other", "close",    "tick",  "tick"};
    EXPECT_EQ(drained, expected);
    SetClockMode(TimelineMode::Paced, 50.0);
    ResetTimeline();
    std::vector<std::string> paced = BannerAndTieScenario();
    SetClockMode(TimelineMode::Drained);
    EXPECT_EQ(paced, drained);
}

TEST_F(FormTest, IdleHandlerDecidesWhatAModalWindowWithNothingScheduledDoes) {
    struct TCase {
        const char* name;
        std::function<void(Window&)> idle;
        bool showingAfter;
        Millis returnsAt;
    };
    const TCase cases[] = {
        {"closes it", [](Window& f) { f.Close(); }, false, 0},
        {"closes it later", [](Window& f) { RunAt(Now() + 700, [&f] { f.Close(); }); }, false, 700},
        {"does nothing: gives up", [](Window&) {}, true, 0},
        {"none set: gives up", nullptr, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTimeline();
        Window form;
        int idleCalls = 0;
        if (c.idle)
            SetIdleHandler([&] {
                ++idleCalls;
                c.idle(form);
            });
        else
            SetIdleHandler(nullptr);
        form.ShowModal();
        EXPECT_EQ(form.Showing(), c.showingAfter);
        EXPECT_EQ(Now(), c.returnsAt);
        EXPECT_LE(idleCalls, 1);
    }
}

TEST_F(FormTest, QtCloseGoesThroughCloseAndEndsTheModalWait) {
    TBanner banner;
    banner.closeTimer.SetEnabled(false);
    RunAt(300, [&] { banner.close(); });  // as the window manager would
    banner.ShowModal();
    EXPECT_EQ(banner.closes, 1);
    EXPECT_FALSE(banner.Showing());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_EQ(Now(), 300);
}

TEST_F(FormTest, CreateRunsOnceAndAWindowClosedInFormShowStaysHidden) {
    struct TSelfClosing : Window {
        int creates = 0;
        void Created() override { ++creates; }
        void Shown() override { Close(); }
    } form;
    form.Create();
    form.Create();
    EXPECT_EQ(form.creates, 1);
    form.Show();
    EXPECT_FALSE(form.Showing());
    EXPECT_FALSE(form.isVisible());
}

// Another program takes the keyboard: a plain window (no widget of ours) is activated, so
// none of the program's widgets is active any more.
void ActivateNone(QWindow& otherProgram) {
    otherProgram.show();
    otherProgram.requestActivate();
    for (int i = 0; i < 10 && QApplication::activeWindow(); ++i) QCoreApplication::processEvents();
}

void Activate(QWidget& w) {
    w.activateWindow();
    for (int i = 0; i < 10 && QApplication::activeWindow() != &w; ++i) QCoreApplication::processEvents();
}

// While the user works in another program (none of the program's windows active), a window
// that comes up (a banner) takes neither the keyboard nor the front: no activation, no
// stay-on-top, no Qt modality (which asks the window manager to activate it); clicks on the
// program's other windows are still held off while it is up. While one of ours is active,
// windows come up as always.
TEST_F(FormTest, AWindowShownWhileTheUserIsAwayTakesNeitherTheKeyboardNorTheFront) {
    Window match;
    MakeBorderless(match, Qt::black);
    match.SetDesignClientSize(200, 100, 96);
    TBanner banner;
    MakeBorderless(banner, Qt::white, true);
    banner.SetAppearsUnasked(true);
    banner.SetDesignClientSize(100, 20, 96);
    match.Show();
    Activate(match);
    ASSERT_EQ(QApplication::activeWindow(), &match);

    // Away: the banner is shown quietly and (modally) without Qt's modality.
    QWindow otherProgram;
    ActivateNone(otherProgram);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    int clicks = 0;
    struct TClickCounter : QObject {
        int& n;
        explicit TClickCounter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++n;
            return false;
        }
    } counter(clicks);
    match.installEventFilter(&counter);
    bool checked = false;
    RunAt(100, [&] {
        EXPECT_TRUE(banner.Showing());
        EXPECT_TRUE(banner.ShownAway());
        EXPECT_TRUE(banner.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(banner.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(banner.windowModality(), Qt::NonModal);
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
        // A click on the match window while the banner is up does nothing, as under modality.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), match.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&match, &press);
        checked = true;
    });
    banner.ShowModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(banner.Showing());
    EXPECT_EQ(QApplication::activeWindow(), nullptr);  // nothing of ours took the keyboard

    // Back in the program: modal and on top as always, and clicks after it reach the window.
    Activate(match);
    checked = false;
    RunAt(Now() + 100, [&] {
        EXPECT_FALSE(banner.ShownAway());
        EXPECT_FALSE(banner.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(banner.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(banner.windowModality(), Qt::ApplicationModal);
        checked = true;
    });
    banner.ShowModal();
    EXPECT_TRUE(checked);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), match.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&match, &press);
    EXPECT_EQ(clicks, 1);
    match.removeEventFilter(&counter);

    // A screen the user opens (a side screen) is shown as always, also while away: shown
    // quietly it could end up under the match window (F11, zoom) with its exit out of reach.
    TBanner sideScreen;
    MakeBorderless(sideScreen, Qt::gray, true);
    sideScreen.SetDesignClientSize(100, 20, 96);
    ActivateNone(otherProgram);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    checked = false;
    RunAt(Now() + 100, [&] {
        EXPECT_FALSE(sideScreen.ShownAway());
        EXPECT_TRUE(sideScreen.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(sideScreen.windowModality(), Qt::ApplicationModal);
        checked = true;
    });
    sideScreen.ShowModal();
    EXPECT_TRUE(checked);
    match.Close();
}

// ShowOverOthers: shown as ShowModal shows (modal, or quietly while the user is away) but it
// returns at once, the window's time kept by someone else. While it is up the program's
// other windows take no clicks; once it is closed they take them again, also after the
// quiet form (whose stand-in for the modality must go with the window).
TEST_F(FormTest, ShowOverOthersReturnsAtOnceAndHoldsOffClicksUntilClosed) {
    Window match;
    MakeBorderless(match, Qt::black);
    match.SetDesignClientSize(200, 100, 96);
    TBanner banner;
    banner.closeTimer.SetEnabled(false);
    MakeBorderless(banner, Qt::white, true);
    banner.SetAppearsUnasked(true);
    banner.SetDesignClientSize(100, 20, 96);
    match.Show();
    int clicks = 0;
    struct TClickCounter : QObject {
        int& n;
        explicit TClickCounter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++n;
            return false;
        }
    } counter(clicks);
    match.installEventFilter(&counter);
    const auto press = [&] {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), match.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&match, &e);
    };
    QWindow otherProgram;
    for (bool away : {false, true}) {
        SCOPED_TRACE(away ? "away" : "in the program");
        if (away)
            ActivateNone(otherProgram);
        else
            Activate(match);
        ASSERT_EQ(QApplication::activeWindow() == nullptr, away);
        events.clear();
        clicks = 0;
        banner.ShowOverOthers();
        // Back at once: nothing ran, the window is up and its own timer ticks on the timeline.
        EXPECT_EQ(Now(), 0);
        EXPECT_EQ(events, std::vector<std::string>{"show@0"});
        EXPECT_TRUE(banner.Showing());
        EXPECT_TRUE(banner.isVisible());
        EXPECT_EQ(banner.ShownAway(), away);
        EXPECT_EQ(banner.windowModality(), away ? Qt::NonModal : Qt::ApplicationModal);
        EXPECT_EQ(banner.testAttribute(Qt::WA_ShowWithoutActivating), away);
        if (away) {
            press();  // the quiet form holds the click off itself
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(QApplication::activeWindow(), nullptr);  // it took no keyboard
        } else {
            EXPECT_EQ(QGuiApplication::modalWindow(), banner.windowHandle());
        }
        banner.Close();
        EXPECT_FALSE(banner.isVisible());
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        press();
        EXPECT_EQ(clicks, 1);
        ResetTimeline();
    }
    match.removeEventFilter(&counter);
    match.Close();
}

TEST(DesignScale, ScalesLikeTheOldFrameworkAtNinetySixDpi) {
    EXPECT_DOUBLE_EQ(DesignScale(120), 0.8);
    EXPECT_DOUBLE_EQ(DesignScale(96), 1.0);
    struct TCase {
        int pixels, designDpi, expected;
    };
    const TCase cases[] = {
        {754, 120, 603}, {508, 120, 406}, {17, 120, 14}, {23, 120, 18}, {0, 120, 0},
        {-17, 120, -14}, {613, 96, 613},  {3, 192, 2},   {-3, 192, -2},  // halves away from zero
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Scaled(c.pixels, c.designDpi), c.expected) << c.pixels << " at " << c.designDpi;

    // Edges are scaled, not widths: 224 + 116 keeps its right edge at 340 -> 272.
    EXPECT_EQ(ScaledRect(224, 117, 116, 20, 120), QRect(179, 94, 93, 16));
}

// At zoom z the window is z times its size, still centred, and its frame is z pixels wide;
// in full screen the content keeps that size, centred on the background, framed where it ends.
TEST(Borderless, FramelessSolidBackgroundWithANavyFrameAsWideAsTheZoom) {
    struct TFramed : Window {
        void Painting(QPainter& p) override { PaintNavyFrame(p, ContentRect(), Zoom()); }
    } form;
    MakeBorderless(form, Qt::black, true);
    form.SetDesignClientSize(148, 22, 96);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const QColor navy(0, 0, 128);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int z : {1, 2, 3}) {
        SCOPED_TRACE(z);
        SetScreenZoom(z);
        const int w = 148 * z, h = 22 * z;
        ASSERT_EQ(form.size(), QSize(w, h));
        EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - w) / 2, screen.y() + (screen.height() - h) / 2));
        const QImage img = form.grab().toImage();
        for (int d = 0; d < z; ++d)
            for (QPoint edge : {QPoint(d, d), QPoint(w - 1 - d, d), QPoint(d, h - 1 - d), QPoint(70, d), QPoint(d, 10)})
                EXPECT_EQ(img.pixelColor(edge), navy) << edge.x() << "," << edge.y();
        for (QPoint inside : {QPoint(z, z), QPoint(w - 1 - z, h - 1 - z), QPoint(70, 10)})
            EXPECT_EQ(img.pixelColor(inside), QColor(Qt::black)) << inside.x() << "," << inside.y();
    }
    form.SetFullScreen(true);
    EXPECT_EQ(form.geometry(), screen);
    const QRect content = form.ContentRect();
    EXPECT_EQ(content.size(), QSize(148 * 3, 22 * 3));
    EXPECT_EQ(content.center(), QRect(QPoint(0, 0), screen.size()).center());
    const QImage full = form.grab().toImage();
    EXPECT_EQ(full.pixelColor(content.topLeft()), navy);
    EXPECT_EQ(full.pixelColor(content.topLeft() - QPoint(1, 1)), QColor(Qt::black));
    EXPECT_EQ(form.ZoomRect(QRect(10, 5, 4, 2)), QRect(content.topLeft() + QPoint(30, 15), QSize(12, 6)));
    form.SetFullScreen(false);
    EXPECT_EQ(form.size(), QSize(148 * 3, 22 * 3));
    SetScreenZoom(1);
    EXPECT_EQ(form.size(), QSize(148, 22));
}

TEST(Zoom, LargestWholeZoomThatFits) {
    const QSize base(603, 406);
    EXPECT_EQ(LargestZoomFitting(base, QSize(1920, 1080), kMaxFullScreenZoom), 2);
    EXPECT_EQ(LargestZoomFitting(base, QSize(3840, 2160), kMaxFullScreenZoom), 5);
    EXPECT_EQ(LargestZoomFitting(base, QSize(3840, 2160), kMaxZoom), 4);
    EXPECT_EQ(LargestZoomFitting(base, QSize(640, 480), kMaxFullScreenZoom), 1);
    EXPECT_EQ(LargestZoomFitting(base, QSize(300, 200), kMaxFullScreenZoom), 1);  // never below 1
}

}  // namespace
}  // namespace kestrava::widgets
