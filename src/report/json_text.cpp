// The compact JSON text.
#include "report/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kestrava::report {

// Builds JSON values as a tree and writes them as compact text. The static makers choose the kind,
// Append and Set fill it, and Text walks the tree through AppendTo, which adds everything to one
// string. AsciiJson is a separate pass over finished text, decoding its UTF-8 and escaping what
// lies beyond ASCII.
Json Json::Array(std::vector<Json> items) {
    Json j;
    j.kind_ = Kind::Array;
    j.items_ = std::move(items);
    return j;
}

Json Json::Object() {
    Json j;
    j.kind_ = Kind::Object;
    return j;
}

Json Json::SortedObject() {
    Json j = Object();
    j.sorted_ = true;
    return j;
}

// Kept as a String whose raw_ flag makes AppendTo leave out quotes and escapes. The text is not
// checked, so it must be one complete JSON value.
Json Json::Raw(std::string json) {
    Json j;
    j.kind_ = Kind::String;
    j.raw_ = true;
    j.text_ = std::move(json);
    return j;
}

// The kind is not looked at here, and AppendTo writes items_ only for an Array, so the value must
// have been made as one.
Json& Json::Append(Json value) {
    items_.push_back(std::move(value));
    return *this;
}

Json& Json::Set(std::string_view key, Json value) {
    if (sorted_) {
        // The search needs members_ in key order, which holds because a sorted object gains
        // members only through this insertion. Setting b, a, b leaves a, b with the second value
        // of b.
        const auto at = std::lower_bound(members_.begin(), members_.end(), key,
                                         [](const auto& member, std::string_view k) { return member.first < k; });
        if (at != members_.end() && at->first == key)
            at->second = std::move(value);
        else
            members_.insert(at, {std::string(key), std::move(value)});
    } else {
        // No search for the key: one set twice stands twice in the text.
        members_.emplace_back(std::string(key), std::move(value));
    }
    return *this;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    // Whole numbers a double holds exactly (up to 2^53) are integers; -0 is 0.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0)
        return std::to_string(static_cast<long long>(value));
    // The shortest digits that read back as the same double, written fixed or with an
    // exponent, whichever is shorter (fixed on a tie): "0.25", "1e-05", "1e+16",
    // "16053527207652467000".
    char buffer[64];
    // Without a precision to_chars gives the fewest digits that read back the same.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
    // "2.5e-01" has the digits 25 and exponent -1, so point is 0 and fixed becomes 0.25;
    // "1.2345e+03" has point 4 and becomes 1234.5.
    const int point = std::stoi(scientific.substr(e + 1)) + 1;  // digits before the point
    const int count = int(digits.size());
    std::string fixed = value < 0 ? "-" : "";
    if (point <= 0)
        fixed += "0." + std::string(std::size_t(-point), '0') + digits;
    else if (point >= count)
        fixed += digits + std::string(std::size_t(point - count), '0');
    else
        fixed += digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
    // 0.001 and 1e-03 are both five characters, so the fixed form wins; 0.00001 takes seven
    // against five for 1e-05.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: bytes of a UTF-8 sequence would be negative
            // there, pass this test and be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void Json::AppendTo(std::string& out) const {
    switch (kind_) {
    case Kind::Null: out += "null"; break;
    // A Bool keeps its value in integer_ as 0 or 1.
    case Kind::Bool: out += integer_ ? "true" : "false"; break;
    case Kind::Integer: out += std::to_string(static_cast<long long>(integer_)); break;
    case Kind::Number: out += JsonNumber(number_); break;
    case Kind::String:
        if (raw_)
            out += text_;
        else
            AppendJsonString(out, text_);
        break;
    case Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i) out += ',';
            items_[i].AppendTo(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i) out += ',';
            AppendJsonString(out, members_[i].first);
            out += ':';
            members_[i].second.AppendTo(out);
        }
        out += '}';
        break;
    }
}

std::string Json::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

namespace {

// The next code point of `s` from `i` (advanced past it); U+FFFD for a byte that begins no
// valid sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + std::size_t(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // On a broken sequence only the lead byte is consumed, so a valid character after it survives:
    // C3 41 gives U+FFFD, then "A". A whole one, C3 A9, gives 03 shifted by six bits plus 29,
    // U+00E9.
    for (int k = 1; k < length; ++k) {
        if ((byte(i + std::size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + std::size_t(k)) & 0x3F);
    }
    i += std::size_t(length);
    return cp;
}

void AppendEscape(std::string& out, unsigned unit) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u%04x", unit);
    out += escape;
}

}  // namespace

std::string AsciiJson(std::string_view json) {
    std::string out;
    out.reserve(json.size() * 2);
    for (std::size_t i = 0; i < json.size();) {
        const char32_t cp = NextCodePoint(json, i);
        // Escapes already in the text are plain ASCII and pass through unchanged, so nothing is
        // escaped twice.
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x10000) {
            AppendEscape(out, unsigned(cp));
        } else {
            const char32_t v = cp - 0x10000;
            AppendEscape(out, unsigned(0xD800 + (v >> 10)));
            AppendEscape(out, unsigned(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

}  // namespace kestrava::report
