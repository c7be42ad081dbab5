// One match's result object: host values, the result and how it came about, every figure.
#include "result_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <utility>
#include <vector>

#include "cli/match_report.h"
#include "cli/event_report.h"
#include "engine/tactics.h"

namespace kestrava::app {

namespace {

const char* const kFigureKeys[] = {"goals",      "penalties", "penalty_goals", "shots",
                                   "free_kicks", "corners",   "possession"};

QString TacticText(int code) {
    const std::string_view key = TacticKey(code);
    return key.empty() ? QStringLiteral("unknown") : QString::fromLatin1(key.data(), qsizetype(key.size()));
}

const char* EndKey(TMatchEnd end) {
    switch (end) {
    case TMatchEnd::Finished: return "finished";
    case TMatchEnd::ClosedEarly: return "closed_early";
    case TMatchEnd::DecidedOnClosing: return "decided_on_closing";
    }
    return "finished";
}

QJsonValue Count(double value) {
    // The report's figures are whole counts and per cents.
    return value == std::floor(value) && std::fabs(value) < 1e15 ? QJsonValue(qint64(value)) : QJsonValue(value);
}

QJsonArray Pair(const QJsonValue& team1, const QJsonValue& team2) { return QJsonArray{team1, team2}; }

// Qt sorts an object's keys; a host reading the line by eye wants the seed and the result
// first, so the object is written key by key in this order.
class TObjectWriter {
public:
    void Add(const char* key, const QJsonValue& value) {
        // A lone value is written as the only element of an array, without the brackets.
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        text_ += (text_.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + text.mid(1, text.size() - 2);
    }
    QByteArray Done() const { return text_.isEmpty() ? QByteArray("{}") : text_ + '}'; }

private:
    QByteArray text_;
};

}  // namespace

QString FigureKey(int index) {
    return index >= 0 && index < int(std::size(kFigureKeys)) ? QString::fromLatin1(kFigureKeys[index]) : QString();
}

QByteArray FormatMatchJsonLine(const TPlayedMatch& match, bool withEvents) {
    const TMatchReport& r = match.report;
    const bool cup = r.competition == 1;
    TObjectWriter o;
    o.Add("schema", ResultSchema);
    // Seeds are at most 2^63 - 1, so they fit a JSON integer as Qt writes it.
    o.Add("seed", match.seed ? QJsonValue(qint64(*match.seed)) : QJsonValue(QJsonValue::Null));
    o.Add("competition", cup ? QStringLiteral("cup") : QStringLiteral("league"));
    o.Add("round", r.roundCode);
    o.Add("team1_id", r.team1Id);
    o.Add("team2_id", r.team2Id);
    o.Add("user_club", r.userClubId);
    o.Add("user_team", r.userTeam);
    o.Add("watched", r.watched);
    o.Add("final_score", Pair(r.finalGoals1, r.finalGoals2));
    o.Add("decided_score", cup ? QJsonValue(Pair(r.decidedGoals1, r.decidedGoals2)) : QJsonValue(QJsonValue::Null));
    // The side that goes through (cup) or won (league); 0 for a league draw.
    const int a = cup ? r.decidedGoals1 : r.finalGoals1;
    const int b = cup ? r.decidedGoals2 : r.finalGoals2;
    o.Add("winner", a > b ? 1 : a < b ? 2 : 0);
    o.Add("ended_by", QString::fromLatin1(EndKey(r.endedBy)));
    o.Add("provider", r.provider == TProviderKind::Random ? QStringLiteral("random") : QStringLiteral("zero"));
    o.Add("provider_requests", r.providerRequests);
    o.Add("minute", r.minute);
    o.Add("walked_off", r.ended);
    for (int k = 0; k < int(r.numbers.size()) && k < int(std::size(kFigureKeys)); ++k)
        o.Add(kFigureKeys[k], Pair(Count(r.numbers[k].second.first), Count(r.numbers[k].second.second)));
    o.Add("tactics", Pair(TacticText(r.tactic1), TacticText(r.tactic2)));
    o.Add("ticks", qint64(r.ticks));
    if (withEvents) o.Add("events", EventsJson(r.events));
    return o.Done();
}

}  // namespace kestrava::app
