// Watching a match: the same seed gives the same match whatever is pressed (pauses, pace
// steps, statistics visits, the walk-on among them), banners keep their two seconds, the
// screens at a whole-pixel zoom (the pitch doubled pixel for pixel, links hit at their new
// places), the zoom remembered between starts, and the keys.
#include "../common/read_file.h"
#include "program_fixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "cli/session.h"
#include "engine/restarts.h"
#include "engine/host_values.h"
#include "screens/event_banner.h"
#include "screens/match_keys.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/settings.h"

namespace kestrava::testing {
namespace {

// Key events as a keyboard sends them: a press, then its release, each with its own time.
quint64 keyClock = 1000;

void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, QWidget* to, quint64 at) {
    QKeyEvent event(type, key, modifiers);
    event.setTimestamp(at);
    QApplication::sendEvent(to ? to : matchScreen, &event);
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

struct TWatched {
    QByteArray trace;
    app::MatchReport report;
    std::vector<int> bannerTicks;   // 10 ms probe ticks each banner was seen for
    bool clockRanInWalkOn = false;  // the clock showed anything but 00:00 before kick-off
    int walkOnTicksAfterVisit = 0;
};

int statisticsVisits = 0;

// Plays seed 5 headless with its trace; `user` (if any) schedules what the user does.
// `watcher` (if any) hears everything the match tells.
TWatched Watch(const std::function<void()>& user, FlowObserver* watcher = nullptr) {
    QTemporaryDir dir;
    TWatched w;
    app::SessionOptions options;
    options.seed = 5;
    options.headless = true;
    options.tracePath = dir.filePath(QStringLiteral("trace.csv"));
    options.watcher = watcher;
    std::unique_ptr<widgets::Timer> probe;
    const Match* shown = nullptr;
    int inBanner = 0;
    statisticsVisits = 0;
    options.onWindowsCreated = [&] {
        shown = matchScreen->ShownMatch();
        // A probe on the match's own time: it stands in every hold, like the match.
        probe = std::make_unique<widgets::Timer>(
            [&] {
                if (eventBanner->Showing()) {
                    ++inBanner;
                } else if (inBanner > 0) {
                    w.bannerTicks.push_back(inBanner);
                    inBanner = 0;
                }
                if (shown->PlayPhase == ppWalkOn || (shown->MatchEvent == meWaitWalk && shown->MatchMinute == 0)) {
                    if (matchScreen->clock->Caption() != QStringLiteral("00:00") || shown->Time.Enabled(ClockTimer))
                        w.clockRanInWalkOn = true;
                    if (statisticsVisits > 0) ++w.walkOnTicksAfterVisit;
                }
                // Once the match has ended nothing changes; the timeline must run dry.
                if (shown->MatchEvent == meEnded && !shown->Time.Enabled(TickTimer)) probe->SetEnabled(false);
            },
            10);
        widgets::RunAt(0, [&] { probe->SetEnabled(true); });
        if (user) user();
    };
    QString error;
    EXPECT_TRUE(app::RunMatchSession(options, &w.report, &error)) << error.toStdString();
    probe.reset();
    w.trace = ReadAll(options.tracePath);
    return w;
}

// Opens the statistics screen at `at` and closes it `forMs` later (in a nested modal loop).
void VisitStatistics(widgets::Millis at, widgets::Millis forMs) {
    widgets::RunAt(at, [forMs] {
        widgets::RunAt(widgets::Now() + forMs, [] {
            EXPECT_TRUE(statisticsScreen->Showing());
            ++statisticsVisits;
            statisticsScreen->ExitButtonClicked();
        });
        matchScreen->StatisticsLinkClicked();
    });
}

TEST(Watching, TheSameSeedIsTickForTickTheSameMatchWhateverIsPressed) {
    const TWatched plain = Watch(nullptr);
    ASSERT_FALSE(plain.trace.isEmpty());
    ASSERT_TRUE(plain.report.result.walkedOff);
    EXPECT_FALSE(plain.clockRanInWalkOn);

    bool pausedSeen = false;
    const TWatched pressed = Watch([&] {
        VisitStatistics(700, 4000);  // during the walk-on
        widgets::RunAt(20000, [] { PressKey(Qt::Key_Space); });
        widgets::RunAt(21000, [&] {
            pausedSeen = matchScreen->Paused() && widgets::TimelineHeld() &&
                         matchScreen->pitchView->Overlay() == QStringLiteral("Пауза");
        });
        VisitStatistics(22000, 3000);  // a side screen during the pause
        widgets::RunAt(27000, [] { PressKey(Qt::Key_Space); });
        widgets::RunAt(30000, [] {
            PressKey(Qt::Key_Plus);
            PressKey(Qt::Key_Plus);
            PressKey(Qt::Key_Minus);
        });
        for (widgets::Millis at = 40000; at < 120000; at += 7919) VisitStatistics(at, 1500 + at % 3000);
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
    app::SessionOptions options;
    options.seed = 5;
    options.speed = 16;
    options.zoom = 1;  // not the remembered one: this test writes no settings
    options.tracePath = dir.filePath(QStringLiteral("paced.csv"));
    std::unique_ptr<widgets::Timer> closer;
    options.onWindowsCreated = [&] {
        const Match* shown = matchScreen->ShownMatch();
        widgets::RunAt(20000, [] { PressKey(Qt::Key_Minus); });  // 8 times
        widgets::RunAt(25000, [] { PressKey(Qt::Key_Space); });
        widgets::RunAt(29000, [] { PressKey(Qt::Key_Space); });
        widgets::RunAt(60000, [] { PressKey(Qt::Key_Plus); });  // 16 times again
        // The window waits to be closed once the match has ended; close it then.
        closer = std::make_unique<widgets::Timer>(
            [shown] {
                if (shown->MatchEvent == meEnded && !shown->Time.Enabled(TickTimer)) matchScreen->CloseButtonClicked();
            },
            500, true);
    };
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    closer.reset();
    widgets::SetClockMode(widgets::TimelineMode::Drained);
    EXPECT_TRUE(report.result.walkedOff);
    EXPECT_EQ(ReadAll(options.tracePath), drained.trace);
}

// The chances line (C) and the commentary line (K), turned on and off through the match:
// the lines show what they should, below the pitch and above the bottom edge where they
// cover no other control, and the match is tick for tick the one played without them.
TEST(Watching, TheChancesAndCommentaryLinesShowAndChangeNothingInTheMatch) {
    const TWatched plain = Watch(nullptr);
    std::unique_ptr<widgets::Timer> look;
    QStringList chances, commentary;
    QStringList overlaps;
    const TWatched lined = Watch([&] {
        widgets::RunAt(3000, [] { PressKey(Qt::Key_C); });  // during the walk-on
        widgets::RunAt(3100, [] { PressKey(0x041B); });     // "Л": K on a Russian layout
        widgets::RunAt(50000, [] { PressKey(0x0421); });    // "С": the chances off ...
        widgets::RunAt(52000, [] { PressKey(Qt::Key_C); }); // ... and on again
        look = std::make_unique<widgets::Timer>(
            [&] {
                for (auto [label, seen] : {std::pair{matchScreen->chancesLine, &chances},
                                           std::pair{matchScreen->commentaryLine, &commentary}}) {
                    // Shown on the match screen (the last figures may come in after it made way
                    // for the statistics: the chances asked for before 50 s were called off).
                    if (!label->isVisibleTo(matchScreen)) continue;
                    if (seen->isEmpty() || seen->back() != label->Caption()) seen->append(label->Caption());
                    if (!label->isVisible()) continue;
                    for (QWidget* other : matchScreen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                        if (other != label && other->isVisible() && other->geometry().intersects(label->geometry()))
                            overlaps.append(label->objectName() + " covers " + other->objectName());
                }
                // The drained match outruns the futures: looked at until the last figures are in.
                const Match* m = matchScreen->ShownMatch();
                if (m->MatchEvent == meEnded && !m->Time.Enabled(TickTimer) && !matchScreen->Watcher().Worker().Busy())
                    look->SetEnabled(false);
            },
            10);
        widgets::RunAt(0, [&] { look->SetEnabled(true); });
    });
    look.reset();
    EXPECT_EQ(lined.trace, plain.trace);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(QStringLiteral("; ")).toStdString();
    ASSERT_FALSE(chances.isEmpty());
    EXPECT_EQ(chances.front(), QStringLiteral("Шансы: считаем…"));
    const QRegularExpression figures(QStringLiteral("^Шансы на \\d+': 1-я \\d+% · ничья \\d+% · 2-я \\d+%"));
    bool figuresSeen = false;
    for (const QString& line : chances) figuresSeen = figuresSeen || figures.match(line).hasMatch();
    EXPECT_TRUE(figuresSeen) << chances.join(QStringLiteral(" | ")).toStdString();
    ASSERT_GT(commentary.size(), 5);
    EXPECT_EQ(commentary.front(), QStringLiteral("  0'  Стартовый свисток, матч начался."));
    for (const QString& line : commentary)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ *\\d+'  \\S")).match(line).hasMatch()) << line.toStdString();
}

// Space during a banner holds the banner too: it stays its two seconds of running time.
TEST(Watching, APauseDuringABannerHoldsTheBannerToo) {
    widgets::Millis seen = -1, closed = -1;
    struct THidden : FlowObserver {
        std::function<void()> hidden;
        void BannerHidden() override { hidden(); }
    } watcher;
    watcher.hidden = [&] {
        if (seen >= 0 && closed < 0) closed = widgets::Now();
    };
    widgets::Timer probe;
    Watch(
        [&] {
            probe.SetInterval(10);
            probe.SetOnTimer([&] {
                if (!eventBanner->Showing()) return;
                seen = widgets::Now();  // at most 10 ms after the banner came up
                probe.SetEnabled(false);
                widgets::RunAt(seen + 500, [] { PressKey(Qt::Key_Space); });
                widgets::RunAt(seen + 1500, [] { PressKey(Qt::Key_Space); });
            });
            widgets::RunAt(0, [&] { probe.SetEnabled(true); });
        },
        &watcher);
    ASSERT_GE(seen, 0);
    EXPECT_GE(closed - seen, 2990);
    EXPECT_LE(closed - seen, 3000);
}

// ---- Zoom --------------------------------------------------------------------------------

class ZoomTest : public ProgramTest {
protected:
    void TearDown() override {
        widgets::SetScreenZoom(1);
        ProgramTest::TearDown();
    }
};

TEST_F(ZoomTest, EveryPixelBecomesABlockAndEveryControlTakesItsZoomedPlace) {
    ShowMatchScreen();
    matchScreen->paceTimer.SetEnabled(false);  // the match stands
    matchScreen->DrawFrame();
    const QImage pitch1 = matchScreen->pitchView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage close1 = matchScreen->closeButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pitch1.size(), QSize(465, 145));
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* w : matchScreen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        places.push_back({w, w->geometry()});
    const QSize size1 = matchScreen->size();
    SaveArtifact(matchScreen->grab().toImage(), QStringLiteral("match_screen_zoom1.png"));

    for (int z : {2, 3}) {
        SCOPED_TRACE(z);
        widgets::SetScreenZoom(z);
        EXPECT_EQ(matchScreen->size(), size1 * z);
        const QImage pitch = matchScreen->pitchView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(pitch, pitch1.scaled(pitch1.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const QImage close = matchScreen->closeButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(close, close1.scaled(close1.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // In the whole window too: the pitch area is the zoom-1 pitch enlarged.
        const QImage shot = matchScreen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.copy(matchScreen->pitchView->geometry()), pitch);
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
    matchScreen->Close();
}

TEST_F(ZoomTest, LinksHoverAndListsWorkAtTheirZoomedPlaces) {
    ShowMatchScreen();
    matchScreen->paceTimer.SetEnabled(false);  // the match stands
    const QPoint centre1 = matchScreen->statisticsLink->geometry().center();
    widgets::SetScreenZoom(3);
    // The point that was the link's centre at zoom 1, three times as far from the corner.
    const QPoint at = centre1 * 3;
    QWidget* hit = matchScreen->childAt(at);
    ASSERT_EQ(hit, matchScreen->statisticsLink);
    EXPECT_EQ(hit->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent move(QEvent::MouseMove, hit->mapFrom(matchScreen, at), matchScreen->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
    EXPECT_TRUE(matchScreen->statisticsLink->Underline());
    bool opened = false;
    effects.clear();
    widgets::RunAt(widgets::Now(), [&] {
        opened = statisticsScreen->Showing();
        EXPECT_EQ(statisticsScreen->size(), statisticsScreen->BaseSize() * 3);
        // The exit picture, hit at its zoomed place.
        const QPoint exit = statisticsScreen->exitButton->geometry().center();
        Click(statisticsScreen->childAt(exit), statisticsScreen->childAt(exit)->mapFrom(statisticsScreen, exit));
    });
    Click(hit, hit->mapFrom(matchScreen, at));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(statisticsScreen->Showing());
    EXPECT_EQ(effects, QStringList{"Click"});

    // The substitution lists: rows three times as high, a click on a row selects that row.
    match.PlayPhase = ppOpen;
    widgets::RunAt(widgets::Now(), [&] {
        widgets::ListBox* list = substitutionScreen->fieldPlayers;
        const QRect row = list->visualItemRect(list->item(2));
        EXPECT_EQ(row.height(), 13 * 3);
        Click(list->viewport(), row.center());
        EXPECT_EQ(list->ItemIndex(), 2);
        substitutionScreen->ExitClicked();
    });
    matchScreen->SubstitutionsLinkClicked();
    matchScreen->Close();
}

// The zoom chosen with Ctrl+Plus / Ctrl+Minus is the next start's zoom; --zoom wins for one
// run and is not remembered. Settings live in a temporary folder.
TEST_F(ZoomTest, TheChosenZoomIsRememberedAcrossStarts) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    EXPECT_EQ(WindowStartZoom(0), 1);  // nothing saved yet
    const QRect before = matchScreen->geometry();
    matchScreen->Show();
    matchScreen->paceTimer.SetEnabled(false);  // the match stands
    PressKey(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(widgets::ScreenZoom(), 2);
    EXPECT_EQ(matchScreen->size(), before.size() * 2);
    EXPECT_EQ(matchScreen->geometry().center(), before.center());  // it stays centred
    PressKey(Qt::Key_Plus, Qt::ControlModifier);                   // zoom 3 would not fit 1920 x 1080
    EXPECT_EQ(widgets::ScreenZoom(), 2);
    matchScreen->Close();
    DestroyProgramWindows();

    widgets::SetScreenZoom(1);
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
    ShowMatchScreen();
    // Space holds the timeline and shows the caption; again releases it.
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(matchScreen->Paused());
    EXPECT_TRUE(widgets::TimelineHeld());
    EXPECT_EQ(matchScreen->pitchView->Overlay(), QStringLiteral("Пауза"));
    PressKey(Qt::Key_Space, Qt::NoModifier, eventBanner);  // from any of the program's windows
    EXPECT_FALSE(matchScreen->Paused());
    EXPECT_FALSE(widgets::TimelineHeld());
    EXPECT_TRUE(matchScreen->pitchView->Overlay().isEmpty());

    // Plus and Minus step the pace and show it for a moment.
    struct Step {
        int key;
        double speed;
    };
    widgets::SetClockSpeed(1);
    for (Step s : {Step{Qt::Key_Plus, 2},
                   {Qt::Key_Equal, 4},
                   {Qt::Key_Plus, 8},
                   {Qt::Key_Plus, 16},
                   {Qt::Key_Plus, 16},
                   {Qt::Key_Minus, 8}}) {
        PressKey(s.key);
        EXPECT_EQ(widgets::ClockSpeed(), s.speed);
        EXPECT_TRUE(matchScreen->speedBadge->Visible());
        EXPECT_EQ(matchScreen->speedBadge->Caption(), SpeedText(s.speed));
    }
    EXPECT_EQ(NextSpeed(1, -1), 0.5);
    EXPECT_EQ(NextSpeed(0.25, -1), 0.25);
    EXPECT_EQ(NextSpeed(3, 1), 4);
    EXPECT_EQ(NextSpeed(3, -1), 2);
    EXPECT_EQ(SpeedText(0.25), QStringLiteral("x0.25"));
    // The caption goes after a second, even while paused; the match stands meanwhile.
    PressKey(Qt::Key_Space);
    const Millis matchAt = match.Time.Now();
    bool stop = false;
    widgets::RunAt(widgets::Now() + 1001, [&] { stop = true; });
    widgets::RunUntil([&] { return stop; });
    EXPECT_FALSE(matchScreen->speedBadge->Visible());
    EXPECT_EQ(match.Time.Now(), matchAt);
    widgets::SetClockSpeed(1);

    // F11: full screen at the largest zoom that fits 1920 x 1080, and back as it was.
    const QRect window = matchScreen->geometry();
    PressKey(Qt::Key_F11);
    EXPECT_TRUE(matchScreen->FullScreen());
    EXPECT_EQ(widgets::ScreenZoom(), 2);
    EXPECT_EQ(matchScreen->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(matchScreen->ContentRect().center(), QRect(0, 0, 1920, 1080).center());
    const QImage full = matchScreen->grab().toImage();
    EXPECT_EQ(full.pixelColor(5, 5), QColor(Qt::black));
    SaveArtifact(full, QStringLiteral("match_screen_full_screen.png"));
    PressKey(Qt::Key_F11);
    EXPECT_FALSE(matchScreen->FullScreen());
    EXPECT_EQ(widgets::ScreenZoom(), 1);
    EXPECT_EQ(matchScreen->geometry(), window);

    // Esc on a side screen closes that screen; on the match screen it is the close picture.
    bool sideClosed = false;
    widgets::RunAt(widgets::Now(), [&] {
        PressKey(Qt::Key_Escape, Qt::NoModifier, statisticsScreen);
        sideClosed = !statisticsScreen->Showing() && matchScreen->Showing();
    });
    matchScreen->StatisticsLinkClicked();
    EXPECT_TRUE(sideClosed);
    // Esc held down: the side screen closes, and the repeats that then reach the match
    // screen (unmarked, as X sends them after the window changed) do not close it as well.
    widgets::RunAt(widgets::Now(), [] {
        keyClock += 200;
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, statisticsScreen, keyClock);
        SendKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, matchScreen, keyClock + 660);
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, matchScreen, keyClock + 660);
        SendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, matchScreen, keyClock + 700);
        SendKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, matchScreen, keyClock + 720);
    });
    matchScreen->StatisticsLinkClicked();
    EXPECT_FALSE(statisticsScreen->Showing());
    EXPECT_TRUE(matchScreen->Showing());
    EXPECT_FALSE(matchScreen->EscapeArmed());  // the repeats did not even ask for a second Esc
    // Keys sent by another program may carry no time: each press counts.
    ASSERT_TRUE(matchScreen->Paused());
    for (bool paused : {false, true}) {
        SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, matchScreen, 0);
        SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, matchScreen, 0);
        EXPECT_EQ(matchScreen->Paused(), paused);
    }
    effects.clear();
    requests.clear();
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(matchScreen->Showing());  // one Esc asks for a second
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(matchScreen->Showing());
    EXPECT_FALSE(matchScreen->Paused());  // closing ends the pause
    EXPECT_FALSE(widgets::TimelineHeld());
    EXPECT_EQ(effects, QStringList{"Click"});
    EXPECT_EQ(requests.size(), 1u);  // the hand-back of a league match closed early
    // Keys after the end do nothing.
    PressKey(Qt::Key_Space);
    EXPECT_FALSE(matchScreen->Paused());
}

// A key as the X server sends it: with its place on the keyboard (scan code) and, for the
// presses a held key sends, the repeat mark.
void SendPlaced(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, quint64 at,
                bool autoRepeat = false, QWidget* to = nullptr) {
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
    event.setTimestamp(at);
    QApplication::sendEvent(to ? to : matchScreen, &event);
}

// Runs the timeline `ms` on from now.
void Wait(widgets::Millis ms) {
    bool done = false;
    widgets::RunAt(widgets::Now() + ms, [&] { done = true; });
    widgets::RunUntil([&] { return done; });
}

// Plus is Shift and "=": people let Shift go before the key, so the release comes as "=".
// Two such presses within a second are two presses (they were one: the release of "=" was
// never matched with the press of "+", and the second "+" was taken for a repeat). A key held
// down still acts once, marked as a repeat or not.
TEST_F(ZoomTest, EveryPressCountsOnceAndAHeldKeyActsOnce) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    ShowMatchScreen();
    matchScreen->paceTimer.SetEnabled(false);  // the match stands
    constexpr quint32 kEqualsKey = 21;         // the "=" / "+" key's X scan code
    widgets::SetClockSpeed(1);
    keyClock += 2000;
    for (int i = 0; i < 2; ++i) {
        SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock);
        SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 90);
        keyClock += 250;
    }
    EXPECT_EQ(widgets::ClockSpeed(), 4);
    EXPECT_TRUE(matchScreen->speedBadge->Visible());
    EXPECT_EQ(matchScreen->speedBadge->Caption(), QStringLiteral("x4"));

    // Ctrl+Plus, Ctrl+Minus, Ctrl+Plus within a second, Ctrl and Shift let go first.
    ASSERT_EQ(widgets::ScreenZoom(), 1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, kEqualsKey, keyClock);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 100);
    EXPECT_EQ(widgets::ScreenZoom(), 2);
    SendPlaced(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier, 20, keyClock + 300);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Minus, Qt::NoModifier, 20, keyClock + 380);
    EXPECT_EQ(widgets::ScreenZoom(), 1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, kEqualsKey, keyClock + 600);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 700);
    EXPECT_EQ(widgets::ScreenZoom(), 2);
    widgets::SetScreenZoom(1);
    keyClock += 2000;

    // Held: the first press acts, marked repeats and an unmarked one (no release between) not.
    widgets::SetClockSpeed(1);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 500, true);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 530, true);
    SendPlaced(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, keyClock + 560);
    SendPlaced(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, keyClock + 600);
    EXPECT_EQ(widgets::ClockSpeed(), 2);
    keyClock += 2000;
    widgets::SetClockSpeed(1);
    matchScreen->Close();
}

// M works on the statistics and substitution screens as on the match screen, and M, Plus and
// Minus answer there with a caption on that screen (the match screen's is hidden behind it).
TEST_F(ZoomTest, EveryKeyWorksAndAnswersOnEveryScreen) {
    bool sound = false;
    matchScreen->ToggleSound = [&] { return sound = !sound; };
    ShowMatchScreen();
    matchScreen->paceTimer.SetEnabled(false);  // the match stands
    PressKey(Qt::Key_M);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(matchScreen->speedBadge->Visible());
    EXPECT_EQ(matchScreen->speedBadge->Caption(), QStringLiteral("Звук вкл"));
    widgets::SetClockSpeed(1);
    for (widgets::Window* side : std::initializer_list<widgets::Window*>{statisticsScreen, substitutionScreen}) {
        SCOPED_TRACE(side->objectName().toStdString());
        bool checked = false;
        widgets::RunAt(widgets::Now(), [&] {
            ASSERT_TRUE(side->Showing());
            const bool before = sound;
            PressKey(Qt::Key_M, Qt::NoModifier, side);
            EXPECT_NE(sound, before);
            widgets::Label* caption = matchScreen->FrontCaption();
            ASSERT_EQ(caption->parentWidget(), side);
            EXPECT_TRUE(caption->Visible());
            EXPECT_FALSE(matchScreen->speedBadge->Visible());
            EXPECT_EQ(caption->Caption(), sound ? QStringLiteral("Звук вкл") : QStringLiteral("Звук выкл"));
            const double speed = widgets::ClockSpeed();
            PressKey(Qt::Key_Plus, Qt::NoModifier, side);
            EXPECT_EQ(widgets::ClockSpeed(), NextSpeed(speed, 1));
            EXPECT_EQ(caption->Caption(), SpeedText(widgets::ClockSpeed()));
            EXPECT_TRUE(caption->Visible());
            // Seen: the caption is drawn in the side screen's own picture.
            const QImage shot = side->grab().toImage();
            SaveArtifact(shot, side->objectName() + QStringLiteral("_caption.png"));
            EXPECT_TRUE(caption->geometry().intersects(side->rect()));
            PressKey(Qt::Key_Minus, Qt::NoModifier, side);
            EXPECT_EQ(widgets::ClockSpeed(), speed);
            checked = true;
            PressKey(Qt::Key_Escape, Qt::NoModifier, side);  // one Esc closes a side screen
        });
        if (side == statisticsScreen) {
            matchScreen->StatisticsLinkClicked();
        } else {
            match.PlayPhase = ppOpen;
            matchScreen->SubstitutionsLinkClicked();
        }
        EXPECT_TRUE(checked);
        EXPECT_FALSE(side->Showing());
        EXPECT_TRUE(matchScreen->Showing());
    }
    matchScreen->ToggleSound = {};
    widgets::SetClockSpeed(1);
    matchScreen->Close();
}

// Keys 1 to 4 give the user's team (the side the substitution screen stands for) its tactic,
// shown for a moment and on the statistics screen; the other team keeps its own; a key with
// Ctrl is not a tactic key.
TEST_F(ZoomTest, TacticKeysSetTheUsersTeamsTactic) {
    struct Case {
        int userClub;  // team 2's id is 5: club 5 is team 2, any other club team 1
        int key;
        int tactic;
        const char* caption;
    };
    for (const Case c : {Case{5, Qt::Key_1, tcStorm, "Штурм"}, Case{5, Qt::Key_4, tcFortress, "Крепость"},
                         Case{3, Qt::Key_2, tcAttack, "Атака"}, Case{3, Qt::Key_3, tcDefence, "Защита"}}) {
        SCOPED_TRACE(c.caption);
        HostValues host;
        host.team1Id = 3;
        host.team2Id = 5;
        host.userClub = static_cast<std::uint8_t>(c.userClub);
        match = Match{};  // a match of its own each time: the last one was closed
        CreateFlow(match);
        ShowMatchScreen(host);
        matchScreen->paceTimer.SetEnabled(false);  // the match stands
        const int user = c.userClub == 5 ? 2 : 1;
        const int other = 3 - user;
        PressKey(c.key);
        EXPECT_EQ(user == 1 ? match.Tactic1 : match.Tactic2, c.tactic);
        EXPECT_EQ(other == 1 ? match.Tactic1 : match.Tactic2, tcDefence);
        EXPECT_TRUE(matchScreen->speedBadge->Visible());
        EXPECT_EQ(matchScreen->speedBadge->Caption(), QString::fromUtf8(c.caption));
        PressKey(Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(user == 1 ? match.Tactic1 : match.Tactic2, c.tactic);
        bool shown = false;
        widgets::RunAt(widgets::Now(), [&] {
            const widgets::Label* cell = user == 1 ? statisticsScreen->tacticsTeam1 : statisticsScreen->tacticsTeam2;
            EXPECT_EQ(cell->Caption(), QString::fromUtf8(c.caption));
            // A tactic key over the open screen: its row shows the new tactic at once.
            const int next = c.key == Qt::Key_1 ? Qt::Key_2 : Qt::Key_1;
            PressKey(next, Qt::NoModifier, statisticsScreen);
            const QString now = TacticName(user == 1 ? match.Tactic1 : match.Tactic2);
            EXPECT_EQ(now, TacticName(next - Qt::Key_1));
            EXPECT_EQ(cell->Caption(), now);
            shown = true;
            statisticsScreen->ExitButtonClicked();
        });
        matchScreen->StatisticsLinkClicked();
        EXPECT_TRUE(shown);
        matchScreen->Close();
    }
}

// One Esc does not end a running match: it asks, over the pitch, for a second within two
// seconds. In full screen Esc leaves full screen. Once the match is over, or when it is not
// watched, one Esc closes.
TEST_F(ZoomTest, OneStrayEscDoesNotEndARunningMatch) {
    const auto show = [this] {
        match = Match{};  // a new match each time: the last one was closed
        CreateFlow(match);
        ShowMatchScreen();
        matchScreen->paceTimer.SetEnabled(false);  // the match stands
    };
    show();
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(matchScreen->Showing());
    EXPECT_TRUE(matchScreen->EscapeArmed());
    EXPECT_EQ(matchScreen->pitchView->Overlay(), QStringLiteral("Esc ещё раз — закрыть"));
    SaveArtifact(matchScreen->grab().toImage(), QStringLiteral("match_screen_second_esc.png"));
    Wait(1900);
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(matchScreen->Showing());
    EXPECT_FALSE(matchScreen->EscapeArmed());
    EXPECT_TRUE(matchScreen->pitchView->Overlay().isEmpty());

    // Two Esc more than two seconds apart: the prompt goes, the match goes on.
    show();
    PressKey(Qt::Key_Escape);
    Wait(2001);
    EXPECT_FALSE(matchScreen->EscapeArmed());
    EXPECT_TRUE(matchScreen->pitchView->Overlay().isEmpty());
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(matchScreen->Showing());
    EXPECT_TRUE(matchScreen->EscapeArmed());
    Wait(2001);

    // Paused: the prompt stands in for "Пауза" and gives it back.
    PressKey(Qt::Key_Space);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(matchScreen->pitchView->Overlay(), QStringLiteral("Esc ещё раз — закрыть"));
    Wait(2001);
    EXPECT_EQ(matchScreen->pitchView->Overlay(), QStringLiteral("Пауза"));
    PressKey(Qt::Key_Space);

    // Full screen: Esc gives the window back and asks nothing.
    PressKey(Qt::Key_F11);
    ASSERT_TRUE(matchScreen->FullScreen());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(matchScreen->FullScreen());
    EXPECT_FALSE(matchScreen->EscapeArmed());
    EXPECT_TRUE(matchScreen->Showing());

    // The match over (the walk-off done): one Esc closes.
    match.MatchEvent = meEnded;
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(matchScreen->Showing());

    // A match that is not watched: nothing runs in it, and one Esc closes.
    HostValues unwatched;
    unwatched.watched = false;
    match = Match{};
    CreateFlow(match);
    ShowMatchScreen(unwatched);
    ASSERT_TRUE(matchScreen->Showing());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(matchScreen->Showing());
    EXPECT_FALSE(matchScreen->EscapeArmed());
}

// The first run (no zoom remembered) on a large screen opens at the largest zoom whose window
// takes at most half the screen's height; a remembered zoom still wins.
TEST_F(ZoomTest, TheFirstRunOnALargeScreenIsNotAPostageStamp) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    ASSERT_EQ(matchScreen->BaseSize(), QSize(603, 406));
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
    // --zoom too large for the screen: the largest that fits (4 would be 2412 x 1624).
    EXPECT_EQ(WindowStartZoom(4, QSize(1920, 1080)), 2);
    EXPECT_EQ(WindowStartZoom(2, QSize(640, 400)), 1);
}

// A saved zoom that is not a zoom is told once, naming the zoom the window then opens at: the
// first run's, which fits the screen.
TEST_F(ZoomTest, ANonsenseZoomIsToldWithTheZoomUsed) {
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
    QStringList notices;
    widgets::SetSettingsNotices([&](const QString& text) { notices << text; });
    const struct {
        const char* text;
        QSize screen;
        int used;
    } cases[] = {{"2.5", QSize(3840, 2160), 2}, {"2.5", QSize(1920, 1080), 1}, {"0", QSize(5120, 2880), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        notices.clear();
        widgets::ResetSettingsNotices();
        QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).setValue(QStringLiteral("view/zoom"), c.text);
        EXPECT_EQ(WindowStartZoom(0, c.screen), c.used);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].endsWith(QStringLiteral("not a whole number from 1 to 4: using %1.").arg(c.used)))
            << notices[0].toStdString();
    }
    widgets::SetSettingsNotices({});
    widgets::ResetSettingsNotices();
}

}  // namespace
}  // namespace kestrava::testing
