// The statistics screen: layout, the figures it fills in on showing (possession rounding,
// penalties, tactic names, match time, the score copied from the match screen), opening it
// from the match screen and closing it with its picture, and a screenshot.
#include "../common/navy_frame.h"
#include "program_fixture.h"

#include <QDir>

#include "engine/restarts.h"
#include "screens/match_screen.h"
#include "screens/pictures.h"
#include "screens/statistics_screen.h"

namespace kestrava::testing {
namespace {

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWhite(255, 255, 255);

int S(int designPixels) { return widgets::Scaled(designPixels, 96); }

using StatScreenTest = ProgramTest;

TEST_F(StatScreenTest, LayoutIsTheDesignAt96Dpi) {
    StatisticsScreen& f = *statisticsScreen;
    EXPECT_EQ(f.size(), QSize(S(613), S(413)));
    EXPECT_EQ(f.Color(), QColor(Qt::black));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Статистика"));
    EXPECT_EQ(f.font().pixelSize(), S(11));

    struct Row {
        widgets::Label* label;
        int left, top, width;
        QColor colour;
        widgets::TextAlignment align;
        QString text;
    };
    using A = widgets::TextAlignment;
    const Row rows[] = {
        {f.teamsHeader, 53, 57, 90, kWhite, A::Left, "Команды"},
        {f.team1Name, 211, 57, 185, kBlue, A::Center, "1-я команда"},
        {f.team2Name, 406, 57, 178, kRed, A::Center, "2-я команда"},
        {f.goalsTitle, 53, 89, 50, kWhite, A::Left, "Голы"},
        {f.goalsTeam1, 297, 89, 85, kBlue, A::Left, "0"},
        {f.goalsTeam2, 488, 89, 81, kRed, A::Left, "0"},
        {f.penaltiesTitle, 53, 121, 96, kWhite, A::Left, "Пенальти"},
        {f.penaltiesTeam1, 297, 121, 85, kBlue, A::Left, "0"},
        {f.penaltiesTeam2, 488, 121, 81, kRed, A::Left, "0"},
        {f.shotsTitle, 53, 153, 184, kWhite, A::Left, "Удары по воротам"},
        {f.shotsTeam1, 297, 153, 85, kBlue, A::Left, "0"},
        {f.shotsTeam2, 488, 153, 81, kRed, A::Left, "0"},
        {f.freeKicksTitle, 53, 185, 103, kWhite, A::Left, "Штрафные"},
        {f.freeKicksTeam1, 297, 185, 85, kBlue, A::Left, "0"},
        {f.freeKicksTeam2, 488, 185, 81, kRed, A::Left, "0"},
        {f.cornersTitle, 53, 217, 85, kWhite, A::Left, "Угловые"},
        {f.cornersTeam1, 297, 217, 85, kBlue, A::Left, "0"},
        {f.cornersTeam2, 488, 217, 81, kRed, A::Left, "0"},
        {f.possessionTitle, 53, 249, 201, kWhite, A::Left, "Владение мячем (%)"},
        {f.possessionTeam1, 297, 249, 85, kBlue, A::Left, "0"},
        {f.possessionTeam2, 488, 249, 81, kRed, A::Left, "0"},
        {f.tacticsTitle, 53, 281, 79, kWhite, A::Left, "Тактика"},
        {f.tacticsTeam1, 250, 281, 120, kBlue, A::Center, "Атака"},
        {f.tacticsTeam2, 443, 281, 112, kRed, A::Center, "Защита"},
        {f.matchTimeTitle, 53, 313, 185, kWhite, A::Left, "Время матча (мин)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        const QRect design = widgets::ScaledRect(r.left, r.top, r.width, 24, 96);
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
    EXPECT_TRUE(f.matchTime->AutoSize());
    EXPECT_EQ(f.matchTime->pos(), QPoint(S(379), S(313)));
    EXPECT_EQ(f.matchTime->width(), f.matchTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    EXPECT_EQ(f.matchTime->FontColor(), kWhite);
    EXPECT_EQ(f.matchTime->Caption(), QStringLiteral("00:00"));

    EXPECT_EQ(f.exitButton->geometry(), QRect(S(532), S(362), 80, 50));
    EXPECT_EQ(f.exitButton->Picture(), ExitPicture());
    EXPECT_EQ(f.exitButton->cursor().shape(), Qt::PointingHandCursor);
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
        ClearMatchState(match);
        match.MatchMinute = c.minute;
        match.Possession1 = c.pos1;
        match.Possession2 = c.pos2;
        match.Penalties1 = c.pen1;
        match.PenaltyGoals1 = c.penGoals1;
        match.Penalties2 = c.pen2;
        match.PenaltyGoals2 = c.penGoals2;
        match.Tactic1 = c.tactic1;
        match.Tactic2 = c.tactic2;
        match.Shots1 = 11;
        match.Shots2 = 4;
        match.FreeKicks1 = 6;
        match.FreeKicks2 = 13;
        match.Corners1 = 2;
        match.Corners2 = 0;
        match.ShownGoals1 = 3;
        match.ShownGoals2 = 10;

        statisticsScreen->Show();
        const StatisticsScreen& f = *statisticsScreen;
        EXPECT_EQ(f.matchTime->Caption(), c.time);
        EXPECT_EQ(f.goalsTeam1->Caption(), QStringLiteral("3"));
        EXPECT_EQ(f.goalsTeam2->Caption(), QStringLiteral("10"));
        EXPECT_EQ(f.penaltiesTeam1->Caption(), c.penalties1);
        EXPECT_EQ(f.penaltiesTeam2->Caption(), c.penalties2);
        EXPECT_EQ(f.shotsTeam1->Caption(), QStringLiteral("11"));
        EXPECT_EQ(f.shotsTeam2->Caption(), QStringLiteral("4"));
        EXPECT_EQ(f.freeKicksTeam1->Caption(), QStringLiteral("6"));
        EXPECT_EQ(f.freeKicksTeam2->Caption(), QStringLiteral("13"));
        EXPECT_EQ(f.cornersTeam1->Caption(), QStringLiteral("2"));
        EXPECT_EQ(f.cornersTeam2->Caption(), QStringLiteral("0"));
        EXPECT_EQ(f.possessionTeam1->Caption(), c.possession1);
        EXPECT_EQ(f.possessionTeam2->Caption(), c.possession2);
        EXPECT_EQ(f.tacticsTeam1->Caption(), c.tacticText1);
        EXPECT_EQ(f.tacticsTeam2->Caption(), c.tacticText2);
        // The match time label follows its text.
        EXPECT_EQ(f.matchTime->width(), f.matchTime->fontMetrics().horizontalAdvance(c.time));
        statisticsScreen->Close();
    }
}

// Opened from the match screen before kick-off: the state the match reset leaves.
TEST_F(StatScreenTest, BeforeKickOffThroughTheMatchScreenLink) {
    ShowMatchScreen();
    effects.clear();
    const Millis matchNow = match.Time.Now();

    bool seen = false;
    widgets::RunAt(widgets::Now(), [&] {
        const StatisticsScreen& f = *statisticsScreen;
        seen = f.Showing();
        EXPECT_TRUE(widgets::TimelineHeld());  // the match is paused meanwhile
        EXPECT_EQ(match.Time.Now(), matchNow);
        EXPECT_EQ(f.matchTime->Caption(), QStringLiteral("00:00"));
        for (const widgets::Label* l :
             {f.goalsTeam1, f.goalsTeam2, f.shotsTeam1, f.shotsTeam2, f.freeKicksTeam1, f.freeKicksTeam2,
              f.cornersTeam1, f.cornersTeam2, f.possessionTeam1, f.possessionTeam2})
            EXPECT_EQ(l->Caption(), QStringLiteral("0")) << l->objectName().toStdString();
        EXPECT_EQ(f.penaltiesTeam1->Caption(), QStringLiteral("0 (0)"));
        EXPECT_EQ(f.penaltiesTeam2->Caption(), QStringLiteral("0 (0)"));
        EXPECT_EQ(f.tacticsTeam1->Caption(), QStringLiteral("Защита"));
        EXPECT_EQ(f.tacticsTeam2->Caption(), QStringLiteral("Защита"));
        statisticsScreen->exitButton->Click();
    });
    matchScreen->statisticsLink->Click();

    EXPECT_TRUE(seen);
    EXPECT_FALSE(statisticsScreen->Showing());
    EXPECT_FALSE(statisticsScreen->isVisible());
    // The picture closes without a sound: the only click heard is the link's.
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// The figures are read on every showing, not once.
TEST_F(StatScreenTest, ReopeningReadsTheFiguresAgain) {
    match.MatchMinute = 4;
    match.Shots2 = 1;
    statisticsScreen->Show();
    statisticsScreen->ExitButtonClicked();
    EXPECT_EQ(statisticsScreen->matchTime->Caption(), QStringLiteral("04:00"));

    match.MatchMinute = 12;
    match.Shots2 = 2;
    match.ShownGoals2 = 1;
    statisticsScreen->Show();
    EXPECT_EQ(statisticsScreen->matchTime->Caption(), QStringLiteral("12:00"));
    EXPECT_EQ(statisticsScreen->shotsTeam2->Caption(), QStringLiteral("2"));
    EXPECT_EQ(statisticsScreen->goalsTeam2->Caption(), QStringLiteral("1"));
    statisticsScreen->ExitButtonClicked();
    EXPECT_FALSE(statisticsScreen->Showing());
}

// The whole window mid-match: navy frame along the edge, black inside, every text inside its
// window. Saved as a PNG when KESTRAVA_ARTIFACTS names a directory.
TEST_F(StatScreenTest, ScreenshotOfTheStatisticsScreen) {
    ResetMatch(match);
    match.MatchMinute = 67;
    match.Possession1 = 30;
    match.Possession2 = 28;
    match.Penalties1 = 1;
    match.PenaltyGoals1 = 1;
    match.Shots1 = 12;
    match.Shots2 = 9;
    match.FreeKicks1 = 4;
    match.FreeKicks2 = 6;
    match.Corners1 = 3;
    match.Corners2 = 5;
    match.Tactic1 = tcFortress;
    match.ShownGoals1 = 2;
    match.ShownGoals2 = 1;
    statisticsScreen->Show();

    const QImage shot = statisticsScreen->grab().toImage();
    ASSERT_EQ(shot.size(), statisticsScreen->size());
    ExpectNavyFrame(shot);
    // The exit picture as stored.
    const QPoint at = statisticsScreen->exitButton->pos();
    EXPECT_EQ(shot.pixel(at.x() + 40, at.y() + 2), ExitPicture().pixel(40, 2));

    SaveArtifact(shot, QStringLiteral("stat_screen.png"));
}

}  // namespace
}  // namespace kestrava::testing
