// What the watching actions do: the pause, the pace, the zoom and full screen, the sound,
// the tactic keys, Esc and its second, and looking back.
#include "view/watching.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "view/commentary.h"

#include "view/layouts.h"
#include "view/offers.h"
#include "view/texts.h"

namespace kestrava::view {

double NextSpeed(double speed, int direction) {
    constexpr double eps = 1e-9;
    if (direction > 0) {
        for (double step : kPaceSteps)
            if (step > speed + eps) return step;
        return std::max(speed, kPaceSteps[std::size(kPaceSteps) - 1]);
    }
    for (auto it = std::rbegin(kPaceSteps); it != std::rend(kPaceSteps); ++it)
        if (*it < speed - eps) return *it;
    return std::min(speed, kPaceSteps[0]);
}

void Watching::Watch(Match& m, ResultProvider provider) {
    // Figures still being worked out are another match's.
    worker_.CallOff();
    worker_.Wait();
    worker_.Take();
    match_ = &m;
    machine_ = TimeMachine(std::move(provider));
    futuresSeed_ = m.Rng.Seeded ? m.Rng.SeedValue
                                : FutureMix(static_cast<std::uint64_t>(
                                      std::chrono::system_clock::now().time_since_epoch().count()));
    figuresAsked_.reset();
    commentaryTold_.reset();
    UpdateLines();
}

void Watching::Follow() {
    if (match_) machine_.Follow(*match_);
}

bool Watching::PaceStep(FlowObserver& o) {
    if (!match_) return false;
    if (viewTime_) {
        StepReplay();
        return true;
    }
    AdvanceTo(*match_, o, match_->Time.Now() + TickMs);
    machine_.Follow(*match_);
    UpdateLines();
    return FlowRunning(*match_) && !match_->Time.Empty();
}

bool Watching::Apply(WatchAction action) {
    switch (action) {
    case WatchAction::None: return false;
    case WatchAction::Pause:
        if (!paused_ && match_ && !PauseWorks(*match_)) return false;
        SetPaused(!paused_);
        return true;
    case WatchAction::Faster:
    case WatchAction::Slower: {
        const double speed = NextSpeed(face_.Pace(), action == WatchAction::Faster ? 1 : -1);
        face_.SetPace(speed);
        face_.ShowCaption(PaceText(speed));
        return true;
    }
    case WatchAction::ZoomIn: face_.StepZoom(1); return true;
    case WatchAction::ZoomOut: face_.StepZoom(-1); return true;
    case WatchAction::FullScreen: face_.ToggleFullScreen(); return true;
    case WatchAction::Sound: {
        const std::optional<bool> on = face_.ToggleSound();
        if (!on) return false;
        face_.ShowCaption(std::string(SoundText(*on)));
        return true;
    }
    case WatchAction::Escape: Escape(); return true;
    case WatchAction::StepBack:
    case WatchAction::StepForward:
    case WatchAction::ToWalkOn:
    case WatchAction::ToLive:
    case WatchAction::PreviousMoment:
    case WatchAction::NextMoment:
    case WatchAction::ReplayGoal: return LookBack(action);
    case WatchAction::TacticStorm:
    case WatchAction::TacticAttack:
    case WatchAction::TacticDefence:
    case WatchAction::TacticFortress: ChangeTactic(TacticOfAction(action)); return true;
    case WatchAction::ChancesLine:
    case WatchAction::CommentaryLine:
        if (!face_.HasLines()) return false;
        ToggleLine(action == WatchAction::ChancesLine ? InfoLine::Chances : InfoLine::Commentary);
        return true;
    }
    return false;
}

// ---- The pause and Esc ------------------------------------------------------------------------

void Watching::SetPaused(bool paused) {
    if (paused == paused_ || (paused && match_ && !PauseWorks(*match_))) return;
    paused_ = paused;
    face_.HoldTime(paused);
    UpdateOverlay();
}

void Watching::UpdateOverlay() { face_.ShowOverlay(OverlayText(paused_, escArmed_), OverlayFontHeight(escArmed_)); }

// Esc answers the screen in front: a side screen closes as its own exit does. On the match
// screen Esc first leaves full screen, as it does in every desktop program. A running match
// is not ended by one stray Esc: the first asks (over the pitch) for a second one within two
// seconds, and the second closes as the close picture does. Once the match is over, or in a
// match that is not watched, there is nothing left to lose and one Esc closes. During a
// banner the match closes too, and the banner with it.
void Watching::Escape() {
    if (face_.OpenSideScreen() != SideScreen::None) {
        face_.CloseSideScreen();
    } else if (face_.FullScreen()) {
        face_.ToggleFullScreen();
    } else if (match_ && EscAsksForSecond(*match_) && !escArmed_) {
        escArmed_ = true;
        UpdateOverlay();
        face_.StartEscWait(kEscWaitWallMs);
    } else {
        face_.CloseMatch();  // closing ends the wait for a second Esc, and a banner that is up
    }
}

void Watching::EscWaitOver() {
    escArmed_ = false;
    UpdateOverlay();
}

void Watching::EndWatching() {
    escArmed_ = false;
    face_.StopEscWait();
    SetPaused(false);
    UpdateOverlay();
}

// The user's team plays `tactic` from the next tick on, once the match has begun and until
// it is over; the caption says what it plays now.
void Watching::ChangeTactic(int tactic) {
    if (!match_ || !TacticKeysWork(*match_)) return;
    const int team = UserTeam(*match_);
    kestrava::ChangeTactic(*match_, team, tactic);
    face_.ShowCaption(TacticName(team == 1 ? match_->Tactic1 : match_->Tactic2));
    face_.TacticChanged();
    UpdateLines();
}

// ---- The chances and commentary lines -------------------------------------------------------

int WhatIfTactic(const Match& m) {
    // From the walk-off on nobody plays: a tactic changes nothing any more.
    if (!TacticKeysWork(m) || m.PlayPhase == ppWalkOff || m.MatchEvent == meEnded) return -1;
    const int tactic = UserTeam(m) == 1 ? m.Tactic1 : m.Tactic2;
    return tactic == tcStorm ? tcFortress : tcStorm;
}

Watching::LineMoment Watching::MomentNow() const {
    return {match_->Flow.shownMinute, match_->Events.size(), match_->Tactic1, match_->Tactic2, match_->Shot.event};
}

void Watching::ToggleLine(InfoLine line) {
    bool& shown = line == InfoLine::Chances ? chancesShown_ : commentaryShown_;
    shown = !shown;
    face_.ShowCaption(std::string(line == InfoLine::Chances ? ChancesSwitchText(shown) : CommentarySwitchText(shown)));
    if (!shown) {
        face_.ShowLine(line, {});
        if (line == InfoLine::Chances) {
            worker_.CallOff();  // nobody will see them: FiguresDue takes nothing from it
            figuresAsked_.reset();
        } else {
            commentaryTold_.reset();
        }
        return;
    }
    if (line == InfoLine::Chances) face_.ShowLine(line, ChancesWaitText);
    UpdateLines();
}

// Cheap on a step where nothing was told and the minute stands: only a comparison.
void Watching::UpdateLines() {
    if (!match_) return;
    if (commentaryShown_ && commentaryTold_ != MomentNow()) {
        commentaryTold_ = MomentNow();
        const std::vector<CommentaryLine> lines = Commentary(*match_);
        if (!lines.empty()) face_.ShowLine(InfoLine::Commentary, CommentaryLineText(lines.back()));
    }
    if (chancesShown_ && !worker_.Busy() && figuresAsked_ != MomentNow()) AskForFigures();
}

void Watching::AskForFigures() {
    figuresAsked_ = MomentNow();
    if (worker_.Start(*match_, futuresSeed_, kLineFutures, WindowFutureThreads(), WhatIfTactic(*match_)))
        face_.AwaitFigures(true);
}

void Watching::FiguresDue() {
    if (worker_.Busy()) {
        const std::optional<FuturesFigures> figures = worker_.Take();
        if (worker_.Busy()) return;  // not done yet
        if (figures && chancesShown_)
            face_.ShowLine(InfoLine::Chances, ChancesLineText(figures->now, figures->team, figures->tactic,
                                                              figures->withTactic ? &*figures->withTactic : nullptr));
    }
    face_.AwaitFigures(false);
    UpdateLines();  // the match moved on meanwhile: the next figures
}

// ---- Looking back -------------------------------------------------------------------------

Millis Watching::ViewTime() const { return viewTime_ ? *viewTime_ : (match_ ? match_->Time.Now() : 0); }

const Match& Watching::Shown() { return viewTime_ ? machine_.At(*match_, *viewTime_) : *match_; }

bool Watching::LookBack(WatchAction action) {
    if (!match_ || !LookingBackWorks(*match_)) return false;
    // On a side screen these keys belong to its lists.
    if (face_.OpenSideScreen() != SideScreen::None) return false;
    const Millis now = ViewTime();
    switch (action) {
    case WatchAction::StepBack: SeekTo(now - kStepBackMs); break;
    case WatchAction::StepForward:
        if (viewTime_) SeekTo(now + kStepBackMs);
        break;
    case WatchAction::ToWalkOn: SeekTo(0); break;
    case WatchAction::ToLive: ReturnToLive(); break;
    case WatchAction::PreviousMoment:
    case WatchAction::NextMoment: {
        const std::vector<MatchMoment> moments = TimeMachine::Moments(*match_);
        const bool previous = action == WatchAction::PreviousMoment;
        const MatchMoment* moment = previous ? TimeMachine::MomentBefore(moments, now + kBeforeMomentMs - 1)
                                             : TimeMachine::MomentAfter(moments, now + kBeforeMomentMs);
        if (!previous && !moment)
            ReturnToLive();
        else if (moment)
            SeekTo(moment->time - kBeforeMomentMs);
        break;
    }
    default: ReplayLastGoal(); break;
    }
    return true;
}

void Watching::SeekTo(Millis time) {
    if (!match_) return;
    if (time >= match_->Time.Now()) {
        ReturnToLive();
        return;
    }
    if (!viewTime_) {
        replayStep_ = TickMs;
        replayEnd_.reset();
        face_.LookingBack(true);
    }
    viewTime_ = std::max<Millis>(0, time);
    const Match& view = machine_.At(*match_, *viewTime_);
    viewGoals_ = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    ShowView();
}

void Watching::ReturnToLive() {
    if (!viewTime_) return;
    viewTime_.reset();
    replayEnd_.reset();
    replayStep_ = TickMs;
    face_.LookingBack(false);
    ShowView();
}

void Watching::ReplayLastGoal() {
    if (!match_) return;
    const Millis now = ViewTime();
    std::optional<MatchMoment> goal;
    for (const MatchMoment& moment : TimeMachine::Moments(*match_))
        if (moment.kind == MatchEventKind::Goal && moment.time <= now) goal = moment;
    if (!goal) return;
    const Millis end = goal->time + kGoalBannerMs;
    SeekTo(goal->time - kBeforeGoalMs);
    if (!viewTime_) return;
    replayStep_ = TickMs / 2;  // half speed
    replayEnd_ = end;
}

// One pace step while looking back: the past plays on; it is live again once it has caught
// up (or the replayed goal has had its banner).
void Watching::StepReplay() {
    *viewTime_ += replayStep_;
    if ((replayEnd_ && *viewTime_ >= *replayEnd_) || *viewTime_ >= match_->Time.Now()) {
        ReturnToLive();
        return;
    }
    const Match& view = machine_.At(*match_, *viewTime_);
    const int goals = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    if (goals > viewGoals_) face_.ReplaySound("Goal");  // a goal seen again is heard again
    viewGoals_ = goals;
    ShowView();
}

void Watching::ShowView() { face_.ShowView(Shown(), viewTime_.has_value()); }

}  // namespace kestrava::view
