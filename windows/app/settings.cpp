// Reading and writing the settings file.
#include "settings.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <vector>

namespace kestrava::win {

namespace {

// Asks Windows for the roaming application-data folder and adds the program's own name to it. An
// empty result means the lookup failed, and the constructor then leaves path_ empty. The buffer
// has to be freed whether the call succeeds or not; CoTaskMemFree accepts null.
std::wstring SettingsFolder() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path.empty() ? std::wstring() : path + L"\\Kestrava";
}

std::string Trim(const std::string& s) {
    // '\r' counts as blank, so the "\r\n" endings that Set writes vanish when the text is split at
    // '\n' alone.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

Settings::Settings() {
    const std::wstring folder = SettingsFolder();
    if (folder.empty()) return;
    path_ = folder + L"\\Kestrava.ini";
    FILE* file = _wfopen(path_.c_str(), L"rb");
    if (!file) return;
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
    std::string group;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A lone "[" fails the second test, so size() - 2 cannot wrap; "[]" gives the empty group.
        if (line.front() == '[' && line.back() == ']') {
            group = Trim(line.substr(1, line.size() - 2));
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            // "zoom = 3" under "[view]" is stored as "view/zoom" with "3". A repeated key keeps
            // its last value, and a key above the first group line starts with "/".
            values_[group + "/" + Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
        }
    }
}

std::optional<int> Settings::Int(const std::string& key, int min, int max) const {
    const auto it = values_.find(key);
    // Nine digits reach at most 999999999, which fits an int, so stoi below cannot throw.
    if (it == values_.end() || it->second.empty() || it->second.size() > 9) return std::nullopt;
    for (char c : it->second)
        if (c < '0' || c > '9') return std::nullopt;
    const int value = std::stoi(it->second);
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<bool> Settings::Bool(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    std::string v = it->second;
    for (char& c : v) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

bool Settings::Set(const std::string& key, const std::string& value) {
    // Stored before anything can fail, so the new value holds for this run even when false is
    // returned.
    values_[key] = value;
    if (path_.empty()) return false;
    CreateDirectoryW(path_.substr(0, path_.rfind(L'\\')).c_str(), nullptr);
    // Grouped as read: "[view]" then its keys.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> groups;
    for (const auto& [k, v] : values_) {
        const auto slash = k.find('/');
        groups[k.substr(0, slash)].push_back({k.substr(slash + 1), v});
    }
    std::string text;
    for (const auto& [group, entries] : groups) {
        // The empty group sorts first in the map, so its keys land above every heading and are
        // read back without a group.
        if (!group.empty()) text += "[" + group + "]\r\n";
        for (const auto& [k, v] : entries) text += k + "=" + v + "\r\n";
    }
    const std::wstring temporary = path_ + L".new";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose writes out what is still buffered, so its failure counts as a failed write and the
    // old file stays.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return MoveFileExW(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace kestrava::win
