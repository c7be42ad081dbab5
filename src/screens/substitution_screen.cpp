// The substitution screen: its controls made from the view's layout (96 dpi design), the
// substitution (what it does with the lists as they stand is the view's rule) and exit
// buttons, their hover styles, and the navy frame.
#include "substitution_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "engine/players.h"
#include "host/host_hooks.h"
#include "screens/match_screen.h"
#include "screens/view_widgets.h"
#include "view/layouts.h"
#include "view/offers.h"
#include "view/texts.h"

namespace kestrava {

SubstitutionScreen* substitutionScreen = nullptr;

namespace {

// Text buttons keep their colour; only the underline marks the one under the mouse.
void SetButtonPlain(widgets::Label* button) { SetTextStyle(button, view::ButtonPlain); }
void SetButtonHot(widgets::Label* button) { SetTextStyle(button, view::ButtonHot); }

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
    SetTextStyle(matchScreen->substitutionsLink, view::LinkUnderlineOff);
    if (hide) matchScreen->substitutionsLink->SetVisible(false);
}

}  // namespace

SubstitutionScreen::SubstitutionScreen(QWidget* parent) : widgets::Window(parent) {
    const view::ScreenLayout layout = view::SubstitutionScreenLayout();
    // Button face at design; Created turns it black.
    SetUpScreen(*this, layout, palette().color(QPalette::Button));
    OnMouseMove = [this] { BackgroundHovered(); };

    NewControls(this, layout);
    fieldPlayers = ControlNamed<widgets::ListBox>(this, "fieldPlayers");
    bench = ControlNamed<widgets::ListBox>(this, "bench");
    substituteButton = ControlNamed<widgets::Label>(this, "substituteButton");
    exitButton = ControlNamed<widgets::Label>(this, "exitButton");
    setTabOrder(fieldPlayers, bench);
    fieldPlayers->OnMouseMove = [this] { FieldPlayersHovered(); };
    bench->OnMouseMove = [this] { BenchHovered(); };
    substituteButton->OnClick = [this] { SubstituteClicked(); };
    substituteButton->OnMouseMove = [this] { SubstituteButtonHovered(); };
    exitButton->OnClick = [this] { ExitClicked(); };
    exitButton->OnMouseMove = [this] { ExitButtonHovered(); };
}

void SubstitutionScreen::Created() { SetColor(ViewColour(view::SubstitutionScreenLayout().colour)); }

// Each opening starts from the first rows; names swapped earlier stay where they are.
void SubstitutionScreen::Shown() {
    // With the host's squad the rows are the match's sheet as it stands: the host's names and
    // numbers, the bench it has. The default squad's lists keep the names swapped here.
    const Match* m = matchScreen ? matchScreen->ShownMatch() : nullptr;
    if (m && HostSquad(*m, UserTeam(*m))) {
        const view::SubstitutionRows rows = view::SubstitutionListRows(*m);
        const auto fill = [](widgets::ListBox* list, const std::vector<std::string>& texts) {
            list->Clear();
            for (const std::string& text : texts) list->AddItem(QString::fromStdString(text));
        };
        fill(fieldPlayers, rows.pitch);
        fill(bench, rows.bench);
    }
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
    const int out = fieldPlayers->ItemIndex();
    const int in = bench->ItemIndex();
    switch (view::ChooseSubstitution(bench->Count(), out, in)) {
    case view::SubstitutionChoice::NobodyToBringOn:  // the link goes, no event is raised
        ResetChangesLink(true);
        Close();
        return;
    case view::SubstitutionChoice::NothingChosen: return;  // the window stays open for the user to choose
    case view::SubstitutionChoice::Substitute: break;
    }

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
