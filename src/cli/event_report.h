// A match's events in the short match report of the text output, in Russian: one line per
// goal, penalty and substitution with its minute. (The JSON result's "events" array is
// report/result_json.h's.)
#pragma once

#include <QString>
#include <vector>

#include "report/match_report.h"
#include "engine/match_events.h"

namespace kestrava::app {

// The report's lines, each ending in a newline, under a title; team names as the statistics
// header shows them. Empty when nothing of the kind happened.
QString EventReportText(const std::vector<MatchEventRecord>& events, const QString& team1, const QString& team2);

}  // namespace kestrava::app
