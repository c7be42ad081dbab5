// The stand-in for the layer that says how a match is shown (view_adapter.h): texts,
// layouts, figures, offers, the key table and what each watching action does.
#include "view_adapter.h"

#include <algorithm>
#include <iterator>
#include <locale>
#include <sstream>

#include "engine/match_events.h"
#include "engine/steering.h"

namespace kestrava::view {

// ---- Texts ------------------------------------------------------------------------------------

std::string DesignCompetitionHeader() { return "Чемпионат России :  0 тур"; }

// Cup matches are named by stage and league matches by round number: round 5 gives "Чемпионат
// России :  5 тур". In other modes the text already shown, passed as current, is handed back
// unchanged.
std::string CompetitionHeader(const Match& m, std::string_view current) {
    if (m.CompetitionMode == cmCup) {
        std::string_view stage;
        // The stage codes lie five apart, from 6 to 26. Any other code leaves the stage empty, and
        // the header ends after the colon.
        switch (m.RoundCode) {
        case 6: stage = "1/16 финала"; break;
        case 11: stage = "1/8 финала"; break;
        case 16: stage = "1/4 финала"; break;
        case 21: stage = "1/2 финала"; break;
        case 26: stage = "финал"; break;
        default: break;
        }
        return "Кубок России :  " + std::string(stage);
    }
    if (m.CompetitionMode == cmLeague) return "Чемпионат России :  " + std::to_string(m.RoundCode) + " тур";
    return std::string(current);
}

std::string ClockText(int minute) { return ClockCaption(minute); }
std::string ScoreText(const Match& m, int team) { return std::to_string(DisplayedGoals(m, team)); }
std::string WalkCounterText(int walking) { return std::to_string(walking); }

std::string ReplayCaption(const Match& shown) {
    std::string text = ReplayWord;
    if (shown.Flow.bannerUp) text += ": " + shown.Flow.bannerWord;
    return text;
}

// The question about a second Esc outranks the pause text, so a paused match still shows it. An
// empty result means there is nothing to lay over the picture.
std::string_view OverlayText(bool paused, bool escArmed) {
    if (escArmed) return SecondEscOverlay;
    if (paused) return PauseOverlay;
    return {};
}

std::string PaceText(double speed) {
    std::ostringstream text;
    // The classic locale keeps the decimal point a dot whatever the system's language. The stream
    // drops trailing zeros, so 1.0 reads "x1" and 0.5 reads "x0.5".
    text.imbue(std::locale::classic());
    text.precision(6);
    text << 'x' << speed;
    return text.str();
}

std::string_view SoundText(bool on) { return on ? "Звук вкл" : "Звук выкл"; }

std::string TacticName(int tactic) {
    switch (tactic) {
    case tcStorm: return "Штурм";
    case tcAttack: return "Атака";
    case tcDefence: return "Защита";
    case tcFortress: return "Крепость";
    // An unknown tactic shows its bare number, so the caller always has something to display.
    default: return std::to_string(tactic);
    }
}

std::string PlayerRowText(int number) { return "Игрок " + std::to_string(number); }

// ---- Layouts ----------------------------------------------------------------------------------

namespace {

Control Text(std::string_view name, int left, int top, int width, int height, std::string text, int fontHeight,
             bool bold, Colour colour, Align align = Align::Left, bool fitsText = true) {
    Control c;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.text = std::move(text);
    c.fontHeight = fontHeight;
    c.bold = bold;
    c.colour = colour;
    c.align = align;
    c.fitsText = fitsText;
    return c;
}

// Width and height are not set here and keep the defaults of Control.
Control Picture(std::string_view name, int left, int top, PictureName picture, bool clickable) {
    Control c;
    c.name = name;
    c.kind = ControlKind::Picture;
    c.left = left;
    c.top = top;
    c.picture = picture;
    c.clickable = clickable;
    return c;
}

// Takes the control by value and returns the changed copy, so it can be wrapped around Text,
// Picture or Clickable inside an initialiser list.
Control Hidden(Control c) {
    c.visible = false;
    return c;
}

Control Clickable(Control c) {
    c.clickable = true;
    return c;
}

// The one label style of the statistics screen. It switches fitsText off and growsToText on, the
// opposite of what the match screen's plain labels mostly use.
Control StatLabel(std::string_view name, int left, int top, int width, std::string text, Colour colour,
                  Align align = Align::Left) {
    Control c = Text(name, left, top, width, 24, std::move(text), 19, true, colour, align, false);
    c.growsToText = true;
    return c;
}

// Adds three controls on one line: the title and a "0" for each team, in fixed columns at 297 and
// 488. The callers place the rows 32 apart, so a new row means moving everything below it.
void AddFigureRow(std::vector<Control>& controls, std::string_view title, std::string_view team1,
                  std::string_view team2, int top, int titleWidth, std::string text) {
    controls.push_back(StatLabel(title, 53, top, titleWidth, std::move(text), White));
    controls.push_back(StatLabel(team1, 297, top, 85, "0", Blue));
    controls.push_back(StatLabel(team2, 488, top, 81, "0", Red));
}

Control List(std::string_view name, int left, int top, int width, int height, int first, int last) {
    Control c;
    c.name = name;
    c.kind = ControlKind::List;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.fontHeight = 11;
    c.rowHeight = 13;
    // Both ends are included: first 1 and last 3 give three rows, numbered 1, 2 and 3.
    for (int number = first; number <= last; ++number) c.rows.push_back(PlayerRowText(number));
    return c;
}

Control Button(std::string_view name, int left, int top, std::string text) {
    // The width is 0 because Text leaves fitsText on by default; the caption, not a number here,
    // is meant to decide the width.
    return Clickable(Text(name, left, top, 0, 16, std::move(text), 13, true, Blue));
}

}  // namespace

ScreenLayout MatchScreenLayout() {
    ScreenLayout s;
    s.name = "matchScreen";
    s.title = MatchScreenTitle;
    s.width = 754;
    s.height = 508;
    s.designDpi = 120;
    // Built ahead of the list because Text has no parameter for a background; the pitch likewise
    // needs a kind that no helper sets.
    Control walk = Text("walkCounter", 49, 39, 66, 25, "Label9", 23, true, White);
    walk.background = Black;
    Control pitch;
    pitch.name = "pitchView";
    pitch.kind = ControlKind::PitchBox;
    pitch.left = 144;
    pitch.top = 184;
    pitch.width = 489;
    pitch.height = 169;
    // The texts are the design's placeholders. Controls wrapped in Hidden start invisible, and
    // whoever shows the screen has to turn them on by name, so a renamed control must be renamed
    // there too.
    s.controls = {
        Text("competitionHeader", 197, 50, 365, 20, DesignCompetitionHeader(), 17, true, Blue, Align::Centre, false),
        walk,
        Text("clock", 644, 87, 51, 20, "00:00", 17, true, White),
        Text("team1Name", 224, 117, 116, 20, "1-я команда", 17, true, White, Align::Right),
        Text("team2Name", 425, 117, 116, 20, "2-я команда", 17, true, White),
        Text("scoreTeam1", 354, 113, 13, 25, "0", 23, true, Yellow),
        Text("scoreDash", 375, 101, 13, 46, "-", 38, false, Yellow),
        Text("scoreTeam2", 394, 113, 13, 25, "0", 23, true, Yellow),
        pitch,
        Hidden(Picture("pitchPicture", 152, 192, PictureName::Pitch, false)),
        Hidden(Clickable(Text("statisticsLink", 61, 402, 111, 20, StatisticsCaption, 17, true, Blue, Align::Right))),
        Hidden(Clickable(Text("substitutionsLink", 80, 422, 73, 20, "Замены", 17, true, Blue, Align::Right))),
        Text("creditAuthor", 283, 401, 212, 20, "Автор: студия Kestrava", 17, true, Navy),
        Text("creditAddress", 254, 421, 286, 20, "www.kestrava.example", 17, true, Navy),
        Picture("closeButton", 684, 462, PictureName::Close, true),
        Hidden(Text("speedBadge", 662, 12, 80, 20, PaceText(1), 17, true, White, Align::Right)),
        Hidden(Text("replayCaption", 152, 160, 300, 20, std::string(), 17, true, Yellow)),
    };
    return s;
}

ScreenLayout StatisticsScreenLayout() {
    ScreenLayout s;
    s.name = "statisticsScreen";
    s.title = StatisticsCaption;
    s.width = 613;
    s.height = 413;
    s.fontHeight = 11;
    std::vector<Control>& c = s.controls;
    c.push_back(StatLabel("teamsHeader", 53, 57, 90, "Команды", White));
    c.push_back(StatLabel("team1Name", 211, 57, 185, "1-я команда", Blue, Align::Centre));
    c.push_back(StatLabel("team2Name", 406, 57, 178, "2-я команда", Red, Align::Centre));
    AddFigureRow(c, "goalsTitle", "goalsTeam1", "goalsTeam2", 89, 50, "Голы");
    AddFigureRow(c, "penaltiesTitle", "penaltiesTeam1", "penaltiesTeam2", 121, 96, "Пенальти");
    AddFigureRow(c, "shotsTitle", "shotsTeam1", "shotsTeam2", 153, 184, "Удары по воротам");
    AddFigureRow(c, "freeKicksTitle", "freeKicksTeam1", "freeKicksTeam2", 185, 103, "Штрафные");
    AddFigureRow(c, "cornersTitle", "cornersTeam1", "cornersTeam2", 217, 85, "Угловые");
    AddFigureRow(c, "possessionTitle", "possessionTeam1", "possessionTeam2", 249, 201, "Владение мячем (%)");
    c.push_back(StatLabel("tacticsTitle", 53, 281, 79, "Тактика", White));
    c.push_back(StatLabel("tacticsTeam1", 250, 281, 120, TacticName(tcAttack), Blue, Align::Centre));
    c.push_back(StatLabel("tacticsTeam2", 443, 281, 112, TacticName(tcDefence), Red, Align::Centre));
    c.push_back(StatLabel("matchTimeTitle", 53, 313, 185, "Время матча (мин)", White));
    Control time = StatLabel("matchTime", 379, 313, 0, "00:00", White);
    // The only StatLabel made with width 0, so it needs fitsText switched back on.
    time.fitsText = true;
    c.push_back(time);
    c.push_back(Picture("exitButton", 532, 362, PictureName::Exit, true));
    return s;
}

ScreenLayout SubstitutionScreenLayout() {
    ScreenLayout s;
    s.name = "substitutionScreen";
    s.title = SubstitutionScreenTitle;
    s.width = 280;
    s.height = 164;
    s.fontHeight = 11;
    s.stayOnTop = true;
    // The bench list carries on the numbering of the field list, so a player's number is unique
    // across both lists although each list counts its own rows.
    s.controls = {
        List("fieldPlayers", 8, 8, 129, 147, 1, TeamSheet::PitchRows),
        List("bench", 144, 8, 129, 81, TeamSheet::PitchRows + 1, TeamSheet::PitchRows + TeamSheet::BenchRows),
        Button("substituteButton", 172, 104, "Заменить"),
        Button("exitButton", 186, 128, "Выход"),
    };
    return s;
}

ScreenLayout BannerLayout() {
    ScreenLayout s;
    s.name = "eventBanner";
    s.width = 148;
    s.height = 22;
    s.colour = White;
    s.stayOnTop = true;
    s.navyFrame = false;
    s.controls = {Text("word", 0, 0, 148, 22, "Label1", 16, true, Blue, Align::Centre, false)};
    return s;
}

// Kept apart from StatisticsScreenLayout, whose controls do not include it, so FindControl on that
// layout will not find "LblCaption".
Control StatisticsCaptionControl() {
    return Text("LblCaption", 497, 8, 108, 20, std::string(), 16, true, White, Align::Right, false);
}

Control SubstitutionCaptionControl() {
    return Text("LblCaption", 144, 89, 129, 15, std::string(), 12, true, White, Align::Right, false);
}

// The pointer leads into the layout's own vector: it holds only while that layout lives and its
// controls are not added to or removed. A null result means that no control has the name; with
// duplicates the first one wins.
const Control* FindControl(const ScreenLayout& layout, std::string_view name) {
    for (const Control& c : layout.controls)
        if (c.name == name) return &c;
    return nullptr;
}

// ---- Figures ----------------------------------------------------------------------------------

namespace {
int PossessionPercent(int possession, int minute) {
    // Before the first minute there is nothing to divide by, so both teams show 0. Later the share
    // is taken of the minutes played: 27 at minute 45 gives 60. The cast to double keeps the
    // division from cutting the fraction off.
    if (minute <= 0) return 0;
    return Round(static_cast<double>(possession) / minute * 100.0);
}
// Awarded first, scored in brackets: three awarded and two scored read "3 (2)".
std::string PenaltyText(int awarded, int scored) {
    return std::to_string(awarded) + " (" + std::to_string(scored) + ")";
}
}  // namespace

// Gives the same figures as the statistics screen as plain text, independent of any layout. Titles
// and row order repeat those in StatisticsScreenLayout, so a change to one belongs in the other as
// well.
MatchFigures FiguresOf(const Match& m) {
    MatchFigures f;
    f.header = {"Команды", "1-я команда", "2-я команда"};
    f.rows = {
        {"Голы", ScoreText(m, 1), ScoreText(m, 2)},
        {"Пенальти", PenaltyText(m.Penalties1, m.PenaltyGoals1), PenaltyText(m.Penalties2, m.PenaltyGoals2)},
        {"Удары по воротам", std::to_string(m.Shots1), std::to_string(m.Shots2)},
        {"Штрафные", std::to_string(m.FreeKicks1), std::to_string(m.FreeKicks2)},
        {"Угловые", std::to_string(m.Corners1), std::to_string(m.Corners2)},
        {"Владение мячем (%)", std::to_string(PossessionPercent(m.Possession1, m.MatchMinute)),
         std::to_string(PossessionPercent(m.Possession2, m.MatchMinute))},
        {"Тактика", TacticName(m.Tactic1), TacticName(m.Tactic2)},
    };
    f.timeTitle = "Время матча (мин)";
    f.time = ClockText(m.MatchMinute);
    return f;
}

// ---- Offers -----------------------------------------------------------------------------------

bool SubstitutionScreenOpens(const Match& m) { return m.PlayPhase == ppOpen; }

SubstitutionChoice ChooseSubstitution(int benchRows, int pitchRow, int benchRow) {
    // The empty bench is tested first, so it is reported even when no row is chosen. A negative
    // row means no choice; row 0 is a real one.
    if (benchRows <= 0) return SubstitutionChoice::NobodyToBringOn;
    if (pitchRow < 0 || benchRow < 0) return SubstitutionChoice::NothingChosen;
    return SubstitutionChoice::Substitute;
}

// A match that is not watched or has already ended needs no second Esc; Escape then closes it at
// the first press.
bool EscAsksForSecond(const Match& m) { return m.WatchMatch && m.MatchEvent != meEnded; }
bool TacticKeysWork(const Match& m) { return m.WatchMatch && !m.Flow.closed; }
bool LookingBackWorks(const Match& m) { return m.WatchMatch; }

// ---- Keys -------------------------------------------------------------------------------------

int TacticOfAction(WatchAction action) {
    // Counts from TacticStorm, so the four tactic actions must stay next to each other in
    // WatchAction. The result is passed on as the engine's tactic number, which ties their order
    // to the engine's too.
    const int n = static_cast<int>(action) - static_cast<int>(WatchAction::TacticStorm);
    return n >= 0 && n <= 3 ? n : -1;
}

namespace {
// None wants the bare key, so even Shift rules it out. Control and NotControl look at Ctrl alone,
// which lets '+' work on layouts where it is typed with Shift.
enum class Rule { Any, None, Control, NotControl };
struct Binding {
    int key;
    Rule rule;
    WatchAction action;
};
constexpr int kSoftSign = 0x042C;  // M on a Russian layout
constexpr int kKa = 0x041A;        // R on a Russian layout
// A key may stand here more than once only if its rules exclude each other, as Control and
// NotControl do; otherwise the first row hides the later ones. Letters are listed for the Latin
// and the Russian layout, so both rows must change together.
constexpr Binding kBindings[] = {
    {'+', Rule::Control, WatchAction::ZoomIn},
    {'=', Rule::Control, WatchAction::ZoomIn},
    {'-', Rule::Control, WatchAction::ZoomOut},
    {'+', Rule::NotControl, WatchAction::Faster},
    {'=', Rule::NotControl, WatchAction::Faster},
    {'-', Rule::NotControl, WatchAction::Slower},
    {'M', Rule::None, WatchAction::Sound},
    {kSoftSign, Rule::None, WatchAction::Sound},
    {KeyLeft, Rule::None, WatchAction::StepBack},
    {KeyRight, Rule::None, WatchAction::StepForward},
    {KeyHome, Rule::None, WatchAction::ToWalkOn},
    {KeyEnd, Rule::None, WatchAction::ToLive},
    {KeyPageUp, Rule::None, WatchAction::PreviousMoment},
    {KeyPageDown, Rule::None, WatchAction::NextMoment},
    {'R', Rule::None, WatchAction::ReplayGoal},
    {kKa, Rule::None, WatchAction::ReplayGoal},
    {'1', Rule::None, WatchAction::TacticStorm},
    {'2', Rule::None, WatchAction::TacticAttack},
    {'3', Rule::None, WatchAction::TacticDefence},
    {'4', Rule::None, WatchAction::TacticFortress},
    {' ', Rule::Any, WatchAction::Pause},
    {KeyF11, Rule::Any, WatchAction::FullScreen},
    {KeyEscape, Rule::Any, WatchAction::Escape},
};
bool Matches(Rule rule, int modifiers) {
    switch (rule) {
    case Rule::Any: return true;
    case Rule::None: return modifiers == 0;
    case Rule::Control: return (modifiers & ModControl) != 0;
    case Rule::NotControl: return (modifiers & ModControl) == 0;
    }
    return false;
}
}  // namespace

WatchAction ActionOfKey(int key, int modifiers) {
    for (const Binding& b : kBindings)
        if (b.key == key && Matches(b.rule, modifiers)) return b.action;
    return WatchAction::None;
}

// Ignores the modifiers, unlike ActionOfKey: Ctrl+M is a watching key here although it leads to no
// action.
bool IsWatchingKey(int key) {
    for (const Binding& b : kBindings)
        if (b.key == key) return true;
    return false;
}

// ---- Watching -----------------------------------------------------------------------------------

double NextSpeed(double speed, int direction) {
    // Keeps a speed that equals a step except for rounding from being given that same step again.
    // The steps must be in ascending order: with steps 1 and 2, a speed of 1.5 goes up to 2 or
    // down to 1.
    constexpr double eps = 1e-9;
    if (direction > 0) {
        for (double step : kPaceSteps)
            if (step > speed + eps) return step;
        // No faster step is left: the speed stays, even if it already lies above the table. The
        // slow end below works the same way.
        return std::max(speed, kPaceSteps[std::size(kPaceSteps) - 1]);
    }
    for (auto it = std::rbegin(kPaceSteps); it != std::rend(kPaceSteps); ++it)
        if (*it < speed - eps) return *it;
    return std::min(speed, kPaceSteps[0]);
}

void Watching::Watch(Match& m, ResultProvider provider) {
    // Only the address is kept, so the match must outlive its watching. The time machine is
    // replaced, and nothing recorded for an earlier match carries over.
    match_ = &m;
    machine_ = TimeMachine(std::move(provider));
}

void Watching::Follow() {
    if (match_) machine_.Follow(*match_);
}

// One beat of the clock. While looking back it moves only the replay and leaves the live match
// where it is; otherwise it advances the match by TickMs and lets the time machine follow. False
// tells the caller that there is nothing more to step.
bool Watching::PaceStep(FlowObserver& o) {
    if (!match_) return false;
    if (viewTime_) {
        StepReplay();
        return true;
    }
    AdvanceTo(*match_, o, match_->Time.Now() + TickMs);
    machine_.Follow(*match_);
    return FlowRunning(*match_) && !match_->Time.Empty();
}

// Returns whether the key was used. Sound gives false when the face has no sound state to report,
// and looking back gives false when it is not allowed; a tactic key counts as used even if
// ChangeTactic ignores it.
bool Watching::Apply(WatchAction action) {
    switch (action) {
    case WatchAction::None: return false;
    case WatchAction::Pause: SetPaused(!paused_); return true;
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
    }
    return false;
}

void Watching::SetPaused(bool paused) {
    // Without this check a repeated call would hold or release the face's time twice for one
    // change.
    if (paused == paused_) return;
    paused_ = paused;
    face_.HoldTime(paused);
    UpdateOverlay();
}

void Watching::UpdateOverlay() { face_.ShowOverlay(OverlayText(paused_, escArmed_), OverlayFontHeight(escArmed_)); }

// Each press undoes one layer: first an open side screen, then full screen, and only then the
// match itself. A match that asks for confirmation is armed by the first press and closed by the
// second, if EscWaitOver has not disarmed it in between.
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
        face_.CloseMatch();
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
    // SetPaused returns early when the match was not paused, so the overlay is refreshed here to
    // remove the Esc text in that case too.
    UpdateOverlay();
}

void Watching::ChangeTactic(int tactic) {
    if (!match_ || !TacticKeysWork(*match_)) return;
    const int team = UserTeam(*match_);
    // The qualifier is needed because this method hides the engine's function of the same name.
    // The caption below is read back from the match, so it shows the tactic actually in force, not
    // the one asked for.
    kestrava::ChangeTactic(*match_, team, tactic);
    face_.ShowCaption(TacticName(team == 1 ? match_->Tactic1 : match_->Tactic2));
    face_.TacticChanged();
}

Millis Watching::ViewTime() const { return viewTime_ ? *viewTime_ : (match_ ? match_->Time.Now() : 0); }

// Needs a match from Watch: both branches use match_ without a check.
const Match& Watching::Shown() { return viewTime_ ? machine_.At(*match_, *viewTime_) : *match_; }

bool Watching::LookBack(WatchAction action) {
    if (!match_ || !LookingBackWorks(*match_)) return false;
    if (face_.OpenSideScreen() != SideScreen::None) return false;
    const Millis now = ViewTime();
    switch (action) {
    case WatchAction::StepBack: SeekTo(now - kStepBackMs); break;
    case WatchAction::StepForward:
        // At the live moment there is nothing ahead, so the key does nothing but still counts as
        // used.
        if (viewTime_) SeekTo(now + kStepBackMs);
        break;
    case WatchAction::ToWalkOn: SeekTo(0); break;
    case WatchAction::ToLive: ReturnToLive(); break;
    case WatchAction::PreviousMoment:
    case WatchAction::NextMoment: {
        const std::vector<MatchMoment> moments = TimeMachine::Moments(*match_);
        const bool previous = action == WatchAction::PreviousMoment;
        // A jump stops kBeforeMomentMs ahead of its moment, so adding that back gives the moment's
        // own time. After a jump to a moment at 60000 the searches start from 59999 and 60000
        // rather than from the earlier view time, where the same moment would still lie ahead.
        const MatchMoment* moment = previous ? TimeMachine::MomentBefore(moments, now + kBeforeMomentMs - 1)
                                             : TimeMachine::MomentAfter(moments, now + kBeforeMomentMs);
        // Past the last moment the view goes live; before the first one it stays where it is.
        if (!previous && !moment)
            ReturnToLive();
        else if (moment)
            SeekTo(moment->time - kBeforeMomentMs);
        break;
    }
    // Apply sends seven actions here and six have their own case, so this one is ReplayGoal.
    default: ReplayLastGoal(); break;
    }
    return true;
}

void Watching::SeekTo(Millis time) {
    if (!match_) return;
    // There is no view of the future: a target at or past the live time ends looking back.
    if (time >= match_->Time.Now()) {
        ReturnToLive();
        return;
    }
    // Entering the past sets the normal step without an end and tells the face once; further seeks
    // skip this.
    if (!viewTime_) {
        replayStep_ = TickMs;
        replayEnd_.reset();
        face_.LookingBack(true);
    }
    // Steps back near the start and moments in the first seconds give negative times, which become
    // 0.
    viewTime_ = std::max<Millis>(0, time);
    const Match& view = machine_.At(*match_, *viewTime_);
    // The score at the new position is the baseline for StepReplay, so goals scored before it make
    // no sound.
    viewGoals_ = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    ShowView();
}

void Watching::ReturnToLive() {
    // Already live: the face is not told again and nothing is redrawn.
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
    // SeekTo may have gone live instead, and then there is no replay to slow down or to end.
    if (!viewTime_) return;
    // Set after SeekTo, which resets both fields when it enters the past. Half a tick per beat
    // plays the goal at half speed, until its banner time has passed.
    replayStep_ = TickMs / 2;
    replayEnd_ = end;
}

// Needs viewTime_ and match_ to be set, which PaceStep checks before calling.
void Watching::StepReplay() {
    *viewTime_ += replayStep_;
    // A goal replay ends at its own limit, a plain look back when it catches up with the live
    // time; both return to live.
    if ((replayEnd_ && *viewTime_ >= *replayEnd_) || *viewTime_ >= match_->Time.Now()) {
        ReturnToLive();
        return;
    }
    const Match& view = machine_.At(*match_, *viewTime_);
    const int goals = DisplayedGoals(view, 1) + DisplayedGoals(view, 2);
    // A rise in the shown score means that this step passed a goal. The baseline then moves along,
    // so each goal sounds once.
    if (goals > viewGoals_) face_.ReplaySound("Goal");
    viewGoals_ = goals;
    ShowView();
}

void Watching::ShowView() { face_.ShowView(Shown(), viewTime_.has_value()); }

}  // namespace kestrava::view
