// The report of a match whose screen has closed.
#include "report/fill_report.h"

#include "view/commentary.h"
#include "view/figures.h"
#include "view/match_driver.h"

namespace kestrava::app {

// Turns a closed match into the data that is printed and saved. FillReport copies the match's
// codes, result, events and commentary into the caller's report and takes the shown rows and plain
// numbers from the view functions; it does not set the provider, the tick count or the chances.
// PlayedMatchFile gathers what playing the match again needs.
void FillReport(const Match& m, const std::string& header, MatchReport* report) {
    report->competitionHeader = header;
    // Any mode but league counts as a cup: a decided tie has competition 1, while competitionMode
    // below keeps its 2.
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
    // One team with a host squad is enough to list both. Teams count from 1, the report's array
    // from 0.
    if (HostSquad(m, 1) || HostSquad(m, 2))
        for (int team = 1; team <= 2; ++team)
            for (int k = 0; k < SquadSize(m, team); ++k)
                report->players[std::size_t(team - 1)].push_back(
                    {PlayerCard(m, team, k), PlayerFigures(m, team, k), EntityOf(m, team, k) != 0});

    // The statistics screen's own rows and titles (view/figures.h).
    const view::MatchFigures f = view::FiguresOf(m);
    report->time = f.time;
    report->figures = f.rows;
    report->figures.push_back({f.timeTitle, f.time, std::string()});
    report->header = f.header;
    report->numbers.clear();
    for (const view::FigureNumber& n : view::FigureNumbers(m)) report->numbers.push_back({n.title, {n.team1, n.team2}});
}

MatchFile PlayedMatchFile(const Match& m, const HostValues& host, ProviderKind provider, int userTeam,
                          const std::array<std::optional<TeamSquad>, 2>& squads) {
    MatchFile file;
    file.seed = m.Rng.SeedValue;
    SetHostValues(file, host);
    // Any kind but Random is saved as Zero.
    file.provider = provider == ProviderKind::Random ? MatchFile::Provider::Random : MatchFile::Provider::Zero;
    file.userTeam = userTeam;
    file.squad1 = squads[0];
    file.squad2 = squads[1];
    file.actions = m.Actions.done;
    return file;
}

}  // namespace kestrava::app
