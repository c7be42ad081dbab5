// The event banner: a small borderless window that shows one event word ("Гол", "Штрафной",
// ...) over the match screen. The match screen shows it when the match raises a banner and
// closes it when the match ends it (two seconds of match time later); while it is up the
// program's other windows take no clicks.
#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

class EventBanner : public widgets::Window {
    Q_OBJECT
public:
    explicit EventBanner(QWidget* parent = nullptr);

    widgets::Label* word = nullptr;  // the event word, centred at the top
};

extern EventBanner* eventBanner;

}  // namespace kestrava
