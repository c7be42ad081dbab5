// Reading a fixture list: CSV or JSON lines, every value checked where it enters.
#include "cli/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <map>
#include <optional>

#include "cli/options.h"
#include "engine/tactics.h"

namespace kestrava::app {

namespace {

// What one key takes from its value's text; returns what is wrong with it (empty: nothing).
using OptionReader = QString (*)(const QString& text, Fixture& fixture);
// Says how JsonLine turns a value into the text that the key's reader takes. Squads stands apart
// because its value may be a string or an object. CSV has only text and does not look at this.
enum class JsonType { Number, String, Bool, Squads };

// One key for both forms of the list: the CSV columns and the JSON keys go through the same read
// function, so their checks and messages cannot drift apart. The name in the table and the name
// inside the reader's messages are written separately and must be kept the same.
struct DueKey {
    const char* name;
    JsonType json;
    OptionReader read;
};

// The three texts go in with one arg call, so a "%1" inside the user's value is printed as it
// stands and not filled in by a later replacement.
QString Invalid(const char* key, const QString& value, const QString& valid) {
    return QStringLiteral("invalid %1 '%2' (%3)").arg(QLatin1String(key), value, valid);
}

// A whole number from min to max, written with digits only.
std::optional<std::uint64_t> WholeNumber(const QString& text, std::uint64_t min, std::uint64_t max) {
    bool ok = false;
    const std::uint64_t number = text.toULongLong(&ok);
    // toULongLong alone would also take "+5" or blanks around the number, hence the test for
    // digits; ok is false for a number too large for 64 bits. With the range 0 to 255, "255" is
    // taken and "256" is not.
    if (!IsDigits(text) || !ok || number < min || number > max) return std::nullopt;
    return number;
}

QString Range(std::uint64_t min, std::uint64_t max) {
    return QStringLiteral("a whole number from %1 to %2").arg(min).arg(max);
}

QString TacticNames() {
    QStringList names;
    for (int code = 0; code < TacticCount; ++code) {
        // A string_view need not end in a null character, so its length is passed on with its
        // data.
        const std::string_view key = TacticKey(code);
        names << QString::fromLatin1(key.data(), qsizetype(key.size()));
    }
    // All names but the last are joined with commas and the last follows "or". This needs at least
    // one tactic, since last() may not be called on an empty list.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

// The limits are template arguments, so the check and the message use the same pair. The target is
// written only after the check, and Max has to fit T or the cast would cut the number.
template <std::uint64_t Min, std::uint64_t Max, typename T>
QString Number(const char* key, const QString& text, T& target) {
    const auto number = WholeNumber(text, Min, Max);
    if (!number) return Invalid(key, text, Range(Min, Max));
    target = T(*number);
    return {};
}

// Same contract as Number: an empty result means the target is set, and a message means it was
// left as it was.
QString Tactic(const char* key, const QString& text, kestrava::Tactic& target) {
    const std::optional<int> code = TacticFromKey(text.toStdString());
    if (!code) return Invalid(key, text, TacticNames());
    target = kestrava::Tactic(*code);
    return {};
}

// In the order the help and docs/hosts.md list them.
const DueKey kKeys[] = {
    {"seed", JsonType::Number, [](const QString& t, Fixture& f) { return Number<0, kMaxSeed>("seed", t, f.seed); }},
    {"competition", JsonType::String,
     [](const QString& t, Fixture& f) {
         if (t == QLatin1String("league"))
             f.host.competition = Competition::League;
         else if (t == QLatin1String("cup"))
             f.host.competition = Competition::Cup;
         else
             return Invalid("competition", t, QStringLiteral("league or cup"));
         // The type is written out because the lambda's return type is deduced from its returns,
         // and a bare {} gives nothing to deduce from.
         return QString();
     }},
    {"round", JsonType::Number,
     [](const QString& t, Fixture& f) { return Number<0, kMaxRound>("round", t, f.host.round); }},
    {"team1_id", JsonType::Number,
     [](const QString& t, Fixture& f) { return Number<0, kMaxClubId>("team1_id", t, f.host.team1Id); }},
    {"team2_id", JsonType::Number,
     [](const QString& t, Fixture& f) { return Number<0, kMaxClubId>("team2_id", t, f.host.team2Id); }},
    {"user_club", JsonType::Number,
     [](const QString& t, Fixture& f) { return Number<0, 255>("user_club", t, f.host.userClub); }},
    {"watched", JsonType::Bool,
     [](const QString& t, Fixture& f) {
         if (t != QLatin1String("true") && t != QLatin1String("false"))
             return Invalid("watched", t, QStringLiteral("true or false"));
         f.host.watched = t == QLatin1String("true");
         return QString();
     }},
    {"tactic1", JsonType::String, [](const QString& t, Fixture& f) { return Tactic("tactic1", t, f.host.tactic1); }},
    {"tactic2", JsonType::String, [](const QString& t, Fixture& f) { return Tactic("tactic2", t, f.host.tactic2); }},
    {"provider", JsonType::String,
     [](const QString& t, Fixture& f) {
         if (t == QLatin1String("zero"))
             f.provider = ProviderKind::Zero;
         else if (t == QLatin1String("random"))
             f.provider = ProviderKind::Random;
         else
             return Invalid("provider", t, QStringLiteral("zero or random"));
         return QString();
     }},
    {"close_at", JsonType::Number,
     [](const QString& t, Fixture& f) { return Number<1, kMaxCloseAt>("close_at", t, f.closeAt); }},
    // A file's name here; a JSON line's document is kept by JsonLine. Both are read once the
    // line is in (TakeSquads).
    {"squads", JsonType::Squads,
     [](const QString& t, Fixture& f) {
         // Any text is taken here; whether the file can be read and is right shows only in
         // SquadsReader::Take.
         f.squadFile = t;
         return QString();
     }},
};

// Names must match exactly, case included. The result points into kKeys, so one name gives the
// same pointer each time, and CsvReader can compare columns by pointer.
const DueKey* FindKey(const QString& name) {
    for (const DueKey& key : kKeys)
        if (name == QLatin1String(key.name)) return &key;
    return nullptr;
}

QString KeyNames() {
    QStringList names;
    for (const DueKey& key : kKeys) names << QLatin1String(key.name);
    return names.join(QStringLiteral(", "));
}

// What a whole line must be once every value is in.
QString LineProblem(bool seedGiven, const Fixture& f) {
    // A flag is needed because 0 is a valid seed: the value alone cannot tell a given seed from
    // the default.
    if (!seedGiven) return QStringLiteral("no seed: every match needs its seed");
    // Checked on the finished fixture, so the clash is found even when one of the two values comes
    // from the defaults and only the other from the line.
    if (f.closeAt > 0 && !f.host.watched)
        return QStringLiteral("close_at cannot be used with watched false: a match that is not watched closes at once");
    return {};
}

// ---- CSV --------------------------------------------------------------------------------------

// The fields of a line: split at commas, a field in double quotes may hold commas and "" for a
// quote; each field without the blanks around it. False when a quote is not closed.
bool SplitFields(const QString& line, QStringList* fields) {
    // For example, 7,"a ""b"", c" gives two fields, 7 and a "b", c: the doubled quotes become
    // single ones and the comma inside the quotes does not split.
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quote opens a quoted field only when nothing but blanks stand before it, and those
            // blanks are dropped. Later in an unquoted field it is an ordinary character.
            quoted = true;
            field.clear();
        } else if (c == QLatin1Char(',')) {
            *fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    *fields << field.trimmed();
    // The last field has no comma after it, so it was added after the loop; a line ending in a
    // comma therefore yields one more, empty, field.
    return !quoted;
}

// Header must succeed before Line is called, since Line matches fields to columns by position
// alone.
class CsvReader {
public:
    // The header: the columns in their order.
    QString Header(const QString& line) {
        QStringList names;
        if (!SplitFields(line, &names)) return QStringLiteral("a quoted column name is not closed");
        for (const QString& name : names) {
            if (name.isEmpty()) return QStringLiteral("a column has no name");
            const DueKey* key = FindKey(name);
            if (!key) return QStringLiteral("unknown column '%1' (the columns are %2)").arg(name, KeyNames());
            // A repeated column would let its later field silently replace the earlier one.
            if (columns_.contains(key)) return QStringLiteral("the column '%1' is named twice").arg(name);
            columns_ << key;
        }
        // Told once at the header instead of at the first match. A row may still leave its seed
        // field empty, which LineProblem catches.
        if (!columns_.contains(FindKey(QStringLiteral("seed"))))
            return QStringLiteral("no seed column: every match needs its seed");
        return {};
    }

    QString Line(const QString& line, Fixture& fixture) const {
        QStringList fields;
        if (!SplitFields(line, &fields)) return QStringLiteral("a quoted field is not closed");
        // This also keeps the loop below within both lists, as it uses one index for the two.
        if (fields.size() != columns_.size())
            return QStringLiteral("%1 fields where the header names %2").arg(fields.size()).arg(columns_.size());
        bool seedGiven = false;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // An empty field never reaches its reader, so the default already in the fixture stays
            // and an empty seed does not count as given.
            if (fields[i].isEmpty()) continue;
            if (const QString problem = columns_[i]->read(fields[i], fixture); !problem.isEmpty()) return problem;
            seedGiven = seedGiven || QLatin1String(columns_[i]->name) == QLatin1String("seed");
        }
        return LineProblem(seedGiven, fixture);
    }

private:
    QList<const DueKey*> columns_;
};

// ---- JSON lines -------------------------------------------------------------------------------

QString JsonLine(const QString& line, Fixture& fixture) {
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError)
        return QStringLiteral("not a JSON object (%1 at character %2)")
            .arg(parsed.errorString())
            .arg(parsed.offset + 1);
    // Only the first line that holds anything has to start with a brace, so a later one may be
    // valid JSON and still be an array such as [1].
    if (!document.isObject()) return QStringLiteral("not a JSON object");
    const QJsonObject object = document.object();
    bool seedGiven = false;
    // A line's keys are looked at in the order of the list above, whatever their order in the
    // line, so a line with two faults is always told the same one.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!FindKey(it.key())) return QStringLiteral("unknown key '%1' (the keys are %2)").arg(it.key(), KeyNames());
    for (const DueKey& key : kKeys) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        // Undefined is a key the line does not have. Both cases keep the default, and a null seed
        // counts as missing.
        if (value.isUndefined() || value.isNull()) continue;
        QString text;
        // The value as the line holds it, for the message: a lone value is written as the only
        // element of an array, without the brackets.
        const QString shown =
            QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        switch (key.json) {
        case JsonType::Number: {
            // Read as a 64-bit integer because a double would round large seeds. Fractions give -1
            // and, like negative numbers and strings, go on as shown: 1.5 or "12" with its quotes
            // then fails the digits test and is quoted in the message.
            const qint64 number = value.toInteger(-1);
            text = value.isDouble() && number >= 0 ? QString::number(number) : shown;
            break;
        }
        case JsonType::String: text = value.isString() ? value.toString() : shown; break;
        // The JSON value true is shown as the bare word the reader expects, while the string
        // "true" keeps its quotes and is refused.
        case JsonType::Bool: text = shown; break;
        case JsonType::Squads:
            if (value.isObject()) {
                fixture.squadsDocument = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
                // Skips the reader, which would take the text for a file's name; Take parses the
                // document later.
                continue;
            }
            // Refused here because the squads reader takes any text and would look for a file of
            // that name.
            if (!value.isString())
                return QStringLiteral("invalid squads %1 (the name of a squads file, or a squads object)").arg(shown);
            text = value.toString();
            break;
        }
        if (const QString problem = key.read(text, fixture); !problem.isEmpty()) return problem;
        seedGiven = seedGiven || QLatin1String(key.name) == QLatin1String("seed");
    }
    return LineProblem(seedGiven, fixture);
}

// The squads a line names or holds, read and checked; the message names what is wrong.
class SquadsReader {
public:
    explicit SquadsReader(const QString& listPath, bool standardInput)
        : folder_(standardInput ? QString() : QFileInfo(listPath).absolutePath()) {}

    // A document held by the line goes before a file's name. With neither, fixture.squads stays as
    // the defaults set it.
    QString Take(Fixture& fixture) {
        if (!fixture.squadsDocument.isEmpty()) {
            auto squads = std::make_shared<TeamSquads>();
            QString error;
            if (!ParseSquads(fixture.squadsDocument, squads.get(), &error)) return QStringLiteral("squads: ") + error;
            fixture.squadsDocument.clear();  // read: a season's lines need not keep their text
            fixture.squads = std::move(squads);
            return {};
        }
        if (fixture.squadFile.isEmpty()) return {};
        if (fixture.squadFile == QLatin1String("-"))
            return QStringLiteral("squads: '-' cannot be read here: the fixture list names a squads file");
        // With an empty folder_, as for standard input, a relative name is left alone and so is
        // looked for in the current folder.
        const QString path = QFileInfo(fixture.squadFile).isAbsolute() || folder_.isEmpty()
                                 ? fixture.squadFile
                                 : QDir(folder_).filePath(fixture.squadFile);
        // The absolute path is the key, so for a list in /s the names a.json and /s/a.json share
        // one entry and the file is read once.
        const QString key = QFileInfo(path).absoluteFilePath();
        auto found = read_.find(key);
        if (found == read_.end()) {
            auto squads = std::make_shared<TeamSquads>();
            QString error;
            // The message names the file where it was looked for (not the option's name).
            if (!LoadSquadsFile(path, squads.get(), &error)) {
                const QString option = QStringLiteral("--squads: ");
                if (error.startsWith(option)) error.remove(0, option.size());
                return QStringLiteral("squads: ") + error;
            }
            // Only squads that loaded without a fault are kept, and found now points at the new
            // entry for the lines below.
            found = read_.emplace(key, std::move(squads)).first;
        }
        fixture.squads = found->second;
        return {};
    }

private:
    QString folder_;
    // Squads by absolute path, const because several fixtures may hold the same object.
    std::map<QString, std::shared_ptr<const TeamSquads>> read_;
};

}  // namespace

// Stops at the first fault. The list is cleared once the file is open and filled line by line, so
// after a false result it may hold the matches before the bad line and must not be used.
bool LoadFixtures(const QString& path, const Fixture& defaults, std::vector<Fixture>* fixtures, QString* error) {
    const bool standardInput = path == QLatin1String("-");
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    // Returns false so that each fault can be told and returned in one statement; error may be
    // null.
    const auto fail = [&](const QString& message) {
        if (error) *error = name + QStringLiteral(": ") + message;
        return false;
    };
    QFile in(path);
    if (!standardInput && QFileInfo(path).isDir()) return fail(QStringLiteral("cannot read it: it is a folder"));
    if (!(standardInput ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly)))
        return fail(QStringLiteral("cannot read it: ") + in.errorString());
    fixtures->clear();
    enum class Form { Unknown, Csv, JsonLines } form = Form::Unknown;
    CsvReader csv;
    SquadsReader squads(path, standardInput);
    // Blank lines are counted too, so the number in a message is the one an editor shows.
    for (long number = 1;; ++number) {
        QByteArray bytes = in.readLine();
        // A blank line still has its newline here, so no bytes at all means the end of the input
        // or a failed read, and error() tells which.
        if (bytes.isEmpty()) {
            if (in.error() != QFileDevice::NoError) return fail(QStringLiteral("cannot read it: ") + in.errorString());
            break;
        }
        if (number == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // a byte order mark
        // Also takes off the line ending, "\r\n" included. Each line is split on its own, so a
        // quoted CSV field cannot run over a line break.
        const QString text = QString::fromUtf8(bytes).trimmed();
        if (text.isEmpty()) continue;
        const auto atLine = [&](const QString& problem) {
            return fail(QStringLiteral("line %1: %2").arg(number).arg(problem));
        };
        if (form == Form::Unknown) {
            form = text.startsWith(QLatin1Char('{')) ? Form::JsonLines : Form::Csv;
            if (form == Form::Csv) {
                if (const QString problem = csv.Header(text); !problem.isEmpty()) return atLine(problem);
                // The header is used up here; a first JSON line goes on below, as it is already a
                // match.
                continue;
            }
        }
        // A fresh copy for each line, so a value given in one match does not carry over to the
        // next.
        Fixture fixture = defaults;
        const QString problem = form == Form::Csv ? csv.Line(text, fixture) : JsonLine(text, fixture);
        if (!problem.isEmpty()) return atLine(problem);
        if (const QString bad = squads.Take(fixture); !bad.isEmpty()) return atLine(bad);
        fixtures->push_back(std::move(fixture));
    }
    // Reached by an empty file, one of blank lines only, or a CSV header with no rows.
    if (fixtures->empty()) return fail(QStringLiteral("holds no match"));
    return true;
}

}  // namespace kestrava::app
