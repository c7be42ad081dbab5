// The match tick (Tick): draw the frame, advance the running animation, move the
// entities (walk-on, walk-off or play), then handle the one pending MatchEvent with its
// banner and restart set-up.
//
// One pending code is all the dispatcher has. The codes that the loop or the clock leave
// for the NEXT tick (walk-on 77, substitution 20, extra time 30, finish 100, walk-off 78)
// would be lost if that tick's ordinary step raised another event: losing them freezes or
// never ends the match, or (extra time) loses its banner. So such a code is held across the
// step: the other event is handled first, then the held code is put back and handled on a
// following tick. While a code is held the banner does not start the clock: the finish,
// once raised, is not followed by more minutes, and extra time's own banner starts it.
//
// A cup match the clock found decided at 90 can be levelled by a goal handled before its
// finish (the finish is held behind it). Level when its finish is handled, it goes into
// extra time as a match level at 90 does, so a cup result is never a draw.
//
// The user raises one code too, the substitution, between two ticks. It never replaces a
// code that is pending: behind the walk-on, extra time or another substitution it waits
// until play is open again; after the finish it is dropped.
#include <utility>

#include <QString>

#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/steering.h"
#include "engine/tick.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"

namespace kestrava {

namespace {

// Codes that are set for the following tick and must survive an event raised in it.
bool IsHeldCode(int code) {
    return code == meWalkOn || code == meSubstitution || code == meExtraTime || code == meFinish || code == meWalkOff;
}

// From the finish on, the match is over for a substitution.
bool FinishRaised() {
    return CurrentMatch().MatchEvent == meFinish || CurrentMatch().MatchEvent == meWalkOff ||
           CurrentMatch().MatchEvent == meEnded || CurrentMatch().PlayPhase == ppWalkOff;
}

// One step of the walk-on or walk-off for all 22 players; shows how many are still walking
// and tells whether the last of them has arrived while the loop waits for the walk.
bool StepWalk(int walkState, widgets::Label& counter) {
    int walking = 0;
    for (int i = 1; i <= 22; ++i) {
        if (walkState == wsWalkOn)
            WalkOnStep(CurrentMatch(), i);
        else
            WalkOffStep(CurrentMatch(), i);
    }
    for (int i = 1; i <= 22; ++i)
        if (CurrentMatch().WalkState[i] == walkState) ++walking;
    counter.SetCaption(QString::number(walking));
    return walking == 0 && CurrentMatch().MatchEvent == meWaitWalk;
}

}  // namespace

void MatchScreen::RaiseSubstitution(int listPosition) {
    if (FinishRaised()) {
        waitingSubOut_ = 0;
    } else if (CurrentMatch().MatchEvent == mePlay && waitingSubOut_ == 0) {
        CurrentMatch().SubOutIndex = listPosition;
        CurrentMatch().MatchEvent = meSubstitution;
    } else {
        waitingSubOut_ = listPosition;
    }
}

void MatchScreen::Tick() {
    // A substitution that waited behind another code goes ahead once play is open again, as
    // if it had been confirmed just now.
    if (waitingSubOut_ != 0 && CurrentMatch().MatchEvent == mePlay && CurrentMatch().PlayPhase == ppOpen) {
        CurrentMatch().SubOutIndex = std::exchange(waitingSubOut_, 0);
        CurrentMatch().MatchEvent = meSubstitution;
    }
    const int held = IsHeldCode(CurrentMatch().MatchEvent) ? CurrentMatch().MatchEvent : mePlay;

    // 1. The frame as everything stands now.
    DrawFrame();

    // 2. Running animation 1..6.
    CurrentMatch().AnimFrame = CurrentMatch().AnimFrame + 1;
    if (CurrentMatch().AnimFrame == 7) CurrentMatch().AnimFrame = 1;

    // 3. Movement.
    if (CurrentMatch().WatchMatch && CurrentMatch().PlayPhase == ppWalkOn) {
        if (StepWalk(wsWalkOn, *walkCounter)) {
            CurrentMatch().MatchEvent = meStart;
            CurrentMatch().PlayPhase = ppOpen;
            CurrentMatch().BallHolder = 0;
            RandomizeVelocities(CurrentMatch());
        }
    } else if (CurrentMatch().WatchMatch && CurrentMatch().PlayPhase == ppWalkOff) {
        if (StepWalk(wsWalkOff, *walkCounter)) {
            CurrentMatch().MatchEvent = meEnded;
            CurrentMatch().PlayPhase = ppOpen;
            CurrentMatch().BallHolder = 0;
        }
    } else if (CurrentMatch().WatchMatch) {
        StepAll(CurrentMatch());
    }

    if (OnTickMoved) OnTickMoved();

    // 4. Dispatch. A held code replaced by this tick's step comes back after the other event.
    const int event = CurrentMatch().MatchEvent;
    const bool replaced = held != mePlay && event != held;
    DispatchEvent(event, replaced ? held : mePlay);
}

void MatchScreen::ShowBanner(const QString& text, bool stopClock) {
    eventBanner->word->SetCaption(text);
    tickTimer.SetEnabled(false);
    if (stopClock) clockTimer.SetEnabled(false);
}

void MatchScreen::ResumeAfterBanner(int nextEvent) {
    tickTimer.SetEnabled(true);
    // With a held code still to come the clock is not ours to start: before the walk-on has
    // ended the match has not begun, a substitution stops it anyway, extra time's banner
    // starts it itself, and once the finish is raised the match is over and the clock stays
    // at 90.
    if (nextEvent == mePlay) clockTimer.SetEnabled(true);
}

void MatchScreen::DispatchEvent(int event, int nextEvent) {
    // The finish of a cup match that a goal has levelled since the clock raised it: extra
    // time instead, set as the clock sets it for a match level at 90 (the clock, stopped at
    // 90, starts again after extra time's banner).
    if (event == meFinish && CurrentMatch().CompetitionMode > cmLeague &&
        DisplayedGoals(CurrentMatch(), 1) == DisplayedGoals(CurrentMatch(), 2)) {
        CurrentMatch().MatchMinute = 91;
        clock->SetCaption(ClockText(CurrentMatch().MatchMinute));
        CurrentMatch().CompetitionMode = cmCupExtra;
        event = meExtraTime;
    }
    switch (event) {
    case meStart:
        ShowBanner(QStringLiteral("Старт"), false);
        eventBanner->ShowModal();
        tickTimer.SetEnabled(true);
        CurrentMatch().MatchEvent = nextEvent;
        clockTimer.SetEnabled(true);
        CurrentMatch().MatchMinute = 0;
        statisticsLink->SetVisible(true);
        substitutionsLink->SetVisible(waitingSubOut_ == 0);  // one substitution at a time
        break;

    case meGoal:
        hostHooks->PlayEffect(QStringLiteral("Goal"), true);
        ShowBanner(QStringLiteral("Гол"), true);
        eventBanner->ShowModal();
        ResumeAfterBanner(nextEvent);
        CallOutScore(DisplayedGoals(CurrentMatch(), 1));
        callOutTimer.SetEnabled(true);
        CurrentMatch().MatchEvent = nextEvent;
        break;

    case meFreeKickTo2:
    case meFreeKickTo1:
    case mePenaltyTo2:
    case mePenaltyTo1:
    case meCornerTo1:
    case meCornerTo2:
    case meGoalKickTo2:
    case meGoalKickTo1: {
        const bool penalty = event == mePenaltyTo1 || event == mePenaltyTo2;
        const bool corner = event == meCornerTo1 || event == meCornerTo2;
        const bool freeKick = event == meFreeKickTo1 || event == meFreeKickTo2;
        ShowBanner(penalty    ? QStringLiteral("Пенальти")
                   : corner   ? QStringLiteral("Угловой")
                   : freeKick ? QStringLiteral("Штрафной")
                              : QStringLiteral("От ворот"),
                   true);
        SetupForEvent(CurrentMatch(), event);
        eventBanner->ShowModal();
        ResumeAfterBanner(nextEvent);
        CurrentMatch().MatchEvent = nextEvent;
        break;
    }

    case meSubstitution:
        ShowBanner(QStringLiteral("Замена"), true);
        eventBanner->ShowModal();
        CurrentMatch().PlayPhase = ppSubWalkOut;
        CurrentMatch().BallHolder = SubstitutedEntity(CurrentMatch(), CurrentMatch().SubOutIndex);
        CurrentMatch().Entities[CurrentMatch().BallHolder].SavedX =
            CurrentMatch().Entities[CurrentMatch().BallHolder].X;  // the point he walks back to
        CurrentMatch().Entities[CurrentMatch().BallHolder].SavedY =
            CurrentMatch().Entities[CurrentMatch().BallHolder].Y;
        tickTimer.SetEnabled(true);  // the clock waits until he is back
        CurrentMatch().MatchEvent = nextEvent;
        break;

    case meExtraTime:
        ShowBanner(QStringLiteral("Дополнительно"), true);
        eventBanner->ShowModal();
        ResumeAfterBanner(nextEvent);
        CurrentMatch().MatchEvent = nextEvent;
        break;

    case meWalkOn:
        for (int i = 1; i <= 22; ++i) {
            CurrentMatch().Entities[i].SavedX = CurrentMatch().Entities[i].X;
            CurrentMatch().Entities[i].SavedY = CurrentMatch().Entities[i].Y;
            CurrentMatch().Entities[i].X = TunnelX;
            CurrentMatch().Entities[i].Y = TunnelY;
            CurrentMatch().WalkState[i] = wsWalkOn;
        }
        CurrentMatch().PlayPhase = ppWalkOn;
        CurrentMatch().MatchEvent = meWaitWalk;
        break;

    case meWalkOff:
        for (int i = 1; i <= 22; ++i) {
            CurrentMatch().Entities[i].SavedX = TunnelX;
            CurrentMatch().Entities[i].SavedY = TunnelY;
            CurrentMatch().WalkState[i] = wsWalkOff;
        }
        CurrentMatch().PlayPhase = ppWalkOff;
        CurrentMatch().MatchEvent = meWaitWalk;
        break;

    case meFinish:
        waitingSubOut_ = 0;                          // too late for it now
        ShowBanner(QStringLiteral("Финиш"), false);  // the clock has stopped itself
        eventBanner->ShowModal();
        substitutionsLink->SetVisible(false);
        tickTimer.SetEnabled(true);
        CurrentMatch().MatchEvent = meWalkOff;
        if (CurrentMatch().CompetitionMode > cmLeague) CurrentMatch().CompetitionMode = cmCupDecided;
        break;

    case meEnded:
        tickTimer.SetEnabled(false);
        substitutionsLink->SetVisible(false);
        if (CurrentMatch().CompetitionMode > cmLeague) CurrentMatch().CompetitionMode = cmCupDecided;
        break;

    default:  // mePlay, meWaitWalk and anything unknown: nothing to do
        if (nextEvent != mePlay) CurrentMatch().MatchEvent = nextEvent;
        break;
    }
}

}  // namespace kestrava
