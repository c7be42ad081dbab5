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
//   squads       the match's squads: the name of a squads file (as --squads reads it; a
//                relative name is looked for beside the fixture list, or in the current
//                folder for standard input), or in JSON lines the squads document itself,
//                an object; checked as --squads checks its file
//
// A value left out (an empty CSV field, a key not given, a JSON null) is the command line's
// (--cup, --round, ..., or their defaults). Blank lines are skipped. A file that cannot be
// read, or any line that is not right, is told in one message naming the file and the line,
// before any match is played.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/squads_file.h"
#include "engine/host_values.h"
#include "report/match_report.h"

namespace kestrava::app {

struct Fixture {
    std::uint64_t seed = 0;
    HostValues host;
    ProviderKind provider = ProviderKind::Zero;
    int closeAt = 0;  // 0: after the walk-off (a cup match level in extra time: at 120)
    // The squads file the line names (the "squads" column), as written, or the document a
    // JSON line holds; empty: neither.
    QString squadFile;
    QByteArray squadsDocument;
    // The line's squads, checked (none: the command line's --squads, or the default squads).
    // Lines that name one file share what was read from it.
    std::shared_ptr<const TeamSquads> squads;
};

// Reads the fixture list at `path` ("-": standard input) over `defaults` (the line's values).
// False with `error` ("season.csv: line 7: ...") when the file cannot be read, holds no match
// or has a line that is not right.
bool LoadFixtures(const QString& path, const Fixture& defaults, std::vector<Fixture>* fixtures, QString* error);

}  // namespace kestrava::app
