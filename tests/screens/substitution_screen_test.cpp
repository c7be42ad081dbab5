// The substitution screen: layout, the substitution (names swapped, player going off, event,
// the match screen's link), exit without changes, the empty bench, a cleared selection,
// hover styles, the lists surviving a reopening, and a screenshot.
#include "../common/navy_frame.h"
#include "program_fixture.h"

#include <QDir>
#include <functional>
#include <tuple>

#include "engine/players.h"
#include "screens/match_screen.h"
#include "screens/substitution_screen.h"

namespace kestrava::testing {
namespace {

const QColor kBlue(0, 0, 255);

int S(int designPixels) { return widgets::Scaled(designPixels, 96); }

QStringList Rows(const widgets::ListBox* list) {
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
        match.MatchEvent = mePlay;
        match.SubOutIndex = 0;
        matchScreen->substitutionsLink->SetVisible(true);
        SetLinkHot(matchScreen->substitutionsLink);
    }

    // Shows the screen modally and runs `user` inside it, as a user would act on it.
    void OpenAndDo(const std::function<void()>& user) {
        widgets::RunAt(widgets::Now(), user);
        substitutionScreen->ShowModal();
    }
};

TEST_F(ChangeScreenTest, LayoutIsTheDesignAt96Dpi) {
    SubstitutionScreen& f = *substitutionScreen;
    EXPECT_EQ(f.size(), QSize(S(280), S(164)));
    EXPECT_EQ(f.Color(), QColor(Qt::black));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Замена игроков"));

    EXPECT_EQ(f.fieldPlayers->geometry(), widgets::ScaledRect(8, 8, 129, 147, 96));
    EXPECT_EQ(f.bench->geometry(), widgets::ScaledRect(144, 8, 129, 81, 96));
    EXPECT_EQ(Rows(f.fieldPlayers), Players(1, 11));
    EXPECT_EQ(Rows(f.bench), Players(12, 15));
    for (const widgets::ListBox* list : {f.fieldPlayers, f.bench}) {
        EXPECT_EQ(list->font().pixelSize(), S(11));
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), S(13));
    }
    // Tab goes from the pitch list to the bench.
    QWidget* next = f.fieldPlayers->nextInFocusChain();
    while (next != f.fieldPlayers && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, f.bench);

    for (auto [label, left, top, text] :
         {std::tuple{f.substituteButton, 172, 104, "Заменить"}, {f.exitButton, 186, 128, "Выход"}}) {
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
        substitutionScreen->fieldPlayers->SetItemIndex(2);
        substitutionScreen->bench->SetItemIndex(1);
        substitutionScreen->substituteButton->Click();
    });
    EXPECT_FALSE(substitutionScreen->Showing());
    QStringList pitch = Players(1, 11);
    pitch[2] = QStringLiteral("Игрок 13");
    EXPECT_EQ(Rows(substitutionScreen->fieldPlayers), pitch);
    EXPECT_EQ(Rows(substitutionScreen->bench), (QStringList{"Игрок 12", "Игрок 3", "Игрок 14", "Игрок 15"}));
    EXPECT_EQ(match.SubOutIndex, 3);
    EXPECT_EQ(match.MatchEvent, meSubstitution);
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    EXPECT_TRUE(matchScreen->substitutionsLink->Bold());
    EXPECT_FALSE(matchScreen->substitutionsLink->Underline());
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// Untouched lists: both first rows are selected on showing, so the keeper comes off. A second
// opening starts from the first rows again with the swapped names in place, and the player
// taken off can come back on.
TEST_F(ChangeScreenTest, KeeperByDefaultAndNamesSurviveReopening) {
    OpenAndDo([] { substitutionScreen->substituteButton->Click(); });
    EXPECT_EQ(match.SubOutIndex, 1);
    EXPECT_EQ(substitutionScreen->fieldPlayers->ItemText(0), QStringLiteral("Игрок 12"));
    EXPECT_EQ(substitutionScreen->bench->ItemText(0), QStringLiteral("Игрок 1"));

    match.MatchEvent = mePlay;
    matchScreen->substitutionsLink->SetVisible(true);
    OpenAndDo([] {
        EXPECT_EQ(substitutionScreen->fieldPlayers->ItemIndex(), 0);
        EXPECT_EQ(substitutionScreen->bench->ItemIndex(), 0);
        EXPECT_EQ(substitutionScreen->fieldPlayers->ItemText(0), QStringLiteral("Игрок 12"));
        substitutionScreen->fieldPlayers->SetItemIndex(10);
        substitutionScreen->substituteButton->Click();
    });
    EXPECT_EQ(match.SubOutIndex, 11);
    EXPECT_EQ(match.MatchEvent, meSubstitution);
    EXPECT_EQ(substitutionScreen->fieldPlayers->ItemText(10), QStringLiteral("Игрок 1"));
    EXPECT_EQ(Rows(substitutionScreen->bench), (QStringList{"Игрок 11", "Игрок 13", "Игрок 14", "Игрок 15"}));
    EXPECT_EQ(substitutionScreen->fieldPlayers->Count(), 11);
}

TEST_F(ChangeScreenTest, ExitChangesNothingButTheLinkStyle) {
    OpenAndDo([] {
        substitutionScreen->fieldPlayers->SetItemIndex(4);
        substitutionScreen->bench->SetItemIndex(3);
        substitutionScreen->exitButton->Click();
    });
    EXPECT_FALSE(substitutionScreen->Showing());
    EXPECT_EQ(Rows(substitutionScreen->fieldPlayers), Players(1, 11));
    EXPECT_EQ(Rows(substitutionScreen->bench), Players(12, 15));
    EXPECT_EQ(match.MatchEvent, mePlay);
    EXPECT_EQ(match.SubOutIndex, 0);
    EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
    EXPECT_TRUE(matchScreen->substitutionsLink->Bold());
    EXPECT_FALSE(matchScreen->substitutionsLink->Underline());
    EXPECT_EQ(matchScreen->substitutionsLink->FontColor(), QColor(255, 0, 0));  // colour is the match screen's to reset
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// Only a host could empty the bench: nothing is selected there, and "Заменить" just hides the
// link and closes.
TEST_F(ChangeScreenTest, EmptyBenchHidesTheLinkWithoutAnEvent) {
    substitutionScreen->bench->Clear();
    match.SubOutIndex = 5;
    OpenAndDo([] {
        EXPECT_EQ(substitutionScreen->bench->ItemIndex(), -1);
        EXPECT_EQ(substitutionScreen->fieldPlayers->ItemIndex(), 0);
        substitutionScreen->substituteButton->Click();
    });
    EXPECT_FALSE(substitutionScreen->Showing());
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    EXPECT_FALSE(matchScreen->substitutionsLink->Underline());
    EXPECT_EQ(match.MatchEvent, mePlay);
    EXPECT_EQ(match.SubOutIndex, 5);
    EXPECT_EQ(Rows(substitutionScreen->fieldPlayers), Players(1, 11));
    EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
}

// A selection cleared by the user (ctrl-click) names nobody: the click is heard but changes
// nothing, and the window stays open until a real choice is made.
TEST_F(ChangeScreenTest, ClearedSelectionMakesNoSubstitution) {
    for (auto [pitchRow, benchRow] : {std::pair{-1, 0}, {0, -1}}) {
        SCOPED_TRACE(pitchRow);
        effects.clear();
        substitutionScreen->Show();
        substitutionScreen->fieldPlayers->SetItemIndex(pitchRow);
        substitutionScreen->bench->SetItemIndex(benchRow);
        substitutionScreen->SubstituteClicked();
        EXPECT_TRUE(substitutionScreen->Showing());
        EXPECT_EQ(effects, QStringList{QStringLiteral("Click")});
        EXPECT_EQ(match.MatchEvent, mePlay);
        EXPECT_EQ(match.SubOutIndex, 0);
        EXPECT_EQ(Rows(substitutionScreen->fieldPlayers), Players(1, 11));
        EXPECT_EQ(Rows(substitutionScreen->bench), Players(12, 15));
        EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
        substitutionScreen->Close();
    }
}

// Hot is bold and underlined, plain is bold; the colour never changes. Closing leaves both plain.
TEST_F(ChangeScreenTest, HoverStyles) {
    SubstitutionScreen& f = *substitutionScreen;
    struct Step {
        const char* where;
        std::function<void()> move;
        bool hot1, hot2;
    };
    const Step steps[] = {
        {"Заменить", [&] { f.substituteButton->MouseMove(); }, true, false},
        {"Выход", [&] { f.exitButton->MouseMove(); }, false, true},
        {"Заменить again", [&] { f.substituteButton->MouseMove(); }, true, false},
        {"background", [&] { f.MouseMove(); }, false, false},
        {"Выход again", [&] { f.exitButton->MouseMove(); }, false, true},
        {"pitch list", [&] { f.fieldPlayers->MouseMove(); }, false, false},
        {"Заменить once more", [&] { f.substituteButton->MouseMove(); }, true, false},
        {"bench list", [&] { f.bench->MouseMove(); }, false, false},
    };
    substitutionScreen->Show();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        s.move();
        for (auto [label, hot] : {std::pair{f.substituteButton, s.hot1}, {f.exitButton, s.hot2}}) {
            EXPECT_TRUE(label->Bold());
            EXPECT_EQ(label->Underline(), hot);
            EXPECT_EQ(label->FontColor(), kBlue);
        }
    }
    f.exitButton->MouseMove();
    substitutionScreen->Close();
    EXPECT_FALSE(f.substituteButton->Underline());
    EXPECT_FALSE(f.exitButton->Underline());
}

// Through the match screen's link, as the user reaches it in open play.
TEST_F(ChangeScreenTest, OpenedFromTheMatchScreenLink) {
    match.PlayPhase = ppOpen;
    widgets::RunAt(widgets::Now(), [] {
        EXPECT_TRUE(substitutionScreen->Showing());
        EXPECT_TRUE(widgets::TimelineHeld());  // the match stands while the screen is open
        substitutionScreen->fieldPlayers->SetItemIndex(2);
        substitutionScreen->bench->SetItemIndex(1);
        substitutionScreen->substituteButton->Click();
    });
    matchScreen->substitutionsLink->Click();
    EXPECT_FALSE(substitutionScreen->Showing());
    EXPECT_EQ(match.SubOutIndex, 3);
    EXPECT_EQ(match.MatchEvent, meSubstitution);
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    // One click for the link, one for the button.
    EXPECT_EQ(effects, (QStringList{"Click", "Click"}));
}

// The window as it opens: navy frame, both lists, both buttons. Saved as a PNG when
// KESTRAVA_ARTIFACTS names a directory.
TEST_F(ChangeScreenTest, ScreenshotOfTheSubstitutionScreen) {
    substitutionScreen->Show();
    substitutionScreen->substituteButton->MouseMove();  // one button hot, to see both styles
    const QImage shot = substitutionScreen->grab().toImage();
    ASSERT_EQ(shot.size(), substitutionScreen->size());
    ExpectNavyFrame(shot);
    // All eleven rows fit inside the pitch list's frame.
    EXPECT_GE(substitutionScreen->fieldPlayers->contentsRect().height(), 11 * S(13));

    SaveArtifact(shot, QStringLiteral("change_screen.png"));
}

// The host's squad: the lists show its numbers and names, and only the bench it has.
TEST_F(ChangeScreenTest, TheHostsSquadShowsItsNamesAndItsOwnBench) {
    TeamSquad squad;
    const char* names[] = {"Игорь Воронов",  "Сергей Лебедев", "Андрей Соколов", "Павел Кузнецов", "Денис Морозов",
                           "Алексей Волков", "Олег Зайцев",    "Максим Беляев",  "Артём Орлов",    "Никита Громов",
                           "Роман Фёдоров",  "Илья Крылов",    "Кирилл Семёнов"};
    for (int k = 0; k < 13; ++k) {
        SquadPlayer p;
        p.id = 100 + k;
        p.name = names[k];
        p.number = k < 11 ? k + 1 : 20 + k;
        (k < 11 ? squad.pitch : squad.bench).push_back(p);
    }
    ASSERT_EQ(SetSquad(match, UserTeam(match), squad), std::nullopt);
    OpenAndDo([] {
        EXPECT_EQ(substitutionScreen->fieldPlayers->ItemText(0), QStringLiteral("1 Игорь Воронов"));
        EXPECT_EQ(Rows(substitutionScreen->bench), (QStringList{"31 Илья Крылов", "32 Кирилл Семёнов"}));
        SaveArtifact(substitutionScreen->grab().toImage(), QStringLiteral("change_screen_squad.png"));
        substitutionScreen->bench->SetItemIndex(1);
        substitutionScreen->fieldPlayers->SetItemIndex(8);
        substitutionScreen->substituteButton->Click();
    });
    EXPECT_EQ(match.SubOutIndex, 9);
    EXPECT_EQ(match.Flow.subBenchRow, 2);
}

}  // namespace
}  // namespace kestrava::testing
