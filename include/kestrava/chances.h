// Kestrava engine library: what a match's futures say from a moment on (MatchEngine::Chances
// gives a FutureChances), and the same for a move the user could make now beside the figures
// without it (MatchEngine::WhatIf gives a WhatIfChances). Standard library only.
//
// A future is a copy of the match as it stands, played on unseen to its end as RunToEnd plays
// it, with a random stream of its own: future k of a match with seed S at the match's time T
// (ms) is seeded with FutureSeed(S, T, k), a documented mix of the three (the engine's
// src/engine/futures.h writes it out). The user's inputs still to come (a match file's too)
// are not part of a future. Nothing of the match itself changes, and no hook or provider is
// called: the figures depend on the match, the moment and the number of futures only, the
// same on every thread count.
//
// A future of a cup tie: decided in 90 minutes, the team ahead goes through on the pitch;
// level at 90 it goes into extra time, which RunToEnd closes at minute 120, and that closing
// asks the host's result provider whatever the score: its answer, each team raised to at
// least the goals it scored, says who goes through (with no provider, 0:0, the team ahead,
// and a level tie goes to team 1). The futures do not ask the provider (it is the host's, may
// cost, and need not answer alike every time): they count such futures as decided on
// closing, and say how the score stood in them.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstdint>
#include <vector>

#include "kestrava/inputs.h"

namespace kestrava {

// One final score the futures came to.
struct ScoreChance {
    int goals1 = 0;
    int goals2 = 0;
    int futures = 0;     // how many of the futures ended with it
    double share = 0.0;  // futures / FutureChances::futures
};

struct FutureChances {
    int futures = 0;          // how many futures were played
    std::int64_t timeMs = 0;  // the moment they start from (Now())
    int minute = 0;           // the clock shown then
    int goals1 = 0;           // the score shown then
    int goals2 = 0;
    bool cup = false;
    // Shares of the futures (0..1) by the score at the end of play (in a cup tie after extra
    // time, if it comes to that): team 1 ahead, level, team 2 ahead.
    double team1Wins = 0.0;
    double draw = 0.0;
    double team2Wins = 0.0;
    // A cup tie: the team goes through on the pitch (the tie decided in 90 minutes), or the
    // host's provider decides it on closing; the three add up to 1. In a league match the
    // two throughs are 0.
    double team1Through = 0.0;
    double team2Through = 0.0;
    // Futures whose result the host's result provider decides when the match is closed: a
    // cup tie in extra time, a match nobody watches (nobody plays it), a league match already
    // closed before minute 90.
    double decidedOnClosing = 0.0;
    double extraTime = 0.0;  // a cup tie that goes (or has gone) into extra time
    // Goals still to come per team, the mean over the futures.
    double expectedGoals1 = 0.0;
    double expectedGoals2 = 0.0;
    // Every final score the futures came to (the goals shown at the end of play), the most
    // frequent first; equally frequent ones with fewer goals first, then team 1's more.
    std::vector<ScoreChance> scores;
};

// A move the user could make now, and the match's futures with it and without it. Both are
// played with the same futures' numbers, so their streams start alike and the difference is
// the move's rather than chance's.
struct WhatIfChances {
    // What MatchEngine::Apply would answer for the move now; when it is not Taken, the move
    // changes nothing and `with` equals `without`.
    InputOutcome outcome = InputOutcome::Taken;
    FutureChances without;
    FutureChances with;
};

}  // namespace kestrava
