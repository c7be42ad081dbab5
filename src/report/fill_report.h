// The report of a played match, read from the match after its screen has closed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/match_file.h"
#include "engine/squads.h"
#include "report/match_report.h"

namespace kestrava::app {

// The report's result, figures and host values from the match after its screen has closed:
// `header` is the competition header as shown. The rows are the statistics screen's own texts.
void FillReport(const Match& m, const std::string& header, MatchReport* report);

// The match file of a match that has been played: its seed (the match must be seeded), the
// host values, provider, user's team and squads it was played with, and the user's actions as
// the engine recorded them.
MatchFile PlayedMatchFile(const Match& m, const HostValues& host, ProviderKind provider, int userTeam,
                          const std::array<std::optional<TeamSquad>, 2>& squads);

}  // namespace kestrava::app
