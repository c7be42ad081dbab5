// The Russian match report of the events.
#include "event_report.h"

#include "engine/tactics.h"
#include "view/texts.h"

namespace kestrava::app {

namespace {

// The event's team is the side the goal counts for, so a scorer whose code belongs to the other
// side has put it in their own net. Player 0 means no scorer is named, and it is ruled out before
// TeamOf is asked.
bool OwnGoal(const MatchEventRecord& e) { return e.player != 0 && TeamOf(e.player) != e.team; }

}  // namespace

QString EventReportText(const std::vector<MatchEventRecord>& events, const QString& team1, const QString& team2) {
    QString lines;
    for (const MatchEventRecord& e : events) {
        const QString team = e.team == 2 ? team2 : team1;
        const QString player = QStringLiteral("Игрок %1").arg(e.number);
        QString text;
        switch (e.kind) {
        case MatchEventKind::Goal:
            text = (e.penalty ? QStringLiteral("Гол с пенальти: ") : QStringLiteral("Гол: ")) + team;
            if (e.player != 0)
                text +=
                    QStringLiteral(", ") + player +
                    (OwnGoal(e) ? QStringLiteral(" (в свои ворота, ") + (e.team == 2 ? team1 : team2) + QLatin1Char(')')
                                : QString());
            // The score follows the team or the scorer, whichever came last, so a goal with no
            // named scorer still reads as one sentence.
            text += QStringLiteral(", %1:%2").arg(e.goals1).arg(e.goals2);
            break;
        case MatchEventKind::Penalty: text = QStringLiteral("Пенальти: ") + team; break;
        case MatchEventKind::Tactic:
            text = QStringLiteral("Тактика: %1, %2").arg(team, QString::fromStdString(view::TacticName(e.tactic)));
            break;
        case MatchEventKind::Substitution:
            text = QStringLiteral("Замена: %1, уходит Игрок %2, выходит Игрок %3").arg(team).arg(e.off).arg(e.on);
            break;
        // Leaves the switch and goes on to the next event, so a kind without a text adds no line.
        default: continue;
        }
        // Minute 7 becomes "   7'" and minute 45 "  45'", which keeps the texts in one column.
        lines +=
            QStringLiteral("%1'").arg(e.minute).rightJustified(5) + QStringLiteral("  ") + text + QLatin1Char('\n');
    }
    return lines.isEmpty() ? QString() : QStringLiteral("Ход матча:\n") + lines;
}

}  // namespace kestrava::app
