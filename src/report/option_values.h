// What the command line's values mean, for every build of it: the limits of each value, how
// a value is read and checked, and the words a bad one is told in. Standard library only: the
// Linux programs' option table (cli/options.cpp) and the Windows command line program read
// their values through these, so a value means the same and is refused in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host_values.h"
#include "report/match_report.h"

namespace kestrava::app {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be written, a match did not end
constexpr int kExitUsage = 2;    // a bad option or value

// Limits of the option values.
constexpr std::uint64_t kMaxSeed = 9223372036854775807ULL;  // 2^63 - 1
constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 16.0;
constexpr int kMaxJobs = 256;
constexpr int kMinZoom = 1;  // the window's zooms (widgets/window.h)
constexpr int kMaxZoom = 4;
constexpr int kMaxRound = 255;  // a byte, like the user's club
constexpr int kMaxClubId = 2147483647;
constexpr int kMaxCloseAt = 999;

// "Invalid value for --NAME: 'VALUE' (VALID)."
std::string InvalidValue(std::string_view name, std::string_view value, std::string_view valid);

// True when `text` is digits only, and at least one.
bool AllDigits(std::string_view text);

// How a whole number out of its bounds is told: "a whole number from MIN to MAX", or "a
// whole number, MIN or more" (a bound only below).
enum class NumberBounds { FromTo, AtLeast };

// A whole number from min to max, written with digits only (no sign, no point): the number,
// or none with `error` saying why.
std::optional<std::uint64_t> ReadWholeNumber(std::string_view name, std::string_view value, std::uint64_t min,
                                             std::uint64_t max, std::string& error,
                                             NumberBounds bounds = NumberBounds::FromTo);

// "storm, attack, defence or fortress"
std::string TacticNamesText();
// A tactic's name as the line gives it: its code, or none with `error` saying why.
std::optional<Tactic> ReadTactic(std::string_view name, std::string_view value, std::string& error);
// "zero" or "random": the provider, or none with `error` saying why.
std::optional<ProviderKind> ReadProvider(std::string_view name, std::string_view value, std::string& error);

// The messages of the rules between values that every build of the command line has.
inline constexpr std::string_view kJsonOrJsonLines = "--json and --jsonl are two forms of the same output: pick one.";
inline constexpr std::string_view kCloseAtNotWatched =
    "--close-at cannot be used with --not-watched: a match that is not watched has no clock and closes at once.";
// "--NAME cannot be used with a match file: ..." (`name` without its dashes).
std::string HeldByTheMatchFileText(std::string_view name);
// The options a match file's values take the place of (without their dashes).
inline constexpr const char* kHeldByTheMatchFile[] = {"seed",      "cup",         "round",   "team1-id", "team2-id",
                                                      "user-club", "not-watched", "tactic1", "tactic2",  "provider",
                                                      "close-at",  "user-team",   "squads"};

}  // namespace kestrava::app
