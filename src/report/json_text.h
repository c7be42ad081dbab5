// JSON values and their compact text, standard library only: what the command line's results
// are written with on every platform. The text is the one the Linux programs have always
// written: no spaces; an object's keys in the order given (Object) or sorted by key
// (SortedObject, as the older writer sorted every nested object); whole numbers as integers;
// other numbers in their shortest form that reads back the same (fixed unless the exponent
// form is shorter); NaN and infinities as null; strings as UTF-8, with only the quote, the
// backslash and the control characters escaped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrava::report {

class Json {
public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool value) : kind_(Kind::Bool), integer_(value) {}
    Json(int value) : kind_(Kind::Integer), integer_(value) {}
    Json(long value) : kind_(Kind::Integer), integer_(value) {}
    Json(long long value) : kind_(Kind::Integer), integer_(value) {}
    Json(unsigned value) : kind_(Kind::Integer), integer_(value) {}
    Json(double value) : kind_(Kind::Number), number_(value) {}
    Json(const char* value) : kind_(Kind::String), text_(value) {}
    Json(std::string value) : kind_(Kind::String), text_(std::move(value)) {}
    Json(std::string_view value) : kind_(Kind::String), text_(value) {}

    static Json Array(std::vector<Json> items = {});
    // Keys written in the order they are added.
    static Json Object();
    // Keys written sorted (byte order), whatever order they are added in; a key added again
    // replaces the value.
    static Json SortedObject();
    // Text that is already JSON, written as it stands.
    static Json Raw(std::string json);

    // An array's next element.
    Json& Append(Json value);
    // An object's member.
    Json& Set(std::string_view key, Json value);

    // The compact text.
    std::string Text() const;
    void AppendTo(std::string& out) const;

private:
    Kind kind_ = Kind::Null;
    bool sorted_ = false;
    bool raw_ = false;
    std::int64_t integer_ = 0;
    double number_ = 0;
    std::string text_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

// A number as the JSON text writes it ("3", "0.25", "1e-05", "null" for NaN).
std::string JsonNumber(double value);
// A string as the JSON text writes it, with its quotes.
void AppendJsonString(std::string& out, std::string_view utf8);

// The same JSON text with every character beyond ASCII written as \uXXXX (UTF-16, as JSON
// counts), so that it is ASCII whatever its strings hold; a reader gets the same strings back.
// Outside strings JSON has no such characters, so escaping them all is sound.
std::string AsciiJson(std::string_view json);

}  // namespace kestrava::report
