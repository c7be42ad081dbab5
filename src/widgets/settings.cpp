// Strict reading of the settings file, and notices said once.
#include "settings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <cstdio>
#include <optional>

namespace kestrava::widgets {

namespace {

// Both readers take the stored text from StoredText, return its value only if it passes their
// check, and otherwise report through TellIgnored and return the fallback. WriteSetting reports a
// failed save through the same Tell. Tell's memory of reported topics and the optional receiver
// are function-local statics, shared by all callers. Each read or write opens its own short-lived
// QSettings under the same names.
QSettings Settings() { return QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")); }

std::function<void(const QString&)>& Notice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

QSet<QString>& Told() {
    static QSet<QString> told;
    return told;
}

void Tell(const QString& topic, const QString& text) {
    if (Told().contains(topic)) return;
    // Recorded before the notice goes out, so a receiver that reads the same bad setting again
    // does not re-enter itself.
    Told().insert(topic);
    if (Notice()) {
        Notice()(text);
        return;
    }
    const QString program = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("kestrava")
                                                                          : QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(text));
    std::fflush(stderr);
}

// The text as the file holds it; nullopt when the key is absent. A list (a value with a
// comma in it) is not any value the program writes, so it comes back joined to be refused.
std::optional<QString> StoredText(const QString& key, QString* file) {
    const QSettings settings = Settings();
    *file = settings.fileName();
    if (!settings.contains(key)) return std::nullopt;
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void TellIgnored(const QString& key, const QString& text, const QString& file, const QString& expected,
                 const QString& fallback) {
    // The topic holds the key but not the value: a second, different bad value under one key stays
    // silent. The single multi-argument arg() call keeps a "%1" inside the stored text from being
    // substituted.
    Tell(QStringLiteral("value:") + key,
         QStringLiteral("%1 in %2 is '%3', not %4: using %5.").arg(key, file, text, expected, fallback));
}

}  // namespace

bool ReadBoolSetting(const QString& key, bool fallback) {
    QString file;
    const std::optional<QString> text = StoredText(key, &file);
    if (!text) return fallback;
    if (text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    TellIgnored(key, *text, file, QStringLiteral("true or false"),
                fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return fallback;
}

int ReadIntSetting(const QString& key, int min, int max, int fallback) {
    QString file;
    const std::optional<QString> text = StoredText(key, &file);
    if (!text) return fallback;
    // Nine digits at most keeps toInt() within int. With 50..200, "250" passes here but fails the
    // range test, while "-5" fails here; both end in the notice.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (digits.match(*text).hasMatch()) {
        const int value = text->toInt();
        if (value >= min && value <= max) return value;
    }
    TellIgnored(key, *text, file, QStringLiteral("a whole number from %1 to %2").arg(min).arg(max),
                QString::number(fallback));
    return fallback;
}

bool WriteSetting(const QString& key, const QVariant& value) {
    QSettings settings = Settings();
    settings.setValue(key, value);
    // setValue() alone does not report a failed write; sync() writes now, so status() can show it.
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    // One topic serves every key, so later failures only return false.
    Tell(QStringLiteral("write"),
         QStringLiteral("cannot save the settings to %1 (its folder or the file is not writable): this choice "
                        "is not remembered for the next run.")
             .arg(settings.fileName()));
    return false;
}

void SetSettingsNotices(std::function<void(const QString&)> notice) { Notice() = std::move(notice); }

// The receiver stays set.
void ResetSettingsNotices() { Told().clear(); }

}  // namespace kestrava::widgets
