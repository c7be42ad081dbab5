// The one driver of a match, whoever runs it: the command line's session, the library's match
// object, the page's bridge and the tests. It starts a match as the program's start-up does
// (the seed, the flow created, the driver's own entries on the timeline, the declaration with
// the host's values, a match file's actions as the script to perform again, then the showing);
// closes a match nobody watches live by the closing rule (engine/closing_rule.h), unless its
// match file closes it; performs a match file's closes with its own result provider; closes a
// match that stands idle as the user would; and reads the hand-back (ResultOf). What a face
// adds (a tick log, sound, a recorder, a host's hooks) it adds as the driver's subclass or as
// the next observer in the chain.
//
// A close whose result provider fails (throws) is undone: the match stands as it did before
// it, still open, and the exception goes on to the caller; a close of the closing rule is put
// back on the timeline to be tried again by the next run. (The flow's run loops undo the step
// a match file's close came in the same way: engine/flow.h.)
//
// For a face that keeps its own observer the same start, phase and ids are plain functions
// and constants here (StartMatch, SetupOf, ProviderOf, PhaseOf, DriverAction).
//
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/match_file.h"
#include "engine/squads.h"
#include "kestrava/host_values.h"
#include "kestrava/match.h"
#include "kestrava/result.h"

namespace kestrava::view {

// The ids of a driver's own entries on the match's timeline, one set for every face.
enum DriverTimer : int {
    RecorderTimer = FirstDriverTimer,  // a recorder's frame every 50 ms
};
enum DriverAction : int {
    StartRecorder = 1,
    CloseByRule = 2,                   // the closing rule's close (waits while a banner is up)
    FirstScheduledSubstitution = 100,  // a headless run's substitutions, in their order
};

// What a match is started from.
struct MatchSetup {
    std::optional<std::uint64_t> seed{};  // none: seeded from the wall clock
    std::optional<HostValues> host{};     // none: the start-up's own watched league match
    std::vector<UserAction> script{};     // a match file's actions, performed where they came
    // The host's squads, checked (none: that team plays the default squad), and the user's
    // team named directly (1 or 2; 0: by the club ids), given right after the host's values.
    std::array<std::optional<TeamSquad>, 2> squads{};
    int userTeam = 0;
};

// What a match file starts: its seed, host values, squads, user's team and the user's actions.
MatchSetup SetupOf(const MatchFile& file);
// The result provider a match file names: ours from the file's seed, or the built-in 0:0.
ResultProvider ProviderOf(const MatchFile& file);

// The start before the showing: the match seeded (or from the clock), its flow created,
// `schedule` (when given) putting a driver's own entries on the timeline, the match declared
// with the host's values, its user's team and squads, and the script set. The match screen
// shows it after that.
void PrepareMatch(Match& m, const MatchSetup& setup, const std::function<void(Match&)>& schedule = {});
// PrepareMatch, then shown at once (time 0: the walk-on begins), told to `o`.
void StartMatch(Match& m, const MatchSetup& setup, FlowObserver& o);

// Where the match stands, one rule for every face: closed once the result is handed back, walked
// off once the walk-off has ended; a match that is not watched is in play until closed (nobody
// walks on); the walk-on until the kick-off; a level cup match's extra time; else play.
Phase PhaseOf(const Match& m);

// The result a closed match handed back (`closed` false, nothing else meaningful, before).
MatchResult ResultOf(const Match& m);

// What a driver keeps of a match between runs: a host's copy of a match copies it too.
struct DriveState {
    // The closing rule's minute (CloseDue): 0 closes after the walk-off, a cup match's extra
    // time at CupCloseMinute.
    int closeAt = 0;
    bool closeScheduled = false;  // the rule's close is on the timeline
    bool closedByDriver = false;  // closed by the closing rule or by a match file's close
};

class MatchDriver : public RelayObserver {
public:
    // `provider` answers every close the driver makes; `next` hears everything after it.
    explicit MatchDriver(ResultProvider provider = {}, FlowObserver* next = nullptr);
    // The same, keeping its state in `kept` (a host's match, which outlives the driver).
    MatchDriver(DriveState& kept, ResultProvider provider, FlowObserver* next = nullptr);
    MatchDriver(const MatchDriver&) = delete;
    MatchDriver& operator=(const MatchDriver&) = delete;

    // ---- The start ------------------------------------------------------------------------
    // PrepareMatch with this driver's own entries (Schedule); the face shows it.
    void Prepare(Match& m, const MatchSetup& setup);
    // Prepare, then shown at once through the front observer.
    void Start(Match& m, const MatchSetup& setup);

    // ---- The closing rule -----------------------------------------------------------------
    // From now on the match closes as a headless run closes it (CloseDue at `closeAt`), after
    // the tick in which the rule finds it due, as a user clicking then would; unless its match
    // file closes it (with closeAt 0), where the file says. A close already on the timeline
    // keeps its minute. Off (the default), the match waits to be closed, as a window waits.
    void UseClosingRule(int closeAt = 0);
    bool ClosingRuleOn() const { return rule_; }

    // ---- Running, through the front observer ------------------------------------------------
    void AdvanceTo(Match& m, Millis t);
    // Runs as fast as it goes until the flow stops; a match standing idle is closed.
    void RunUntilIdle(Match& m);
    // UseClosingRule(closeAt), then RunUntilIdle: always ends, closed.
    void RunToEnd(Match& m, int closeAt = 0);
    // Plays on until the clock shows `minute`, or until that can no longer come (the walk-off
    // has ended, the match is closed, not watched, or the run was interrupted).
    void AdvanceToMinute(Match& m, int minute);

    // ---- Closing ----------------------------------------------------------------------------
    // The user's close picture; closed from outside (a stop signal: the banner goes with it).
    void ClickClose(Match& m) { Close(m, false); }
    void Stop(Match& m) { Close(m, true); }

    // The observer the driver's runs and closes go through: the face in front of it (a window
    // that passes everything on to this driver), or none for the driver itself.
    void SetFront(FlowObserver* front) { front_ = front ? front : this; }
    FlowObserver& Front() const { return *front_; }
    const ResultProvider& Provider() const { return provider_; }
    void SetProvider(ResultProvider provider) { provider_ = std::move(provider); }
    // Closed by the closing rule or by a match file's close, not by the user.
    bool ClosedByDriver() const { return state_->closedByDriver; }

    void TickMoved(Match& m) override;
    void DriverAction(Match& m, int id) override;
    void Idle(Match& m) override;
    void ScriptedClose(Match& m, bool stop) override;

protected:
    // Puts the closing rule's close on the timeline when it is due (TickMoved's part, for a
    // subclass that relays the tick itself).
    void ApplyClosingRule(Match& m);
    // Puts a driver's own entries on the timeline while the match starts.
    virtual void Schedule(Match& /*m*/) {}

private:
    void Close(Match& m, bool stop);

    DriveState own_;
    DriveState* state_ = &own_;
    ResultProvider provider_;
    FlowObserver* front_ = this;
    bool rule_ = false;
};

}  // namespace kestrava::view
