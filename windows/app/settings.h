// The program's settings (the zoom, the sound) in the user's application-data folder:
// %APPDATA%\Kestrava\Kestrava.ini, UTF-8, one "[group]" line and "key=value" lines, as the
// Linux program keeps them in its settings file. Read strictly: a value that is not what the
// program itself writes is ignored and its default used. Written whole, through a temporary
// file that replaces the old one, so a file cut off half-way is never left behind.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kestrava::win {

class Settings {
public:
    // Reads the file (none, or unreadable: no values).
    Settings();
    // "group/key": a whole number in min..max written with digits only, else nullopt.
    std::optional<int> Int(const std::string& key, int min, int max) const;
    // "true" or "false" (upper case allowed), else nullopt.
    std::optional<bool> Bool(const std::string& key) const;
    // Stores a value and writes the file; false when it cannot be written.
    bool Set(const std::string& key, const std::string& value);
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    std::map<std::string, std::string> values_;  // "group/key" -> value
};

}  // namespace kestrava::win
