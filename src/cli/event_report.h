// A match's events as the outputs carry them: the "events" array of the JSON result (English
// keys, docs/hosts.md lists them) and the short match report of the text output, in Russian: one
// line per goal, penalty and substitution with its minute.
#pragma once

#include <QJsonArray>
#include <QString>
#include <vector>

#include "engine/match_events.h"

namespace kestrava::app {

QJsonArray EventsJson(const std::vector<MatchEventRecord>& events);

// The report's lines, each ending in a newline, under a title; team names as the statistics
// header shows them. Empty when nothing of the kind happened.
QString EventReportText(const std::vector<MatchEventRecord>& events, const QString& team1, const QString& team2);

}  // namespace kestrava::app
