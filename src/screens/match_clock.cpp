// The match clock (ClockTick: one match minute per second of running play, the finish at
// 90 or extra time in a level cup match, the possession sample) and the score call-outs
// after a goal (CallOutScore now for team 1, CallOutTick 800 ms later for team 2).
#include <QString>

#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
#include "screens/match_screen.h"

namespace kestrava {

void MatchScreen::ClockTick() {
    CurrentMatch().MatchMinute = CurrentMatch().MatchMinute + 1;
    clock->SetCaption(ClockText(CurrentMatch().MatchMinute));
    if (CurrentMatch().MatchMinute == 90) {
        if (CurrentMatch().CompetitionMode == cmLeague) {
            CurrentMatch().MatchEvent = meFinish;
            clockTimer.SetEnabled(false);
        } else if (DisplayedGoals(CurrentMatch(), 1) != DisplayedGoals(CurrentMatch(), 2)) {
            CurrentMatch().MatchEvent = meFinish;
            CurrentMatch().CompetitionMode = cmCupDecided;
            clockTimer.SetEnabled(false);
        } else {
            CurrentMatch().MatchMinute = 91;
            clock->SetCaption(QStringLiteral("91:00"));
            CurrentMatch().MatchEvent = meExtraTime;
            CurrentMatch().CompetitionMode = cmCupExtra;
        }
    }
    for (int i = 1; i <= 11; ++i)
        if (CurrentMatch().Entities[i].HasBall) CurrentMatch().Possession1 = CurrentMatch().Possession1 + 1;
    for (int i = 12; i <= 22; ++i)
        if (CurrentMatch().Entities[i].HasBall) CurrentMatch().Possession2 = CurrentMatch().Possession2 + 1;
}

void MatchScreen::CallOutScore(int goals) {
    if (goals >= 0 && goals <= 8) hostHooks->PlayEffect(QString::number(goals), true);
}

void MatchScreen::CallOutTick() {
    CallOutScore(DisplayedGoals(CurrentMatch(), 2));
    callOutTimer.SetEnabled(false);
}

}  // namespace kestrava
