// The result of one match as a program reads it: one compact JSON object with stable English
// keys and a schema number, written in a fixed key order. The same object is an element of
// --json's "matches" array and a line of a line-per-match output. docs/hosts.md lists every key.
// Standard library only: every build of the command line writes its results through this.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report/json_text.h"
#include "report/match_report.h"

namespace kestrava::app {

// Raised when a key is renamed or removed or its meaning changes; new keys keep the number.
constexpr int ResultSchema = 1;

// One match: one compact JSON object, no trailing newline. Without events it has no "events"
// key at all (--no-events: the lean line).
std::string FormatMatchJsonLine(const PlayedMatch& match, bool withEvents = true);

// The key of the report's k-th number (goals, penalties, penalty goals, shots, free kicks,
// corners, possession): "goals", "penalties", ... An empty string past the last.
std::string FigureKey(int index);

// The "events" array. With `players` (a match with the host's squads: each team's members in
// squad order), each player named is named with the host's id, name and shirt number too.
report::Json EventsJson(const std::vector<MatchEventRecord>& events,
                        const std::array<std::vector<MatchReport::PlayerLine>, 2>* players = nullptr);

// Mean, minimum and maximum of one numeric figure over several matches, per team (0, 1).
struct FigureSummary {
    std::string title;
    double mean[2] = {0, 0};
    double min[2] = {0, 0};
    double max[2] = {0, 0};
};

// The summary of many matches built as they stream by, in constant memory: a batch keeps no
// match once it has been printed.
class SummaryBuilder {
public:
    void Add(const PlayedMatch& match);
    long long Count() const { return count_; }
    std::vector<FigureSummary> Figures() const;
    // The first match's statistics header, and the first and last seeds (none: clock-seeded).
    const view::FigureRow& Header() const { return header_; }
    const std::optional<std::uint64_t>& FirstSeed() const { return firstSeed_; }
    const std::optional<std::uint64_t>& LastSeed() const { return lastSeed_; }
    // Every seed was the one before it plus one (a batch's, not a fixture list's).
    bool SeedsInARow() const { return seedsInARow_; }

private:
    long long count_ = 0;
    std::vector<FigureSummary> sums_;  // mean holds the running sum until Figures()
    view::FigureRow header_;
    std::optional<std::uint64_t> firstSeed_, lastSeed_;
    bool seedsInARow_ = true;
};

// --json: one JSON object, {"matches": [...], "summary": {...}}, one match per line. A batch
// writes it in pieces as the matches end: the opening, each match (with the separator before
// it), then the closing with the summary.
std::string JsonDocumentOpening();
std::string JsonDocumentMatch(long long index, const PlayedMatch& match, bool withEvents = true);
std::string JsonDocumentClosing(const SummaryBuilder& summary);

}  // namespace kestrava::app
