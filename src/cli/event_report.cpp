// The events in JSON and the Russian match report.
#include "event_report.h"

#include <QJsonObject>

#include "engine/tactics.h"
#include "view/texts.h"

namespace kestrava::app {

namespace {

bool NamesTeam(MatchEventKind kind) {
    switch (kind) {
    case MatchEventKind::Goal:
    case MatchEventKind::Penalty:
    case MatchEventKind::FreeKick:
    case MatchEventKind::Corner:
    case MatchEventKind::GoalKick:
    case MatchEventKind::Shot:
    case MatchEventKind::Substitution:
    case MatchEventKind::Tactic: return true;
    default: return false;
    }
}

bool NamesPlayer(MatchEventKind kind) {
    return kind == MatchEventKind::Goal || kind == MatchEventKind::Penalty || kind == MatchEventKind::FreeKick ||
           kind == MatchEventKind::Shot || kind == MatchEventKind::Substitution;
}

bool OwnGoal(const MatchEventRecord& e) { return e.player != 0 && TeamOf(e.player) != e.team; }

QJsonValue OrNull(int value) { return value != 0 ? QJsonValue(value) : QJsonValue(QJsonValue::Null); }

}  // namespace

QJsonArray EventsJson(const std::vector<MatchEventRecord>& events,
                      const std::array<std::vector<MatchReport::PlayerLine>, 2>* players) {
    QJsonArray array;
    // The member a team sheet number stands for (the sheet lists members 1.. in squad order).
    const auto card = [&](int team, int sheetNumber) -> const MemberCard* {
        if (!players || team < 1 || team > 2 || sheetNumber < 1) return nullptr;
        const auto& list = (*players)[std::size_t(team - 1)];
        return std::size_t(sheetNumber) <= list.size() ? &list[std::size_t(sheetNumber - 1)].card : nullptr;
    };
    const auto named = [](QJsonObject& o, const QString& prefix, const MemberCard* c) {
        if (!c) return;
        o.insert(prefix + QStringLiteral("id"), qint64(c->id));
        o.insert(prefix + QStringLiteral("name"), QString::fromStdString(c->name));
        o.insert(prefix + QStringLiteral("shirt"), c->number);
    };
    for (const MatchEventRecord& e : events) {
        QJsonObject o{{QStringLiteral("kind"), QString::fromLatin1(EventKindKey(e.kind))},
                      {QStringLiteral("tick"), qint64(e.tick)},
                      {QStringLiteral("minute"), e.minute}};
        if (NamesTeam(e.kind)) o.insert(QStringLiteral("team"), e.team);
        if (NamesPlayer(e.kind)) o.insert(QStringLiteral("player"), OrNull(e.player));
        if (NamesPlayer(e.kind) && e.kind != MatchEventKind::Substitution)
            o.insert(QStringLiteral("number"), OrNull(e.number));
        if (e.kind == MatchEventKind::Goal) {
            o.insert(QStringLiteral("penalty"), e.penalty);
            o.insert(QStringLiteral("own_goal"), OwnGoal(e));
        }
        if (NamesPlayer(e.kind) && e.kind != MatchEventKind::Substitution && e.player != 0)
            named(o, QStringLiteral("player_"), card(TeamOf(e.player), e.number));
        if (e.kind == MatchEventKind::Substitution) {
            o.insert(QStringLiteral("off"), e.off);
            o.insert(QStringLiteral("on"), e.on);
            named(o, QStringLiteral("off_"), card(e.team, e.off));
            named(o, QStringLiteral("on_"), card(e.team, e.on));
        }
        if (e.kind == MatchEventKind::Tactic)
            o.insert(QStringLiteral("tactic"),
                     QString::fromLatin1(TacticKey(e.tactic).data(), qsizetype(TacticKey(e.tactic).size())));
        if (e.kind == MatchEventKind::Goal || e.kind == MatchEventKind::Finish || e.kind == MatchEventKind::Closed)
            o.insert(QStringLiteral("score"), QJsonArray{e.goals1, e.goals2});
        array.append(o);
    }
    return array;
}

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
            text += QStringLiteral(", %1:%2").arg(e.goals1).arg(e.goals2);
            break;
        case MatchEventKind::Penalty: text = QStringLiteral("Пенальти: ") + team; break;
        case MatchEventKind::Tactic:
            text = QStringLiteral("Тактика: %1, %2").arg(team, QString::fromStdString(view::TacticName(e.tactic)));
            break;
        case MatchEventKind::Substitution:
            text = QStringLiteral("Замена: %1, уходит Игрок %2, выходит Игрок %3").arg(team).arg(e.off).arg(e.on);
            break;
        default: continue;
        }
        lines +=
            QStringLiteral("%1'").arg(e.minute).rightJustified(5) + QStringLiteral("  ") + text + QLatin1Char('\n');
    }
    return lines.isEmpty() ? QString() : QStringLiteral("Ход матча:\n") + lines;
}

}  // namespace kestrava::app
