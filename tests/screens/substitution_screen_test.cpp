// The substitution screen: layout, the substitution (names swapped, player going off, event,
// the match screen's link), exit without changes, the empty bench, a cleared selection,
// hover styles, the lists surviving a reopening, and a screenshot.
#include "program_fixture.h"

#include <QDir>
#include <functional>
#include <tuple>

#include "screens/match_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

const QColor kBlue(0, 0, 255);

int S(int designPixels) { return ui::Scaled(designPixels, 96); }

QStringList Rows(const ui::TListBox* list) {
    QStringList rows;
    for (int i = 0; i < list->Count(); ++i) rows << list->ItemText(i);
    return rows;
}

QStringList Players(int first, int last) {
    QStringList rows;
    for (int k = first; k <= last; ++k) rows << QStringLiteral("Игрок %1").arg(k);
    return rows;
}

class ChangeScreenTest : public ProgramTest {
protected:
    // The match screen as it is while a match runs: link visible, underlined from a hover.
    void SetUp() override {
        ProgramTest::SetUp();
        CurrentMatch().MatchEvent = mePlay;
        CurrentMatch().SubOutIndex = 0;
        Form10->Label6->SetVisible(true);
        SetLinkHot(Form10->Label6);
    }

    // Shows the screen modally and runs `user` inside it, as a user would act on it.
    void OpenAndDo(const std::function<void()>& user) {
        ui::RunAt(ui::Now(), user);
        fmChange->ShowModal();
    }
};

TEST_F(ChangeScreenTest, LayoutIsTheDesignAt96Dpi) {
    TfmChange& f = *fmChange;
    EXPECT_EQ(f.size(), QSize(S(280), S(164)));
    EXPECT_EQ(f.Color(), QColor(Qt::black));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Замена игроков"));

    EXPECT_EQ(f.lb1->geometry(), ui::ScaledRect(8, 8, 129, 147, 96));
    EXPECT_EQ(f.lb2->geometry(), ui::ScaledRect(144, 8, 129, 81, 96));
    EXPECT_EQ(Rows(f.lb1), Players(1, 11));
    EXPECT_EQ(Rows(f.lb2), Players(12, 15));
    for (const ui::TListBox* list : {f.lb1, f.lb2}) {
        EXPECT_EQ(list->font().pixelSize(), S(11));
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), S(13));
    }
    // Tab goes from the pitch list to the bench.
    QWidget* next = f.lb1->nextInFocusChain();
    while (next != f.lb1 && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, f.lb2);

    for (auto [label, left, top, text] : {std::tuple{f.Label1, 172, 104, "Заменить"}, {f.Label2, 186, 128, "Выход"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(label->pos(), QPoint(S(left), S(top)));
        EXPECT_EQ(label->Caption(), QString::fromUtf8(text));
        EXPECT_EQ(label->font().pixelSize(), S(13));
        EXPECT_TRUE(label->Bold());
        EXPECT_FALSE(label->Underline());
        EXPECT_EQ(label->FontColor(), kBlue);
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
}

// Pitch row 3 for bench row 2: the names change places, player 3 goes off, the match loop
// gets the event, and the link waits hidden until the player is back.
TEST_F(ChangeScreenTest, SubstitutionSwapsTheSelectedNamesAndRaisesTheEvent) {
    OpenAndDo([] {
        fmChange->lb1->SetItemIndex(2);
        fmChange->lb2->SetItemIndex(1);
        fmChange->Label1->Click();
    });
    EXPECT_FALSE(fmChange->Showing());
    QStringList pitch = Players(1, 11);
    pitch[2] = QStringLiteral("Игрок 13");
    EXPECT_EQ(Rows(fmChange->lb1), pitch);
    EXPECT_EQ(Rows(fmChange->lb2), (QStringList{"Игрок 12", "Игрок 3", "Игрок 14", "Игрок 15"}));
    EXPECT_EQ(CurrentMatch().SubOutIndex, 3);
    EXPECT_EQ(CurrentMatch().MatchEvent, meSubstitution);
    EXPECT_FALSE(Form10->Label6->Visible());
    EXPECT_TRUE(Form10->Label6->Bold());
    EXPECT_FALSE(Form10->Label6->Underline());
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
    EXPECT_EQ(flags, std::vector<bool>{true});
}

// Untouched lists: both first rows are selected on showing, so the keeper comes off. A second
// opening starts from the first rows again with the swapped names in place, and the player
// taken off can come back on.
TEST_F(ChangeScreenTest, KeeperByDefaultAndNamesSurviveReopening) {
    OpenAndDo([] { fmChange->Label1->Click(); });
    EXPECT_EQ(CurrentMatch().SubOutIndex, 1);
    EXPECT_EQ(fmChange->lb1->ItemText(0), QStringLiteral("Игрок 12"));
    EXPECT_EQ(fmChange->lb2->ItemText(0), QStringLiteral("Игрок 1"));

    CurrentMatch().MatchEvent = mePlay;
    Form10->Label6->SetVisible(true);
    OpenAndDo([] {
        EXPECT_EQ(fmChange->lb1->ItemIndex(), 0);
        EXPECT_EQ(fmChange->lb2->ItemIndex(), 0);
        EXPECT_EQ(fmChange->lb1->ItemText(0), QStringLiteral("Игрок 12"));
        fmChange->lb1->SetItemIndex(10);
        fmChange->Label1->Click();
    });
    EXPECT_EQ(CurrentMatch().SubOutIndex, 11);
    EXPECT_EQ(CurrentMatch().MatchEvent, meSubstitution);
    EXPECT_EQ(fmChange->lb1->ItemText(10), QStringLiteral("Игрок 1"));
    EXPECT_EQ(Rows(fmChange->lb2), (QStringList{"Игрок 11", "Игрок 13", "Игрок 14", "Игрок 15"}));
    EXPECT_EQ(fmChange->lb1->Count(), 11);
}

TEST_F(ChangeScreenTest, ExitChangesNothingButTheLinkStyle) {
    OpenAndDo([] {
        fmChange->lb1->SetItemIndex(4);
        fmChange->lb2->SetItemIndex(3);
        fmChange->Label2->Click();
    });
    EXPECT_FALSE(fmChange->Showing());
    EXPECT_EQ(Rows(fmChange->lb1), Players(1, 11));
    EXPECT_EQ(Rows(fmChange->lb2), Players(12, 15));
    EXPECT_EQ(CurrentMatch().MatchEvent, mePlay);
    EXPECT_EQ(CurrentMatch().SubOutIndex, 0);
    EXPECT_TRUE(Form10->Label6->Visible());
    EXPECT_TRUE(Form10->Label6->Bold());
    EXPECT_FALSE(Form10->Label6->Underline());
    EXPECT_EQ(Form10->Label6->FontColor(), QColor(255, 0, 0));  // colour is the match screen's to reset
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// Only a host could empty the bench: nothing is selected there, and "Заменить" just hides the
// link and closes.
TEST_F(ChangeScreenTest, EmptyBenchHidesTheLinkWithoutAnEvent) {
    fmChange->lb2->Clear();
    CurrentMatch().SubOutIndex = 5;
    OpenAndDo([] {
        EXPECT_EQ(fmChange->lb2->ItemIndex(), -1);
        EXPECT_EQ(fmChange->lb1->ItemIndex(), 0);
        fmChange->Label1->Click();
    });
    EXPECT_FALSE(fmChange->Showing());
    EXPECT_FALSE(Form10->Label6->Visible());
    EXPECT_FALSE(Form10->Label6->Underline());
    EXPECT_EQ(CurrentMatch().MatchEvent, mePlay);
    EXPECT_EQ(CurrentMatch().SubOutIndex, 5);
    EXPECT_EQ(Rows(fmChange->lb1), Players(1, 11));
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// A selection cleared by the user (ctrl-click) names nobody: the click is heard but changes
// nothing, and the window stays open until a real choice is made.
TEST_F(ChangeScreenTest, ClearedSelectionMakesNoSubstitution) {
    for (auto [pitchRow, benchRow] : {std::pair{-1, 0}, {0, -1}}) {
        SCOPED_TRACE(pitchRow);
        effects.clear();
        fmChange->Show();
        fmChange->lb1->SetItemIndex(pitchRow);
        fmChange->lb2->SetItemIndex(benchRow);
        fmChange->Button1Click();
        EXPECT_TRUE(fmChange->Showing());
        EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
        EXPECT_EQ(CurrentMatch().MatchEvent, mePlay);
        EXPECT_EQ(CurrentMatch().SubOutIndex, 0);
        EXPECT_EQ(Rows(fmChange->lb1), Players(1, 11));
        EXPECT_EQ(Rows(fmChange->lb2), Players(12, 15));
        EXPECT_TRUE(Form10->Label6->Visible());
        fmChange->Close();
    }
}

// Hot is bold and underlined, plain is bold; the colour never changes. Closing leaves both plain.
TEST_F(ChangeScreenTest, HoverStyles) {
    TfmChange& f = *fmChange;
    struct Step {
        const char* where;
        std::function<void()> move;
        bool hot1, hot2;
    };
    const Step steps[] = {
        {"Заменить", [&] { f.Label1->MouseMove(); }, true, false},
        {"Выход", [&] { f.Label2->MouseMove(); }, false, true},
        {"Заменить again", [&] { f.Label1->MouseMove(); }, true, false},
        {"background", [&] { f.MouseMove(); }, false, false},
        {"Выход again", [&] { f.Label2->MouseMove(); }, false, true},
        {"pitch list", [&] { f.lb1->MouseMove(); }, false, false},
        {"Заменить once more", [&] { f.Label1->MouseMove(); }, true, false},
        {"bench list", [&] { f.lb2->MouseMove(); }, false, false},
    };
    fmChange->Show();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        s.move();
        for (auto [label, hot] : {std::pair{f.Label1, s.hot1}, {f.Label2, s.hot2}}) {
            EXPECT_TRUE(label->Bold());
            EXPECT_EQ(label->Underline(), hot);
            EXPECT_EQ(label->FontColor(), kBlue);
        }
    }
    f.Label2->MouseMove();
    fmChange->Close();
    EXPECT_FALSE(f.Label1->Underline());
    EXPECT_FALSE(f.Label2->Underline());
}

// Through the match screen's link, as the user reaches it in open play.
TEST_F(ChangeScreenTest, OpenedFromTheMatchScreenLink) {
    CurrentMatch().PlayPhase = ppOpen;
    ui::RunAt(ui::Now(), [] {
        EXPECT_TRUE(fmChange->Showing());
        EXPECT_FALSE(Form10->Timer1.Enabled());
        fmChange->lb1->SetItemIndex(2);
        fmChange->lb2->SetItemIndex(1);
        fmChange->Label1->Click();
    });
    Form10->Label6->Click();
    EXPECT_FALSE(fmChange->Showing());
    EXPECT_EQ(CurrentMatch().SubOutIndex, 3);
    EXPECT_EQ(CurrentMatch().MatchEvent, meSubstitution);
    EXPECT_FALSE(Form10->Label6->Visible());
    // One click for the link, one for the button.
    EXPECT_EQ(effects, (QStringList{"Click", "Click"}));
}

// The window as it opens: navy frame, both lists, both buttons. Saved as a PNG when
// KESTRAVA_ARTIFACTS names a directory.
TEST_F(ChangeScreenTest, ScreenshotOfTheSubstitutionScreen) {
    fmChange->Show();
    fmChange->Label1->MouseMove();  // one button hot, to see both styles
    const QImage shot = fmChange->grab().toImage();
    ASSERT_EQ(shot.size(), fmChange->size());
    const QRgb navy = qRgb(0, 0, 128);
    for (auto [x, y] : {std::pair{0, 0},
                        {shot.width() - 1, 0},
                        {0, shot.height() - 1},
                        {shot.width() / 2, shot.height() - 1},
                        {shot.width() - 1, shot.height() / 2}})
        EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFFu, navy & 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFFu, 0u);
    // All eleven rows fit inside the pitch list's frame.
    EXPECT_GE(fmChange->lb1->contentsRect().height(), 11 * S(13));

    SaveArtifact(shot, QStringLiteral("change_screen.png"));
}

}  // namespace
}  // namespace kestrava::testing
