// Where a match's flow stands besides its match values: the screen shown or closed, the
// banner (up, its word, until its timer closes it, and what runs then), the substitutions
// waiting their turn, the links offered, the result provider's requests and answers, and the
// count of ticks and of timer events that stamps events and user actions.
// Plain data inside the Match (engine/flow.h runs it). Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timeline.h"

namespace kestrava {

// One answer of the result provider as the hand-back took it.
struct ProviderAnswer {
    std::int32_t goals1 = 0;
    std::int32_t goals2 = 0;
    bool operator==(const ProviderAnswer&) const = default;
};

// A substitution confirmed that waits its turn: list position 1..11 off, bench row 1..4 on.
struct WaitingSubstitution {
    std::int32_t pitchRow = 0;
    std::int32_t benchRow = 1;
    std::int32_t team = 0;  // 1 or 2 for a host's call of that team; 0: the user's team
    bool operator==(const WaitingSubstitution&) const = default;
};

struct FlowState {
    bool shown = false;   // the match has been shown (ShowMatch): its timers run
    bool closed = false;  // the hand-back has run; nothing of the match runs any more

    // The banner. While it is up the tick stands; when its timer closes it, the dispatcher's
    // rest for `event` runs with `nextEvent` as what MatchEvent becomes.
    bool bannerUp = false;
    std::string bannerWord;  // UTF-8
    std::int32_t bannerEvent = 0;
    std::int32_t bannerNextEvent = 0;
    Millis bannerUntil = 0;  // when its timer is due: the word's last moment

    // The bench row 1..4 chosen with the substitution raised (SubOutIndex): who comes on.
    std::int32_t subBenchRow = 1;
    // Whose substitution that is: 1 or 2 for a host's call of that team, 0 the user's team.
    std::int32_t subTeam = 0;
    // Substitutions confirmed behind another code or while one is in progress, in the order
    // they came: each is raised once play is open again after the one before.
    std::vector<WaitingSubstitution> waitingSubstitutions;

    bool statisticsLink = false;     // the links the match screen offers
    bool substitutionsLink = false;  // (hidden from the finish on and in an unwatched match)
    std::int32_t shownMinute = 0;    // the clock's caption (90 in an unwatched match)
    std::int32_t walking = 0;        // players still walking on or off, as last counted

    std::int32_t providerRequests = 0;  // answers the hand-back asked the result provider for
    // The answers it took, in order. The same close played again (a look back from the start)
    // takes them from here instead of asking: the match shows what it showed.
    std::vector<ProviderAnswer> providerAnswers;

    std::int64_t ticks = 0;  // ticks run, the one running included (the tick log's number)
    // The match's own timer events run at the match time stepTime, and whether one is running:
    // where a user action comes at that instant (engine/user_actions.h).
    Millis stepTime = -1;
    std::int32_t stepsAtTime = 0;
    bool inStep = false;
};

}  // namespace kestrava
