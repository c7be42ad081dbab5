// Changing a team's tactic during a match: the keys that name the tactics, the codes and
// teams refused, and a change at any moment playing exactly the match whose tactic was set at
// that moment directly, with nothing else of the match touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/tactics.h"

namespace kestrava::testing {
namespace {

// Hashes every tick's state; closes the match once the walk-off is over.
class THasher : public view::MatchDriver {
public:
    std::uint64_t hash = 1469598103934665603ULL;
    int ticks = 0;

    void TickMoved(Match& m) override {
        ++ticks;
        for (long v : {long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute), long(m.Shots1),
                       long(m.Shots2), long(m.ShownGoals1), long(m.ShownGoals2)})
            Mix(v);
        for (int i = 1; i <= EntityCount; ++i) {
            const Entity& e = m.Entities[i];
            for (long v : {long(e.X), long(e.Y), long(e.VX * 1e6), long(e.VY * 1e6), long(e.HasBall)}) Mix(v);
        }
    }

private:
    void Mix(long v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    }
};

// A seeded watched league match, shown and ready for its first tick.
void Start(Match& m, std::uint64_t seed, FlowObserver& o) { StartSeededMatch(m, o, seed); }

TEST(Tactics, KeysNameTheFourCodesAndNothingElse) {
    const struct {
        const char* key;
        int code;
    } keys[] = {{"storm", tcStorm}, {"attack", tcAttack}, {"defence", tcDefence}, {"fortress", tcFortress}};
    for (const auto& k : keys) {
        EXPECT_EQ(TacticFromKey(k.key), k.code) << k.key;
        EXPECT_EQ(TacticKey(k.code), k.key);
        EXPECT_TRUE(IsTactic(k.code));
    }
    for (const char* key : {"Storm", "defense", "", "storm ", "0", "Штурм"})
        EXPECT_EQ(TacticFromKey(key), std::nullopt) << key;
    for (int code : {-1, 4, 7}) {
        EXPECT_FALSE(IsTactic(code));
        EXPECT_TRUE(TacticKey(code).empty()) << code;
    }
}

TEST(Tactics, ATeamOtherThanOneOrTwoOrACodeOutsideZeroToThreeIsRefused) {
    const struct {
        int team, tactic;
    } refused[] = {{0, tcStorm}, {3, tcStorm}, {-1, tcFortress}, {1, -1}, {1, 4}, {2, 7}, {2, -2147483647 - 1}};
    for (const auto& r : refused) {
        Match m;
        m.Tactic1 = tcAttack;
        m.Tactic2 = tcFortress;
        EXPECT_FALSE(SetTactic(m, r.team, r.tactic)) << r.team << " " << r.tactic;
        EXPECT_EQ(m.Tactic1, tcAttack);
        EXPECT_EQ(m.Tactic2, tcFortress);
    }
    Match m;
    EXPECT_TRUE(SetTactic(m, 2, tcStorm));
    EXPECT_EQ(m.Tactic2, tcStorm);
    EXPECT_EQ(m.Tactic1, 0);  // the other team's is left alone
}

// The change counts from the next tick on: the reach a player's step uses is the new one at
// once, and the rest of the match is the match whose tactic was written at that moment.
TEST(Tactics, AChangeAtAnyMomentPlaysTheMatchWhoseTacticWasSetThenAndTouchesNothingElse) {
    const struct {
        std::uint64_t seed;
        int team, tactic;
        Millis at;  // 0: before the first tick
    } cases[] = {
        {7, 1, tcStorm, 0},          {41, 2, tcFortress, 0}, {120, 1, tcAttack, 30000},  // during the first half's play
        {333, 2, tcStorm, 61234},     // between two ticks, in whatever the match is doing then
        {1000, 1, tcDefence, 45000},  // the tactic it already has: the same match as untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " at " + std::to_string(c.at));
        Match changed, written, untouched;
        THasher oc, ow, ou;
        Start(changed, c.seed, oc);
        Start(written, c.seed, ow);
        Start(untouched, c.seed, ou);
        if (c.at > 0) {
            AdvanceTo(changed, oc, c.at);
            AdvanceTo(written, ow, c.at);
            AdvanceTo(untouched, ou, c.at);
        }

        ASSERT_TRUE(SetTactic(changed, c.team, c.tactic));
        (c.team == 1 ? written.Tactic1 : written.Tactic2) = c.tactic;
        const int player = c.team == 1 ? 5 : 16;
        EXPECT_EQ(Reach(changed, player), Reach(written, player));

        RunUntilIdle(changed, oc);
        RunUntilIdle(written, ow);
        RunUntilIdle(untouched, ou);
        EXPECT_EQ(oc.hash, ow.hash);
        EXPECT_EQ(oc.ticks, ow.ticks);
        EXPECT_EQ(changed.MatchEvent, meEnded);
        EXPECT_EQ(changed.Tactic1, written.Tactic1);
        EXPECT_EQ(changed.Tactic2, written.Tactic2);
        // The change does something (or, to the tactic the team has, nothing at all).
        EXPECT_EQ(oc.hash == ou.hash, c.tactic == tcDefence);
    }
}

}  // namespace
}  // namespace kestrava::testing
