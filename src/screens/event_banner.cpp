// The event banner.
#include "event_banner.h"

#include "widgets/colours.h"

namespace kestrava {

EventBanner* eventBanner = nullptr;

EventBanner::EventBanner(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("eventBanner"));
    widgets::MakeBorderless(*this, Qt::white, true);
    SetAppearsUnasked(true);  // it comes up with the match's events, wherever the user is
    SetDesignClientSize(148, 22, 96);

    word = widgets::NewLabel(this, "word", 0, 0, 148, 22, QStringLiteral("Label1"), 16, true, widgets::clBlue,
                             widgets::TextAlignment::Center, false);
}

}  // namespace kestrava
