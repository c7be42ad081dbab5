// The flow of a match on its own virtual time: the 50 ms tick (frame, running animation,
// movement, then the one pending MatchEvent), the 1000 ms clock, the 800 ms second score
// call-out and the 2000 ms banner; held codes, extra time, the finish, the walk-on and
// walk-off, the substitution the user raises, closing and the hand-back with the result
// provider.
//
// One pending code is all the dispatcher has. The codes left for the NEXT tick (walk-on 77,
// substitution 20, extra time 30, finish 100, walk-off 78) would be lost if that tick's step
// raised another event, so such a code is held across the step: the other event is handled
// first and the held code comes back on a following tick. While a code is held a banner does
// not start the clock: the finish, once raised, is not followed by more minutes, and extra
// time's own banner starts it. A cup match the clock found decided at 90 but levelled by a
// goal handled before its finish goes into extra time, so a cup result is never a draw.
//
// A banner stops the tick (and for most words the clock) for its 2000 ms. What the
// dispatcher does after it is kept as data (the event and the next event) and runs the
// moment the banner's timer closes it, before anything else due at that instant.
//
// Whoever shows or drives the match is told what happened through a FlowObserver, and
// drivers (a recorder, a closing rule, tests) put their own timers and one-shot actions on
// the same timeline, so their order among the match's timers is fixed. Standard library only.
#pragma once

#include <string>

#include "kestrava/result.h"
#include "match.h"

namespace kestrava {

// The match's timers on its timeline. Drivers number theirs from FirstDriverTimer on.
enum FlowTimer : int {
    TickTimer = 0,     // 50 ms
    ClockTimer = 1,    // 1000 ms: one match minute
    CallOutTimer = 2,  // 800 ms: the second team's goals called out after a goal
    BannerTimer = 3,   // 2000 ms: closes the banner
    FirstDriverTimer = 4,
};
constexpr int TickMs = 50;

// Most requests made to the result provider when a level cup match is decided on closing.
constexpr int CupDecisionRequests = 100;

enum class FlowLink { Statistics, Substitutions };

// Everything has an empty default, so an observer overrides only what it shows or drives.
class FlowObserver {
public:
    virtual ~FlowObserver() = default;
    virtual void BannerShown(const std::string& /*word*/) {}
    virtual void BannerHidden() {}
    // A sound cue: "Click", "Goal", or the goals "0".."8" called out.
    virtual void Effect(const std::string& /*name*/) {}
    virtual void ClockShown(int /*minute*/) {}  // the clock's caption now shows this minute
    virtual void GoalsShown(int /*team*/) {}    // DisplayedGoals of team 1 or 2 changed
    virtual void LinkShown(FlowLink /*link*/, bool /*visible*/) {}
    virtual void WalkCounter(int /*walking*/) {}  // players still walking on or off
    virtual void SubstitutionWalkEnded() {}
    // The tick's first step: the frame as everything stands now is due (before the movement).
    virtual void FrameDue(Match& /*m*/) {}
    // After the tick's movement, before its dispatch (traces, closing rules, highlights).
    virtual void TickMoved(Match& /*m*/) {}
    virtual void MatchEnded() {}  // the walk-off has ended (code 101 handled)
    virtual void Closed() {}      // the hand-back has run
    // A driver's own timer or one-shot action came due.
    virtual void DriverTimer(Match& /*m*/, int /*id*/) {}
    virtual void DriverAction(Match& /*m*/, int /*id*/) {}
    // RunUntilIdle found nothing scheduled while the match is still open: a headless driver
    // does here what the user would do (close it). Scheduling nothing and leaving the match
    // open ends the run.
    virtual void Idle(Match& /*m*/) {}
    // The run loops (AdvanceTo, RunUntilIdle) ran one entry of the timeline: a driver looks at
    // the match here, between two of its steps (the futures of a run that counts chances).
    virtual void EntryRun(Match& /*m*/) {}
    // Asked by the run loops after each entry: true stops them there, the rest left for the
    // next run (a host's hook failed in that entry).
    virtual bool Interrupted() { return false; }
    // A replayed match's close came due: the user clicked the close picture (stop false) or
    // it was closed from outside (stop true). A driver with a result provider of its own
    // overrides this to close with it; by default the built-in provider (0:0) answers.
    virtual void ScriptedClose(Match& m, bool stop);
};

// An observer that passes everything on to the next one (none: nothing), so one that shows
// or records something overrides only that and calls the relay's own for the rest.
class RelayObserver : public FlowObserver {
public:
    explicit RelayObserver(FlowObserver* next = nullptr) : next_(next) {}
    void SetNext(FlowObserver* next) { next_ = next; }
    FlowObserver* Next() const { return next_; }

    void BannerShown(const std::string& word) override {
        if (next_) next_->BannerShown(word);
    }
    void BannerHidden() override {
        if (next_) next_->BannerHidden();
    }
    void Effect(const std::string& name) override {
        if (next_) next_->Effect(name);
    }
    void ClockShown(int minute) override {
        if (next_) next_->ClockShown(minute);
    }
    void GoalsShown(int team) override {
        if (next_) next_->GoalsShown(team);
    }
    void LinkShown(FlowLink link, bool visible) override {
        if (next_) next_->LinkShown(link, visible);
    }
    void WalkCounter(int walking) override {
        if (next_) next_->WalkCounter(walking);
    }
    void SubstitutionWalkEnded() override {
        if (next_) next_->SubstitutionWalkEnded();
    }
    void FrameDue(Match& m) override {
        if (next_) next_->FrameDue(m);
    }
    void TickMoved(Match& m) override {
        if (next_) next_->TickMoved(m);
    }
    void MatchEnded() override {
        if (next_) next_->MatchEnded();
    }
    void Closed() override {
        if (next_) next_->Closed();
    }
    void DriverTimer(Match& m, int id) override {
        if (next_) next_->DriverTimer(m, id);
    }
    void DriverAction(Match& m, int id) override {
        if (next_) next_->DriverAction(m, id);
    }
    void Idle(Match& m) override {
        if (next_) next_->Idle(m);
    }
    void EntryRun(Match& m) override {
        if (next_) next_->EntryRun(m);
    }
    bool Interrupted() override { return next_ && next_->Interrupted(); }
    void ScriptedClose(Match& m, bool stop) override {
        if (next_)
            next_->ScriptedClose(m, stop);
        else
            FlowObserver::ScriptedClose(m, stop);
    }

private:
    FlowObserver* next_;
};

// The match screen being created: goals and the shown score back to 0, a league match, the
// flow's timers registered and the banner's timer armed (its first tick finds no banner).
void CreateFlow(Match& m);
// The match screen being shown (after the host values are in): the clock caption, the
// links, the tick started and the first frame; an unwatched match shows 90:00 and no links.
void ShowMatch(Match& m, FlowObserver& o);

// The flow's three steps, each as its timer runs it (exposed for tests that step the flow
// one piece at a time): the tick (frame, running animation, movement, then the one pending
// event), the clock's minute, and the second team's score called out after a goal.
void Tick(Match& m, FlowObserver& o);
void ClockTick(Match& m, FlowObserver& o);
void CallOutTick(Match& m, FlowObserver& o);

// True while something of the match still runs: shown and not closed, or a banner up (a
// banner raised as the match was closed still runs its two seconds and its rest).
bool FlowRunning(const Match& m);
// Takes the earliest entry of the timeline and runs it. Requires !m.Time.Empty().
//
// A step in which a replay's close comes is all or nothing: when that close throws (a host's
// result provider failed), the match is put back as it stood before the step, the close still
// to come, and the exception goes on; the next run takes the same step again (a close during
// a tick comes in the tick run again). The same holds for the script's actions the run loops
// perform between entries.
void RunNext(Match& m, FlowObserver& o);
// Runs everything due up to `t` (while the flow runs), then moves the time to `t`. Stops
// early, the time where it stands, once o.Interrupted() says so after an entry.
void AdvanceTo(Match& m, FlowObserver& o, Millis t);
// Runs as fast as it goes until the flow stops (or o.Interrupted() says so after an entry);
// asks o.Idle when nothing is scheduled.
void RunUntilIdle(Match& m, FlowObserver& o);

// The user confirmed a substitution of list position 1..11 for bench row 1..4: raised for the
// next tick in open play; behind a code held for the next tick, another substitution waiting or
// one walking it waits its turn (each is made after the one before, however many come); from
// the finish on it is dropped, with any still waiting. Recorded as a user action either way;
// rows the lists do not have are ignored. False when dropped or ignored.
// `team` 1 or 2 makes it that team's (a host's call for either team); 0, or the user's team
// named, is the user's team's and is recorded as it always was.
bool RaiseSubstitution(Match& m, int listPosition, int benchRow = 1, int team = 0);
// The user gives team 1 or 2 the tactic 0..3, from the next tick on: recorded as the user's
// action and as an event. Refused (false, nothing changes) for a bad team or code and once
// the match is closed.
bool ChangeTactic(Match& m, int team, int tactic);
bool SubstitutionWaiting(const Match& m);

// The hand-back as the match screen closes: a cup match still open (or level although found
// decided at 90) is decided with the provider's help, the timers stop, the final goals are the shown score, and a league match
// closed before minute 90 asks the provider once for the minutes not played. Nothing when
// already closed. Recorded as a user action (closed from outside unless ClickClose called it).
// The provider (kestrava/result.h) is the host's, the program's or a built-in one; empty, it
// answers 0:0.
void CloseMatch(Match& m, FlowObserver& o, const ResultProvider& provider);
// The hand-back's figures alone (CloseMatch without stopping anything): what a host reads back.
void HandBack(Match& m, const ResultProvider& provider);
// The user clicked the close picture: the click's sound, then CloseMatch.
void ClickClose(Match& m, FlowObserver& o, const ResultProvider& provider);
// Closed from outside (a stop signal): CloseMatch, and the banner goes with the screen.
void StopMatch(Match& m, FlowObserver& o, const ResultProvider& provider);
// Closes the banner if it is up and runs the rest of its event (its timer does this; a
// stop from outside does it early).
void CloseBanner(Match& m, FlowObserver& o);

// The clock's caption for a minute: two digits at least, then ":00" (07:00, 45:00, 105:00).
std::string ClockCaption(int minute);

}  // namespace kestrava
