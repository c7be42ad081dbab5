// What a headless run prints of its matches: one match as text, a line per match and the
// summary of many (built as they stream by), the same as one JSON document written in pieces,
// and the program's messages and the check that standard output took what was written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <optional>
#include <vector>

#include "report/match_report.h"
#include "report/result_json.h"  // the JSON pieces and the summary of many matches

namespace kestrava::app {

std::vector<FigureSummary> Summarise(const std::vector<PlayedMatch>& matches);

// Text output. One match: the score line, the seed, then the statistics screen's rows in
// columns under their own titles, and the match report of its events (none without them).
// Several: a header, one line per match, and the summary.
QString FormatMatchText(const PlayedMatch& match, bool withEvents = true);
// `withResult` adds the result handed back to the host after the seed ("result"): a cup
// match's decided result, or a league match's final score, which differ from the goals
// shown when the match was decided or closed early. `clubsWidth` above 0 adds the two club
// ids ("clubs", "3 - 5") in a column that wide (a fixture list's matches are of many clubs).
QString FormatMatchLineHeader(const PlayedMatch& first, int seedWidth, bool withResult = false, int clubsWidth = 0);
QString FormatMatchLine(int number, const PlayedMatch& match, int seedWidth, bool withResult = false,
                        int clubsWidth = 0);
QString FormatSummaryText(const std::vector<PlayedMatch>& matches);
QString FormatSummaryText(const SummaryBuilder& summary);
// The same content as one JSON object: {"matches": [...], "summary": {...}}, one match per
// line. A batch writes it in pieces as the matches end: the opening, each match (with the
// separator before it), then the closing with the summary.
QByteArray FormatJson(const std::vector<PlayedMatch>& matches, bool withEvents = true);
QByteArray FormatJsonOpening();
QByteArray FormatJsonMatch(long long index, const PlayedMatch& match, bool withEvents = true);
QByteArray FormatJsonClosing(const SummaryBuilder& summary);

// Writes a message to `err`, each of its lines after "program: ".
void PrintError(QTextStream& err, const QString& program, const QString& message);

// What went wrong when `out` could not take what was written to it (a full disk), or an
// empty text when it took everything, or when its reader has stopped reading (a closed
// pipe: the reader has what it wanted).
QString OutputFailure(QTextStream& out);

}  // namespace kestrava::app
