// The statistics screen: layout, the figures it fills in on showing (possession rounding,
// penalties, tactic names, match time, the score copied from the match screen), opening it
// from the match screen and closing it with its picture, and a screenshot.
#include "program_fixture.h"

#include <QDir>

#include "engine/restarts.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"

namespace kestrava::testing {
namespace {

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWhite(255, 255, 255);

int S(int designPixels) { return ui::Scaled(designPixels, 96); }

using StatScreenTest = ProgramTest;

TEST_F(StatScreenTest, LayoutIsTheDesignAt96Dpi) {
    TfmStat& f = *fmStat;
    EXPECT_EQ(f.size(), QSize(S(613), S(413)));
    EXPECT_EQ(f.Color(), QColor(Qt::black));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Статистика"));
    EXPECT_EQ(f.font().pixelSize(), S(11));

    struct Row {
        ui::TLabel* label;
        int left, top, width;
        QColor colour;
        ui::TAlignment align;
        QString text;
    };
    using A = ui::TAlignment;
    const Row rows[] = {
        {f.Label1, 53, 57, 90, kWhite, A::Left, "Команды"},
        {f.Label2, 211, 57, 185, kBlue, A::Center, "1-я команда"},
        {f.Label3, 406, 57, 178, kRed, A::Center, "2-я команда"},
        {f.Label5, 53, 89, 50, kWhite, A::Left, "Голы"},
        {f.Label6, 297, 89, 85, kBlue, A::Left, "0"},
        {f.Label7, 488, 89, 81, kRed, A::Left, "0"},
        {f.Label8, 53, 121, 96, kWhite, A::Left, "Пенальти"},
        {f.Label9, 297, 121, 85, kBlue, A::Left, "0"},
        {f.Label10, 488, 121, 81, kRed, A::Left, "0"},
        {f.Label11, 53, 153, 184, kWhite, A::Left, "Удары по воротам"},
        {f.Label12, 297, 153, 85, kBlue, A::Left, "0"},
        {f.Label13, 488, 153, 81, kRed, A::Left, "0"},
        {f.Label14, 53, 185, 103, kWhite, A::Left, "Штрафные"},
        {f.Label15, 297, 185, 85, kBlue, A::Left, "0"},
        {f.Label16, 488, 185, 81, kRed, A::Left, "0"},
        {f.Label17, 53, 217, 85, kWhite, A::Left, "Угловые"},
        {f.Label18, 297, 217, 85, kBlue, A::Left, "0"},
        {f.Label19, 488, 217, 81, kRed, A::Left, "0"},
        {f.Label20, 53, 249, 201, kWhite, A::Left, "Владение мячем (%)"},
        {f.Label21, 297, 249, 85, kBlue, A::Left, "0"},
        {f.Label22, 488, 249, 81, kRed, A::Left, "0"},
        {f.Label25, 53, 281, 79, kWhite, A::Left, "Тактика"},
        {f.Label26, 250, 281, 120, kBlue, A::Center, "Атака"},
        {f.Label27, 443, 281, 112, kRed, A::Center, "Защита"},
        {f.Label23, 53, 313, 185, kWhite, A::Left, "Время матча (мин)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        const QRect design = ui::ScaledRect(r.left, r.top, r.width, 24, 96);
        const QRect g = r.label->geometry();
        if (r.align == A::Center) {
            EXPECT_EQ(g, design);
        } else {
            // A left-aligned label may grow to the right where our font is wider than the design's.
            EXPECT_EQ(g.topLeft(), design.topLeft());
            EXPECT_EQ(g.height(), design.height());
            EXPECT_GE(g.width(), design.width());
        }
        // No text is cut off, and no label runs into its neighbour on the row.
        EXPECT_LE(r.label->fontMetrics().horizontalAdvance(r.text), g.width());
        for (const Row& other : rows) {
            if (other.label != r.label && other.top == r.top) {
                EXPECT_FALSE(g.intersects(other.label->geometry())) << other.label->objectName().toStdString();
            }
        }
        EXPECT_FALSE(r.label->AutoSize());
        EXPECT_EQ(r.label->font().pixelSize(), S(19));
        EXPECT_TRUE(r.label->Bold());
        EXPECT_EQ(r.label->FontColor(), r.colour);
        EXPECT_EQ(r.label->Alignment(), r.align);
        EXPECT_EQ(r.label->Caption(), r.text);
    }
    // The match time alone is sized to its text.
    EXPECT_TRUE(f.Label24->AutoSize());
    EXPECT_EQ(f.Label24->pos(), QPoint(S(379), S(313)));
    EXPECT_EQ(f.Label24->width(), f.Label24->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    EXPECT_EQ(f.Label24->FontColor(), kWhite);
    EXPECT_EQ(f.Label24->Caption(), QStringLiteral("00:00"));

    EXPECT_EQ(f.Image1->geometry(), QRect(S(532), S(362), 80, 50));
    EXPECT_EQ(f.Image1->Picture(), ExitPicture());
    EXPECT_EQ(f.Image1->cursor().shape(), Qt::PointingHandCursor);
}

// Every figure the screen fills in, for a few match states.
TEST_F(StatScreenTest, ShowingFillsEveryFigure) {
    struct Case {
        const char* what;
        int minute, pos1, pos2, pen1, penGoals1, pen2, penGoals2, tactic1, tactic2;
        QString time, possession1, possession2, penalties1, penalties2, tacticText1, tacticText2;
    };
    const Case cases[] = {
        // 12.5 and 37.5: halves go to the even neighbour.
        {"minute 8", 8, 1, 3, 0, 0, 0, 0, 0, 1, "08:00", "12", "38", "0 (0)", "0 (0)", "Штурм", "Атака"},
        // 50 and 44.4; the two shares need not add up to 100.
        {"full time", 90, 45, 40, 2, 1, 1, 0, 2, 3, "90:00", "50", "44", "2 (1)", "1 (0)", "Защита", "Крепость"},
        {"extra time", 93, 93, 0, 0, 0, 3, 3, 3, 0, "93:00", "100", "0", "0 (0)", "3 (3)", "Крепость", "Штурм"},
        // No minute played: no division, both shares 0.
        {"minute 0", 0, 5, 7, 0, 0, 0, 0, 2, 2, "00:00", "0", "0", "0 (0)", "0 (0)", "Защита", "Защита"},
        // A code outside 0..3 (only a host could set one) shows as the number.
        {"odd tactics", 9, 3, 3, 0, 0, 0, 0, 7, -1, "09:00", "33", "33", "0 (0)", "0 (0)", "7", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMatchState(CurrentMatch());
        CurrentMatch().MatchMinute = c.minute;
        CurrentMatch().Possession1 = c.pos1;
        CurrentMatch().Possession2 = c.pos2;
        CurrentMatch().Penalties1 = c.pen1;
        CurrentMatch().PenaltyGoals1 = c.penGoals1;
        CurrentMatch().Penalties2 = c.pen2;
        CurrentMatch().PenaltyGoals2 = c.penGoals2;
        CurrentMatch().Tactic1 = c.tactic1;
        CurrentMatch().Tactic2 = c.tactic2;
        CurrentMatch().Shots1 = 11;
        CurrentMatch().Shots2 = 4;
        CurrentMatch().FreeKicks1 = 6;
        CurrentMatch().FreeKicks2 = 13;
        CurrentMatch().Corners1 = 2;
        CurrentMatch().Corners2 = 0;
        CurrentMatch().ShownGoals1 = 3;
        CurrentMatch().ShownGoals2 = 10;

        fmStat->Show();
        const TfmStat& f = *fmStat;
        EXPECT_EQ(f.Label24->Caption(), c.time);
        EXPECT_EQ(f.Label6->Caption(), QStringLiteral("3"));
        EXPECT_EQ(f.Label7->Caption(), QStringLiteral("10"));
        EXPECT_EQ(f.Label9->Caption(), c.penalties1);
        EXPECT_EQ(f.Label10->Caption(), c.penalties2);
        EXPECT_EQ(f.Label12->Caption(), QStringLiteral("11"));
        EXPECT_EQ(f.Label13->Caption(), QStringLiteral("4"));
        EXPECT_EQ(f.Label15->Caption(), QStringLiteral("6"));
        EXPECT_EQ(f.Label16->Caption(), QStringLiteral("13"));
        EXPECT_EQ(f.Label18->Caption(), QStringLiteral("2"));
        EXPECT_EQ(f.Label19->Caption(), QStringLiteral("0"));
        EXPECT_EQ(f.Label21->Caption(), c.possession1);
        EXPECT_EQ(f.Label22->Caption(), c.possession2);
        EXPECT_EQ(f.Label26->Caption(), c.tacticText1);
        EXPECT_EQ(f.Label27->Caption(), c.tacticText2);
        // The match time label follows its text.
        EXPECT_EQ(f.Label24->width(), f.Label24->fontMetrics().horizontalAdvance(c.time));
        fmStat->Close();
    }
}

// Opened from the match screen before kick-off: the state the match reset leaves.
TEST_F(StatScreenTest, BeforeKickOffThroughTheMatchScreenLink) {
    ResetMatch(CurrentMatch());
    CurrentMatch().WatchMatch = true;
    Form10->Show();
    Form10->Timer1.SetEnabled(false);
    effects.clear();

    bool seen = false;
    ui::RunAt(ui::Now(), [&] {
        const TfmStat& f = *fmStat;
        seen = f.Showing();
        EXPECT_FALSE(Form10->Timer1.Enabled());  // the match is paused meanwhile
        EXPECT_EQ(f.Label24->Caption(), QStringLiteral("00:00"));
        for (const ui::TLabel* l : {f.Label6, f.Label7, f.Label12, f.Label13, f.Label15, f.Label16, f.Label18,
                                    f.Label19, f.Label21, f.Label22})
            EXPECT_EQ(l->Caption(), QStringLiteral("0")) << l->objectName().toStdString();
        EXPECT_EQ(f.Label9->Caption(), QStringLiteral("0 (0)"));
        EXPECT_EQ(f.Label10->Caption(), QStringLiteral("0 (0)"));
        EXPECT_EQ(f.Label26->Caption(), QStringLiteral("Защита"));
        EXPECT_EQ(f.Label27->Caption(), QStringLiteral("Защита"));
        fmStat->Image1->Click();
    });
    Form10->Label4->Click();

    EXPECT_TRUE(seen);
    EXPECT_FALSE(fmStat->Showing());
    EXPECT_FALSE(fmStat->isVisible());
    // The picture closes without a sound: the only click heard is the link's.
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// The figures are read on every showing, not once.
TEST_F(StatScreenTest, ReopeningReadsTheFiguresAgain) {
    CurrentMatch().MatchMinute = 4;
    CurrentMatch().Shots2 = 1;
    fmStat->Show();
    fmStat->Image1Click();
    EXPECT_EQ(fmStat->Label24->Caption(), QStringLiteral("04:00"));

    CurrentMatch().MatchMinute = 12;
    CurrentMatch().Shots2 = 2;
    CurrentMatch().ShownGoals2 = 1;
    fmStat->Show();
    EXPECT_EQ(fmStat->Label24->Caption(), QStringLiteral("12:00"));
    EXPECT_EQ(fmStat->Label13->Caption(), QStringLiteral("2"));
    EXPECT_EQ(fmStat->Label7->Caption(), QStringLiteral("1"));
    fmStat->Image1Click();
    EXPECT_FALSE(fmStat->Showing());
}

// The whole window mid-match: navy frame along the edge, black inside, every text inside its
// window. Saved as a PNG when KESTRAVA_ARTIFACTS names a directory.
TEST_F(StatScreenTest, ScreenshotOfTheStatisticsScreen) {
    ResetMatch(CurrentMatch());
    CurrentMatch().MatchMinute = 67;
    CurrentMatch().Possession1 = 30;
    CurrentMatch().Possession2 = 28;
    CurrentMatch().Penalties1 = 1;
    CurrentMatch().PenaltyGoals1 = 1;
    CurrentMatch().Shots1 = 12;
    CurrentMatch().Shots2 = 9;
    CurrentMatch().FreeKicks1 = 4;
    CurrentMatch().FreeKicks2 = 6;
    CurrentMatch().Corners1 = 3;
    CurrentMatch().Corners2 = 5;
    CurrentMatch().Tactic1 = tcFortress;
    CurrentMatch().ShownGoals1 = 2;
    CurrentMatch().ShownGoals2 = 1;
    fmStat->Show();

    const QImage shot = fmStat->grab().toImage();
    ASSERT_EQ(shot.size(), fmStat->size());
    const QRgb navy = qRgb(0, 0, 128);
    for (auto [x, y] : {std::pair{0, 0},
                        {shot.width() - 1, 0},
                        {0, shot.height() - 1},
                        {shot.width() / 2, shot.height() - 1},
                        {shot.width() - 1, shot.height() / 2}})
        EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFFu, navy & 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFFu, 0u);
    // The exit picture as stored.
    const QPoint at = fmStat->Image1->pos();
    EXPECT_EQ(shot.pixel(at.x() + 40, at.y() + 2), ExitPicture().pixel(40, 2));

    SaveArtifact(shot, QStringLiteral("stat_screen.png"));
}

}  // namespace
}  // namespace kestrava::testing
