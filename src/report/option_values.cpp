// Reading and checking the command line's values.
#include "report/option_values.h"

#include <algorithm>
#include <charconv>

#include "engine/tactics.h"

namespace kestrava::app {

// `name` comes without its dashes, since they are added here; a caller passing "--seed" would get
// four in the message.
std::string InvalidValue(std::string_view name, std::string_view value, std::string_view valid) {
    return "Invalid value for --" + std::string(name) + ": '" + std::string(value) + "' (" + std::string(valid) + ").";
}

bool AllDigits(std::string_view text) {
    // The empty check is needed because all_of is true for an empty range. Comparing with '0' and
    // '9' keeps the test independent of the locale.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> ReadWholeNumber(std::string_view name, std::string_view value, std::uint64_t min,
                                             std::uint64_t max, std::string& error, NumberBounds bounds) {
    std::uint64_t number = 0;
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it can't use and still reports success, so "12x"
    // gives 12 with `end` short of the text's end. A number too big for 64 bits sets `fault`.
    // Leading zeros pass: "007" is 7.
    if (!AllDigits(value) || fault != std::errc() || end != value.data() + value.size() || number < min ||
        number > max) {
        // `bounds` picks the wording alone; `max` is enforced in both forms.
        error = InvalidValue(name, value,
                             bounds == NumberBounds::AtLeast
                                 ? "a whole number, " + std::to_string(min) + " or more"
                                 : "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return number;
}

std::string TacticNamesText() { return TacticKeyList(); }

std::optional<Tactic> ReadTactic(std::string_view name, std::string_view value, std::string& error) {
    const std::optional<int> code = TacticFromKey(std::string(value));
    // Tests whether a code was found, not its value, so a code of 0 would still count.
    if (!code) {
        error = InvalidValue(name, value, TacticNamesText());
        return std::nullopt;
    }
    return Tactic(*code);
}

std::optional<ProviderKind> ReadProvider(std::string_view name, std::string_view value, std::string& error) {
    // Names match exactly, case included: "Zero" is refused. `error` is written only on failure.
    if (value == "zero") return ProviderKind::Zero;
    if (value == "random") return ProviderKind::Random;
    error = InvalidValue(name, value, "zero or random");
    return std::nullopt;
}

std::string HeldByTheMatchFileText(std::string_view name) {
    return "--" + std::string(name) +
           " cannot be used with a match file: the file holds the match's seed, host values and provider, and "
           "where it was closed.";
}

}  // namespace kestrava::app
