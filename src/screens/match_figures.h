// What the screens show of a match as text, in Qt's strings: the match screen's header, the
// clock and the tactic names. The texts themselves are the view's (view/texts.h; the
// statistics rows view/figures.h), so the window, the page and a headless run's report never
// differ; these are their forms for the Qt face and the command line.
#pragma once

#include <QString>

#include "engine/match.h"

namespace kestrava {

// The match screen's header for the match's competition and round; `current` is kept for a
// mode that is neither league nor cup.
QString CompetitionHeader(const Match& m, const QString& current);
// The header the match screen is designed with (shown until a match sets its own).
QString DesignCompetitionHeader();

// Clock text of a minute: two digits at least, then ":00" (07:00, 45:00, 105:00).
QString ClockText(int minute);
// A tactic's name as the statistics screen shows it ("Штурм" ...); any other code as its number.
QString TacticName(int tactic);

}  // namespace kestrava
