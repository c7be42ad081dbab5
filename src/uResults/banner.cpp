// The event banner.
#include "banner.h"

namespace kestrava {

TfmResults* fmResults = nullptr;

// The timer runs from creation on, as it was designed: its first tick finds the banner
// hidden, stops the timer and closes a window that is not open, which changes nothing.
TfmResults::TfmResults(QWidget* parent) : ui::TForm(parent), Timer1([this] { Timer1Timer(); }, 2000, true) {
    setObjectName(QStringLiteral("fmResults"));
    ui::MakeBorderless(*this, Qt::white, true);
    SetDesignClientSize(148, 22, 96);

    Label1 = new ui::TLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetAutoSize(false);
    Label1->SetAlignment(ui::TAlignment::Center);
    Label1->SetFont(16, true, QColor(0, 0, 255));
    Label1->SetBounds(0, 0, 148, 22);
    Label1->SetCaption(QStringLiteral("Label1"));
}

void TfmResults::FormShow() { Timer1.SetEnabled(true); }

void TfmResults::Timer1Timer() {
    Timer1.SetEnabled(false);
    Close();
}

}  // namespace kestrava
