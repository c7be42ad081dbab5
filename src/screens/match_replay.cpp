// Looking back at the match from the match screen: the keys that rewind, jump between
// moments, show the last goal again and return to live, and the pace steps that play the
// past forward. The past comes from the time machine (engine/time_machine.h), which replays
// the match from a kept copy; the live match stands meanwhile and is never touched.
#include <QKeyEvent>

#include <algorithm>

#include "screens/event_banner.h"
#include "screens/match_figures.h"
#include "screens/match_screen.h"
#include "screens/statistics_screen.h"
#include "screens/substitution_screen.h"
#include "widgets/colours.h"

namespace kestrava {

namespace {
constexpr Millis kStepBackMs = 10'000;     // Left and Right
constexpr Millis kBeforeMomentMs = 3'000;  // PageUp and PageDown land this long before the moment
constexpr Millis kBeforeGoalMs = 6'000;    // R starts this long before the goal ...
constexpr Millis kBannerMs = 2'000;        // ... and ends with its banner
// R, or the same key on a Russian layout.
bool IsReplayGoalKey(int key) { return key == Qt::Key_R || key == 0x041A; }
}  // namespace

Millis MatchScreen::ViewTime() const { return viewTime_ ? *viewTime_ : (match_ ? match_->Time.Now() : 0); }

void MatchScreen::SeekTo(Millis time) {
    if (!match_) return;
    const Millis live = match_->Time.Now();
    if (time >= live) {
        ReturnToLive();
        return;
    }
    if (!viewTime_) {
        replayStep_ = TickMs;
        replayEnd_.reset();
        if (eventBanner && eventBanner->Showing()) eventBanner->hide();  // the live banner waits
    }
    viewTime_ = std::max<Millis>(0, time);
    const Match& view = timeMachine_.At(*match_, *viewTime_);
    viewGoals_ = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    ShowView();
}

void MatchScreen::ReturnToLive() {
    if (!viewTime_) return;
    viewTime_.reset();
    replayEnd_.reset();
    replayStep_ = TickMs;
    if (match_ && match_->Flow.bannerUp && eventBanner && eventBanner->Showing()) eventBanner->show();
    ShowView();
}

void MatchScreen::ReplayLastGoal() {
    if (!match_) return;
    const Millis now = ViewTime();
    std::optional<MatchMoment> goal;
    for (const MatchMoment& moment : TimeMachine::Moments(*match_))
        if (moment.kind == MatchEventKind::Goal && moment.time <= now) goal = moment;
    if (!goal) return;
    const Millis end = goal->time + kBannerMs;
    SeekTo(goal->time - kBeforeGoalMs);
    if (!viewTime_) return;
    replayStep_ = TickMs / 2;  // half speed
    replayEnd_ = end;
}

// One pace step while looking back: the view plays on; it is live again once it has caught
// up (or R's goal has had its banner).
void MatchScreen::StepReplay() {
    *viewTime_ += replayStep_;
    if ((replayEnd_ && *viewTime_ >= *replayEnd_) || *viewTime_ >= match_->Time.Now()) {
        ReturnToLive();
        return;
    }
    const Match& view = timeMachine_.At(*match_, *viewTime_);
    const int goals = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    if (goals > viewGoals_ && ReplaySound) ReplaySound(QStringLiteral("Goal"));  // a goal seen again is heard again
    viewGoals_ = goals;
    ShowView();
}

// The clock, the score, the frame and the caption of what is shown: the past while looking
// back, the live match otherwise.
void MatchScreen::ShowView() {
    const Match& shown = viewTime_ ? timeMachine_.At(*match_, *viewTime_) : *match_;
    clock->SetCaption(ClockText(shown.Flow.shownMinute));
    scoreTeam1->SetCaption(QString::number(DisplayedGoals(shown, 1)));
    scoreTeam2->SetCaption(QString::number(DisplayedGoals(shown, 2)));
    if (viewTime_) {
        QString text = QStringLiteral("Повтор");
        if (shown.Flow.bannerUp) text += QStringLiteral(": ") + QString::fromStdString(shown.Flow.bannerWord);
        replayCaption->SetCaption(text);
    }
    replayCaption->SetVisible(viewTime_.has_value());
    DrawFrame();
}

bool MatchScreen::ReplayKey(int key) {
    const bool rewindKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
                           key == Qt::Key_PageUp || key == Qt::Key_PageDown || IsReplayGoalKey(key);
    if (!rewindKey || !match_ || !match_->WatchMatch) return false;
    // On a side screen these keys belong to its lists.
    if ((statisticsScreen && statisticsScreen->Showing()) || (substitutionScreen && substitutionScreen->Showing()))
        return false;
    const Millis now = ViewTime();
    switch (key) {
    case Qt::Key_Left: SeekTo(now - kStepBackMs); break;
    case Qt::Key_Right:
        if (viewTime_) SeekTo(now + kStepBackMs);
        break;
    case Qt::Key_Home: SeekTo(0); break;
    case Qt::Key_End: ReturnToLive(); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const std::vector<MatchMoment> moments = TimeMachine::Moments(*match_);
        const MatchMoment* moment = key == Qt::Key_PageUp
                                        ? TimeMachine::MomentBefore(moments, now + kBeforeMomentMs - 1)
                                        : TimeMachine::MomentAfter(moments, now + kBeforeMomentMs);
        if (key == Qt::Key_PageDown && !moment)
            ReturnToLive();
        else if (moment)
            SeekTo(moment->time - kBeforeMomentMs);
        break;
    }
    default: ReplayLastGoal(); break;
    }
    return true;
}

void MatchScreen::CreateReplayCaption() {
    replayCaption = widgets::NewLabel(this, "replayCaption", 152, 160, 300, 20, QString(), 17, true, widgets::clYellow);
    replayCaption->SetVisible(false);
}

}  // namespace kestrava
