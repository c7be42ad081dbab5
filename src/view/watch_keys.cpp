// The key table and the help that lists it.
#include "view/watch_keys.h"

#include "view/texts.h"

namespace kestrava::view {

namespace {

// The table compares code points exactly, so these are the upper-case letters; a face passing a
// lower-case one finds no row.
constexpr int kSoftSign = 0x042C;  // "Ь": M on a Russian layout
constexpr int kKa = 0x041A;        // "К": R on a Russian layout
// Looks like the Latin C but is another code point, hence a row of its own beside 'C'.
constexpr int kEs = 0x0421;        // "С": C on a Russian layout
constexpr int kEl = 0x041B;        // "Л": K on a Russian layout

// Control and NotControl test the Control bit alone, so Ctrl+Shift (2 | 1 = 3) passes Control and
// Shift (1) passes NotControl. None refuses any bit, Shift included.
bool Matches(ModifierRule rule, int modifiers) {
    switch (rule) {
    case ModifierRule::Any: return true;
    case ModifierRule::None: return modifiers == 0;
    case ModifierRule::Control: return (modifiers & ModControl) != 0;
    case ModifierRule::NotControl: return (modifiers & ModControl) == 0;
    }
    // Reached only by a value outside the enumerators, which then matches no key.
    return false;
}

}  // namespace

int TacticOfAction(WatchAction action) {
    // Relies on the four tactic actions being numbered in a row in the order of the tactic codes:
    // TacticDefence gives 22 - 20 = 2, while CommentaryLine gives 18 - 20 = -2 and so -1.
    const int n = static_cast<int>(action) - static_cast<int>(WatchAction::TacticStorm);
    return n >= 0 && n <= 3 ? n : -1;
}

// Where a key has two rows, their rules exclude each other, so their order does not matter now; a
// row with a wider rule placed ahead of them would hide them.
std::vector<KeyBinding> WatchKeyTable() {
    using A = WatchAction;
    using R = ModifierRule;
    return {
        // "=" is "+" without Shift.
        {'+', R::Control, A::ZoomIn},
        {'=', R::Control, A::ZoomIn},
        {'-', R::Control, A::ZoomOut},
        {'+', R::NotControl, A::Faster},
        {'=', R::NotControl, A::Faster},
        {'-', R::NotControl, A::Slower},
        {'M', R::None, A::Sound},
        {kSoftSign, R::None, A::Sound},
        {KeyLeft, R::None, A::StepBack},
        {KeyRight, R::None, A::StepForward},
        {KeyHome, R::None, A::ToWalkOn},
        {KeyEnd, R::None, A::ToLive},
        {KeyPageUp, R::None, A::PreviousMoment},
        {KeyPageDown, R::None, A::NextMoment},
        {'R', R::None, A::ReplayGoal},
        {kKa, R::None, A::ReplayGoal},
        {'C', R::None, A::ChancesLine},
        {kEs, R::None, A::ChancesLine},
        {'K', R::None, A::CommentaryLine},
        {kEl, R::None, A::CommentaryLine},
        // 1 to 4: storm to fortress (the digits are the same on every layout).
        {'1', R::None, A::TacticStorm},
        {'2', R::None, A::TacticAttack},
        {'3', R::None, A::TacticDefence},
        {'4', R::None, A::TacticFortress},
        {' ', R::Any, A::Pause},
        {KeyF11, R::Any, A::FullScreen},
        {KeyEscape, R::Any, A::Escape},
    };
}

// Shift and '+' fails the first row for want of Control and reaches the NotControl row, giving
// Faster. Shift and 'M' finds its key but not its rule, and falls through to None.
WatchAction ActionOfKey(int key, int modifiers) {
    for (const KeyBinding& b : WatchKeyTable())
        if (b.key == key && Matches(b.modifiers, modifiers)) return b.action;
    return WatchAction::None;
}

// Ignores the rule, so Ctrl+M counts here although ActionOfKey gives None for it.
bool IsWatchingKey(int key) {
    for (const KeyBinding& b : WatchKeyTable())
        if (b.key == key) return true;
    return false;
}

// Written by hand, not built from WatchKeyTable: a changed binding, pace step or jump length has
// to be changed here too.
std::string WatchKeysHelp() {
    std::string help =
        "  Space              pause / resume (the match stands, tick for tick the same)\n"
        "  Plus, Minus        faster / slower: 0.25, 0.5, 1, 2, 4, 8, 16 times\n"
        "  Ctrl+Plus/Minus    zoom 1 to 4, remembered for the next run\n"
        "  F11                full screen at the largest whole zoom that fits\n"
        "  M                  sound on / off, remembered for the next run\n"
        "  1 2 3 4            your team's tactic: storm, attack, defence, fortress\n";
    // The caption comes from ReplayWord, so the help quotes what the screen shows; the std::string
    // is needed because two character arrays cannot be joined with +.
    help += "  Left, Right        ten seconds of match time back / forward (\"" + std::string(ReplayWord) +
            "\" while behind)\n";
    help +=
        "  Home, End          back to the walk-on / back to live\n"
        "  PageUp, PageDown   the previous / next moment (goal, penalty, shot)\n"
        "  R                  the last goal again at half speed, then live\n"
        "  C                  the chances line on / off: who wins in the match's futures from now\n"
        "  K                  the commentary line on / off: the latest line, with its minute\n"
        "  Esc                leave full screen; close a statistics or substitution screen;\n"
        "                     on a running match press it twice within two seconds to close\n"
        "                     (one Esc asks for the second); after the final walk-off one closes\n"
        "  Every key works on every screen; pace and sound show a caption for a second.\n";
    return help;
}

}  // namespace kestrava::view
