// The report of a played match, read from the match after its screen has closed.
#pragma once

#include <string>

#include "engine/match.h"
#include "report/match_report.h"

namespace kestrava::app {

// The report's result, figures and host values from the match after its screen has closed:
// `header` is the competition header as shown. The rows are the statistics screen's own texts.
void FillReport(const Match& m, const std::string& header, MatchReport* report);

}  // namespace kestrava::app
