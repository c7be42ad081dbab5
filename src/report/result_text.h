// The text a headless run prints of its matches: one match (the score line, the seed, the
// outcome, the statistics screen's rows in columns under their own titles, and the Russian
// match report of its events), a line per match with its header, and the summary of many.
// UTF-8; columns are counted in characters. Standard library only: every build of the
// command line prints its text through this.
#pragma once

#include <string>
#include <vector>

#include "report/match_report.h"
#include "report/result_json.h"

namespace kestrava::app {

// The match report of the events: one line per goal, penalty, tactic change and substitution
// with its minute, each ending in a newline, under a title; team names as the statistics
// header shows them. Empty when nothing of the kind happened.
std::string EventReport(const std::vector<MatchEventRecord>& events, const std::string& team1,
                        const std::string& team2);

// One match; without events, no match report.
std::string MatchText(const PlayedMatch& match, bool withEvents = true);
// `withResult` adds the result handed back to the host after the seed ("result"): a cup
// match's decided result, or a league match's final score, which differ from the goals
// shown when the match was decided or closed early. `clubsWidth` above 0 adds the two club
// ids ("clubs", "3 - 5") in a column that wide (a fixture list's matches are of many clubs).
std::string MatchLineHeaderText(const PlayedMatch& first, int seedWidth, bool withResult = false, int clubsWidth = 0);
std::string MatchLineText(int number, const PlayedMatch& match, int seedWidth, bool withResult = false,
                          int clubsWidth = 0);
std::string SummaryText(const SummaryBuilder& summary);

}  // namespace kestrava::app
