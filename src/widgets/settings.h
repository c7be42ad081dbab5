// The program's settings file (the sound choice, the zoom), read strictly: a value that is
// not what the program itself writes falls back to its default, and the user is told once
// on standard error which key and value were ignored. A file that cannot be written is told
// once too, so a choice that will not be remembered does not go unnoticed.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace kestrava::widgets {

// "true" or "false" (as written; upper case allowed); absent: the default, silently.
bool ReadBoolSetting(const QString& key, bool fallback);
// A whole number in min..max written with digits only; absent: the default, silently.
int ReadIntSetting(const QString& key, int min, int max, int fallback);
// Stores a value; false (told once) when the file cannot be written.
bool WriteSetting(const QString& key, const QVariant& value);

// Where the notices go: one line each, without the program's name (default: standard
// error, after the application's name). Empty restores the default.
void SetSettingsNotices(std::function<void(const QString&)> notice);
// Forgets what has been told (tests).
void ResetSettingsNotices();

}  // namespace kestrava::widgets
