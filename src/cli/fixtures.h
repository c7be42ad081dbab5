// A fixture list: the matches of a season (or of any run) read from a file, each with its seed
// and its host values, played in one run and printed in the file's order (--fixtures FILE).
//
// The file is CSV with a header line naming its columns, or JSON lines with one object a
// match (told by the first character of its first line that holds anything: "{" for JSON
// lines). The columns, or keys, are the JSON result's names:
//
//   seed         the match's seed, 0 to 2^63 - 1 (the one a line must have)
//   competition  league or cup
//   round        the league matchday or the cup stage code, 0 to 255
//   team1_id     club ids, 0 to 2147483647
//   team2_id
//   user_club    0 to 255
//   watched      true or false
//   tactic1      storm, attack, defence or fortress
//   tactic2
//   provider     zero or random
//   close_at     the minute the match screen is closed, 1 to 999
//   squads       reserved for the name of a squad file (refused until squads can be read)
//
// A value left out (an empty CSV field, a key not given, a JSON null) is the command line's
// (--cup, --round, ..., or their defaults). Blank lines are skipped. A file that cannot be
// read, or any line that is not right, is told in one message naming the file and the line,
// before any match is played.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "report/match_report.h"
#include "engine/host_values.h"

namespace kestrava::app {

struct Fixture {
    std::uint64_t seed = 0;
    HostValues host;
    ProviderKind provider = ProviderKind::Zero;
    int closeAt = 0;  // 0: after the walk-off (a cup match level in extra time: at 120)
    // The squad file the match's teams would be read from (the "squads" column): kept here for
    // the squads to come; a line that names one is refused today.
    QString squadFile;
};

// Reads the fixture list at `path` ("-": standard input) over `defaults` (the line's values).
// False with `error` ("season.csv: line 7: ...") when the file cannot be read, holds no match
// or has a line that is not right.
bool LoadFixtures(const QString& path, const Fixture& defaults, std::vector<Fixture>* fixtures, QString* error);

}  // namespace kestrava::app
