// The statistics rows and the competition header, as text, from a match.
#include "match_figures.h"

#include "engine/flow.h"
#include "engine/steering.h"

namespace kestrava {

namespace {

// Minutes with a player of the side on the ball, as a share of the minutes played. Divided
// first, then times 100, in floating point, halves to even: 1 of 8 minutes is 12.5 -> 12.
// The two sides need not add up to 100 (a minute with nobody on the ball counts for neither).
QString PossessionText(int possession, int minute) {
    if (minute <= 0) return QStringLiteral("0");
    return QString::number(Round(static_cast<double>(possession) / minute * 100.0));
}

QString PenaltyText(int awarded, int scored) {
    return QString::number(awarded) + QStringLiteral(" (") + QString::number(scored) + QStringLiteral(")");
}

}  // namespace

// Only a host could set a tactic outside 0..3 (the match reset sets 2 for both teams). Such a
// code has no name; it is shown as the number itself, so the odd value is visible rather
// than hidden behind an empty cell or a name it does not mean.
QString TacticName(int tactic) {
    switch (tactic) {
    case tcStorm: return QStringLiteral("Штурм");
    case tcAttack: return QStringLiteral("Атака");
    case tcDefence: return QStringLiteral("Защита");
    case tcFortress: return QStringLiteral("Крепость");
    default: return QString::number(tactic);
    }
}

QString ClockText(int minute) { return QString::fromStdString(ClockCaption(minute)); }

TMatchFigures MatchFigures(const Match& m) {
    TMatchFigures f;
    f.header = {QStringLiteral("Команды"), QStringLiteral("1-я команда"), QStringLiteral("2-я команда")};
    f.rows = {
        {QStringLiteral("Голы"), QString::number(DisplayedGoals(m, 1)), QString::number(DisplayedGoals(m, 2))},
        {QStringLiteral("Пенальти"), PenaltyText(m.Penalties1, m.PenaltyGoals1),
         PenaltyText(m.Penalties2, m.PenaltyGoals2)},
        {QStringLiteral("Удары по воротам"), QString::number(m.Shots1), QString::number(m.Shots2)},
        {QStringLiteral("Штрафные"), QString::number(m.FreeKicks1), QString::number(m.FreeKicks2)},
        {QStringLiteral("Угловые"), QString::number(m.Corners1), QString::number(m.Corners2)},
        {QStringLiteral("Владение мячем (%)"), PossessionText(m.Possession1, m.MatchMinute),
         PossessionText(m.Possession2, m.MatchMinute)},
        {QStringLiteral("Тактика"), TacticName(m.Tactic1), TacticName(m.Tactic2)},
    };
    f.timeTitle = QStringLiteral("Время матча (мин)");
    f.time = ClockText(m.MatchMinute);
    return f;
}

QString DesignCompetitionHeader() { return QStringLiteral("Чемпионат России :  0 тур"); }

QString CompetitionHeader(const Match& m, const QString& current) {
    if (m.CompetitionMode == cmCup) {
        QString stage;
        switch (m.RoundCode) {
        case 6: stage = QStringLiteral("1/16 финала"); break;
        case 11: stage = QStringLiteral("1/8 финала"); break;
        case 16: stage = QStringLiteral("1/4 финала"); break;
        case 21: stage = QStringLiteral("1/2 финала"); break;
        case 26: stage = QStringLiteral("финал"); break;
        default: break;
        }
        return QStringLiteral("Кубок России :  ") + stage;
    }
    if (m.CompetitionMode == cmLeague)
        return QStringLiteral("Чемпионат России :  ") + QString::number(m.RoundCode) + QStringLiteral(" тур");
    return current;  // any other mode keeps the header it has
}

}  // namespace kestrava
