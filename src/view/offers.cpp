// What the screens offer, and when.
#include "view/offers.h"

#include "engine/flow.h"

namespace kestrava::view {

bool StatisticsOffered(const Match& m) { return m.Flow.statisticsLink; }

// The match tells the link back when the walk has ended; hiding it at the confirmation is the
// screens' part (the window's substitution screen hides it as it closes). Once the finish is
// raised a substitution would only be dropped: the window still shows the link until the
// finish's banner has gone, but behind that banner, which takes every click while it is up;
// a face whose banner takes no clicks must not offer it there either.
bool SubstitutionsOffered(const Match& m) {
    return m.Flow.substitutionsLink && !m.Flow.closed && !SubstitutionUnderWay(m) && !FinishComing(m);
}

bool FinishComing(const Match& m) {
    const bool held = m.Flow.bannerUp && m.Flow.bannerNextEvent == meFinish;
    return held || m.MatchEvent == meFinish || m.MatchEvent == meWalkOff || m.MatchEvent == meEnded ||
           m.PlayPhase == ppWalkOff;
}

// Raised (or held for the next tick behind the banner of another event, or waiting behind
// another code), announced, or walking.
bool SubstitutionUnderWay(const Match& m) {
    const bool banner =
        m.Flow.bannerUp && (m.Flow.bannerEvent == meSubstitution || m.Flow.bannerNextEvent == meSubstitution);
    return m.MatchEvent == meSubstitution || SubstitutionWaiting(m) || banner || m.PlayPhase == ppSubWalkOut ||
           m.PlayPhase == ppSubWalkBack;
}

bool SubstitutionScreenOpens(const Match& m) { return m.PlayPhase == ppOpen; }

// Both first rows are selected on showing, but a list can lose its selection (a ctrl-click
// clears it). Without a player going off and one coming on there is nothing to make: the
// list position 0 would send the match a player outside 1..11.
SubstitutionChoice ChooseSubstitution(int benchRows, int pitchRow, int benchRow) {
    if (benchRows <= 0) return SubstitutionChoice::NobodyToBringOn;
    if (pitchRow < 0 || benchRow < 0) return SubstitutionChoice::NothingChosen;
    return SubstitutionChoice::Substitute;
}

bool EscAsksForSecond(const Match& m) { return m.WatchMatch && m.MatchEvent != meEnded && !m.Flow.closed; }

bool PauseWorks(const Match& m) { return !m.Flow.closed; }

bool TacticKeysWork(const Match& m) { return m.WatchMatch && !m.Flow.closed; }

bool LookingBackWorks(const Match& m) { return m.WatchMatch; }

}  // namespace kestrava::view
