// Reading a squads file: the JSON's shape here, the squad's values in CheckSquad.
#include "cli/squads_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <cmath>

namespace kestrava::app {

namespace {

// Where a value stands, in the words CheckSquad's messages use ("team 2, bench row 3").
struct Place {
    // 1 or 2, as in the keys team1 and team2; the slot in TeamSquads is one less.
    int team = 0;
    const char* list = nullptr;  // "pitch" or "bench"; nullptr for the team itself
    // Counted from 1, so the list's element 0 is row 1. Text leaves it out while list is null.
    int row = 0;
    // Builds the place from the outside in: team 2, list bench, row 3 and field id give "team 2,
    // bench row 3, id". An empty field names the team or row alone.
    QString Text(const QString& field) const {
        QString s = QStringLiteral("team %1").arg(team);
        if (list) s += QStringLiteral(", %1 row %2").arg(QLatin1String(list)).arg(row);
        if (!field.isEmpty()) s += QStringLiteral(", ") + field;
        return s;
    }
};

QString Quoted(const QString& key) { return QLatin1Char('"') + key + QLatin1Char('"'); }

// A JSON value's kind, for a message.
QString KindOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    // Undefined ends up here, the kind Qt gives a key that is not in the object.
    default: return QStringLiteral("nothing");
    }
}

// The first key of `object` that is not among `known`.
QString UnknownKey(const QJsonObject& object, const QStringList& known) {
    // Qt keeps an object's keys sorted, so with several unknown keys the one reported is the first
    // in key order, not the first in the file.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key())) return it.key();
    return {};
}

// A whole number within [low, high], or a message saying what it is instead.
std::optional<double> Whole(const QJsonValue& v, double low, double high, QString* what) {
    if (!v.isDouble()) {
        *what = KindOf(v) + QStringLiteral(", not a whole number");
        return std::nullopt;
    }
    const double d = v.toDouble();
    // JSON has a single number type, so 7.0 passes as 7 while 7.5 is refused.
    if (d != std::floor(d)) {
        *what = QString::number(d) + QStringLiteral(" is not a whole number");
        return std::nullopt;
    }
    // Both ends are allowed. The number is printed without an exponent, so a long id appears in
    // the message digit by digit.
    if (d < low || d > high) {
        *what = QString::number(d, 'f', 0) + QStringLiteral(" is out of range");
        return std::nullopt;
    }
    // Whole and within the caller's bounds by now, which is what lets the callers cast it to an
    // integer type without a further test.
    return d;
}

// Turns one team's JSON value into a TeamSquad and stops at the first fault. Team calls Player for
// each row, and a refusal in either goes through Fail, so an empty result means that error holds
// the message. A success does not touch error.
class SquadReader {
public:
    QString error;

    std::optional<TeamSquad> Team(const QJsonValue& value, int team) {
        const Place place{team};
        if (!value.isObject()) return Fail(place.Text({}) + QStringLiteral(": ") + KindOf(value) + ", not an object");
        const QJsonObject o = value.toObject();
        // Refused rather than skipped: a misspelt "bench" would otherwise quietly leave the team
        // without substitutes.
        if (const QString key = UnknownKey(o, {"name", "pitch", "bench"}); !key.isEmpty())
            return Fail(place.Text({}) + QStringLiteral(": unknown field ") + Quoted(key) +
                        QStringLiteral("; a team has \"name\", \"pitch\" and \"bench\""));
        TeamSquad squad;
        if (o.contains(QLatin1String("name"))) {
            if (!o.value(QLatin1String("name")).isString())
                return Fail(place.Text(QStringLiteral("name")) + QStringLiteral(": ") +
                            KindOf(o.value(QLatin1String("name"))) + ", not a text");
            squad.name = o.value(QLatin1String("name")).toString().toStdString();
        }
        // Tested before the loop, so the only list the loop can find missing is the bench.
        if (!o.contains(QLatin1String("pitch")))
            return Fail(place.Text(QStringLiteral("pitch")) +
                        QStringLiteral(": missing; eleven play, row 1 the keeper"));
        for (const char* list : {"pitch", "bench"}) {
            const QJsonValue v = o.value(QLatin1String(list));
            if (v.isUndefined()) continue;  // no bench: nobody to bring on
            if (!v.isArray())
                return Fail(place.Text(QLatin1String(list)) + QStringLiteral(": ") + KindOf(v) + ", not a list");
            const QJsonArray players = v.toArray();
            // The first letter is enough to tell "pitch" from "bench"; another list would need a
            // test of its own.
            std::vector<SquadPlayer>& into = list[0] == 'p' ? squad.pitch : squad.bench;
            for (qsizetype row = 0; row < players.size(); ++row) {
                const std::optional<SquadPlayer> p = Player(players[row], Place{team, list, int(row) + 1});
                // Player has already set error with the exact row and field, so it is passed on
                // unchanged.
                if (!p) return std::nullopt;
                into.push_back(*p);
            }
        }
        // Runs once the name and both lists are filled in, so a fault of structure anywhere in the
        // team is reported before a fault in the squad's values.
        if (const std::optional<SquadError> e = CheckSquad(squad, team))
            return Fail(QString::fromStdString(e->message));
        return squad;
    }

private:
    // Returns nullopt_t, which converts to either optional type, so Team and Player can both store
    // the message and leave in one statement.
    std::nullopt_t Fail(const QString& message) {
        error = message;
        return std::nullopt;
    }

    std::optional<SquadPlayer> Player(const QJsonValue& value, const Place& place) {
        if (!value.isObject()) return Fail(place.Text({}) + QStringLiteral(": ") + KindOf(value) + ", not a player");
        const QJsonObject o = value.toObject();
        if (const QString key = UnknownKey(o, {"id", "name", "number", "ratings"}); !key.isEmpty())
            return Fail(place.Text({}) + QStringLiteral(": unknown field ") + Quoted(key) +
                        QStringLiteral("; a player has \"id\", \"name\", \"number\" and \"ratings\""));
        SquadPlayer p;  // what is missing CheckSquad names as missing
        QString what;
        // Only an absent key counts as missing. An explicit null is a value, so it reaches Whole
        // and is refused as "null, not a whole number".
        if (const QJsonValue v = o.value(QLatin1String("id")); !v.isUndefined()) {
            const std::optional<double> id = Whole(v, 0, double(MaxPlayerId), &what);
            if (!id)
                return Fail(place.Text(QStringLiteral("id")) + QStringLiteral(": ") + what +
                            QStringLiteral("; ids are whole numbers 0..%1").arg(MaxPlayerId));
            p.id = std::int64_t(*id);
        }
        if (const QJsonValue v = o.value(QLatin1String("name")); !v.isUndefined()) {
            if (!v.isString())
                return Fail(place.Text(QStringLiteral("name")) + QStringLiteral(": ") + KindOf(v) + ", not a text");
            p.name = v.toString().toStdString();
        }
        if (const QJsonValue v = o.value(QLatin1String("number")); !v.isUndefined()) {
            // The range in the message below is written out by hand, so it has to change together
            // with these two constants.
            const std::optional<double> number = Whole(v, MinShirtNumber, MaxShirtNumber, &what);
            if (!number)
                return Fail(place.Text(QStringLiteral("number")) + QStringLiteral(": ") + what +
                            QStringLiteral("; shirt numbers are 1..99"));
            p.number = int(*number);
        }
        if (const QJsonValue v = o.value(QLatin1String("ratings")); !v.isUndefined()) {
            if (!v.isObject())
                return Fail(place.Text(QStringLiteral("ratings")) + QStringLiteral(": ") + KindOf(v) +
                            ", not an object");
            const QJsonObject ratings = v.toObject();
            for (auto it = ratings.begin(); it != ratings.end(); ++it) {
                // The key is judged before its value, so an unknown rating is named as such even
                // when its value is wrong too.
                const std::optional<Rating> kind = RatingFromKey(it.key().toStdString());
                if (!kind)
                    return Fail(place.Text(QStringLiteral("ratings")) + QStringLiteral(": unknown rating ") +
                                Quoted(it.key()) +
                                QStringLiteral("; the ratings are pace, ball_control, passing, shooting, tackling, "
                                               "discipline and goalkeeping"));
                const std::optional<double> r = Whole(it.value(), MinRating, MaxRating, &what);
                if (!r)
                    return Fail(place.Text(QStringLiteral("rating ") + Quoted(it.key())) + QStringLiteral(": ") + what +
                                QStringLiteral("; ratings are whole numbers 1..99"));
                // Only ratings present in the file are set; the others stay as SquadPlayer starts
                // them.
                p.ratings.Set(*kind, int(*r));
            }
        }
        return p;
    }
};

}  // namespace

// Writes *squads only after both teams have been read, so a failure in team 2 leaves the caller's
// squads as they were, even if team 1 was good. error may be null.
bool ParseSquads(const QByteArray& json, TeamSquads* squads, QString* error) {
    const auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    // Comes before parsing, so the size bounds the parser's work. Exactly 1048576 bytes still
    // pass; one more is refused as over 1024 KB.
    if (json.size() > kSquadsFileMaxBytes)
        return fail(
            QStringLiteral("the file is too large for a squads file (over %1 KB)").arg(kSquadsFileMaxBytes / 1024));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON at byte %1: %2").arg(parse.offset).arg(parse.errorString()));
    if (!document.isObject())
        return fail(QStringLiteral("the document must be an object with \"team1\" and \"team2\""));
    const QJsonObject root = document.object();
    // "$schema" is accepted so a document can name its schema for an editor; its value is not
    // looked at.
    if (const QString key = UnknownKey(root, {"$schema", "team1", "team2"}); !key.isEmpty())
        return fail(QStringLiteral("unknown field ") + Quoted(key) +
                    QStringLiteral("; the document has \"team1\" and \"team2\" (either may be left out)"));
    TeamSquads read;
    SquadReader reader;
    for (int team = 1; team <= 2; ++team) {
        const QJsonValue v = root.value(QStringLiteral("team%1").arg(team));
        if (v.isUndefined()) continue;  // the default squad
        read[std::size_t(team - 1)] = reader.Team(v, team);
        // Team 1 is read first, so when both teams have faults only team 1's is told.
        if (!read[std::size_t(team - 1)]) return fail(reader.error);
    }
    *squads = std::move(read);
    return true;
}

// Reads the file or standard input up to the size limit and leaves the judging to ParseSquads,
// whose message it prefixes with the option and the source's name.
bool LoadSquadsFile(const QString& path, TeamSquads* squads, QString* error) {
    const bool standardInput = path == QLatin1String("-");
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    QFile in(path);
    // Asked separately so that a folder gets a plain message of its own instead of the system's
    // error text.
    const bool folder = !standardInput && QFileInfo(path).isDir();
    if (folder || !(standardInput ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly))) {
        if (error)
            *error = QStringLiteral("--squads: %1: cannot read it: %2")
                         .arg(name, folder ? QStringLiteral("it is a folder") : in.errorString());
        return false;
    }
    // One byte more than a squads file may have, so a larger one is told as such.
    QByteArray data;
    QByteArray piece;
    // A read may return less than asked, as from a pipe, so it repeats until a read comes back
    // empty or the limit is passed. After 1000000 bytes it asks for at most 48577 more; at 1048577
    // it stops and ParseSquads refuses the data for its size.
    while (data.size() <= kSquadsFileMaxBytes && !(piece = in.read(kSquadsFileMaxBytes + 1 - data.size())).isEmpty())
        data += piece;
    QString message;
    if (ParseSquads(data, squads, &message)) return true;
    if (error) *error = QStringLiteral("--squads: %1: %2").arg(name, message);
    return false;
}

}  // namespace kestrava::app
