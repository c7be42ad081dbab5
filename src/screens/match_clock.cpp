// The match clock (Timer2Timer: one match minute per second of running play, the finish at
// 90 or extra time in a level cup match, the possession sample) and the score call-outs
// after a goal (CallOutScore now for team 1, Timer3Timer 800 ms later for team 2).
#include <QString>

#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
#include "screens/match_screen.h"

namespace kestrava {

void TForm10::Timer2Timer() {
    CurrentMatch().MatchMinute = CurrentMatch().MatchMinute + 1;
    LblTimer->SetCaption(ClockText(CurrentMatch().MatchMinute));
    if (CurrentMatch().MatchMinute == 90) {
        if (CurrentMatch().CompetitionMode == cmLeague) {
            CurrentMatch().MatchEvent = meFinish;
            Timer2.SetEnabled(false);
        } else if (DisplayedGoals(CurrentMatch(), 1) != DisplayedGoals(CurrentMatch(), 2)) {
            CurrentMatch().MatchEvent = meFinish;
            CurrentMatch().CompetitionMode = cmCupDecided;
            Timer2.SetEnabled(false);
        } else {
            CurrentMatch().MatchMinute = 91;
            LblTimer->SetCaption(QStringLiteral("91:00"));
            CurrentMatch().MatchEvent = meExtraTime;
            CurrentMatch().CompetitionMode = cmCupExtra;
        }
    }
    for (int i = 1; i <= 11; ++i)
        if (CurrentMatch().Entities[i].HasBall) CurrentMatch().Possession1 = CurrentMatch().Possession1 + 1;
    for (int i = 12; i <= 22; ++i)
        if (CurrentMatch().Entities[i].HasBall) CurrentMatch().Possession2 = CurrentMatch().Possession2 + 1;
}

void TForm10::CallOutScore(int goals) {
    if (goals >= 0 && goals <= 8) fmMainMenu->PlayEffect(QString::number(goals), true);
}

void TForm10::Timer3Timer() {
    CallOutScore(DisplayedGoals(CurrentMatch(), 2));
    Timer3.SetEnabled(false);
}

}  // namespace kestrava
