// Kestrava engine library: one simulated football match as an object a host program plays.
//
//   #include <kestrava/match.h>
//
//   kestrava::HostValues values;                 // who plays, league or cup, watched or not
//   values.team1Id = 3;
//   values.team2Id = 5;
//   kestrava::MatchEngine match(values, 7);      // the same seed gives the same match
//   match.SetResultProvider(myProvider);         // optional: results not played out
//   match.SetEffectHook(mySounds);               // optional: sound cues as they happen
//   const kestrava::MatchResult r = match.RunToEnd();
//   for (const kestrava::GoalEvent& g : match.GoalEvents()) ...
//
// A match runs on its own virtual time, in milliseconds from the moment it is shown (0): a
// 50 ms tick moves the 22 players and the ball, a 1000 ms clock counts the minutes, set
// pieces stand for their two-second banner. It starts with the players walking on from the
// tunnel and ends after 90 minutes (a level cup match plays extra time) with them walking
// off. Nothing in it reads the wall clock unless no seed is given: a host shows a match live
// by calling AdvanceTo with its own clock, or plays it at once with RunToEnd.
//
// A MatchEngine is independent of every other: matches may be played on as many threads as
// the host likes, one thread per match at a time. A copy is a snapshot that plays on alone
// (with the same hook and provider). Standard library only; no global state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrava/events.h"
#include "kestrava/frame.h"
#include "kestrava/host_values.h"
#include "kestrava/inputs.h"
#include "kestrava/result.h"

namespace kestrava {

class MatchEngine {
public:
    // The length of a tick: the match moves in steps of this much virtual time.
    static constexpr int TickMs = 50;

    // A match between the host's clubs, seeded: the same values, seed and user actions give
    // the same match on every machine. It is shown at once (time 0: the walk-on begins).
    MatchEngine(const HostValues& values, std::uint64_t seed);
    // The same with a seed from the wall clock: a different match every time.
    explicit MatchEngine(const HostValues& values = {});
    MatchEngine(const MatchEngine& other);
    MatchEngine& operator=(const MatchEngine& other);
    MatchEngine(MatchEngine&& other) noexcept;
    MatchEngine& operator=(MatchEngine&& other) noexcept;
    ~MatchEngine();

    // ---- What the host plugs in -------------------------------------------------------------
    // Called inside AdvanceTo / RunToEnd / Apply, on the thread that calls them.
    void SetEffectHook(EffectHook hook);
    void SetResultProvider(ResultProvider provider);

    // ---- Time ---------------------------------------------------------------------------------
    std::int64_t Now() const;  // virtual milliseconds since the match was shown
    // Runs everything due up to `ms` (ticks, the clock, banners) and moves the time there.
    // Once the players have walked off nothing more happens until the match is closed.
    void AdvanceTo(std::int64_t ms);
    void Step();  // AdvanceTo(Now() + TickMs)
    // Plays on as fast as it goes and closes the match the way the program does when nobody
    // watches it live: after the walk-off; at once when the match is not watched; a cup match
    // still level in extra time at minute 120. Returns the result handed back.
    MatchResult RunToEnd();

    // ---- The user's actions -----------------------------------------------------------------
    // Takes effect at Now(); nothing once the match is closed.
    void Apply(const Input& input);

    // ---- What the viewer sees -----------------------------------------------------------------
    int Minute() const;                         // the clock's minute as shown (90 in a match not watched)
    int Goals(int team) const;                  // the score shown, team 1 or 2
    std::optional<std::string> Banner() const;  // the word of the banner that is up (UTF-8), if any
    std::vector<GoalEvent> GoalEvents() const;  // every goal so far, in order
    MatchStatistics Statistics() const;
    // Draws the 22 players and the ball, as they stand, over what the buffer holds (the
    // host's pitch, PitchWidth x PitchHeight); a larger buffer takes them at its top left.
    void DrawEntities(const PixelBuffer& target) const;

    // ---- The end ------------------------------------------------------------------------------
    bool WalkedOff() const;      // the players have walked off: the match waits to be closed
    bool Closed() const;         // the result has been handed back
    MatchResult Result() const;  // `closed` false (and nothing else meaningful) until Closed()

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kestrava
