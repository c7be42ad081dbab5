// The event banner, made from the view's layout.
#include "event_banner.h"

#include "screens/view_widgets.h"
#include "view/layouts.h"

namespace kestrava {

EventBanner* eventBanner = nullptr;

EventBanner::EventBanner(QWidget* parent) : widgets::Window(parent) {
    const view::ScreenLayout layout = view::BannerLayout();
    // White from the start: the banner has no colour of its own at design.
    SetUpScreen(*this, layout, ViewColour(layout.colour));
    SetAppearsUnasked(true);  // it comes up with the match's events, wherever the user is
    NewControls(this, layout);
    word = ControlNamed<widgets::Label>(this, "word");
}

}  // namespace kestrava
