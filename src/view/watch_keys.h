// The user's watching actions as one set, and the one table of the keys that give them. A
// face maps its key events to a key and modifiers as written here and asks the table for the
// action; what the action does is Watching::Apply's (watching.h). The actions are plain
// numbers, so a face behind a C boundary can pass them as they are.
//
// Standard library only.
#pragma once

#include <string>
#include <vector>

namespace kestrava::view {

enum class WatchAction : int {
    None = 0,
    Pause = 1,   // pause / go on: the match stands, tick for tick the same
    Faster = 2,  // the next pace step up or down (kPaceSteps)
    Slower = 3,
    ZoomIn = 4,  // the window's whole-pixel zoom
    ZoomOut = 5,
    FullScreen = 6,  // full screen and back
    Sound = 7,       // sound on / off
    Escape = 8,      // leave full screen, close a side screen, or close the match (twice while it runs)
    StepBack = 10,   // looking back: ten seconds of match time back and forward,
    StepForward = 11,
    ToWalkOn = 12,  // to the walk-on, back to live,
    ToLive = 13,
    PreviousMoment = 14,  // to the previous and the next goal, penalty or shot,
    NextMoment = 15,
    ReplayGoal = 16,   // the last goal again at half speed, then live
    ChancesLine = 17,     // the line of the match's chances (its futures) on / off
    CommentaryLine = 18,  // the line of the commentary's latest words on / off
    TacticStorm = 20,  // the user's team's tactic from the next tick on: code 0 ...
    TacticAttack = 21,
    TacticDefence = 22,
    TacticFortress = 23,  // ... to 3
};

// The tactic code of a tactic action, -1 for any other action.
int TacticOfAction(WatchAction action);

// A key as the faces give it: a key that types a character by that character's code point,
// upper case (Qt's key codes are these; a page upper-cases its event's key), any other key by
// one of these numbers, which lie outside Unicode.
enum NamedKey : int {
    KeyEscape = 0x110000,
    KeyF11,
    KeyLeft,
    KeyRight,
    KeyHome,
    KeyEnd,
    KeyPageUp,
    KeyPageDown,
};

// The modifiers held with a key, as bits. A keypad key is no modifier.
enum KeyModifier : int {
    ModShift = 1,
    ModControl = 2,
    ModAlt = 4,
    ModMeta = 8,
    ModOther = 16,  // any other modifier a platform reports
};

// Which modifiers a binding of the table takes.
enum class ModifierRule {
    Any,         // with or without any
    None,        // only with none
    Control,     // with Control (and any other)
    NotControl,  // without Control (any other: Plus is Shift and "=")
};

struct KeyBinding {
    int key = 0;
    ModifierRule modifiers = ModifierRule::Any;
    WatchAction action = WatchAction::None;
};

// The table, first match wins. Letters stand also as the Russian layout types them (M as
// "Ь", R as "К", C as "С", K as "Л"), so the keys work whatever layout is on; digits and signs are the same on
// both.
std::vector<KeyBinding> WatchKeyTable();

// The action of a key with its modifiers; None when the key is not in the table.
WatchAction ActionOfKey(int key, int modifiers);
// Whether a key gives an action with any modifiers: a face swallows the repeats a held key
// sends for these.
bool IsWatchingKey(int key);

// The keys, one "key  what it does" line each (shown by --help and docs/players.md).
std::string WatchKeysHelp();

}  // namespace kestrava::view
