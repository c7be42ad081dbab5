// A match's events as the outputs carry them: the "events" array of the JSON result (English
// keys, docs/hosts.md lists them) and the short match report of the text output, in Russian: one
// line per goal, penalty and substitution with its minute.
#pragma once

#include <QJsonArray>
#include <QString>
#include <vector>

#include "cli/match_report.h"
#include "engine/match_events.h"

namespace kestrava::app {

// With `players` (a match with the host's squads: each team's members in squad order), each
// player named is named with the host's id, name and shirt number too.
QJsonArray EventsJson(const std::vector<MatchEventRecord>& events,
                      const std::array<std::vector<MatchReport::PlayerLine>, 2>* players = nullptr);

// The report's lines, each ending in a newline, under a title; team names as the statistics
// header shows them. Empty when nothing of the kind happened.
QString EventReportText(const std::vector<MatchEventRecord>& events, const QString& team1, const QString& team2);

}  // namespace kestrava::app
