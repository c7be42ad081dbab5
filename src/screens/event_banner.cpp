// The event banner.
#include "event_banner.h"

#include "widgets/colours.h"

namespace kestrava {

EventBanner* eventBanner = nullptr;

// The timer runs from creation on, as it was designed: its first tick finds the banner
// hidden, stops the timer and closes a window that is not open, which changes nothing.
EventBanner::EventBanner(QWidget* parent) : widgets::Window(parent), closeTimer([this] { CloseTick(); }, 2000, true) {
    setObjectName(QStringLiteral("eventBanner"));
    widgets::MakeBorderless(*this, Qt::white, true);
    SetAppearsUnasked(true);  // it comes up with the match's events, wherever the user is
    SetDesignClientSize(148, 22, 96);

    word = widgets::NewLabel(this, "word", 0, 0, 148, 22, QStringLiteral("Label1"), 16, true, widgets::clBlue,
                             widgets::TextAlignment::Center, false);
}

void EventBanner::Shown() { closeTimer.SetEnabled(true); }

void EventBanner::CloseTick() {
    closeTimer.SetEnabled(false);
    Close();
}

}  // namespace kestrava
