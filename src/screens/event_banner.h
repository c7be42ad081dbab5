// The event banner TfmResults: a small borderless window that shows one event word
// ("Гол", "Штрафной", ...) for two seconds and closes itself. The match loop writes the word
// into Label1 and shows the banner modally; the modal call returns when the banner's own
// timer has closed it.
#pragma once

#include "widgets/controls.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava {

class TfmResults : public ui::TForm {
    Q_OBJECT
public:
    explicit TfmResults(QWidget* parent = nullptr);

    ui::TLabel* Label1 = nullptr;  // the event word, centred at the top
    ui::TTimer Timer1;             // 2000 ms; enabled from creation on

    void Timer1Timer();

protected:
    void FormShow() override;
};

extern TfmResults* fmResults;

}  // namespace kestrava
