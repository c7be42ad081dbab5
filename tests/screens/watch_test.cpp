// Watching a match: the same seed gives the same match whatever is pressed (pauses, pace
// steps, statistics visits, the walk-on among them), banners keep their two seconds, the
// screens at a whole-pixel zoom (the pitch doubled pixel for pixel, links hit at their new
// places), the zoom remembered between starts, and the keys.
#include "program_fixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include "cli/session.h"
#include "engine/restarts.h"
#include "screens/event_banner.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

// Key events as a keyboard sends them: a press, then its release, each with its own time.
quint64 keyClock = 1000;

void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, QWidget* to, quint64 at) {
    QKeyEvent event(type, key, modifiers);
    event.setTimestamp(at);
    QApplication::sendEvent(to ? to : Form10, &event);
}

void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* to = nullptr) {
    keyClock += 200;
    SendKey(QEvent::KeyPress, key, modifiers, to, keyClock);
    SendKey(QEvent::KeyRelease, key, modifiers, to, keyClock + 80);
}

void Click(QWidget* w, const QPoint& at) {
    const QPoint global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TWatched {
    QByteArray trace;
    app::TMatchReport report;
    std::vector<int> bannerTicks;   // 10 ms probe ticks each banner was seen for
    bool clockRanInWalkOn = false;  // the clock showed anything but 00:00 before kick-off
    int walkOnTicksAfterVisit = 0;
};

int statisticsVisits = 0;

// Plays seed 5 headless with its trace; `user` (if any) schedules what the user does.
TWatched Watch(const std::function<void()>& user) {
    QTemporaryDir dir;
    TWatched w;
    app::TSessionOptions options;
    options.seed = 5;
    options.headless = true;
    options.tracePath = dir.filePath(QStringLiteral("trace.csv"));
    std::unique_ptr<ui::TTimer> probe;
    int inBanner = 0;
    statisticsVisits = 0;
    options.onWindowsCreated = [&] {
        // A probe on the match's own time: it stands in every hold, like the match.
        probe = std::make_unique<ui::TTimer>(
            [&] {
                if (fmResults->Showing()) {
                    ++inBanner;
                } else if (inBanner > 0) {
                    w.bannerTicks.push_back(inBanner);
                    inBanner = 0;
                }
                if (CurrentMatch().PlayPhase == ppWalkOn ||
                    (CurrentMatch().MatchEvent == meWaitWalk && CurrentMatch().MatchMinute == 0)) {
                    if (Form10->LblTimer->Caption() != QStringLiteral("00:00") || Form10->Timer2.Enabled())
                        w.clockRanInWalkOn = true;
                    if (statisticsVisits > 0) ++w.walkOnTicksAfterVisit;
                }
                // Once the match has ended nothing changes; the timeline must run dry.
                if (CurrentMatch().MatchEvent == meEnded && !Form10->Timer1.Enabled()) probe->SetEnabled(false);
            },
            10);
        ui::RunAt(0, [&] { probe->SetEnabled(true); });
        if (user) user();
    };
    QString error;
    EXPECT_TRUE(app::RunMatchSession(options, &w.report, &error)) << error.toStdString();
    probe.reset();
    w.trace = ReadFile(options.tracePath);
    return w;
}

// Opens the statistics screen at `at` and closes it `forMs` later (in a nested modal loop).
void VisitStatistics(ui::TMillis at, ui::TMillis forMs) {
    ui::RunAt(at, [forMs] {
        ui::RunAt(ui::Now() + forMs, [] {
            EXPECT_TRUE(fmStat->Showing());
            ++statisticsVisits;
            fmStat->Image1Click();
        });
        Form10->Label4Click();
    });
}

TEST(Watching, TheSameSeedIsTickForTickTheSameMatchWhateverIsPressed) {
    const TWatched plain = Watch(nullptr);
    ASSERT_FALSE(plain.trace.isEmpty());
    ASSERT_TRUE(plain.report.ended);
    EXPECT_FALSE(plain.clockRanInWalkOn);

    bool pausedSeen = false;
    const TWatched pressed = Watch([&] {
        VisitStatistics(700, 4000);  // during the walk-on
        ui::RunAt(20000, [] { PressKey(Qt::Key_Space); });
        ui::RunAt(21000, [&] {
            pausedSeen = Form10->Paused() && ui::TimelineHeld() && Form10->pb->Overlay() == QStringLiteral("Пауза");
        });
        VisitStatistics(22000, 3000);  // a side screen during the pause
        ui::RunAt(27000, [] { PressKey(Qt::Key_Space); });
        ui::RunAt(30000, [] {
            PressKey(Qt::Key_Plus);
            PressKey(Qt::Key_Plus);
            PressKey(Qt::Key_Minus);
        });
        for (ui::TMillis at = 40000; at < 120000; at += 7919) VisitStatistics(at, 1500 + at % 3000);
    });
    EXPECT_TRUE(pausedSeen);
    EXPECT_FALSE(pressed.clockRanInWalkOn);
    EXPECT_GT(pressed.walkOnTicksAfterVisit, 0);  // the visit was before kick-off indeed
    EXPECT_EQ(pressed.trace, plain.trace);
    EXPECT_EQ(pressed.report.figures.size(), plain.report.figures.size());
    for (size_t i = 0; i < plain.report.figures.size(); ++i) {
        EXPECT_EQ(pressed.report.figures[i].team1, plain.report.figures[i].team1) << i;
        EXPECT_EQ(pressed.report.figures[i].team2, plain.report.figures[i].team2) << i;
    }
    // Every banner kept its two seconds, visits or not (the probe ticks every 10 ms).
    EXPECT_EQ(pressed.bannerTicks, plain.bannerTicks);
    ASSERT_FALSE(pressed.bannerTicks.empty());
    for (int ticks : pressed.bannerTicks) EXPECT_NEAR(ticks, 200, 1);
}

// The same in the paced window, with the pace stepped down and up and a pause on the way:
// the trace equals the drained one. (At 8 to 16 times real time this takes some seconds.)
TEST(Watching, ThePacedWindowWithPaceStepsAndAPausePlaysTheSameMatch) {
    const TWatched drained = Watch(nullptr);
    QTemporaryDir dir;
    app::TSessionOptions options;
    options.seed = 5;
    options.speed = 16;
    options.zoom = 1;  // not the remembered one: this test writes no settings
    options.tracePath = dir.filePath(QStringLiteral("paced.csv"));
    std::unique_ptr<ui::TTimer> closer;
    options.onWindowsCreated = [&] {
        ui::RunAt(20000, [] { PressKey(Qt::Key_Minus); });  // 8 times
        ui::RunAt(25000, [] { PressKey(Qt::Key_Space); });
        ui::RunAt(29000, [] { PressKey(Qt::Key_Space); });
        ui::RunAt(60000, [] { PressKey(Qt::Key_Plus); });  // 16 times again
        // The window waits to be closed once the match has ended; close it then.
        closer = std::make_unique<ui::TTimer>(
            [] {
                if (CurrentMatch().MatchEvent == meEnded && !Form10->Timer1.Enabled()) Form10->Image1Click();
            },
            500, true);
    };
    app::TMatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    closer.reset();
    ui::SetClockMode(ui::TClockMode::Drained);
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(ReadFile(options.tracePath), drained.trace);
}

// Space during a banner holds the banner too: it stays its two seconds of running time.
TEST(Watching, APauseDuringABannerHoldsTheBannerToo) {
    ui::TMillis seen = -1, closed = -1;
    ui::TTimer probe;
    Watch([&] {
        probe.SetInterval(10);
        probe.SetOnTimer([&] {
            if (!fmResults->Showing()) return;
            seen = ui::Now();  // at most 10 ms after the banner came up
            probe.SetEnabled(false);
            ui::RunAt(seen + 500, [] { PressKey(Qt::Key_Space); });
            ui::RunAt(seen + 1500, [] { PressKey(Qt::Key_Space); });
        });
        fmResults->Timer1.SetOnTimer([&closed] {
            if (fmResults->Showing() && closed < 0) closed = ui::Now();
            fmResults->Timer1Timer();
        });
        ui::RunAt(0, [&] { probe.SetEnabled(true); });
    });
    ASSERT_GE(seen, 0);
    EXPECT_GE(closed - seen, 2990);
    EXPECT_LE(closed - seen, 3000);
}

// ---- Zoom --------------------------------------------------------------------------------

class ZoomTest : public ProgramTest {
protected:
    void TearDown() override {
        ui::SetScreenZoom(1);
        ProgramTest::TearDown();
    }
};

TEST_F(ZoomTest, EveryPixelBecomesABlockAndEveryControlTakesItsZoomedPlace) {
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    Form10->DrawFrame();
    const QImage pitch1 = Form10->pb->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage close1 = Form10->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pitch1.size(), QSize(465, 145));
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* w : Form10->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) places.push_back({w, w->geometry()});
    const QSize size1 = Form10->size();
    SaveArtifact(Form10->grab().toImage(), QStringLiteral("match_screen_zoom1.png"));

    for (int z : {2, 3}) {
        SCOPED_TRACE(z);
        ui::SetScreenZoom(z);
        EXPECT_EQ(Form10->size(), size1 * z);
        const QImage pitch = Form10->pb->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(pitch, pitch1.scaled(pitch1.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const QImage close = Form10->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(close, close1.scaled(close1.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // In the whole window too: the pitch area is the zoom-1 pitch enlarged.
        const QImage shot = Form10->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.copy(Form10->pb->geometry()), pitch);
        if (z == 2) SaveArtifact(shot, QStringLiteral("match_screen_zoom2.png"));
        for (const auto& [w, g] : places) {
            SCOPED_TRACE(w->objectName().toStdString());
            // Text fitted to its font need not grow exactly z times; the design boxes do, and a
            // label keeps the edge its design anchors (right-aligned ones their right edge).
            EXPECT_EQ(w->y(), g.y() * z);
            EXPECT_NEAR(w->x(), g.x() * z, 2 * z);
            EXPECT_NEAR(w->x() + w->width(), (g.x() + g.width()) * z, 2 * z);
        }
    }
    Form10->Close();
}

TEST_F(ZoomTest, LinksHoverAndListsWorkAtTheirZoomedPlaces) {
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    const QPoint centre1 = Form10->Label4->geometry().center();
    ui::SetScreenZoom(3);
    // The point that was the link's centre at zoom 1, three times as far from the corner.
    const QPoint at = centre1 * 3;
    QWidget* hit = Form10->childAt(at);
    ASSERT_EQ(hit, Form10->Label4);
    EXPECT_EQ(hit->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent move(QEvent::MouseMove, hit->mapFrom(Form10, at), Form10->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
    EXPECT_TRUE(Form10->Label4->Underline());
    bool opened = false;
    effects.clear();
    ui::RunAt(ui::Now(), [&] {
        opened = fmStat->Showing();
        EXPECT_EQ(fmStat->size(), fmStat->BaseSize() * 3);
        // The exit picture, hit at its zoomed place.
        const QPoint exit = fmStat->Image1->geometry().center();
        Click(fmStat->childAt(exit), fmStat->childAt(exit)->mapFrom(fmStat, exit));
    });
    Click(hit, hit->mapFrom(Form10, at));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(fmStat->Showing());
    EXPECT_EQ(effects, QStringList{"Click"});

    // The substitution lists: rows three times as high, a click on a row selects that row.
    CurrentMatch().PlayPhase = ppOpen;
    ui::RunAt(ui::Now(), [&] {
        ui::TListBox* list = fmChange->lb1;
        const QRect row = list->visualItemRect(list->item(2));
        EXPECT_EQ(row.height(), 13 * 3);
        Click(list->viewport(), row.center());
        EXPECT_EQ(list->ItemIndex(), 2);
        fmChange->Button2Click();
    });
    Form10->Label6Click();
    Form10->Close();
}

// The zoom chosen with Ctrl+Plus / Ctrl+Minus is the next start's zoom; --zoom wins for one
// run and is not remembered. Settings live in a temporary folder.
TEST_F(ZoomTest, TheChosenZoomIsRememberedAcrossStarts) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    EXPECT_EQ(WindowStartZoom(0), 1);  // nothing saved yet
    const QRect before = Form10->geometry();
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    PressKey(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ui::ScreenZoom(), 2);
    EXPECT_EQ(Form10->size(), before.size() * 2);
    EXPECT_EQ(Form10->geometry().center(), before.center());  // it stays centred
    PressKey(Qt::Key_Plus, Qt::ControlModifier);              // zoom 3 would not fit 1920 x 1080
    EXPECT_EQ(ui::ScreenZoom(), 2);
    Form10->Close();
    DestroyProgramWindows();

    ui::SetScreenZoom(1);
    CreateProgramWindows();  // the next start
    EXPECT_EQ(WindowStartZoom(0), 2);
    EXPECT_EQ(WindowStartZoom(1), 1);  // --zoom 1 for this run
    EXPECT_EQ(SavedZoom(), 2);
    QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).setValue(QStringLiteral("view/zoom"), 9);
    EXPECT_EQ(WindowStartZoom(0), 1);  // nonsense in the file is ignored
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Kestrava/Kestrava.conf"))));
}

// ---- Keys --------------------------------------------------------------------------------

TEST_F(ZoomTest, KeysPausePaceFullScreenAndClose) {
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    Form10->Show();
    // Space holds the timeline and shows the caption; again releases it.
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(Form10->Paused());
    EXPECT_TRUE(ui::TimelineHeld());
    EXPECT_EQ(Form10->pb->Overlay(), QStringLiteral("Пауза"));
    PressKey(Qt::Key_Space, Qt::NoModifier, fmResults);  // from any of the program's windows
    EXPECT_FALSE(Form10->Paused());
    EXPECT_FALSE(ui::TimelineHeld());
    EXPECT_TRUE(Form10->pb->Overlay().isEmpty());

    // Plus and Minus step the pace and show it for a moment.
    struct Step {
        int key;
        double speed;
    };
    ui::SetClockSpeed(1);
    for (Step s : {Step{Qt::Key_Plus, 2},
                   {Qt::Key_Equal, 4},
                   {Qt::Key_Plus, 8},
                   {Qt::Key_Plus, 16},
                   {Qt::Key_Plus, 16},
                   {Qt::Key_Minus, 8}}) {
        PressKey(s.key);
        EXPECT_EQ(ui::ClockSpeed(), s.speed);
        EXPECT_TRUE(Form10->LblSpeed->Visible());
        EXPECT_EQ(Form10->LblSpeed->Caption(), SpeedText(s.speed));
    }
    EXPECT_EQ(NextSpeed(1, -1), 0.5);
    EXPECT_EQ(NextSpeed(0.25, -1), 0.25);
    EXPECT_EQ(NextSpeed(3, 1), 4);
    EXPECT_EQ(NextSpeed(3, -1), 2);
    EXPECT_EQ(SpeedText(0.25), QStringLiteral("x0.25"));
    // The caption goes after a second, even while paused.
    PressKey(Qt::Key_Space);
    bool stop = false;
    ui::RunAt(ui::Now() + 1001, [&] { stop = true; });
    ui::RunUntil([&] { return stop; });
    EXPECT_FALSE(Form10->LblSpeed->Visible());
    ui::SetClockSpeed(1);

    // F11: full screen at the largest zoom that fits 1920 x 1080, and back as it was.
    const QRect window = Form10->geometry();
    PressKey(Qt::Key_F11);
    EXPECT_TRUE(Form10->FullScreen());
    EXPECT_EQ(ui::ScreenZoom(), 2);
    EXPECT_EQ(Form10->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(Form10->ContentRect().center(), QRect(0, 0, 1920, 1080).center());
    const QImage full = Form10->grab().toImage();
    EXPECT_EQ(full.pixelColor(5, 5), QColor(Qt::black));
    SaveArtifact(full, QStringLiteral("match_screen_full_screen.png"));
    PressKey(Qt::Key_F11);
    EXPECT_FALSE(Form10->FullScreen());
    EXPECT_EQ(ui::ScreenZoom(), 1);
    EXPECT_EQ(Form10->geometry(), window);

    // Esc on a side screen closes that screen; on the match screen it is the close picture.
    bool sideClosed = false;
    ui::RunAt(ui::Now(), [&] {
        PressKey(Qt::Key_Escape, Qt::NoModifier, fmStat);
        sideClosed = !fmStat->Showing() && Form10->Showing();
    });
    Form10->Label4Click();
    EXPECT_TRUE(sideClosed);
    // Esc held down: the side screen closes, and the repeats that then reach the match
    // screen (unmarked, as X sends them after the window changed) do not close it as well.
    ui::RunAt(ui::Now(), [] {
        keyClock += 200;
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, fmStat, keyClock);
        SendKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, Form10, keyClock + 660);
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, Form10, keyClock + 660);
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, Form10, keyClock + 700);
        SendKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, Form10, keyClock + 720);
    });
    Form10->Label4Click();
    EXPECT_FALSE(fmStat->Showing());
    EXPECT_TRUE(Form10->Showing());
    EXPECT_FALSE(Form10->EscapeArmed());  // the repeats did not even ask for a second Esc
    // Keys sent by another program may carry no time: each press counts.
    ASSERT_TRUE(Form10->Paused());
    for (bool paused : {false, true}) {
        SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, Form10, 0);
        SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, Form10, 0);
        EXPECT_EQ(Form10->Paused(), paused);
    }
    effects.clear();
    requests.clear();
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(Form10->Showing());  // one Esc asks for a second
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Form10->Showing());
    EXPECT_FALSE(Form10->Paused());  // closing ends the pause
    EXPECT_FALSE(ui::TimelineHeld());
    EXPECT_EQ(effects, QStringList{"Click"});
    EXPECT_EQ(requests.size(), 1u);  // the hand-back of a league match closed early
    // Keys after the end do nothing.
    PressKey(Qt::Key_Space);
    EXPECT_FALSE(Form10->Paused());
}

// A key as the X server sends it: with its place on the keyboard (scan code) and, for the
// presses a held key sends, the repeat mark.
void SendPlaced(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, quint64 at,
                bool autoRepeat = false, QWidget* to = nullptr) {
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
    event.setTimestamp(at);
    QApplication::sendEvent(to ? to : Form10, &event);
}

// Runs the timeline `ms` on from now.
void Wait(ui::TMillis ms) {
    bool done = false;
    ui::RunAt(ui::Now() + ms, [&] { done = true; });
    ui::RunUntil([&] { return done; });
}

// Plus is Shift and "=": people let Shift go before the key, so the release comes as "=".
// Two such presses within a second are two presses (they were one: the release of "=" was
// never matched with the press of "+", and the second "+" was taken for a repeat). A key held
// down still acts once, marked as a repeat or not.
TEST_F(ZoomTest, EveryPressCountsOnceAndAHeldKeyActsOnce) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    constexpr quint32 kEqualsKey = 21;  // the "=" / "+" key's X scan code
    ui::SetClockSpeed(1);
    keyClock += 2000;
    for (int i = 0; i < 2; ++i) {
        SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock);
        SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 90);
        keyClock += 250;
    }
    EXPECT_EQ(ui::ClockSpeed(), 4);
    EXPECT_TRUE(Form10->LblSpeed->Visible());
    EXPECT_EQ(Form10->LblSpeed->Caption(), QStringLiteral("x4"));

    // Ctrl+Plus, Ctrl+Minus, Ctrl+Plus within a second, Ctrl and Shift let go first.
    ASSERT_EQ(ui::ScreenZoom(), 1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, kEqualsKey, keyClock);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 100);
    EXPECT_EQ(ui::ScreenZoom(), 2);
    SendPlaced(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier, 20, keyClock + 300);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Minus, Qt::NoModifier, 20, keyClock + 380);
    EXPECT_EQ(ui::ScreenZoom(), 1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, kEqualsKey, keyClock + 600);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 700);
    EXPECT_EQ(ui::ScreenZoom(), 2);
    ui::SetScreenZoom(1);
    keyClock += 2000;

    // Held: the first press acts, marked repeats and an unmarked one (no release between) not.
    ui::SetClockSpeed(1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 500, true);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 530, true);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 560);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 600);
    EXPECT_EQ(ui::ClockSpeed(), 2);
    keyClock += 2000;
    ui::SetClockSpeed(1);
    Form10->Close();
}

// M works on the statistics and substitution screens as on the match screen, and M, Plus and
// Minus answer there with a caption on that screen (the match screen's is hidden behind it).
TEST_F(ZoomTest, EveryKeyWorksAndAnswersOnEveryScreen) {
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    bool sound = false;
    Form10->ToggleSound = [&] { return sound = !sound; };
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    PressKey(Qt::Key_M);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(Form10->LblSpeed->Visible());
    EXPECT_EQ(Form10->LblSpeed->Caption(), QStringLiteral("Звук вкл"));
    ui::SetClockSpeed(1);
    for (ui::TForm* side : std::initializer_list<ui::TForm*>{fmStat, fmChange}) {
        SCOPED_TRACE(side->objectName().toStdString());
        bool checked = false;
        ui::RunAt(ui::Now(), [&] {
            ASSERT_TRUE(side->Showing());
            const bool before = sound;
            PressKey(Qt::Key_M, Qt::NoModifier, side);
            EXPECT_NE(sound, before);
            ui::TLabel* caption = Form10->FrontCaption();
            ASSERT_EQ(caption->parentWidget(), side);
            EXPECT_TRUE(caption->Visible());
            EXPECT_FALSE(Form10->LblSpeed->Visible());
            EXPECT_EQ(caption->Caption(), sound ? QStringLiteral("Звук вкл") : QStringLiteral("Звук выкл"));
            const double speed = ui::ClockSpeed();
            PressKey(Qt::Key_Plus, Qt::NoModifier, side);
            EXPECT_EQ(ui::ClockSpeed(), NextSpeed(speed, 1));
            EXPECT_EQ(caption->Caption(), SpeedText(ui::ClockSpeed()));
            EXPECT_TRUE(caption->Visible());
            // Seen: the caption is drawn in the side screen's own picture.
            const QImage shot = side->grab().toImage();
            SaveArtifact(shot, side->objectName() + QStringLiteral("_caption.png"));
            EXPECT_TRUE(caption->geometry().intersects(side->rect()));
            PressKey(Qt::Key_Minus, Qt::NoModifier, side);
            EXPECT_EQ(ui::ClockSpeed(), speed);
            checked = true;
            PressKey(Qt::Key_Escape, Qt::NoModifier, side);  // one Esc closes a side screen
        });
        if (side == fmStat) {
            Form10->Label4Click();
        } else {
            CurrentMatch().PlayPhase = ppOpen;
            Form10->Label6Click();
        }
        EXPECT_TRUE(checked);
        EXPECT_FALSE(side->Showing());
        EXPECT_TRUE(Form10->Showing());
    }
    Form10->ToggleSound = {};
    ui::SetClockSpeed(1);
    Form10->Close();
}

// One Esc does not end a running match: it asks, over the pitch, for a second within two
// seconds. In full screen Esc leaves full screen. Once the match is over one Esc closes.
TEST_F(ZoomTest, OneStrayEscDoesNotEndARunningMatch) {
    const auto show = [] {
        ResetMatch(CurrentMatch());
        CurrentMatch().WatchMatch = true;
        Form10->Show();
        Form10->Timer1.SetEnabled(false);
    };
    show();
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(Form10->Showing());
    EXPECT_TRUE(Form10->EscapeArmed());
    EXPECT_EQ(Form10->pb->Overlay(), QStringLiteral("Esc ещё раз — закрыть"));
    SaveArtifact(Form10->grab().toImage(), QStringLiteral("match_screen_second_esc.png"));
    Wait(1900);
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Form10->Showing());
    EXPECT_FALSE(Form10->EscapeArmed());
    EXPECT_TRUE(Form10->pb->Overlay().isEmpty());

    // Two Esc more than two seconds apart: the prompt goes, the match goes on.
    show();
    PressKey(Qt::Key_Escape);
    Wait(2001);
    EXPECT_FALSE(Form10->EscapeArmed());
    EXPECT_TRUE(Form10->pb->Overlay().isEmpty());
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(Form10->Showing());
    EXPECT_TRUE(Form10->EscapeArmed());
    Wait(2001);

    // Paused: the prompt stands in for "Пауза" and gives it back.
    PressKey(Qt::Key_Space);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Form10->pb->Overlay(), QStringLiteral("Esc ещё раз — закрыть"));
    Wait(2001);
    EXPECT_EQ(Form10->pb->Overlay(), QStringLiteral("Пауза"));
    PressKey(Qt::Key_Space);

    // Full screen: Esc gives the window back and asks nothing.
    PressKey(Qt::Key_F11);
    ASSERT_TRUE(Form10->FullScreen());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Form10->FullScreen());
    EXPECT_FALSE(Form10->EscapeArmed());
    EXPECT_TRUE(Form10->Showing());

    // The match over (the walk-off done): one Esc closes.
    CurrentMatch().MatchEvent = meEnded;
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Form10->Showing());
}

// The first run (no zoom remembered) on a large screen opens at the largest zoom whose window
// takes at most half the screen's height; a remembered zoom still wins.
TEST_F(ZoomTest, TheFirstRunOnALargeScreenIsNotAPostageStamp) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    ASSERT_EQ(Form10->BaseSize(), QSize(603, 406));
    EXPECT_EQ(WindowStartZoom(0, QSize(3840, 2160)), 2);  // 812 of 2160 lines (3 would be 1218)
    EXPECT_EQ(WindowStartZoom(0, QSize(1920, 1080)), 1);
    EXPECT_EQ(WindowStartZoom(0, QSize(2560, 1440)), 1);  // 2 would be 812 of 1440
    EXPECT_EQ(WindowStartZoom(0, QSize(5120, 2880)), 3);
    EXPECT_EQ(WindowStartZoom(0, QSize(7680, 4320)), 4);  // 5 would fit half, 4 is the largest
    EXPECT_EQ(WindowStartZoom(0, QSize(800, 600)), 1);
    EXPECT_EQ(FirstZoom(QSize(603, 406), QSize(1000, 2160)), 1);  // a tall narrow screen: the width
    SaveZoom(1);
    EXPECT_EQ(WindowStartZoom(0, QSize(3840, 2160)), 1);  // the user's own choice is kept
    EXPECT_EQ(WindowStartZoom(3, QSize(3840, 2160)), 3);
}

}  // namespace
}  // namespace kestrava::testing
