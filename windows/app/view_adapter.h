// What the Win32 face takes from the layer above the engine that says how a match is shown:
// the texts, the screens' layouts as numbers, what is offered when, the watching keys and
// the one place where the user's watching actions take effect. Until that layer is part of
// the tree, this file stands in for it, with its names and types, so the face includes only
// this header and is moved onto the layer by including the layer's headers instead.
//
// Standard library only: nothing here knows of Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow.h"
#include "engine/match.h"
#include "engine/time_machine.h"

namespace kestrava::view {

// ---- Texts ------------------------------------------------------------------------------------
constexpr char MatchScreenTitle[] = "Игра";
constexpr char StatisticsCaption[] = "Статистика";
constexpr char SubstitutionScreenTitle[] = "Замена игроков";
constexpr char ReplayWord[] = "Повтор";
constexpr char PauseOverlay[] = "Пауза";
// This text is longer than PauseOverlay, and OverlayFontHeight gives the armed Esc state the
// smaller of its two heights.
constexpr char SecondEscOverlay[] = "Esc ещё раз — закрыть";

std::string DesignCompetitionHeader();
// `current` is only a view, but the result is an owned string, so the temporary from
// DesignCompetitionHeader() can be passed directly: it lives until the call has returned.
std::string CompetitionHeader(const Match& m, std::string_view current);
std::string ClockText(int minute);
std::string ScoreText(const Match& m, int team);
std::string WalkCounterText(int walking);
std::string ReplayCaption(const Match& shown);
std::string_view OverlayText(bool paused, bool escArmed);
std::string PaceText(double speed);
std::string_view SoundText(bool on);
std::string TacticName(int tactic);
std::string PlayerRowText(int number);

// ---- Layouts ----------------------------------------------------------------------------------
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    // Compares the three channels one by one; C++20 derives != from it, so a channel added later
    // is compared too.
    friend bool operator==(const Colour&, const Colour&) = default;
};
constexpr Colour Black{0, 0, 0};
constexpr Colour White{255, 255, 255};
constexpr Colour Blue{0, 0, 255};
constexpr Colour Red{255, 0, 0};
constexpr Colour Yellow{255, 255, 0};
constexpr Colour Navy{0, 0, 128};

enum class Align { Left, Centre, Right };
enum class ControlKind { Label, Picture, PitchBox, List };
enum class PictureName { None, Pitch, Close, Exit };

struct Control {
    // A view that owns nothing: the characters must outlive the control, as a string literal's do.
    // `text` below owns its characters and can be built at run time.
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string text;
    int fontHeight = 0;
    bool bold = false;
    Colour colour = White;
    Align align = Align::Left;
    bool fitsText = true;
    bool growsToText = false;
    bool visible = true;
    bool clickable = false;
    // Empty means no background is given. A plain Colour could not say so, since its default value
    // is black, itself a real colour.
    std::optional<Colour> background;
    PictureName picture = PictureName::None;
    int rowHeight = 0;
    std::vector<std::string> rows;
};

struct ScreenLayout {
    std::string_view name;
    std::string title;
    int width = 0;
    int height = 0;
    int designDpi = 96;
    int fontHeight = 0;
    // Black here and White in Control::colour are a pair: a control and a screen that set neither
    // still contrast. Change one default only with the other in mind.
    Colour colour = Black;
    bool stayOnTop = false;
    bool navyFrame = true;
    std::vector<Control> controls;
};

ScreenLayout MatchScreenLayout();
ScreenLayout StatisticsScreenLayout();
ScreenLayout SubstitutionScreenLayout();
ScreenLayout BannerLayout();
Control StatisticsCaptionControl();
Control SubstitutionCaptionControl();
// The reference also binds to a temporary such as MatchScreenLayout(), whose controls are gone
// when the statement ends. Keep the layout in a variable for as long as the pointer is used.
const Control* FindControl(const ScreenLayout& layout, std::string_view name);

// The constants below fill this by position. Swapping the two bools would still compile, and
// LinkPlain's {true, false, Blue} would turn from bold into underlined.
struct TextStyle {
    bool bold = true;
    bool underline = false;
    std::optional<Colour> colour;
};
constexpr TextStyle LinkPlain{true, false, Blue};
constexpr TextStyle LinkHot{true, true, Red};
// The button styles carry no colour of their own, so plain and hot differ by the underline alone;
// the link styles also go from blue to red.
constexpr TextStyle ButtonPlain{true, false, std::nullopt};
constexpr TextStyle ButtonHot{true, true, std::nullopt};
constexpr int OverlayFontHeight(bool escArmed) { return escArmed ? 17 : 23; }

// ---- Figures ----------------------------------------------------------------------------------
struct FigureRow {
    std::string title;
    std::string team1;
    std::string team2;
};
struct MatchFigures {
    FigureRow header;
    std::vector<FigureRow> rows;  // goals, penalties, shots, free kicks, corners, possession, tactics
    std::string timeTitle;
    std::string time;
};
// The result holds its own strings, so figures already taken do not change as the match plays on.
MatchFigures FiguresOf(const Match& m);

// ---- Offers -----------------------------------------------------------------------------------
bool SubstitutionScreenOpens(const Match& m);
enum class SubstitutionChoice { NobodyToBringOn, NothingChosen, Substitute };
SubstitutionChoice ChooseSubstitution(int benchRows, int pitchRow, int benchRow);
bool EscAsksForSecond(const Match& m);
bool TacticKeysWork(const Match& m);
bool LookingBackWorks(const Match& m);

// ---- Watching keys ------------------------------------------------------------------------------
enum class WatchAction : int {
    // Values are written out, with 9 and 17 to 19 left free, so a new action can take a free
    // number without shifting the others.
    None = 0,
    Pause = 1,
    Faster = 2,
    Slower = 3,
    ZoomIn = 4,
    ZoomOut = 5,
    FullScreen = 6,
    Sound = 7,
    Escape = 8,
    StepBack = 10,
    StepForward = 11,
    ToWalkOn = 12,
    ToLive = 13,
    PreviousMoment = 14,
    NextMoment = 15,
    ReplayGoal = 16,
    TacticStorm = 20,
    TacticAttack = 21,
    TacticDefence = 22,
    TacticFortress = 23,
};
int TacticOfAction(WatchAction action);

// A key that types a character by its code point (upper case), any other by these numbers.
enum NamedKey : int {
    // One past the last Unicode code point, 0x10FFFF, so no character can equal a named key. The
    // rest count up from here: KeyF11 is 0x110001 and KeyPageDown 0x110007.
    KeyEscape = 0x110000,
    KeyF11,
    KeyLeft,
    KeyRight,
    KeyHome,
    KeyEnd,
    KeyPageUp,
    KeyPageDown,
};
// Single bits, to be joined with |: Shift with Control is 1 + 2 = 3, passed as the int that
// ActionOfKey takes.
enum KeyModifier : int { ModShift = 1, ModControl = 2, ModAlt = 4, ModMeta = 8, ModOther = 16 };

WatchAction ActionOfKey(int key, int modifiers);
bool IsWatchingKey(int key);

// ---- Watching -----------------------------------------------------------------------------------
constexpr double kPaceSteps[] = {0.25, 0.5, 1, 2, 4, 8, 16};
// Each step is twice the one before, and powers of two are exact in a double, so a speed taken
// from the table can be compared with its steps by ==.
double NextSpeed(double speed, int direction);
constexpr int kCaptionWallMs = 1000;
constexpr int kEscWaitWallMs = 2000;
constexpr Millis kStepBackMs = 10'000;
constexpr Millis kBeforeMomentMs = 3'000;
constexpr Millis kBeforeGoalMs = 6'000;
constexpr Millis kGoalBannerMs = 2'000;

enum class SideScreen { None, Statistics, Substitution };

// Watching holds its window as this interface. Pace, full screen and the open side screen are
// asked for here because Watching has no fields for them: the face is their one keeper.
class WatchFace {
public:
    virtual ~WatchFace() = default;
    virtual void HoldTime(bool held) = 0;
    virtual double Pace() const = 0;
    virtual void SetPace(double speed) = 0;
    virtual void ShowCaption(const std::string& text) = 0;
    virtual void ShowOverlay(std::string_view text, int fontHeight) = 0;
    virtual void StartEscWait(int wallMs) = 0;
    virtual void StopEscWait() = 0;
    virtual SideScreen OpenSideScreen() const = 0;
    virtual void CloseSideScreen() = 0;
    virtual bool FullScreen() const = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void StepZoom(int direction) = 0;
    // Three answers: on, off, or no value. Test has_value() first, since the optional used as a
    // condition is true even when it holds false.
    virtual std::optional<bool> ToggleSound() = 0;
    virtual void CloseMatch() = 0;
    virtual void ShowView(const Match& shown, bool past) = 0;
    virtual void LookingBack(bool past) = 0;
    virtual void ReplaySound(const std::string& cue) = 0;
    virtual void TacticChanged() = 0;
};

class Watching {
public:
    // Keeps a reference, not a copy: the face must outlive this object.
    explicit Watching(WatchFace& face) : face_(face) {}
    void Watch(Match& m, ResultProvider provider);
    Match* Watched() const { return match_; }
    void Follow();
    bool PaceStep(FlowObserver& o);
    bool Apply(WatchAction action);
    // Keys join the same path as direct calls to Apply, which therefore also receives None when
    // ActionOfKey gives it.
    bool Key(int key, int modifiers) { return Apply(ActionOfKey(key, modifiers)); }
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    bool EscArmed() const { return escArmed_; }
    void EscWaitOver();
    void EndWatching();
    // Asks whether a time is set, not what it is: a view at time 0 still counts as looking back.
    bool LookingBack() const { return viewTime_.has_value(); }
    Millis ViewTime() const;
    const Match& Shown();
    void SeekTo(Millis time);
    void ReturnToLive();
    void ReplayLastGoal();

private:
    void Escape();
    void ChangeTactic(int tactic);
    bool LookBack(WatchAction action);
    void StepReplay();
    void ShowView();
    void UpdateOverlay();

    WatchFace& face_;
    // Null until a match is set, and not owned: nothing here deletes it, so its owner must keep it
    // alive while this points to it.
    Match* match_ = nullptr;
    TimeMachine machine_;
    bool paused_ = false;
    // Independent of paused_: both can be true at once, which is why OverlayText takes the two
    // flags.
    bool escArmed_ = false;
    std::optional<Millis> viewTime_;
    Millis replayStep_ = TickMs;
    // Empty means no end is set, which an end at time 0 could not express.
    std::optional<Millis> replayEnd_;
    int viewGoals_ = 0;
};

}  // namespace kestrava::view
