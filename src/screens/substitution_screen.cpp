// The substitution screen: layout (96 dpi design), the substitution and exit buttons, their
// hover styles, and the navy frame.
#include "substitution_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/match_screen.h"
#include "widgets/colours.h"

namespace kestrava {

SubstitutionScreen* substitutionScreen = nullptr;

using widgets::clBlack;
using widgets::clBlue;

namespace {

constexpr int ChangeDesignDpi = 96;

widgets::ListBox* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height, int first,
                           int last) {
    auto* list = new widgets::ListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetBounds(left, top, width, height);
    list->SetFontHeight(11);  // the window font
    list->SetRowHeight(13);
    for (int k = first; k <= last; ++k) list->AddItem(QStringLiteral("Игрок ") + QString::number(k));
    return list;
}

widgets::Label* MakeButton(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    widgets::Label* label =
        widgets::NewLabel(parent, name, left, top, 0, 16, caption, 13, true, clBlue);  // sized to its text
    label->SetHandCursor(true);
    return label;
}

// Text buttons keep their colour; only the underline marks the one under the mouse.
void SetButtonPlain(widgets::Label* button) { button->SetFontStyle(true, false); }
void SetButtonHot(widgets::Label* button) { button->SetFontStyle(true, true); }

void PlayClick() {
    if (matchScreen)
        matchScreen->PlayEffect("Click");
    else
        hostHooks->PlayEffect("Click");
}

// The match screen's "Замены" link goes back to bold without underline (its colour is the
// match screen's business), and is hidden when a substitution is under way.
void ResetChangesLink(bool hide) {
    if (!matchScreen) return;
    matchScreen->substitutionsLink->SetFontStyle(true, false);
    if (hide) matchScreen->substitutionsLink->SetVisible(false);
}

}  // namespace

SubstitutionScreen::SubstitutionScreen(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("substitutionScreen"));
    setWindowTitle(QStringLiteral("Замена игроков"));
    // Button face at design; Created turns it black.
    widgets::MakeBorderless(*this, palette().color(QPalette::Button), true);
    SetDesignClientSize(280, 164, ChangeDesignDpi);
    SetDesignFont(11);
    OnMouseMove = [this] { BackgroundHovered(); };

    fieldPlayers = MakeList(this, "fieldPlayers", 8, 8, 129, 147, 1, 11);
    bench = MakeList(this, "bench", 144, 8, 129, 81, 12, 15);
    setTabOrder(fieldPlayers, bench);
    fieldPlayers->OnMouseMove = [this] { FieldPlayersHovered(); };
    bench->OnMouseMove = [this] { BenchHovered(); };

    substituteButton = MakeButton(this, "substituteButton", 172, 104, QStringLiteral("Заменить"));
    exitButton = MakeButton(this, "exitButton", 186, 128, QStringLiteral("Выход"));
    substituteButton->OnClick = [this] { SubstituteClicked(); };
    substituteButton->OnMouseMove = [this] { SubstituteButtonHovered(); };
    exitButton->OnClick = [this] { ExitClicked(); };
    exitButton->OnMouseMove = [this] { ExitButtonHovered(); };
}

void SubstitutionScreen::Created() { SetColor(clBlack); }

// Each opening starts from the first rows; names swapped earlier stay where they are.
void SubstitutionScreen::Shown() {
    fieldPlayers->SetItemIndex(0);
    if (bench->Count() > 0) bench->SetItemIndex(0);
}

void SubstitutionScreen::Closing() {
    SetButtonPlain(substituteButton);
    SetButtonPlain(exitButton);
}

void SubstitutionScreen::Painting(QPainter& painter) { widgets::PaintNavyFrame(painter, ContentRect(), Zoom()); }

void SubstitutionScreen::SubstituteClicked() {
    PlayClick();
    // Only a host could empty the bench: with nobody to bring on, the link is hidden and no
    // event is raised.
    if (bench->Count() == 0) {
        ResetChangesLink(true);
        Close();
        return;
    }
    // Both rows are selected on showing, but a ctrl-click can clear a selection. Without a
    // player going off and one coming on there is no substitution to make (SubOutIndex 0
    // would send the match a player outside 1..11): the click is ignored and the window
    // stays open for the user to choose.
    const int out = fieldPlayers->ItemIndex();
    const int in = bench->ItemIndex();
    if (out < 0 || in < 0) return;

    const QString leaving = fieldPlayers->ItemText(out);
    fieldPlayers->SetItemText(out, bench->ItemText(in));
    bench->SetItemText(in, leaving);
    // List positions count from 1. The match raises the event, unless it has a code pending
    // that must not be lost; the bench row says who comes on.
    if (matchScreen) matchScreen->RaiseSubstitution(out + 1, in + 1);
    // Hidden until the player is back in place, so only one substitution runs at a time.
    ResetChangesLink(true);
    Close();
}

void SubstitutionScreen::ExitClicked() {
    PlayClick();
    ResetChangesLink(false);
    Close();
}

void SubstitutionScreen::SubstituteButtonHovered() {
    SetButtonHot(substituteButton);
    SetButtonPlain(exitButton);
}

void SubstitutionScreen::ExitButtonHovered() {
    SetButtonHot(exitButton);
    SetButtonPlain(substituteButton);
}

void SubstitutionScreen::BackgroundHovered() {
    SetButtonPlain(substituteButton);
    SetButtonPlain(exitButton);
}

void SubstitutionScreen::FieldPlayersHovered() { BackgroundHovered(); }
void SubstitutionScreen::BenchHovered() { BackgroundHovered(); }

}  // namespace kestrava
