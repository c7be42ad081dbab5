// The substitution screen: layout (96 dpi design), the substitution and exit buttons, their
// hover styles, and the navy frame.
#include "substitution_screen.h"

#include <QPainter>

#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
#include "screens/match_screen.h"
#include "widgets/colours.h"

namespace kestrava {

TfmChange* fmChange = nullptr;

using ui::clBlack;
using ui::clBlue;

namespace {

constexpr int ChangeDesignDpi = 96;

ui::TListBox* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height, int first,
                       int last) {
    auto* list = new ui::TListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetBounds(left, top, width, height);
    list->SetFontHeight(11);  // the window font
    list->SetRowHeight(13);
    for (int k = first; k <= last; ++k) list->AddItem(QStringLiteral("Игрок ") + QString::number(k));
    return list;
}

ui::TLabel* MakeButton(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    ui::TLabel* label = ui::NewLabel(parent, name, left, top, 0, 16, caption, 13, true, clBlue);  // sized to its text
    label->SetHandCursor(true);
    return label;
}

// Text buttons keep their colour; only the underline marks the one under the mouse.
void SetButtonPlain(ui::TLabel* button) { button->SetFontStyle(true, false); }
void SetButtonHot(ui::TLabel* button) { button->SetFontStyle(true, true); }

void PlayClick() {
    fmMainMenu->PlayEffect(QStringLiteral("Click"), true);  // created before every screen
}

// The match screen's "Замены" link goes back to bold without underline (its colour is the
// match screen's business), and is hidden when a substitution is under way.
void ResetChangesLink(bool hide) {
    if (!Form10) return;
    Form10->Label6->SetFontStyle(true, false);
    if (hide) Form10->Label6->SetVisible(false);
}

}  // namespace

TfmChange::TfmChange(QWidget* parent) : ui::TForm(parent) {
    setObjectName(QStringLiteral("fmChange"));
    setWindowTitle(QStringLiteral("Замена игроков"));
    // Button face at design; FormCreate turns it black.
    ui::MakeBorderless(*this, palette().color(QPalette::Button), true);
    SetDesignClientSize(280, 164, ChangeDesignDpi);
    SetDesignFont(11);
    OnMouseMove = [this] { FormMouseMove(); };

    lb1 = MakeList(this, "lb1", 8, 8, 129, 147, 1, 11);
    lb2 = MakeList(this, "lb2", 144, 8, 129, 81, 12, 15);
    setTabOrder(lb1, lb2);
    lb1->OnMouseMove = [this] { lb1MouseMove(); };
    lb2->OnMouseMove = [this] { lb2MouseMove(); };

    Label1 = MakeButton(this, "Label1", 172, 104, QStringLiteral("Заменить"));
    Label2 = MakeButton(this, "Label2", 186, 128, QStringLiteral("Выход"));
    Label1->OnClick = [this] { Button1Click(); };
    Label1->OnMouseMove = [this] { Label1MouseMove(); };
    Label2->OnClick = [this] { Button2Click(); };
    Label2->OnMouseMove = [this] { Label2MouseMove(); };
}

void TfmChange::FormCreate() { SetColor(clBlack); }

// Each opening starts from the first rows; names swapped earlier stay where they are.
void TfmChange::FormShow() {
    lb1->SetItemIndex(0);
    if (lb2->Count() > 0) lb2->SetItemIndex(0);
}

void TfmChange::FormClose() {
    SetButtonPlain(Label1);
    SetButtonPlain(Label2);
}

void TfmChange::FormPaint(QPainter& painter) { ui::PaintNavyFrame(painter, ContentRect(), Zoom()); }

void TfmChange::Button1Click() {
    PlayClick();
    // Only a host could empty the bench: with nobody to bring on, the link is hidden and no
    // event is raised.
    if (lb2->Count() == 0) {
        ResetChangesLink(true);
        Close();
        return;
    }
    // Both rows are selected on showing, but a ctrl-click can clear a selection. Without a
    // player going off and one coming on there is no substitution to make (SubOutIndex 0
    // would send the match loop a player outside 1..11): the click is ignored and the window
    // stays open for the user to choose.
    const int out = lb1->ItemIndex();
    const int in = lb2->ItemIndex();
    if (out < 0 || in < 0) return;

    const QString leaving = lb1->ItemText(out);
    lb1->SetItemText(out, lb2->ItemText(in));
    lb2->SetItemText(in, leaving);
    // List positions count from 1. The match screen raises the event, unless the match has a
    // code pending that must not be lost.
    if (Form10) {
        Form10->RaiseSubstitution(out + 1);
    } else {
        CurrentMatch().SubOutIndex = out + 1;
        CurrentMatch().MatchEvent = meSubstitution;
    }
    // Hidden until the player is back in place, so only one substitution runs at a time.
    ResetChangesLink(true);
    Close();
}

void TfmChange::Button2Click() {
    PlayClick();
    ResetChangesLink(false);
    Close();
}

void TfmChange::Label1MouseMove() {
    SetButtonHot(Label1);
    SetButtonPlain(Label2);
}

void TfmChange::Label2MouseMove() {
    SetButtonHot(Label2);
    SetButtonPlain(Label1);
}

void TfmChange::FormMouseMove() {
    SetButtonPlain(Label1);
    SetButtonPlain(Label2);
}

void TfmChange::lb1MouseMove() { FormMouseMove(); }
void TfmChange::lb2MouseMove() { FormMouseMove(); }

}  // namespace kestrava
