// What a played match reports to the command line (standard library only, so that every
// build of the command line writes it the same): the statistics screen's rows as shown and
// as numbers, the host's side (its values as the match read them, how the result came about),
// and what happened in it; with the seed it ran with, a played match of a run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/match_events.h"
#include "engine/players.h"
#include "kestrava/result.h"
#include "view/commentary.h"
#include "view/figures.h"

namespace kestrava::app {

// Which result provider answers when the result is not played out.
enum class ProviderKind {
    Zero,    // the built-in one: always 0:0
    Random,  // ours: plausible scores from a stream of the match's seed (engine/random_result.h)
};

// What the match's futures said at one minute of it (--chances).
struct ChancesPoint {
    int minute = 0;              // the clock shown then
    int goals1 = 0, goals2 = 0;  // the score shown then
    int futures = 0;
    double team1 = 0, draw = 0, team2 = 0;  // shares by the score at the end of play
    bool cup = false;
    double through1 = 0, through2 = 0, decidedOnClosing = 0;  // a cup tie
    double expectedGoals1 = 0, expectedGoals2 = 0;            // goals still to come, mean over the futures
};

struct MatchReport {
    // The result handed back on closing, as a host of the library reads it (view::ResultOf):
    // final and decided goals, winner, how it came about, the provider's answers, the minute,
    // and whether the walk-off had ended.
    MatchResult result;
    std::string time;  // match time as the statistics screen shows it
    // The statistics screen's header row: "Команды" over the titles, then the two teams.
    view::FigureRow header;
    // Its rows as shown: goals, penalties, shots, free kicks, corners, possession, tactics,
    // then the match time (in team1; team2 empty).
    std::vector<view::FigureRow> figures;
    // The same figures as numbers per team, for summaries: goals, penalties, penalty goals,
    // shots, free kicks, corners, possession per cent.
    std::vector<std::pair<std::string, std::pair<double, double>>> numbers;
    long ticks = 0;

    // The host's side: what the match was (its host values, as the match read them) and how
    // its result came about.
    std::string competitionHeader;  // the match screen's header as shown ("Кубок России :  1/4 финала")
    int competition = 0;            // 0 league, 1 cup
    int roundCode = 0;              // league matchday or cup stage code
    int team1Id = 0;
    int team2Id = 0;
    int userClubId = 0;
    int userTeam = 2;  // 1 or 2: the side the substitution screen stands for
    bool watched = true;
    ProviderKind provider = ProviderKind::Zero;
    int competitionMode = 0;  // after closing: 0 league, 2 cup decided
    int tactic1 = 2;          // tactic codes (0 storm, 1 attack, 2 defence, 3 fortress)
    int tactic2 = 2;
    // The screen closed where the run meant it to: after the walk-off, at the closing minute,
    // or at once when not watched (a watched window: whenever the user closed it).
    bool complete = false;
    // What happened, in order (engine/match_events.h).
    std::vector<MatchEventRecord> events;
    // The running commentary of those events (view/commentary.h).
    std::vector<view::CommentaryLine> commentary;
    // With --chances: what the match's futures said once a minute (empty without it).
    std::vector<ChancesPoint> chances;
    // Every member of each team's squad (pitch list, then bench) with his figures and whether
    // he is on the pitch at the end; filled only for a match with the host's squads, whose
    // JSON gains a "players" block and names the players of its events.
    struct PlayerLine {
        MemberCard card;
        PlayerTally figures;
        bool onPitch = false;
    };
    std::array<std::vector<PlayerLine>, 2> players;
};

// One played headless match: the seed it ran with (none: clock-seeded) and its report.
struct PlayedMatch {
    std::optional<std::uint64_t> seed;
    MatchReport report;
};

}  // namespace kestrava::app
