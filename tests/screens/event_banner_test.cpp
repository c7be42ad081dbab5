// The event banner: layout, its first timer tick after creation finding it hidden, and a
// banner of a running match: shown over the match screen for two seconds of match time
// (the match screen takes no clicks meanwhile), then closed by the match; closing the match
// with Esc while it is up takes the banner with it.
#include "program_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/random.h"
#include "screens/event_banner.h"

namespace kestrava::testing {
namespace {

using BannerTest = ProgramTest;

TEST_F(BannerTest, LayoutIsAWhiteStripWithACentredBlueWord) {
    EXPECT_EQ(eventBanner->size(), QSize(widgets::Scaled(148, 96), widgets::Scaled(22, 96)));
    EXPECT_EQ(eventBanner->Color(), QColor(Qt::white));
    EXPECT_TRUE(eventBanner->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(eventBanner->windowFlags() & Qt::WindowStaysOnTopHint);
    widgets::Label* l = eventBanner->word;
    EXPECT_EQ(l->geometry(), eventBanner->rect());
    EXPECT_FALSE(l->AutoSize());
    EXPECT_EQ(l->Alignment(), widgets::TextAlignment::Center);
    EXPECT_TRUE(l->Bold());
    EXPECT_EQ(l->FontColor(), QColor(0, 0, 255));
    EXPECT_EQ(l->font().pixelSize(), widgets::Scaled(16, 96));
    EXPECT_EQ(match.Time.Interval(BannerTimer), 2000);
    EXPECT_TRUE(match.Time.Enabled(BannerTimer));  // from creation on
}

// Its first tick comes two seconds into the shown match (an unwatched one: no banner of
// its own) and finds no banner up.
TEST_F(BannerTest, FirstTickAfterCreationOnlyStopsTheTimer) {
    DeclareMatch(match, std::nullopt);
    match.WatchMatch = false;
    matchScreen->Show();
    widgets::RunUntil([this] { return !match.Time.Enabled(BannerTimer); });
    EXPECT_EQ(match.Time.Now(), 2000);
    EXPECT_TRUE(matchScreen->Showing());
    EXPECT_FALSE(match.Flow.bannerUp);
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_FALSE(eventBanner->isVisible());
    EXPECT_EQ(eventBanner->word->Caption(), QStringLiteral("Label1"));
}

// A press on the match screen's close picture, as the mouse gives it.
void PressClose() {
    QWidget* c = matchScreen->closeButton;
    const QPointF at(c->width() / 2.0, c->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, c->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
}

TEST_F(BannerTest, MatchBannerStaysTwoSecondsAndHoldsOffClicksOnTheMatch) {
    SetRandomSeed(match.Rng, 3);
    ShowMatchScreen();
    widgets::RunUntil([] { return eventBanner->Showing() || !matchScreen->Showing(); });
    ASSERT_TRUE(eventBanner->Showing());
    const widgets::Millis shown = widgets::Now();
    const QString word = eventBanner->word->Caption();
    EXPECT_EQ(word, QString::fromStdString(match.Flow.bannerWord));
    EXPECT_FALSE(match.Time.Enabled(TickTimer));  // the match stands behind its banner
    EXPECT_TRUE(eventBanner->isVisible());

    // Shown over the other windows: modal, or (the user working elsewhere) quietly with the
    // clicks held off all the same.
    EXPECT_TRUE(eventBanner->windowModality() == Qt::ApplicationModal || eventBanner->ShownAway());
    if (eventBanner->ShownAway()) {
        PressClose();
        EXPECT_TRUE(matchScreen->Showing());
    }

    bool upBeforeTheEnd = false;
    widgets::RunAt(shown + 1999, [&] { upBeforeTheEnd = eventBanner->Showing() && eventBanner->isVisible(); });
    widgets::RunUntil([] { return !eventBanner->Showing(); });
    EXPECT_TRUE(upBeforeTheEnd);
    EXPECT_EQ(widgets::Now(), shown + 2000);
    EXPECT_FALSE(eventBanner->isVisible());
    EXPECT_FALSE(match.Flow.bannerUp);
    EXPECT_EQ(eventBanner->word->Caption(), word);
    EXPECT_TRUE(matchScreen->Showing());
    matchScreen->Close();
}

// Esc, twice as a running match asks, while a banner is up: the match closes and its banner
// with it, rather than staying on the screen over nothing.
TEST_F(BannerTest, EscDuringABannerClosesTheMatchAndTheBanner) {
    SetRandomSeed(match.Rng, 3);
    ShowMatchScreen();
    widgets::RunUntil([] { return eventBanner->Showing() || !matchScreen->Showing(); });
    ASSERT_TRUE(eventBanner->Showing());
    quint64 at = 5000;
    for (int i = 0; i < 2; ++i, at += 300)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
            key.setTimestamp(type == QEvent::KeyPress ? at : at + 80);
            QApplication::sendEvent(matchScreen, &key);
        }
    EXPECT_FALSE(matchScreen->Showing());
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_FALSE(eventBanner->isVisible());
    EXPECT_TRUE(match.Flow.closed);
    EXPECT_FALSE(match.Flow.bannerUp);
}

}  // namespace
}  // namespace kestrava::testing
