// What the screens offer, and when.
#include "view/offers.h"

namespace kestrava::view {

bool StatisticsOffered(const Match& m) { return m.Flow.statisticsLink; }

bool SubstitutionsOffered(const Match& m) { return m.Flow.substitutionsLink; }

bool SubstitutionScreenOpens(const Match& m) { return m.PlayPhase == ppOpen; }

// Both first rows are selected on showing, but a list can lose its selection (a ctrl-click
// clears it). Without a player going off and one coming on there is nothing to make: the
// list position 0 would send the match a player outside 1..11.
SubstitutionChoice ChooseSubstitution(int benchRows, int pitchRow, int benchRow) {
    if (benchRows <= 0) return SubstitutionChoice::NobodyToBringOn;
    if (pitchRow < 0 || benchRow < 0) return SubstitutionChoice::NothingChosen;
    return SubstitutionChoice::Substitute;
}

bool EscAsksForSecond(const Match& m) { return m.WatchMatch && m.MatchEvent != meEnded; }

bool TacticKeysWork(const Match& m) { return m.WatchMatch && !m.Flow.closed; }

bool LookingBackWorks(const Match& m) { return m.WatchMatch; }

}  // namespace kestrava::view
