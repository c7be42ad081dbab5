// The view's texts of a match as QString.
#include "match_figures.h"

#include "screens/view_widgets.h"
#include "view/figures.h"
#include "view/texts.h"

namespace kestrava {

// The view:: prefix matters in these wrappers: without it the name would mean the wrapper itself.
QString TacticName(int tactic) { return ViewText(view::TacticName(tactic)); }

QString ClockText(int minute) { return ViewText(view::ClockText(minute)); }

QString DesignCompetitionHeader() { return ViewText(view::DesignCompetitionHeader()); }

QString CompetitionHeader(const Match& m, const QString& current) {
    // toStdString writes UTF-8 whatever the locale, so a Cyrillic `current` reaches the view
    // intact.
    return ViewText(view::CompetitionHeader(m, current.toStdString()));
}

}  // namespace kestrava
