// One match's result object: host values, the result and how it came about, every figure.
#include "result_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

const char* EndKey(MatchEnd end) {
    switch (end) {
    case MatchEnd::Finished: return "finished";
    case MatchEnd::ClosedEarly: return "closed_early";
    case MatchEnd::DecidedOnClosing: return "decided_on_closing";
    }
    return "finished";
}

QJsonValue Count(double value) {
    // The report's figures are whole counts and per cents.
    return value == std::floor(value) && std::fabs(value) < 1e15 ? QJsonValue(qint64(value)) : QJsonValue(value);
}

// JSON text with every character beyond ASCII written as \uXXXX (UTF-16, as JSON counts),
// so the object stays ASCII for a host whatever its strings hold; a JSON reader gets the same
// strings back. Outside strings JSON has no such characters, so escaping them all is sound.
QByteArray AsciiJson(const QByteArray& json) {
    const QString text = QString::fromUtf8(json);
    QByteArray out;
    out.reserve(json.size() * 2);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

// Each line as {"event": index in "events" (null for a milestone of the clock), "minute": 12,
// "text": "..."}; the text is the commentary's Russian line.
QByteArray CommentaryJson(const std::vector<view::CommentaryLine>& lines) {
    QJsonArray array;
    for (const view::CommentaryLine& l : lines) {
        QJsonObject o{{QStringLiteral("minute"), l.minute}, {QStringLiteral("text"), QString::fromStdString(l.text)}};
        o.insert(QStringLiteral("event"), l.milestone ? QJsonValue(QJsonValue::Null) : QJsonValue(qint64(l.event)));
        array.append(o);
    }
    return AsciiJson(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QJsonArray Pair(const QJsonValue& team1, const QJsonValue& team2) { return QJsonArray{team1, team2}; }

// Qt sorts an object's keys; a host reading the line by eye wants the seed and the result
// first, so the object is written key by key in this order.
class ObjectWriter {
public:
    void Add(const char* key, const QJsonValue& value) {
        // A lone value is written as the only element of an array, without the brackets.
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        text_ += (text_.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + text.mid(1, text.size() - 2);
    }
    // A value already written as JSON.
    void AddJson(const char* key, const QByteArray& json) {
        text_ += (text_.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + json;
    }
    QByteArray Done() const { return text_.isEmpty() ? QByteArray("{}") : text_ + '}'; }

private:
    QByteArray text_;
};

// Shares and goals to four places: the figures are counts of futures, and more digits would
// only be noise in the line.
QJsonValue Rounded(double value) { return std::round(value * 10000.0) / 10000.0; }

QJsonArray ChancesJson(const std::vector<ChancesPoint>& points) {
    QJsonArray array;
    for (const ChancesPoint& c : points) {
        QJsonObject o{{QStringLiteral("minute"), c.minute},
                      {QStringLiteral("score"), Pair(c.goals1, c.goals2)},
                      {QStringLiteral("futures"), c.futures},
                      {QStringLiteral("team1"), Rounded(c.team1)},
                      {QStringLiteral("draw"), Rounded(c.draw)},
                      {QStringLiteral("team2"), Rounded(c.team2)},
                      {QStringLiteral("expected_goals"), Pair(Rounded(c.expectedGoals1), Rounded(c.expectedGoals2))}};
        if (c.cup) {
            o.insert(QStringLiteral("through"), Pair(Rounded(c.through1), Rounded(c.through2)));
            o.insert(QStringLiteral("decided_on_closing"), Rounded(c.decidedOnClosing));
        }
        array.append(o);
    }
    return array;
}

// A team's members in squad order (the eleven who started, then the bench), each with every
// figure. Distances in pitch pixels and in metres (105 m between the goal lines).
QJsonArray PlayersJson(const std::vector<MatchReport::PlayerLine>& lines) {
    QJsonArray array;
    for (const MatchReport::PlayerLine& p : lines) {
        const PlayerTally& f = p.figures;
        const double pixels = double(f.distance) / double(DistanceUnitsPerPixel);
        array.append(QJsonObject{
            {QStringLiteral("id"), qint64(p.card.id)},
            {QStringLiteral("name"), QString::fromStdString(p.card.name)},
            {QStringLiteral("number"), p.card.number},
            {QStringLiteral("on_pitch"), p.onPitch},
            {QStringLiteral("goals"), f.goals},
            {QStringLiteral("own_goals"), f.ownGoals},
            {QStringLiteral("shots"), f.shots},
            {QStringLiteral("fouls_committed"), f.foulsCommitted},
            {QStringLiteral("fouls_suffered"), f.foulsSuffered},
            {QStringLiteral("free_kicks"), f.freeKicks},
            {QStringLiteral("penalties"), f.penalties},
            {QStringLiteral("corners"), f.corners},
            {QStringLiteral("touches"), f.touches},
            {QStringLiteral("minutes"), f.minutes},
            {QStringLiteral("distance_pixels"), std::round(pixels * 10.0) / 10.0},
            {QStringLiteral("distance_metres"), std::round(DistanceMetres(f))},
            {QStringLiteral("substituted_on"), f.substitutedOn},
            {QStringLiteral("substituted_off"), f.substitutedOff},
        });
    }
    return array;
}

}  // namespace

QString FigureKey(int index) {
    return index >= 0 && index < int(std::size(kFigureKeys)) ? QString::fromLatin1(kFigureKeys[index]) : QString();
}

QByteArray FormatMatchJsonLine(const PlayedMatch& match, bool withEvents) {
    const MatchReport& r = match.report;
    const bool cup = r.competition == 1;
    ObjectWriter o;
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
    o.Add("final_score", Pair(r.result.finalGoals1, r.result.finalGoals2));
    o.Add("decided_score", cup ? QJsonValue(Pair(r.result.decidedGoals1, r.result.decidedGoals2)) : QJsonValue(QJsonValue::Null));
    // The side that goes through (cup) or won (league); 0 for a league draw.
    o.Add("winner", r.result.winner);
    o.Add("ended_by", QString::fromLatin1(EndKey(r.result.endedBy)));
    o.Add("provider", r.provider == ProviderKind::Random ? QStringLiteral("random") : QStringLiteral("zero"));
    o.Add("provider_requests", r.result.providerRequests);
    o.Add("minute", r.result.minute);
    o.Add("walked_off", r.result.walkedOff);
    for (int k = 0; k < int(r.numbers.size()) && k < int(std::size(kFigureKeys)); ++k)
        o.Add(kFigureKeys[k], Pair(Count(r.numbers[k].second.first), Count(r.numbers[k].second.second)));
    o.Add("tactics", Pair(TacticText(r.tactic1), TacticText(r.tactic2)));
    o.Add("ticks", qint64(r.ticks));
    const bool squads = !r.players[0].empty() || !r.players[1].empty();
    if (squads) o.Add("players", Pair(PlayersJson(r.players[0]), PlayersJson(r.players[1])));
    if (withEvents) o.Add("events", EventsJson(r.events, squads ? &r.players : nullptr));
    // Last, so that a reader of the keys before it sees them as they always were. It tells the
    // events, so a lean line (--no-events) leaves it out with them.
    if (withEvents) o.AddJson("commentary", CommentaryJson(r.commentary));
    if (!r.chances.empty()) o.Add("chances", ChancesJson(r.chances));
    return o.Done();
}

}  // namespace kestrava::app
