// The tick log file and the headless closing rule.
#include "session_parts.h"

#include <string>

#include "cli/match_report.h"
#include "cli/session_options.h"
#include "engine/tick_log.h"
#include "view/figures.h"
#include "view/match_driver.h"

namespace kestrava::app {

bool TraceWriter::Open(const QString& path, QString* error) {
    QString reason;
    if (!file_.Open(path, OutputFile::Keep::Streamed, &reason, QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(OutputName(path), reason);
        return false;
    }
    const std::string header = TickLogHeader() + '\n';
    file_.Write(header.data(), qint64(header.size()));
    return true;
}

void TraceWriter::Write(const Match& m, long tick) {
    std::string line;
    AppendTickLogLine(line, m, tick);
    line += '\n';
    file_.Write(line.data(), qint64(line.size()));
}

bool TraceWriter::Close(QString* error) {
    const QString name = file_.Name();
    QString reason;
    const bool ok = file_.Close(&reason);
    if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(name, reason);
    return ok;
}

}  // namespace kestrava::app

namespace kestrava::app {

void FillReport(const Match& m, const QString& header, MatchReport* report) {
    report->competitionHeader = header;
    report->competition = m.CompetitionMode == cmLeague ? 0 : 1;
    report->roundCode = m.RoundCode;
    report->team1Id = m.Team1Id;
    report->team2Id = m.Team2Id;
    report->userClubId = m.UserClubId;
    report->userTeam = UserTeam(m);
    report->watched = m.WatchMatch;
    report->competitionMode = m.CompetitionMode;
    report->result = view::ResultOf(m);
    report->tactic1 = m.Tactic1;
    report->tactic2 = m.Tactic2;
    report->events = m.Events;
    report->commentary = view::Commentary(m);
    if (HostSquad(m, 1) || HostSquad(m, 2))
        for (int team = 1; team <= 2; ++team)
            for (int k = 0; k < SquadSize(m, team); ++k)
                report->players[std::size_t(team - 1)].push_back(
                    {PlayerCard(m, team, k), PlayerFigures(m, team, k), EntityOf(m, team, k) != 0});

    // The statistics screen's own rows and titles (view/figures.h).
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    const view::MatchFigures f = view::FiguresOf(m);
    report->time = text(f.time);
    report->figures = f.rows;
    report->figures.push_back({f.timeTitle, f.time, std::string()});
    report->header = f.header;
    report->numbers.clear();
    for (const view::FigureNumber& n : view::FigureNumbers(m))
        report->numbers.push_back({text(n.title), {n.team1, n.team2}});
}

}  // namespace kestrava::app
