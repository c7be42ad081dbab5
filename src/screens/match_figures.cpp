// The view's texts of a match as QString.
#include "match_figures.h"

#include "screens/view_widgets.h"
#include "view/figures.h"
#include "view/texts.h"

namespace kestrava {

namespace {
TFigureRow RowOf(const view::FigureRow& row) { return {ViewText(row.title), ViewText(row.team1), ViewText(row.team2)}; }
}  // namespace

QString TacticName(int tactic) { return ViewText(view::TacticName(tactic)); }

QString ClockText(int minute) { return ViewText(view::ClockText(minute)); }

TMatchFigures MatchFigures(const Match& m) {
    const view::MatchFigures figures = view::FiguresOf(m);
    TMatchFigures f;
    f.header = RowOf(figures.header);
    for (const view::FigureRow& row : figures.rows) f.rows.push_back(RowOf(row));
    f.timeTitle = ViewText(figures.timeTitle);
    f.time = ViewText(figures.time);
    return f;
}

QString DesignCompetitionHeader() { return ViewText(view::DesignCompetitionHeader()); }

QString CompetitionHeader(const Match& m, const QString& current) {
    return ViewText(view::CompetitionHeader(m, current.toStdString()));
}

}  // namespace kestrava
