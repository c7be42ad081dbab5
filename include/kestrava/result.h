// Kestrava engine library: the result a match hands back to its host when it is closed, the
// provider the host answers with for a result that is not played out, and the match's
// statistics. Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later
#include "kestrava/export.h"

#include <functional>

namespace kestrava {

// Asked for a simulated result of two clubs (the host's ids) when the result is not played
// out: a league match closed before minute 90, a match not watched, a cup match still level
// when it is closed. It writes the two goal counts, 0..99 each; left empty, every answer is
// 0:0. An answer out of that range is its failure, as a throw is: the close is undone and
// std::invalid_argument says what it answered. A level cup match asks until, with each team
// raised to at least the goals it scored, the two differ; after 100 answers a tie still left
// goes to team 1 by one goal.
using ResultProvider = std::function<void(int team1Id, int team2Id, int& goals1, int& goals2)>;

enum class MatchEnd {
    Finished,          // played to the final whistle: the score is the result
    ClosedEarly,       // a league match closed before minute 90: the provider was asked once
    DecidedOnClosing,  // a cup match not decided when closed: decided with the provider's help
};

struct MatchResult {
    bool closed = false;  // false: the match still runs and nothing is handed back yet
    // The final score handed back: the goals scored, and for a league match closed early,
    // each team raised to at least the provider's figure.
    int finalGoals1 = 0;
    int finalGoals2 = 0;
    // A cup match's decided result, never a draw (each team at least its goals scored); for
    // a league match the goals scored.
    int decidedGoals1 = 0;
    int decidedGoals2 = 0;
    int winner = 0;  // 1 or 2; 0 for a league draw (a cup match always has one)
    MatchEnd endedBy = MatchEnd::Finished;
    int providerRequests = 0;  // answers the closing asked the provider for
    int minute = 0;            // the clock when the match was closed
    bool walkedOff = false;    // the players had walked off before it was closed
};

// The figures of the statistics screen, per team ([0] team 1, [1] team 2).
struct MatchStatistics {
    int goals[2] = {0, 0};
    int penalties[2] = {0, 0};     // awarded
    int penaltyGoals[2] = {0, 0};  // scored from them
    int shots[2] = {0, 0};         // at goal
    int freeKicks[2] = {0, 0};
    int corners[2] = {0, 0};
    int possessionMinutes[2] = {0, 0};  // clock minutes in which a player of the team had the ball
    int minutes = 0;                    // clock minutes played
};

// Possession as the JSON's "possession" and the statistics screen give it: the whole per cent
// of the clock's minutes in which a player of team 1 or 2 had the ball, possessionMinutes /
// minutes * 100 rounded half to even (1 of 8 minutes is 12); 0 before the first minute. The
// two teams' need not add up to 100. Another team: invalid_argument.
KESTRAVA_API int PossessionPercent(const MatchStatistics& statistics, int team);

}  // namespace kestrava
