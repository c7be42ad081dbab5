// The event banner: a small borderless window that shows one event word
// ("Гол", "Штрафной", ...) for two seconds and closes itself. The match loop writes the word
// into its label `word` and shows the banner modally; the modal call returns when the banner's own
// timer has closed it.
#pragma once

#include "widgets/controls.h"
#include "widgets/timeline.h"
#include "widgets/window.h"

namespace kestrava {

class EventBanner : public widgets::Window {
    Q_OBJECT
public:
    explicit EventBanner(QWidget* parent = nullptr);

    widgets::Label* word = nullptr;  // the event word, centred at the top
    widgets::Timer closeTimer;       // 2000 ms; enabled from creation on

    void CloseTick();

protected:
    void Shown() override;
};

extern EventBanner* eventBanner;

}  // namespace kestrava
