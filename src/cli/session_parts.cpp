// The tick log file and the headless closing rule.
#include "session_parts.h"

#include <string>

#include "cli/match_report.h"
#include "cli/session_options.h"
#include "engine/closing_rule.h"
#include "engine/tick_log.h"
#include "view/figures.h"

namespace kestrava::app {

bool TTraceWriter::Open(const QString& path, QString* error) {
    QString reason;
    if (!file_.Open(path, TOutputFile::TKeep::Streamed, &reason, QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(OutputName(path), reason);
        return false;
    }
    const std::string header = TickLogHeader() + '\n';
    file_.Write(header.data(), qint64(header.size()));
    return true;
}

void TTraceWriter::Write(const Match& m, long tick) {
    std::string line;
    AppendTickLogLine(line, m, tick);
    line += '\n';
    file_.Write(line.data(), qint64(line.size()));
}

bool TTraceWriter::Close(QString* error) {
    const QString name = file_.Name();
    QString reason;
    const bool ok = file_.Close(&reason);
    if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(name, reason);
    return ok;
}

static_assert(CupCloseMinute == kestrava::CupCloseMinute, "the program and the engine close a cup match alike");

bool CloseDue(const Match& m, int closeAt) { return kestrava::CloseDue(m, closeAt); }

}  // namespace kestrava::app

namespace kestrava::app {

void FillReport(const Match& m, const QString& header, int providerRequests, TMatchReport* report) {
    report->competitionHeader = header;
    report->competition = m.CompetitionMode == cmLeague ? 0 : 1;
    report->roundCode = m.RoundCode;
    report->team1Id = m.Team1Id;
    report->team2Id = m.Team2Id;
    report->userClubId = m.UserClubId;
    report->userTeam = UserTeam(m);
    report->watched = m.WatchMatch;
    report->decidedGoals1 = m.Goals1;
    report->decidedGoals2 = m.Goals2;
    report->competitionMode = m.CompetitionMode;
    report->providerRequests = providerRequests;
    // The closing asks the provider only for a league match closed before minute 90 and for
    // a cup match not yet decided, so its requests tell the three endings apart.
    report->endedBy = report->providerRequests == 0 ? TMatchEnd::Finished
                      : report->competition == 1    ? TMatchEnd::DecidedOnClosing
                                                    : TMatchEnd::ClosedEarly;
    report->minute = m.MatchMinute;
    report->tactic1 = m.Tactic1;
    report->tactic2 = m.Tactic2;
    report->events = m.Events;
    report->commentary = view::Commentary(m);
    if (HostSquad(m, 1) || HostSquad(m, 2))
        for (int team = 1; team <= 2; ++team)
            for (int k = 0; k < SquadSize(m, team); ++k)
                report->players[std::size_t(team - 1)].push_back(
                    {PlayerCard(m, team, k), PlayerFigures(m, team, k), EntityOf(m, team, k) != 0});

    report->finalGoals1 = m.FinalGoals1;
    report->finalGoals2 = m.FinalGoals2;
    // The statistics screen's own rows and titles (view/figures.h).
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    const view::MatchFigures f = view::FiguresOf(m);
    report->time = text(f.time);
    report->figures.clear();
    for (const view::FigureRow& row : f.rows)
        report->figures.push_back({text(row.title), text(row.team1), text(row.team2)});
    report->figures.push_back({text(f.timeTitle), report->time, QString()});
    report->header = {text(f.header.title), text(f.header.team1), text(f.header.team2)};
    report->numbers.clear();
    for (const view::FigureNumber& n : view::FigureNumbers(m))
        report->numbers.push_back({text(n.title), {n.team1, n.team2}});
}

}  // namespace kestrava::app
