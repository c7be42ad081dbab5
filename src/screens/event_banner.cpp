// The event banner.
#include "event_banner.h"

#include "widgets/colours.h"

namespace kestrava {

TfmResults* fmResults = nullptr;

// The timer runs from creation on, as it was designed: its first tick finds the banner
// hidden, stops the timer and closes a window that is not open, which changes nothing.
TfmResults::TfmResults(QWidget* parent) : ui::TForm(parent), Timer1([this] { Timer1Timer(); }, 2000, true) {
    setObjectName(QStringLiteral("fmResults"));
    ui::MakeBorderless(*this, Qt::white, true);
    SetDesignClientSize(148, 22, 96);

    Label1 = ui::NewLabel(this, "Label1", 0, 0, 148, 22, QStringLiteral("Label1"), 16, true, ui::clBlue,
                          ui::TAlignment::Center, false);
}

void TfmResults::FormShow() { Timer1.SetEnabled(true); }

void TfmResults::Timer1Timer() {
    Timer1.SetEnabled(false);
    Close();
}

}  // namespace kestrava
