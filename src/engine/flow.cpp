// The flow of a match: the tick, the clock, the call-out and the banner on the match's
// timeline, the dispatcher with its held codes and banner rests, and the hand-back.
#include "flow.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "closing_rule.h"
#include "restarts.h"
#include "rules.h"
#include "steering.h"
#include "tactics.h"
#include "tick.h"

namespace kestrava {

namespace {

// The team of the substitution raised: the host's named team, else the user's.
int SubstitutionTeam(const Match& m) { return m.Flow.subTeam != 0 ? m.Flow.subTeam : UserTeam(m); }

constexpr int ClockMs = 1000;
constexpr int CallOutMs = 800;
constexpr int BannerMs = 2000;

// Codes that are set for the following tick and must survive an event raised in it.
bool IsHeldCode(int code) {
    return code == meWalkOn || code == meSubstitution || code == meExtraTime || code == meFinish || code == meWalkOff;
}

// From the finish on, the match is over for a substitution.
bool FinishRaised(const Match& m) {
    return m.MatchEvent == meFinish || m.MatchEvent == meWalkOff || m.MatchEvent == meEnded || m.PlayPhase == ppWalkOff;
}

void ShowLink(Match& m, FlowObserver& o, FlowLink link, bool visible) {
    (link == FlowLink::Statistics ? m.Flow.statisticsLink : m.Flow.substitutionsLink) = visible;
    o.LinkShown(link, visible);
}

void ShowClock(Match& m, FlowObserver& o, int minute) {
    m.Flow.shownMinute = minute;
    o.ClockShown(minute);
}

void CallOutScore(FlowObserver& o, int goals) {
    if (goals >= 0 && goals <= 8) o.Effect(std::to_string(goals));
}

// The frame as everything stands now. During a watched walk-on the drawing makes each
// walker the designated player in turn, and BallHolder keeps the last one: the match
// depends on that, so it is done whether or not anyone draws the frame.
void FrameStep(Match& m, FlowObserver& o) {
    if (m.WatchMatch && m.PlayPhase == ppWalkOn) DesignateWalkers(m);
    o.FrameDue(m);
}

// One step of the walk-on or walk-off for all 22 players; tells whether the last of them
// has arrived while the flow waits for the walk.
bool StepWalk(Match& m, FlowObserver& o, int walkState) {
    for (int i = 1; i <= 22; ++i) {
        if (walkState == wsWalkOn)
            WalkOnStep(m, i);
        else
            WalkOffStep(m, i);
    }
    int walking = 0;
    for (int i = 1; i <= 22; ++i)
        if (m.WalkState[i] == walkState) ++walking;
    m.Flow.walking = walking;
    o.WalkCounter(walking);
    return walking == 0 && m.MatchEvent == meWaitWalk;
}

// Play between the walks, with what the screen answers: a goal shown, a substitution walk
// ended (the substitutions link again only when none waits; the clock goes on).
void StepPlay(Match& m, FlowObserver& o) {
    const int shown1 = m.ShownGoals1;
    const int shown2 = m.ShownGoals2;
    const int walksEnded = m.SubstitutionWalksEnded;
    StepAll(m);
    if (m.ShownGoals1 != shown1) o.GoalsShown(1);
    if (m.ShownGoals2 != shown2) o.GoalsShown(2);
    if (m.SubstitutionWalksEnded != walksEnded) {
        ShowLink(m, o, FlowLink::Substitutions, m.Flow.waitingSubstitutions.empty());
        m.Time.SetEnabled(ClockTimer, true);
        o.SubstitutionWalkEnded();
    }
}

void ShowBanner(Match& m, FlowObserver& o, const char* word, bool stopClock, int event, int nextEvent) {
    m.Time.SetEnabled(TickTimer, false);
    if (stopClock) m.Time.SetEnabled(ClockTimer, false);
    m.Flow.bannerUp = true;
    m.Flow.bannerWord = word;
    m.Flow.bannerEvent = event;
    m.Flow.bannerNextEvent = nextEvent;
    // Arming an armed timer does not restart it: a banner raised before the timer's first
    // tick closes at that tick.
    m.Time.SetEnabled(BannerTimer, true);
    m.Flow.bannerUntil = m.Time.Due(BannerTimer);
    o.BannerShown(m.Flow.bannerWord);
}

void ResumeAfterBanner(Match& m, int nextEvent) {
    m.Time.SetEnabled(TickTimer, true);
    // With a held code still to come the clock is not ours to start: before the walk-on has
    // ended the match has not begun, a substitution stops it anyway, extra time's banner
    // starts it itself, and once the finish is raised the match is over and the clock stays
    // at 90.
    if (nextEvent == mePlay) m.Time.SetEnabled(ClockTimer, true);
}

bool IsSetPiece(int event) {
    switch (event) {
    case meFreeKickTo2:
    case meFreeKickTo1:
    case mePenaltyTo2:
    case mePenaltyTo1:
    case meCornerTo1:
    case meCornerTo2:
    case meGoalKickTo2:
    case meGoalKickTo1: return true;
    default: return false;
    }
}

const char* SetPieceWord(int event) {
    if (event == mePenaltyTo1 || event == mePenaltyTo2) return "Пенальти";
    if (event == meCornerTo1 || event == meCornerTo2) return "Угловой";
    if (event == meFreeKickTo1 || event == meFreeKickTo2) return "Штрафной";
    return "От ворот";
}

// Team 1 or 2 a set piece is given to.
int SetPieceTeam(int event) {
    return event == meFreeKickTo1 || event == mePenaltyTo1 || event == meCornerTo1 || event == meGoalKickTo1 ? 1 : 2;
}

// The events the dispatcher makes happen, recorded as it handles them (a set piece as it is
// given: a foul the ball's step overrides in the same tick never comes to be). A substitution
// swaps the two players on the team sheet now, as it takes effect.
void RecordDispatched(Match& m, int event) {
    switch (event) {
    case meStart: RecordEvent(m, MatchEventKind::Kickoff); break;
    case mePenaltyTo1:
    case mePenaltyTo2: RecordEvent(m, MatchEventKind::Penalty, SetPieceTeam(event), m.BallHolder); break;
    case meFreeKickTo1:
    case meFreeKickTo2: RecordEvent(m, MatchEventKind::FreeKick, SetPieceTeam(event), m.BallHolder); break;
    case meCornerTo1:
    case meCornerTo2: RecordEvent(m, MatchEventKind::Corner, SetPieceTeam(event)); break;
    case meGoalKickTo1:
    case meGoalKickTo2: RecordEvent(m, MatchEventKind::GoalKick, SetPieceTeam(event)); break;
    case meSubstitution: {
        const auto row = static_cast<std::size_t>(std::clamp(m.SubOutIndex, 1, TeamSheet::PitchRows) - 1);
        const auto bench = static_cast<std::size_t>(std::clamp(m.Flow.subBenchRow, 1, TeamSheet::BenchRows) - 1);
        const int team = SubstitutionTeam(m);
        const int entity = team == 2 ? static_cast<int>(row) + 12 : static_cast<int>(row) + 1;
        int off = 0;
        int on = 0;
        if (team == UserTeam(m)) {
            off = m.Sheet.pitch[row];
            on = m.Sheet.bench[bench];
            std::swap(m.Sheet.pitch[row], m.Sheet.bench[bench]);
        } else {
            // The other team's list numbers are its members' places in its squad, 1.. (pitch
            // list first): the rows themselves until it makes a substitution.
            const TeamPlayers& lineup = m.Players.team[static_cast<std::size_t>(team - 1)];
            off = lineup.pitch[row] + 1;
            on = bench < lineup.benchCount ? lineup.bench[bench] + 1 : 0;
        }
        SubstitutePlayers(m, team, static_cast<int>(row) + 1, static_cast<int>(bench) + 1);
        MatchEventRecord& e = RecordEvent(m, MatchEventKind::Substitution, team, entity);
        e.off = off;
        e.on = on;
        break;
    }
    case meExtraTime: RecordEvent(m, MatchEventKind::ExtraTime); break;
    case meFinish: RecordEvent(m, MatchEventKind::Finish); break;
    case meEnded:
        // A stopped tick that is started again handles the end again; it ended once.
        if (m.Events.empty() || m.Events.back().kind != MatchEventKind::WalkOffEnded)
            RecordEvent(m, MatchEventKind::WalkOffEnded);
        break;
    default: break;
    }
}

// What the dispatcher does once the banner of `event` has gone.
void BannerRest(Match& m, FlowObserver& o, int event, int nextEvent) {
    if (event == meStart) {
        m.Time.SetEnabled(TickTimer, true);
        m.MatchEvent = nextEvent;
        m.Time.SetEnabled(ClockTimer, true);
        m.MatchMinute = 0;
        ShowLink(m, o, FlowLink::Statistics, true);
        ShowLink(m, o, FlowLink::Substitutions, m.Flow.waitingSubstitutions.empty());  // one at a time
    } else if (event == meGoal) {
        ResumeAfterBanner(m, nextEvent);
        CallOutScore(o, DisplayedGoals(m, 1));
        m.Time.SetEnabled(CallOutTimer, true);
        m.MatchEvent = nextEvent;
    } else if (IsSetPiece(event) || event == meExtraTime) {
        ResumeAfterBanner(m, nextEvent);
        m.MatchEvent = nextEvent;
    } else if (event == meSubstitution) {
        m.PlayPhase = ppSubWalkOut;
        m.BallHolder = SubstitutionTeam(m) == 2 ? m.SubOutIndex + 11 : m.SubOutIndex;
        Entity& walker = m.Entities[m.BallHolder];
        walker.SavedX = walker.X;  // the point he walks back to
        walker.SavedY = walker.Y;
        m.Time.SetEnabled(TickTimer, true);  // the clock waits until he is back
        m.MatchEvent = nextEvent;
    } else if (event == meFinish) {
        ShowLink(m, o, FlowLink::Substitutions, false);
        m.Time.SetEnabled(TickTimer, true);
        m.MatchEvent = meWalkOff;
        if (m.CompetitionMode > cmLeague) m.CompetitionMode = cmCupDecided;
    }
}

// Handles one pending event; `nextEvent` is what MatchEvent becomes afterwards (open play,
// or a held code that this tick's step displaced).
void DispatchEvent(Match& m, FlowObserver& o, int event, int nextEvent) {
    // The finish of a cup match that a goal has levelled since the clock raised it: extra
    // time instead, set as the clock sets it for a match level at 90 (the clock, stopped at
    // 90, starts again after extra time's banner).
    if (event == meFinish && m.CompetitionMode > cmLeague && DisplayedGoals(m, 1) == DisplayedGoals(m, 2)) {
        m.MatchMinute = 91;
        ShowClock(m, o, m.MatchMinute);
        m.CompetitionMode = cmCupExtra;
        event = meExtraTime;
    }
    RecordDispatched(m, event);
    switch (event) {
    case meStart: ShowBanner(m, o, "Старт", false, event, nextEvent); break;
    case meGoal:
        o.Effect("Goal");
        ShowBanner(m, o, "Гол", true, event, nextEvent);
        break;
    case meFreeKickTo2:
    case meFreeKickTo1:
    case mePenaltyTo2:
    case mePenaltyTo1:
    case meCornerTo1:
    case meCornerTo2:
    case meGoalKickTo2:
    case meGoalKickTo1:
        SetupForEvent(m, event);  // the players take their places, then the word shows
        ShowBanner(m, o, SetPieceWord(event), true, event, nextEvent);
        break;
    case meSubstitution: ShowBanner(m, o, "Замена", true, event, nextEvent); break;
    case meExtraTime: ShowBanner(m, o, "Дополнительно", true, event, nextEvent); break;
    case meWalkOn:
        for (int i = 1; i <= 22; ++i) {
            m.Entities[i].SavedX = m.Entities[i].X;
            m.Entities[i].SavedY = m.Entities[i].Y;
            m.Entities[i].X = TunnelX;
            m.Entities[i].Y = TunnelY;
            m.WalkState[i] = wsWalkOn;
        }
        m.PlayPhase = ppWalkOn;
        m.MatchEvent = meWaitWalk;
        break;
    case meWalkOff:
        for (int i = 1; i <= 22; ++i) {
            m.Entities[i].SavedX = TunnelX;
            m.Entities[i].SavedY = TunnelY;
            m.WalkState[i] = wsWalkOff;
        }
        m.PlayPhase = ppWalkOff;
        m.MatchEvent = meWaitWalk;
        break;
    case meFinish:
        m.Flow.waitingSubstitutions.clear();                 // too late for them now
        ShowBanner(m, o, "Финиш", false, event, nextEvent);  // the clock has stopped itself
        break;
    case meEnded:
        m.Time.SetEnabled(TickTimer, false);
        ShowLink(m, o, FlowLink::Substitutions, false);
        if (m.CompetitionMode > cmLeague) m.CompetitionMode = cmCupDecided;
        o.MatchEnded();
        break;
    default:  // mePlay, meWaitWalk and anything unknown: nothing to do
        if (nextEvent != mePlay) m.MatchEvent = nextEvent;
        break;
    }
}

}  // namespace

void Tick(Match& m, FlowObserver& o) {
    ++m.Flow.ticks;
    // The first substitution waiting its turn goes ahead once play is open again (after the
    // code it waited behind, or when the one before it has walked back), as if it had been
    // confirmed just now.
    if (!m.Flow.waitingSubstitutions.empty() && m.MatchEvent == mePlay && m.PlayPhase == ppOpen) {
        const WaitingSubstitution next = m.Flow.waitingSubstitutions.front();
        m.Flow.waitingSubstitutions.erase(m.Flow.waitingSubstitutions.begin());
        m.SubOutIndex = next.pitchRow;
        m.Flow.subBenchRow = next.benchRow;
        m.Flow.subTeam = next.team;
        m.MatchEvent = meSubstitution;
    }
    const int held = IsHeldCode(m.MatchEvent) ? m.MatchEvent : mePlay;
    // A match nobody watches has nothing more to happen once its first tick has put the
    // players in the tunnel, which nothing ends: this tick draws the frame with the ball
    // alone, and then its tick stops, as a match's does after the walk-off.
    const bool idle = !m.WatchMatch && m.MatchEvent == meWaitWalk && m.PlayPhase == ppWalkOn;

    FrameStep(m, o);

    m.AnimFrame = m.AnimFrame + 1;  // running animation 1..6
    if (m.AnimFrame == 7) m.AnimFrame = 1;

    if (m.WatchMatch && m.PlayPhase == ppWalkOn) {
        if (StepWalk(m, o, wsWalkOn)) {
            m.MatchEvent = meStart;
            m.PlayPhase = ppOpen;
            m.BallHolder = 0;
            RandomizeVelocities(m);
        }
    } else if (m.WatchMatch && m.PlayPhase == ppWalkOff) {
        if (StepWalk(m, o, wsWalkOff)) {
            m.MatchEvent = meEnded;
            m.PlayPhase = ppOpen;
            m.BallHolder = 0;
        }
    } else if (m.WatchMatch) {
        StepPlay(m, o);
        FollowShot(m);
    }

    o.TickMoved(m);
    PlayScriptInTick(m, o);

    // A held code replaced by this tick's step comes back after the other event.
    const int event = m.MatchEvent;
    const bool replaced = held != mePlay && event != held;
    DispatchEvent(m, o, event, replaced ? held : mePlay);
    if (idle && m.MatchEvent == meWaitWalk) m.Time.SetEnabled(TickTimer, false);
}

// One match minute per second of running play; at 90 the finish, or extra time in a level
// cup match; and the possession sample.
void ClockTick(Match& m, FlowObserver& o) {
    m.MatchMinute = m.MatchMinute + 1;
    ShowClock(m, o, m.MatchMinute);
    if (m.MatchMinute == 90) {
        if (m.CompetitionMode == cmLeague) {
            m.MatchEvent = meFinish;
            m.Time.SetEnabled(ClockTimer, false);
        } else if (DisplayedGoals(m, 1) != DisplayedGoals(m, 2)) {
            m.MatchEvent = meFinish;
            m.CompetitionMode = cmCupDecided;
            m.Time.SetEnabled(ClockTimer, false);
        } else {
            m.MatchMinute = 91;
            ShowClock(m, o, 91);
            m.MatchEvent = meExtraTime;
            m.CompetitionMode = cmCupExtra;
        }
    }
    for (int i = 1; i <= 11; ++i)
        if (m.Entities[i].HasBall) m.Possession1 = m.Possession1 + 1;
    for (int i = 12; i <= 22; ++i)
        if (m.Entities[i].HasBall) m.Possession2 = m.Possession2 + 1;
}

void CallOutTick(Match& m, FlowObserver& o) {
    CallOutScore(o, DisplayedGoals(m, 2));
    m.Time.SetEnabled(CallOutTimer, false);
}

namespace {

void BannerTick(Match& m, FlowObserver& o) {
    m.Time.SetEnabled(BannerTimer, false);
    CloseBanner(m, o);
}

// A cup match still open at closing is decided here: the provider is asked for a result,
// each team raised to its displayed goals, until the two differ. A provider that never
// breaks the tie (the built-in one answers 0:0) would keep this asking forever, so it is
// asked at most CupDecisionRequests times; a tie left after that goes to team 1 by one goal.
// Team 1 is the side the host names first (the home side of the fixture); a fixed rule
// keeps the decision reproducible and both teams at or above their displayed goals.
// An answer out of the provider's range (ProviderGoalsTaken) is refused: ProviderAnswerRefused,
// before the request is counted. A request this match has had answered before (it is being
// played again) takes that answer.
void Ask(Match& m, const ResultProvider& provider, int& r1, int& r2) {
    const auto request = static_cast<std::size_t>(m.Flow.providerRequests);
    if (request < m.Flow.providerAnswers.size()) {
        ++m.Flow.providerRequests;
        r1 = m.Flow.providerAnswers[request].goals1;
        r2 = m.Flow.providerAnswers[request].goals2;
        return;
    }
    r1 = 0;
    r2 = 0;
    if (provider) provider(m.Team1Id, m.Team2Id, r1, r2);
    if (!ProviderGoalsTaken(r1, r2)) throw ProviderAnswerRefused(ProviderAnswerProblem(r1, r2));
    ++m.Flow.providerRequests;
    m.Flow.providerAnswers.push_back({r1, r2});
}

void DecideCup(Match& m, const ResultProvider& provider) {
    const int shown1 = DisplayedGoals(m, 1);
    const int shown2 = DisplayedGoals(m, 2);
    int r1 = 0;
    int r2 = 0;
    for (int request = 0; request < CupDecisionRequests && r1 == r2; ++request) {
        Ask(m, provider, r1, r2);
        r1 = std::max(r1, shown1);
        r2 = std::max(r2, shown2);
    }
    if (r1 == r2) ++r1;
    m.CompetitionMode = cmCupDecided;
    m.Goals1 = r1;
    m.Goals2 = r2;
}

// The hand-back and the end of everything that runs, however the closing came.
void CloseNow(Match& m, FlowObserver& o, const ResultProvider& provider) {
    m.Time.SetEnabled(TickTimer, false);
    m.Time.SetEnabled(ClockTimer, false);
    HandBack(m, provider);
    m.Flow.closed = true;
    RecordEvent(m, MatchEventKind::Closed);
    o.Closed();
}

}  // namespace

std::string ClockCaption(int minute) { return (minute < 10 ? "0" : "") + std::to_string(minute) + ":00"; }

void CreateFlow(Match& m) {
    m.Goals1 = 0;
    m.Goals2 = 0;
    m.ShownGoals1 = m.Goals1;
    m.ShownGoals2 = m.Goals2;
    m.CompetitionMode = cmLeague;
    m.Time.AddTimer(TickTimer, TickMs);
    m.Time.AddTimer(ClockTimer, ClockMs);
    m.Time.AddTimer(CallOutTimer, CallOutMs);
    m.Time.AddTimer(BannerTimer, BannerMs);
    // The banner's timer runs from the start, as it always has: its first tick finds no
    // banner up and stops itself.
    m.Time.SetEnabled(BannerTimer, true);
}

void ShowMatch(Match& m, FlowObserver& o) {
    m.Flow.shown = true;
    ShowClock(m, o, 0);
    ShowLink(m, o, FlowLink::Substitutions, true);
    ShowLink(m, o, FlowLink::Statistics, true);
    m.Time.SetEnabled(TickTimer, true);
    if (!m.WatchMatch) {
        ShowClock(m, o, 90);
        m.Time.SetEnabled(ClockTimer, false);
        ShowLink(m, o, FlowLink::Substitutions, false);
        ShowLink(m, o, FlowLink::Statistics, false);
    }
    FrameStep(m, o);
}

bool FlowRunning(const Match& m) { return m.Flow.bannerUp || (m.Flow.shown && !m.Flow.closed); }

namespace {

// Runs `step`, undoing it when a replay's close in it throws (see RunNext). The copy that
// undoes it is taken only while the script's close is due by `by`.
template <class F>
void AllOrNothing(Match& m, Millis by, F&& step) {
    const UserAction* close = ScriptCloseToCome(m);
    if (!close || close->at.time > by) {
        step();
        return;
    }
    Match before = m;
    try {
        step();
    } catch (...) {
        m = std::move(before);
        throw;
    }
}

void RunEntry(Match& m, FlowObserver& o) {
    // A replay's actions due before this entry come first; one may close the match or stop
    // the entry's timer.
    const Timeline::Entry next = m.Time.Next();
    PlayScriptBefore(m, o, m.Time.NextDue(), !next.timer || next.id >= FirstDriverTimer);
    // Closed by it, the match runs nothing more (a banner closed with it may have started the
    // tick again, as it does behind a closed window).
    if (!FlowRunning(m) || m.Time.Empty()) return;
    const Timeline::Entry entry = m.Time.PopNext();
    if (!entry.timer) {
        o.DriverAction(m, entry.id);
        return;
    }
    if (entry.id >= FirstDriverTimer) {
        o.DriverTimer(m, entry.id);
        return;
    }
    // Counted where user actions are placed among the match's own events.
    const Millis at = m.Time.Now();
    if (m.Flow.stepTime != at) {
        m.Flow.stepTime = at;
        m.Flow.stepsAtTime = 0;
    }
    ++m.Flow.stepsAtTime;
    m.Flow.inStep = true;
    switch (entry.id) {
    case TickTimer: Tick(m, o); break;
    case ClockTimer: ClockTick(m, o); break;
    case CallOutTimer: CallOutTick(m, o); break;
    case BannerTimer: BannerTick(m, o); break;
    default: break;
    }
    m.Flow.inStep = false;
}

}  // namespace

void RunNext(Match& m, FlowObserver& o) {
    AllOrNothing(m, m.Time.NextDue(), [&] { RunEntry(m, o); });
}

void AdvanceTo(Match& m, FlowObserver& o, Millis t) {
    while (FlowRunning(m) && !m.Time.Empty() && m.Time.NextDue() <= t) {
        RunNext(m, o);
        o.EntryRun(m);
        if (o.Interrupted()) return;
    }
    // A replay's actions that came after everything due by then, as a window's do, each at
    // its own time (a close at the end of a walk-off is recorded there, not at t).
    if (FlowRunning(m)) AllOrNothing(m, t, [&] { PlayScriptBefore(m, o, t); });
    m.Time.MoveTo(t);
}

void RunUntilIdle(Match& m, FlowObserver& o) {
    while (FlowRunning(m) && !o.Interrupted()) {
        if (m.Time.Empty()) {
            AllOrNothing(m, std::numeric_limits<Millis>::max(), [&] { PlayRestOfScript(m, o); });
            if (!FlowRunning(m)) return;
            if (!m.Time.Empty()) continue;
            o.Idle(m);
            if (!FlowRunning(m) || m.Time.Empty()) return;
            continue;
        }
        RunNext(m, o);
        o.EntryRun(m);
    }
}

bool ChangeTactic(Match& m, int team, int tactic) {
    if (m.Flow.closed || !SetTactic(m, team, tactic)) return false;
    m.Actions.done.push_back(UserAction::ChangeTactic(CurrentMoment(m), team, tactic));
    RecordEvent(m, MatchEventKind::Tactic, team).tactic = tactic;
    return true;
}

bool RaiseSubstitution(Match& m, int listPosition, int benchRow, int team) {
    // Rows the lists do not have name nobody (a match file is checked where it is read).
    if (team < 0 || team > 2) return false;
    if (team == UserTeam(m)) team = 0;
    // The bench is the substituting team's own: a squad with a short bench (or none) offers fewer rows.
    const int side = team == 0 ? UserTeam(m) : team;
    const int benchRows =
        std::min<int>(TeamSheet::BenchRows, m.Players.team[static_cast<std::size_t>(side - 1)].benchCount);
    if (listPosition < 1 || listPosition > TeamSheet::PitchRows || benchRow < 1 || benchRow > benchRows) return false;
    m.Actions.done.push_back(UserAction::Substitute(CurrentMoment(m), listPosition, benchRow, team));
    if (FinishRaised(m)) {
        m.Flow.waitingSubstitutions.clear();
        return false;
    }
    // One substitution at a time: behind another code, another substitution waiting or one
    // walking, it waits its turn.
    const bool walking = m.PlayPhase == ppSubWalkOut || m.PlayPhase == ppSubWalkBack;
    if (m.MatchEvent == mePlay && m.Flow.waitingSubstitutions.empty() && !walking) {
        m.SubOutIndex = listPosition;
        m.Flow.subBenchRow = benchRow;
        m.Flow.subTeam = team;
        m.MatchEvent = meSubstitution;
    } else {
        m.Flow.waitingSubstitutions.push_back({listPosition, benchRow, team});
    }
    return true;
}

bool SubstitutionWaiting(const Match& m) { return !m.Flow.waitingSubstitutions.empty(); }

void HandBack(Match& m, const ResultProvider& provider) {
    // A cup result is never handed back as a draw: also not when the match closes after a
    // goal levelled a match the clock had found decided at 90, before its finish was handled.
    if (m.CompetitionMode == cmCup || m.CompetitionMode == cmCupExtra ||
        (m.CompetitionMode == cmCupDecided && DisplayedGoals(m, 1) == DisplayedGoals(m, 2)))
        DecideCup(m, provider);
    m.FinalGoals1 = DisplayedGoals(m, 1);
    m.FinalGoals2 = DisplayedGoals(m, 2);
    // A league match closed early: the provider stands in for the minutes not played.
    if (m.MatchMinute < 90 && m.CompetitionMode == cmLeague) {
        int r1 = 0;
        int r2 = 0;
        Ask(m, provider, r1, r2);
        m.FinalGoals1 = std::max(m.FinalGoals1, r1);
        m.FinalGoals2 = std::max(m.FinalGoals2, r2);
    }
}

void CloseMatch(Match& m, FlowObserver& o, const ResultProvider& provider) {
    if (m.Flow.closed) return;
    m.Actions.done.push_back(UserAction::Stop(CurrentMoment(m)));
    CloseNow(m, o, provider);
}

void ClickClose(Match& m, FlowObserver& o, const ResultProvider& provider) {
    if (m.Flow.closed) return;
    m.Actions.done.push_back(UserAction::Close(CurrentMoment(m)));
    o.Effect("Click");
    CloseNow(m, o, provider);
}

void StopMatch(Match& m, FlowObserver& o, const ResultProvider& provider) {
    CloseMatch(m, o, provider);
    CloseBanner(m, o);
}

void FlowObserver::ScriptedClose(Match& m, bool stop) {
    if (stop)
        StopMatch(m, *this, {});
    else
        ClickClose(m, *this, {});
}

void CloseBanner(Match& m, FlowObserver& o) {
    if (!m.Flow.bannerUp) return;
    m.Flow.bannerUp = false;
    o.BannerHidden();
    BannerRest(m, o, m.Flow.bannerEvent, m.Flow.bannerNextEvent);
}

}  // namespace kestrava
