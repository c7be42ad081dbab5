// The substitution screen TfmChange, opened modally from the match screen's "Замены" link:
// the user's eleven on the pitch (lb1), the bench (lb2), and two text buttons, "Заменить"
// and "Выход". A substitution swaps the two selected names, records the player going off in
// SubOutIndex and raises meSubstitution for the match loop. The window is created once, so
// the lists keep their names between openings.
#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

class TfmChange : public ui::TForm {
    Q_OBJECT
public:
    explicit TfmChange(QWidget* parent = nullptr);

    // Controls, named as in the layout. Public for the tests.
    ui::TListBox* lb1 = nullptr;   // on the pitch: row k is the user's player k (row 1 the keeper)
    ui::TListBox* lb2 = nullptr;   // the bench
    ui::TLabel* Label1 = nullptr;  // "Заменить"
    ui::TLabel* Label2 = nullptr;  // "Выход"

    void Button1Click();  // "Заменить"
    void Button2Click();  // "Выход"

    // Hover styles of the two text buttons: plain (bold) or hot (bold, underlined), always blue.
    void Label1MouseMove();
    void Label2MouseMove();
    void FormMouseMove();
    void lb1MouseMove();
    void lb2MouseMove();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormPaint(QPainter& painter) override;
};

extern TfmChange* fmChange;

}  // namespace kestrava
