// What the screens offer the user, and when: the two links of the match screen, the open-play
// rule of the substitution screen and what its "Заменить" does with the lists as they stand,
// when one Esc only asks for a second, and when the tactic and looking-back keys work. Every
// face asks here, so the window and the page refuse and allow the same things.
//
// Standard library only.
#pragma once

#include "engine/match.h"

namespace kestrava::view {

// The links the match screen offers: both from the showing of a watched match (none in one
// that is not watched), the substitutions link not once the finish is raised, nor while a
// substitution is under way: from its confirmation (also while it waits behind another code)
// through its banner and the player's walk out and back, so only one runs at a time, nor once
// the match has closed (a face that keeps a closed match on the screen has nothing to take it).
bool StatisticsOffered(const Match& m);
bool SubstitutionsOffered(const Match& m);
bool SubstitutionUnderWay(const Match& m);
// The finish is raised (or held behind another banner), announced, or the walk-off under way
// or done.
bool FinishComing(const Match& m);

// A click on "Замены" opens the substitution screen only in open play: during a set piece, a
// walk-on or walk-off or a substitution walk it is only a click.
bool SubstitutionScreenOpens(const Match& m);

// What "Заменить" does with the lists as they stand (`benchRows` rows on the bench, the
// selected rows counted from 0, -1 for none).
enum class SubstitutionChoice {
    NobodyToBringOn,  // an empty bench (only a host could empty it): the link goes, nothing is raised
    NothingChosen,    // a list without a selection: nothing happens, the screen stays open
    Substitute,       // the two rows swap their names and the match raises the substitution
};
SubstitutionChoice ChooseSubstitution(int benchRows, int pitchRow, int benchRow);

// One Esc on the match screen closes it once the match is over (the walk-off done) and in a
// match that is not watched (nothing runs in it); in a running match it only asks for a
// second one. A closed match asks for nothing: there is nothing left to close.
bool EscAsksForSecond(const Match& m);

// The pause holds a running match; a closed one has nothing left to hold.
bool PauseWorks(const Match& m);

// The tactic keys work from the showing of a watched match until it has closed.
bool TacticKeysWork(const Match& m);
// Looking back works in a watched match.
bool LookingBackWorks(const Match& m);

}  // namespace kestrava::view
