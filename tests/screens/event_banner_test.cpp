// The event banner: layout, closing itself two seconds after it was shown, and its timer's
// first tick after creation finding it hidden.
#include "program_fixture.h"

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
    EXPECT_EQ(eventBanner->closeTimer.Interval(), 2000);
    EXPECT_TRUE(eventBanner->closeTimer.Enabled());  // from creation on
}

TEST_F(BannerTest, FirstTickAfterCreationOnlyStopsTheTimer) {
    widgets::RunUntil([] { return !eventBanner->closeTimer.Enabled(); });
    EXPECT_EQ(widgets::Now(), 2000);
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_FALSE(eventBanner->isVisible());
    EXPECT_EQ(eventBanner->word->Caption(), QStringLiteral("Label1"));
}

TEST_F(BannerTest, ShownBannerClosesItselfTwoSecondsLater) {
    widgets::RunUntil([] { return !eventBanner->closeTimer.Enabled(); });
    widgets::RunAt(2700, [] {});
    widgets::RunUntil([] { return widgets::Now() >= 2700; });

    eventBanner->word->SetCaption(QStringLiteral("Угловой"));
    bool upBeforeTheEnd = false;
    widgets::RunAt(2700 + 1999, [&] { upBeforeTheEnd = eventBanner->Showing() && eventBanner->isVisible(); });
    eventBanner->ShowModal();
    EXPECT_TRUE(upBeforeTheEnd);
    EXPECT_EQ(widgets::Now(), 2700 + 2000);
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_FALSE(eventBanner->isVisible());
    EXPECT_FALSE(eventBanner->closeTimer.Enabled());
    EXPECT_EQ(eventBanner->word->Caption(), QStringLiteral("Угловой"));
}

}  // namespace
}  // namespace kestrava::testing
