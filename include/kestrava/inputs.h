// Kestrava engine library: what the user does to a running match. These are the only inputs
// that change a match: a seed and its inputs at their moments give the same match every time.
// Standard library only.
#pragma once

namespace kestrava {

struct UserAction {
    enum class Kind {
        // The user confirmed a substitution: the player at `listPosition` (1..11) of the
        // user's team walks off and back. Raised for the next tick in open play; behind a
        // set piece it waits until play is open again; from the finish on it is dropped.
        Substitution,
        // The user closed the match (its close button): the result is handed back at once.
        Close,
    };
    Kind kind = Kind::Close;
    int listPosition = 0;

    static UserAction Substitute(int listPosition) { return {Kind::Substitution, listPosition}; }
    static UserAction CloseMatch() { return {Kind::Close, 0}; }
};

}  // namespace kestrava
