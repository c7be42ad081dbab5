// The key table and what each action does, in one table: a key with its modifiers gives an
// action (the Russian layout's letters too; a modifier where the table wants none gives
// nothing), and the action asks the face for exactly these things.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "view/watch_keys.h"
#include "watched_match.h"

namespace kestrava::testing {
namespace {

using view::WatchAction;
using Lines = std::vector<std::string>;

struct KeyCase {
    int key;
    int modifiers;
    WatchAction action;
    bool taken;
    std::optional<Lines> asks;  // the face's log; none where it depends on the match's moments
};

TEST(WatchKeys, EachKeyGivesItsActionAndTheActionItsEffect) {
    using namespace view;
    const KeyCase cases[] = {
        {' ', 0, WatchAction::Pause, true, Lines{"hold", "overlay 'Пауза' 23"}},
        {' ', ModControl, WatchAction::Pause, true, Lines{"hold", "overlay 'Пауза' 23"}},
        {'+', ModShift, WatchAction::Faster, true, Lines{"pace x2", "caption x2"}},
        {'=', 0, WatchAction::Faster, true, Lines{"pace x2", "caption x2"}},  // "+" without Shift
        {'-', 0, WatchAction::Slower, true, Lines{"pace x0.5", "caption x0.5"}},
        {'+', ModControl | ModShift, WatchAction::ZoomIn, true, Lines{"zoom in"}},
        {'=', ModControl, WatchAction::ZoomIn, true, Lines{"zoom in"}},
        {'-', ModControl, WatchAction::ZoomOut, true, Lines{"zoom out"}},
        {KeyF11, 0, WatchAction::FullScreen, true, Lines{"full screen"}},
        {'M', 0, WatchAction::Sound, true, Lines{"caption Звук вкл"}},
        {0x042C, 0, WatchAction::Sound, true, Lines{"caption Звук вкл"}},  // "Ь", M on a Russian layout
        {'M', ModAlt, WatchAction::None, false, Lines{}},
        {'1', 0, WatchAction::TacticStorm, true, Lines{"caption Штурм", "tactic shown"}},
        {'4', 0, WatchAction::TacticFortress, true, Lines{"caption Крепость", "tactic shown"}},
        {'2', ModControl, WatchAction::None, false, Lines{}},
        {KeyLeft, 0, WatchAction::StepBack, true, Lines{"looking back", "show past"}},
        {KeyLeft, ModShift, WatchAction::None, false, Lines{}},
        {KeyRight, 0, WatchAction::StepForward, true, Lines{}},  // live: there is no ahead
        {KeyHome, 0, WatchAction::ToWalkOn, true, Lines{"looking back", "show past"}},
        {KeyEnd, 0, WatchAction::ToLive, true, Lines{}},
        {KeyPageUp, 0, WatchAction::PreviousMoment, true, std::nullopt},
        {KeyPageDown, 0, WatchAction::NextMoment, true, Lines{}},  // no moment ahead of live: stays live
        {'R', 0, WatchAction::ReplayGoal, true, std::nullopt},
        {0x041A, 0, WatchAction::ReplayGoal, true, std::nullopt},  // "К", R on a Russian layout
        {'C', 0, WatchAction::ChancesLine, true, Lines{"caption Шансы вкл", "chances line 'Шансы: считаем…'", "await figures"}},
        {0x0421, 0, WatchAction::ChancesLine, true,  // "С", C on a Russian layout
         Lines{"caption Шансы вкл", "chances line 'Шансы: считаем…'", "await figures"}},
        {'C', ModControl, WatchAction::None, false, Lines{}},
        {'K', 0, WatchAction::CommentaryLine, true, std::nullopt},  // its line: info_lines_test
        {0x041B, 0, WatchAction::CommentaryLine, true, std::nullopt},  // "Л", K on a Russian layout
        {KeyEscape, 0, WatchAction::Escape, true, Lines{"overlay 'Esc ещё раз — закрыть' 17", "esc wait 2000"}},
        {KeyEscape, ModShift, WatchAction::Escape, true, Lines{"overlay 'Esc ещё раз — закрыть' 17", "esc wait 2000"}},
        {'X', 0, WatchAction::None, false, Lines{}},
        {'m', 0, WatchAction::None, false, Lines{}},  // faces give letters upper case
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " modifiers " + std::to_string(c.modifiers));
        EXPECT_EQ(ActionOfKey(c.key, c.modifiers), c.action);
        WatchedMatch w;
        w.PlayTo(40'000);  // open play, with a past to look back at
        EXPECT_EQ(w.watching.Key(c.key, c.modifiers), c.taken);
        if (c.asks) {
            EXPECT_EQ(w.face.Take(), *c.asks);
        }
    }
}

// A held key's repeats are swallowed for every key of the table, with whatever modifiers,
// and for no other key.
TEST(WatchKeys, TheRepeatsOfEveryTableKeyAndNoOtherAreSwallowed) {
    for (const view::KeyBinding& b : view::WatchKeyTable()) EXPECT_TRUE(view::IsWatchingKey(b.key)) << b.key;
    for (int key : {int('X'), int('m'), int('5'), int('0'), 0x0425}) EXPECT_FALSE(view::IsWatchingKey(key)) << key;
}

// A tactic key changes the user's team's tactic only: here team 2 (its id equals the user's
// club, both 0); team 1 keeps its own. Before the match is shown and after it has closed the
// key is taken but changes nothing.
TEST(WatchKeys, TacticKeysChangeTheUsersTeamWhileTheMatchRuns) {
    WatchedMatch w;
    w.PlayTo(30'000);
    ASSERT_EQ(UserTeam(w.m), 2);
    EXPECT_TRUE(w.watching.Key('1', 0));
    EXPECT_EQ(w.m.Tactic2, tcStorm);
    EXPECT_EQ(w.m.Tactic1, tcDefence);
    CloseMatch(w.m, w.quiet, {});
    w.face.Take();
    EXPECT_TRUE(w.watching.Key('4', 0));
    EXPECT_EQ(w.m.Tactic2, tcStorm);
    EXPECT_TRUE(w.face.Take().empty());
}

// The sound key where the face has no sound: not taken, so the face may pass the key on.
// A face without the lines (the page, for now) leaves their keys to itself: no caption, no
// futures worked out.
TEST(WatchKeys, TheLineKeysAreNotTakenOnAFaceWithoutTheLines) {
    WatchedMatch w;
    w.PlayTo(40'000);
    w.face.hasLines = false;
    EXPECT_FALSE(w.watching.Key('C', 0));
    EXPECT_FALSE(w.watching.Key('K', 0));
    EXPECT_TRUE(w.face.Take().empty());
    EXPECT_FALSE(w.watching.Worker().Busy());
}

TEST(WatchKeys, TheSoundKeyIsNotTakenWithoutSound) {
    WatchedMatch w;
    w.face.hasSound = false;
    EXPECT_FALSE(w.watching.Key('M', 0));
    EXPECT_TRUE(w.face.Take().empty());
}

// Pace steps stop at the ends and a pace between steps goes to the step next to it.
TEST(WatchKeys, PaceStepsStopAtTheEnds) {
    struct Step {
        double from;
        int direction;
        double to;
    };
    for (const Step s :
         {Step{1, 1, 2}, {1, -1, 0.5}, {16, 1, 16}, {0.25, -1, 0.25}, {3, 1, 4}, {3, -1, 2}, {32, 1, 32}})
        EXPECT_EQ(view::NextSpeed(s.from, s.direction), s.to) << s.from << " " << s.direction;
    EXPECT_EQ(view::PaceText(0.25), "x0.25");
    EXPECT_EQ(view::PaceText(16), "x16");
}

}  // namespace
}  // namespace kestrava::testing
