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
// tunnel. A league match, and a cup match decided in 90 minutes, end with the players walking
// off, after which the match waits to be closed. A level cup match goes into extra time
// (Phase::ExtraTime), which has no end of its own: the host closes it (Apply(Input::Close()),
// CloseAt, or RunToEnd at minute 120), so `while (!m.WalkedOff()) m.Step();` never ends there.
// Nothing in it reads the wall clock unless no seed is given: a host shows a match live by
// calling AdvanceTo with its own clock, or plays it at once with RunToEnd.
//
// Every value from the host is checked: one out of range throws std::invalid_argument, a call
// that does not fit where the match stands throws std::logic_error, each with a message that
// says what was wrong; such a call changes nothing. Apply answers whether an input was taken
// and, if not, why. A moved-from MatchEngine throws std::logic_error from every call but
// assignment and destruction. Time never goes beyond MaxTimeMs.
//
// Hooks and providers are called inside AdvanceTo, Step, AdvanceToMinute, RunToEnd, CloseAt
// and Apply, on the thread that called them. From inside them the match may be read (Now,
// Minute, Goals, Banner, Phase, Events, ...) but nothing else: any other call on the same
// match throws std::logic_error, so a hook never starts a nested tick; so does one on a match
// being looked back at (At) while the look back runs. When an effect or tick hook throws, the
// match finishes the tick (or timer) in which it threw and stops there (Now() tells where);
// the hook's exception then reaches the caller as it was thrown. When the result provider
// throws, the close is undone: the match is exactly as it was before the close, still open,
// the provider's exception reaches the caller, and the host can close again (the requests of
// the failed close are not counted); a match file's close is undone with what ran with it (the
// tick it came in, if any) and is tried again by the next call that runs the match. The
// answers a close took stay with the match and its copies: a look back past it shows them,
// and the provider is not asked again.
//
// A MatchEngine is independent of every other: matches may be played on as many threads as
// the host likes, one thread per match at a time. A copy is a snapshot that plays on alone.
// It shares its original's hook, tick hook and provider (the same function objects): calls
// into each of them from a match and all its copies take turns (never two at once), so copies
// on threads are safe with a hook or provider written for one match; their order between
// threads is the threads' own. Setting one on a copy gives that copy its own, shared with
// nobody. The built-in random provider of a match file is copied with the match (a copy asks
// its own stream, as the original would have). Standard library only; no global state.
#pragma once

#include "kestrava/cxx_standard.h"  // C++17 or later

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrava/chances.h"
#include "kestrava/events.h"
#include "kestrava/export.h"
#include "kestrava/frame.h"
#include "kestrava/host_values.h"
#include "kestrava/inputs.h"
#include "kestrava/result.h"
#include "kestrava/squads.h"
#include "kestrava/version.h"

namespace kestrava {

// Where a match stands.
enum class Phase {
    WalkOn = 0,     // the players walk on from the tunnel; the clock has not started
    Play = 1,       // the 90 minutes, the finish and the walk-off (a match not watched: until closed)
    ExtraTime = 2,  // a level cup match plays on: it has no end of its own, the host closes it
    WalkedOff = 3,  // the players have walked off: the match waits to be closed
    Closed = 4,     // the result has been handed back
};

class KESTRAVA_API MatchEngine {
public:
    // The length of a tick: the match moves in steps of this much virtual time.
    static constexpr int TickMs = 50;
    // No time goes beyond this (over thirty years of a match), so time never overflows.
    static constexpr std::int64_t MaxTimeMs = 1000000000000;
    // The largest minute AdvanceToMinute and CloseAt take.
    static constexpr int MaxMinute = 100000;

    // A match between the host's clubs, seeded: the same values, seed (0 .. 2^63-1) and user
    // actions give the same match on every machine. It is shown at once (time 0: the walk-on
    // begins). Values out of range (a tactic or competition that is none): invalid_argument.
    MatchEngine(const HostValues& values, std::uint64_t seed);
    // The same with a seed from the wall clock: a different match every time.
    explicit MatchEngine(const HostValues& values = {});
    // The same with the host's squads, which go in before the match is shown and stay for the
    // whole match. A squad SquadFault refuses: invalid_argument with its message, naming the
    // place.
    MatchEngine(const HostValues& values, std::uint64_t seed, const Squads& squads);
    // The same with the user's team named directly: 1 or 2 whatever the club ids (a club id
    // over 255 can never equal the byte HostValues::userClub), 0 for the rule by club ids.
    // The user's inputs (Substitute, PlayTactic, a tactic in Input) act on that team, and the
    // match file keeps it. Anything else: invalid_argument.
    MatchEngine(const HostValues& values, std::uint64_t seed, const Squads& squads, int userTeam);
    MatchEngine(const MatchEngine& other);
    MatchEngine& operator=(const MatchEngine& other);
    // Leaves `other` moved-from: every call on it but assignment and destruction throws.
    MatchEngine(MatchEngine&& other) noexcept;
    MatchEngine& operator=(MatchEngine&& other) noexcept;
    ~MatchEngine();

    // A match played again from a match file's text: the file's seed, host values and
    // provider, and its inputs performed at their moments as it runs (so RunToEnd gives the
    // recorded match, tick for tick). Not a match file: invalid_argument with the program's
    // message, naming the line.
    static MatchEngine FromMatchFile(std::string_view text);

    // ---- What the host plugs in -------------------------------------------------------------
    // An empty function takes it away. Not from the match's own hooks.
    void SetEffectHook(EffectHook hook);
    void SetResultProvider(ResultProvider provider);
    void SetTickHook(TickHook hook);

    // ---- Time ---------------------------------------------------------------------------------
    std::int64_t Now() const;  // virtual milliseconds since the match was shown
    // Runs everything due up to `ms` (ticks, the clock, banners) and moves the time there.
    // Once the players have walked off, or once the match is closed, nothing more happens but
    // the time moving on; in a match not watched, once its second tick has shown the ball
    // alone. `ms` before Now() or beyond MaxTimeMs: invalid_argument.
    void AdvanceTo(std::int64_t ms);
    void Step();  // AdvanceTo(Now() + TickMs)
    // Plays on until the clock shows `minute` (1..MaxMinute), or until that can no longer come:
    // the walk-off has ended, the match is closed or not watched.
    void AdvanceToMinute(int minute);
    // Plays on as fast as it goes and closes the match the way the program does when nobody
    // watches it live: after the walk-off; at once when the match is not watched; a cup match
    // still level in extra time at minute 120; a match played from a file that closes it, where
    // the file says. Returns the result handed back.
    MatchResult RunToEnd();
    // The same, but closed as the user would close it when the clock reaches `minute`
    // (1..MaxMinute), as the program's --close-at does: earlier at the walk-off, at once when
    // not watched; a cup match's extra time runs on to it.
    MatchResult CloseAt(int minute);

    // ---- The user's actions -----------------------------------------------------------------
    // Takes effect at Now(); says whether it was taken, and if not, why. A row or tactic out of
    // range: invalid_argument, nothing happens.
    InputOutcome Apply(const Input& input);
    // A host's own calls for either team (its AI manager's), answered as Apply answers: team 1
    // or 2 takes off its player of pitch row 1..11 for the one of bench row 1..4, in the same
    // turn as every substitution (one in progress at a time, the rest waiting theirs, in the
    // order they came); team 1 or 2 plays `tactic` from the next tick on. Both go into the
    // match file (a substitution of the user's team exactly as Apply's). Another team, a row or
    // a tactic out of range, or a bench row past a short squad's bench ("team 2's bench rows
    // are 1..2, not 3", "team 1 has nobody on the bench"), for Apply too: invalid_argument.
    InputOutcome Substitute(int team, int pitchRow, int benchRow);
    InputOutcome PlayTactic(int team, Tactic tactic);

    // ---- What the viewer sees -----------------------------------------------------------------
    Phase CurrentPhase() const;
    int Minute() const;                         // the clock's minute as shown (90 in a match not watched)
    int UserTeam() const;                       // 1 or 2: the team the user's inputs act on
    int Goals(int team) const;                  // the score shown, team 1 or 2 (0 for another)
    std::optional<std::string> Banner() const;  // the word of the banner that is up (UTF-8), if any
    std::vector<GoalEvent> GoalEvents() const;  // every goal so far, in order
    std::vector<Event> Events() const;          // every event so far, in order
    // The JSON's "player" of each event of Events(), in the same order: the entity 1..22 he
    // stands at (the tick log's numbering: 1 team 1's keeper, 2..11 team 1, 12 team 2's keeper,
    // 13..22 team 2), 0 where no player is meant. Event::player is his sheet number instead
    // (the JSON's "number").
    std::vector<int> EventEntities() const;
    // The running commentary so far, from line `firstLine` on: a face that has shown lines
    // 0..k-1 asks for Commentary(k) and appends what comes (the lines of a match so far are
    // always the first lines of the lines it has later).
    std::vector<CommentaryLine> Commentary(std::size_t firstLine = 0) const;
    MatchStatistics Statistics() const;
    // Every player of team 1 or 2's squad (pitch list, then bench) with his figures so far.
    // A team's shots, free kicks, penalties and corners add up to its statistics; its goals
    // are its players' goals, the other team's own goals and goals nobody had touched the
    // ball for. Another team: invalid_argument.
    std::vector<PlayerStatistics> Players(int team) const;
    // Team 1 or 2's sheet as it stands: the eleven in pitch rows 1..11, then bench rows 1..
    // (Where::Bench for a player who has not played, Where::CameOff for one who came off and
    // sits there; a bench row's player may come on again). Every member once. At(ms).Lineup
    // gives it at any moment passed. Another team: invalid_argument.
    std::vector<LineupPlace> Lineup(int team) const;
    // Every entity's position and velocity, the holder, the phase and the pending event, as the
    // tick log's line of the tick just run shows them (from the tick hook too).
    MatchState CurrentState() const;
    // Draws the 22 players and the ball, as they stand, over what the buffer holds (the
    // host's pitch, PitchWidth x PitchHeight); a larger buffer takes them at its top left.
    // Null pixels, a width or height of 0 or less, or a stride below the width:
    // invalid_argument.
    void DrawEntities(const PixelBuffer& target) const;

    // ---- The end ------------------------------------------------------------------------------
    bool WalkedOff() const;      // the players have walked off: the match waits to be closed
    bool Closed() const;         // the result has been handed back
    MatchResult Result() const;  // `closed` false (and nothing else meaningful) until Closed()

    // ---- Match files and looking back ----------------------------------------------------------
    // The match file of the match so far: seed, host values and every input at its moment. It
    // names the provider "random" when the match answers with the built-in random one (from a
    // file that named it), else "zero": a host's own provider is the host's to set again on
    // the match played back. A match seeded from the clock has none: logic_error; so has a
    // match with a host's squad, which a match file does not carry yet.
    std::string ToMatchFile() const;
    // Goals, penalties given and shots at goal so far, in order.
    std::vector<KeyMoment> Moments() const;
    // The match as it stood at time `ms` (0..Now()): everything due by then has run and every
    // input that came by then is in, as a new match that plays on alone (a copy's hooks and
    // provider); the inputs that came later are not part of it. A close it passes hands back
    // what it handed back then (the provider is not asked). This match is not touched.
    MatchEngine At(std::int64_t ms) const;

    // ---- Chances from the match's futures (kestrava/chances.h) ----------------------------------
    // The most futures a call plays, and the most threads it plays them on.
    static constexpr int MaxFutures = 1000000;
    static constexpr int MaxFutureThreads = 256;
    // Plays `futures` (1..MaxFutures) copies of the match as it stands to their end, each with
    // a random stream of its own, on `threads` threads (1..MaxFutureThreads; 0: one per core),
    // and says what they came to. The same match, moment and count give the same figures on
    // any number of threads. This match is not touched and no hook or provider is called; a
    // match seeded from the clock has a seed for its futures of its own, kept with its copies.
    // Out of range: invalid_argument; from inside the match's own hook: logic_error.
    FutureChances Chances(int futures, int threads = 0) const;
    // The figures for the match with `move` made now (a substitution or a tactic change, as
    // Apply takes it) beside the figures without it, both from the same futures' numbers.
    // A Close, or a row or tactic out of range: invalid_argument; as Chances otherwise.
    WhatIfChances WhatIf(const Input& move, int futures, int threads = 0) const;

private:
    struct State;
    class Busy;
    explicit MatchEngine(std::unique_ptr<State> state);
    static void RunClosing(State& s);
    State& Use(const char* call);              // checked for a mutating call
    const State& Read(const char* call) const;  // checked for a reading call
    std::unique_ptr<State> state_;
};

}  // namespace kestrava
