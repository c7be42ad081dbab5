// The one driver of a match: the start, the closing rule, a match file's closes, standing
// idle, the phase and the hand-back.
#include "match_driver.h"

#include <utility>

#include "engine/closing_rule.h"
#include "engine/host_values.h"
#include "engine/random.h"
#include "engine/random_result.h"

namespace kestrava::view {

MatchSetup SetupOf(const MatchFile& file) {
    return {file.seed, HostValuesOf(file), file.actions, {file.squad1, file.squad2}, file.userTeam};
}

ResultProvider ProviderOf(const MatchFile& file) {
    if (file.provider == MatchFile::Provider::Random) return MakeRandomResultProvider(file.seed);
    return [](int, int, int& goals1, int& goals2) { goals1 = goals2 = 0; };
}

void PrepareMatch(Match& m, const MatchSetup& setup, const std::function<void(Match&)>& schedule) {
    if (setup.seed)
        SetRandomSeed(m.Rng, *setup.seed);
    else
        UseClockSeed(m.Rng);
    CreateFlow(m);
    if (schedule) schedule(m);
    DeclareMatch(m, setup.host);
    NameUserTeam(m, setup.userTeam);
    DeclareSquads(m, setup.squads[0], setup.squads[1]);
    SetScript(m, setup.script);
}

void StartMatch(Match& m, const MatchSetup& setup, FlowObserver& o) {
    PrepareMatch(m, setup);
    ShowMatch(m, o);
}

Phase PhaseOf(const Match& m) {
    if (m.Flow.closed) return Phase::Closed;
    if (m.MatchEvent == meEnded) return Phase::WalkedOff;
    if (!m.WatchMatch) return Phase::Play;
    if (m.MatchEvent == meWalkOn || m.PlayPhase == ppWalkOn) return Phase::WalkOn;
    if (m.CompetitionMode == cmCupExtra) return Phase::ExtraTime;
    return Phase::Play;
}

MatchResult ResultOf(const Match& m) {
    MatchResult r;
    r.closed = m.Flow.closed;
    if (!r.closed) return r;
    r.finalGoals1 = m.FinalGoals1;
    r.finalGoals2 = m.FinalGoals2;
    r.decidedGoals1 = m.Goals1;
    r.decidedGoals2 = m.Goals2;
    const bool cup = m.CompetitionMode != cmLeague;
    const int g1 = cup ? m.Goals1 : m.FinalGoals1;
    const int g2 = cup ? m.Goals2 : m.FinalGoals2;
    r.winner = g1 > g2 ? 1 : g2 > g1 ? 2 : 0;
    r.providerRequests = m.Flow.providerRequests;
    // The closing asks the provider only for a league match closed before minute 90 and for
    // a cup match not yet decided, so its requests tell the three endings apart.
    r.endedBy = r.providerRequests == 0 ? MatchEnd::Finished : cup ? MatchEnd::DecidedOnClosing : MatchEnd::ClosedEarly;
    r.minute = m.MatchMinute;
    r.walkedOff = m.MatchEvent == meEnded;
    return r;
}

MatchDriver::MatchDriver(ResultProvider provider, FlowObserver* next)
    : RelayObserver(next), provider_(std::move(provider)) {}

MatchDriver::MatchDriver(DriveState& kept, ResultProvider provider, FlowObserver* next)
    : RelayObserver(next), state_(&kept), provider_(std::move(provider)) {}

void MatchDriver::Prepare(Match& m, const MatchSetup& setup) {
    PrepareMatch(m, setup, [this](Match& match) { Schedule(match); });
}

void MatchDriver::Start(Match& m, const MatchSetup& setup) {
    Prepare(m, setup);
    ShowMatch(m, Front());
}

void MatchDriver::UseClosingRule(int closeAt) {
    rule_ = true;
    if (!state_->closeScheduled) state_->closeAt = closeAt;
}

void MatchDriver::AdvanceTo(Match& m, Millis t) { kestrava::AdvanceTo(m, Front(), t); }

void MatchDriver::RunUntilIdle(Match& m) { kestrava::RunUntilIdle(m, Front()); }

void MatchDriver::RunToEnd(Match& m, int closeAt) {
    UseClosingRule(closeAt);
    RunUntilIdle(m);
}

void MatchDriver::AdvanceToMinute(Match& m, int minute) {
    FlowObserver& o = Front();
    while (FlowRunning(m) && m.WatchMatch && m.MatchEvent != meEnded && m.Flow.shownMinute < minute &&
           !m.Time.Empty() && !o.Interrupted())
        RunNext(m, o);
}

void MatchDriver::ApplyClosingRule(Match& m) {
    if (!rule_ || state_->closeScheduled) return;
    // A replayed match closes where its file says: a cup match's extra time long after its
    // closing minute, a match nobody watches whenever its host closed it (a window waits).
    const bool fileCloses = state_->closeAt == 0 && ScriptCloseToCome(m);
    if (fileCloses || !CloseDue(m, state_->closeAt)) return;
    state_->closeScheduled = true;
    m.Time.RunAt(m.Time.Now(), CloseByRule);
}

void MatchDriver::TickMoved(Match& m) {
    ApplyClosingRule(m);
    RelayObserver::TickMoved(m);
}

void MatchDriver::DriverAction(Match& m, int id) {
    if (id != CloseByRule) {
        RelayObserver::DriverAction(m, id);
        return;
    }
    if (m.Flow.closed) return;
    // The close picture cannot be reached while a banner is up: wait.
    if (m.Flow.bannerUp) {
        m.Time.RunAt(m.Time.Now() + TickMs, CloseByRule);
        return;
    }
    try {
        Close(m, false);
    } catch (...) {
        m.Time.RunAt(m.Time.Now(), CloseByRule);  // the close was undone: tried again
        throw;
    }
    state_->closedByDriver = true;
}

// Nothing is left to happen (the walk-off has ended and every timer has stopped): do what the
// user would do and close the match with its close picture. Only a drained timeline runs dry.
void MatchDriver::Idle(Match& m) { Close(m, false); }

void MatchDriver::ScriptedClose(Match& m, bool stop) {
    Close(m, stop);
    state_->closedByDriver = true;
}

void MatchDriver::Close(Match& m, bool stop) {
    Match before = m;
    try {
        if (stop)
            StopMatch(m, Front(), provider_);
        else
            kestrava::ClickClose(m, Front(), provider_);
    } catch (...) {
        m = std::move(before);
        throw;
    }
}

}  // namespace kestrava::view
