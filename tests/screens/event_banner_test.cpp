// The event banner: layout, closing itself two seconds after it was shown, and its timer's
// first tick after creation finding it hidden.
#include "program_fixture.h"

#include "screens/event_banner.h"

namespace kestrava::testing {
namespace {

using BannerTest = ProgramTest;

TEST_F(BannerTest, LayoutIsAWhiteStripWithACentredBlueWord) {
    EXPECT_EQ(fmResults->size(), QSize(ui::Scaled(148, 96), ui::Scaled(22, 96)));
    EXPECT_EQ(fmResults->Color(), QColor(Qt::white));
    EXPECT_TRUE(fmResults->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(fmResults->windowFlags() & Qt::WindowStaysOnTopHint);
    ui::TLabel* l = fmResults->Label1;
    EXPECT_EQ(l->geometry(), fmResults->rect());
    EXPECT_FALSE(l->AutoSize());
    EXPECT_EQ(l->Alignment(), ui::TAlignment::Center);
    EXPECT_TRUE(l->Bold());
    EXPECT_EQ(l->FontColor(), QColor(0, 0, 255));
    EXPECT_EQ(l->font().pixelSize(), ui::Scaled(16, 96));
    EXPECT_EQ(fmResults->Timer1.Interval(), 2000);
    EXPECT_TRUE(fmResults->Timer1.Enabled());  // from creation on
}

TEST_F(BannerTest, FirstTickAfterCreationOnlyStopsTheTimer) {
    ui::RunUntil([] { return !fmResults->Timer1.Enabled(); });
    EXPECT_EQ(ui::Now(), 2000);
    EXPECT_FALSE(fmResults->Showing());
    EXPECT_FALSE(fmResults->isVisible());
    EXPECT_EQ(fmResults->Label1->Caption(), QStringLiteral("Label1"));
}

TEST_F(BannerTest, ShownBannerClosesItselfTwoSecondsLater) {
    ui::RunUntil([] { return !fmResults->Timer1.Enabled(); });
    ui::RunAt(2700, [] {});
    ui::RunUntil([] { return ui::Now() >= 2700; });

    fmResults->Label1->SetCaption(QStringLiteral("Угловой"));
    bool upBeforeTheEnd = false;
    ui::RunAt(2700 + 1999, [&] { upBeforeTheEnd = fmResults->Showing() && fmResults->isVisible(); });
    fmResults->ShowModal();
    EXPECT_TRUE(upBeforeTheEnd);
    EXPECT_EQ(ui::Now(), 2700 + 2000);
    EXPECT_FALSE(fmResults->Showing());
    EXPECT_FALSE(fmResults->isVisible());
    EXPECT_FALSE(fmResults->Timer1.Enabled());
    EXPECT_EQ(fmResults->Label1->Caption(), QStringLiteral("Угловой"));
}

}  // namespace
}  // namespace kestrava::testing
