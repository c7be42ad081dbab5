// Kestrava engine library: what the user does to a running match. These are the only inputs
// that change a match: a seed and its inputs at their moments give the same match every time.
// Standard library only.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include "kestrava/export.h"
#include "kestrava/host_values.h"

namespace kestrava {

struct Input {
    enum class Kind {
        // The user confirmed a substitution: the player in row `pitchRow` (1..11) of the user's
        // team walks off and the one in bench row `benchRow` (1..4, no more than a short squad's
        // bench has) comes on. Raised for the
        // next tick in open play; behind a set piece, the walk-on or another substitution it
        // waits its turn (one in progress at a time, each made when the one before has walked
        // back, however many come); from the finish on it is dropped, and so is one still
        // waiting then (Events() lists each substitution made).
        Substitution,
        // The user's team plays `tactic` (one of the four) from the next tick on.
        ChangeTactic,
        // The user closed the match (its close button): the result is handed back at once.
        Close,
    };
    Kind kind = Kind::Close;
    int pitchRow = 0;
    int benchRow = 0;
    Tactic tactic = Tactic::Defence;

    static Input Substitute(int pitchRow, int benchRow = 1) {
        Input i;
        i.kind = Kind::Substitution;
        i.pitchRow = pitchRow;
        i.benchRow = benchRow;
        return i;
    }
    static Input Play(Tactic tactic) {
        Input i;
        i.kind = Kind::ChangeTactic;
        i.tactic = tactic;
        return i;
    }
    static Input Close() { return Input{}; }
};

// What MatchEngine::Apply did with an input: taken, or why not. (An input with a value out of
// range is not answered here: Apply throws std::invalid_argument for it.)
enum class InputOutcome {
    Taken = 0,          // taken (a substitution may wait its turn)
    MatchClosed = 1,    // the result has been handed back: nothing changes it any more
    MatchFinished = 2,  // a substitution from the final whistle on: dropped
    NotWatched = 3,     // a substitution or tactic in a match nobody watches: nobody moves
};

// The outcome in a few words of English ("taken", "the match is closed", ...).
KESTRAVA_API const char* InputOutcomeText(InputOutcome outcome);

}  // namespace kestrava
