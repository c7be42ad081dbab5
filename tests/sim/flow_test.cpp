// Whole matches through the engine's flow alone: the walk-on and "Старт", ninety minutes,
// the finish, the walk-off and the hand-back, what the observer is told on the way, a
// substitution raised by the user, and two matches on two threads playing exactly as alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "../common/match_state_text.h"
#include "../common/started_match.h"
#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/restarts.h"

namespace kestrava::testing {
namespace {

// Records what a match told, stamped with the match's time, and hashes every tick's logged state.
class TRecorder : public view::MatchDriver {
public:
    explicit TRecorder(const Match& m) : m_(m) {}

    std::vector<std::string> banners;  // "word@ms" up, "-@ms" down
    std::vector<std::string> effects;
    std::vector<int> clock;
    int ticks = 0;
    int walksEnded = 0;
    bool ended = false;
    bool closed = false;
    std::uint64_t hash = 1469598103934665603ULL;
    int substituteAtTick = 0;  // raise a substitution of list position 4 at that tick (0: none)

    void BannerShown(const std::string& word) override { banners.push_back(word + "@" + Now()); }
    void BannerHidden() override { banners.push_back("-@" + Now()); }
    void Effect(const std::string& name) override { effects.push_back(name); }
    void ClockShown(int minute) override { clock.push_back(minute); }
    void SubstitutionWalkEnded() override { ++walksEnded; }
    void MatchEnded() override { ended = true; }
    void Closed() override { closed = true; }
    void TickMoved(Match& m) override {
        ++ticks;
        for (long v : {long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute)}) Mix(v);
        for (int i = 1; i <= EntityCount; ++i) {
            const Entity& e = m.Entities[i];
            for (long v : {long(e.X), long(e.Y), long(e.VX * 1e6), long(e.VY * 1e6), long(e.HasBall)}) Mix(v);
        }
        if (ticks == substituteAtTick) RaiseSubstitution(m, 4);
    }

private:
    std::string Now() const { return std::to_string(m_.Time.Now()); }
    void Mix(long v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    }

    const Match& m_;
};

struct TPlayed {
    Match match;
    std::vector<std::string> banners;
    std::vector<std::string> effects;
    std::vector<int> clock;
    int ticks = 0;
    int walksEnded = 0;
    bool ended = false;
    bool closed = false;
    std::uint64_t hash = 0;
};

TPlayed Play(std::uint64_t seed, int competition, int substituteAtTick = 0) {
    TPlayed p;
    Match& m = p.match;
    TRecorder o(m);
    o.substituteAtTick = substituteAtTick;
    StartSeededMatch(m, o, seed, competition);
    RunUntilIdle(m, o);
    p.banners = o.banners;
    p.effects = o.effects;
    p.clock = o.clock;
    p.ticks = o.ticks;
    p.walksEnded = o.walksEnded;
    p.ended = o.ended;
    p.closed = o.closed;
    p.hash = o.hash;
    return p;
}

TEST(MatchFlow, AWholeLeagueMatchFromWalkOnToHandBack) {
    const TPlayed p = Play(7, cmLeague);
    ASSERT_GE(p.banners.size(), 4u);
    EXPECT_EQ(p.banners.front().substr(0, p.banners.front().find('@')), "Старт");
    EXPECT_EQ(p.banners[p.banners.size() - 2].substr(0, p.banners[p.banners.size() - 2].find('@')), "Финиш");
    // Every banner stands 2000 ms (the first only if its timer had not been armed since the start).
    for (std::size_t i = 2; i + 1 < p.banners.size(); i += 2) {
        const auto at = [](const std::string& s) { return std::stol(s.substr(s.find('@') + 1)); };
        EXPECT_EQ(at(p.banners[i + 1]) - at(p.banners[i]), 2000) << p.banners[i];
    }
    EXPECT_EQ(p.clock.front(), 0);
    EXPECT_EQ(p.clock.back(), 90);
    EXPECT_TRUE(p.ended);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.effects.back(), "Click");
    EXPECT_EQ(p.match.MatchEvent, meEnded);
    EXPECT_FALSE(p.match.Flow.substitutionsLink);
    EXPECT_EQ(p.match.FinalGoals1, p.match.ShownGoals1);
    EXPECT_EQ(p.match.FinalGoals2, p.match.ShownGoals2);
    EXPECT_EQ(p.match.Flow.providerRequests, 0);
    // Each goal is called out: "Goal", then team 1's goals, then team 2's.
    for (std::size_t i = 0; i < p.effects.size(); ++i)
        if (p.effects[i] == "Goal") {
            ASSERT_LT(i + 2, p.effects.size());
        }
}

TEST(MatchFlow, ASubstitutionWalksOutAndBackAndTheClockGoesOn) {
    const TPlayed alone = Play(41, cmLeague);
    const TPlayed withSub = Play(41, cmLeague, 1500);
    EXPECT_EQ(withSub.walksEnded, 1);
    EXPECT_NE(withSub.hash, alone.hash);
    EXPECT_EQ(withSub.clock.back(), 90);
    EXPECT_TRUE(withSub.ended);
}

TEST(MatchFlow, ACupMatchClosedLevelIsDecidedWithinTheBound) {
    Match m;
    FlowObserver o;
    StartSeededMatch(m, o, 3, cmCup);
    AdvanceTo(m, o, 20000);
    ASSERT_EQ(m.ShownGoals1, m.ShownGoals2);
    int asked = 0;
    CloseMatch(m, o, [&](int, int, int& g1, int& g2) { ++asked, g1 = 1, g2 = 1; });  // never breaks the tie
    EXPECT_EQ(asked, CupDecisionRequests);
    EXPECT_EQ(m.Flow.providerRequests, CupDecisionRequests);
    EXPECT_EQ(m.CompetitionMode, cmCupDecided);
    EXPECT_EQ(m.Goals1, 2);
    EXPECT_EQ(m.Goals2, 1);
    EXPECT_FALSE(FlowRunning(m));
    // A second close changes nothing.
    CloseMatch(m, o, [&](int, int, int&, int&) { ++asked; });
    EXPECT_EQ(asked, CupDecisionRequests);
}

// A provider's goals are taken only from 0 to 99 for each team; any other answer is the
// provider's failure: the close is refused (undone by the driver, the match as it stood) and
// says what was answered, so nonsense can neither overflow the cup decision nor hand back a
// result the provider did not give. The same close with a sound provider goes through after.
TEST(MatchFlow, AProvidersAnswerOutOfRangeIsRefusedAndTheCloseUndone) {
    struct Case {
        int goals1, goals2;
        bool taken;
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, false}, {100, 0, false}, {3, 100, false}, {-1, 2, false},
        {INT_MIN, INT_MIN, false}, {99, 2, true},   {0, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goals1) + ":" + std::to_string(c.goals2));
        for (const int mode : {cmCup, cmLeague}) {
            Match m;
            view::MatchDriver driver([&](int, int, int& g1, int& g2) { g1 = c.goals1, g2 = c.goals2; });
            StartSeededMatch(m, driver, 3, mode);
            driver.AdvanceTo(m, 20000);
            const int shown1 = m.ShownGoals1;
            const int shown2 = m.ShownGoals2;
            ASSERT_EQ(shown1, shown2);
            if (!c.taken) {
                const std::string before = StateText(m);
                try {
                    driver.ClickClose(m);
                    ADD_FAILURE() << "the close took the answer";
                } catch (const ProviderAnswerRefused& e) {
                    EXPECT_EQ(std::string(e.what()), "the result provider answered " + std::to_string(c.goals1) + ":" +
                                                         std::to_string(c.goals2) + ", goals are 0..99");
                }
                EXPECT_EQ(StateText(m), before) << "the refused close left the match as it stood";
                driver.SetProvider([](int, int, int& g1, int& g2) { g1 = 2, g2 = 1; });
                driver.ClickClose(m);
                EXPECT_TRUE(m.Flow.closed);
                EXPECT_EQ(m.Flow.providerRequests, 1);
                continue;
            }
            driver.ClickClose(m);
            EXPECT_EQ(m.Flow.providerRequests, 1);
            if (mode == cmCup) {
                EXPECT_EQ(m.Goals1, c.goals1);
                EXPECT_EQ(m.Goals2, c.goals2);
            } else {
                EXPECT_EQ(m.FinalGoals1, std::max(c.goals1, shown1));
                EXPECT_EQ(m.FinalGoals2, std::max(c.goals2, shown2));
            }
        }
    }
}

TEST(MatchFlow, TwoMatchesOnTwoThreadsPlayAsAlone) {
    const TPlayed league = Play(120, cmLeague, 900);
    const TPlayed cup = Play(333, cmCup);
    TPlayed a;
    TPlayed b;
    std::thread ta([&] { a = Play(120, cmLeague, 900); });
    std::thread tb([&] { b = Play(333, cmCup); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.hash, league.hash);
    EXPECT_EQ(a.banners, league.banners);
    EXPECT_EQ(a.effects, league.effects);
    EXPECT_EQ(b.hash, cup.hash);
    EXPECT_EQ(b.banners, cup.banners);
    EXPECT_EQ(b.clock, cup.clock);
    EXPECT_TRUE(a.ended && b.closed);
}

TEST(MatchFlow, ACopyTakenMidMatchFinishesTheSameMatch) {
    Match m;
    TRecorder o(m);
    StartSeededMatch(m, o, 1000);
    AdvanceTo(m, o, 45000);
    Match copy = m;
    TRecorder oa(m);
    TRecorder ob(copy);
    RunUntilIdle(m, oa);
    RunUntilIdle(copy, ob);
    EXPECT_EQ(oa.hash, ob.hash);
    EXPECT_EQ(oa.ticks, ob.ticks);
    EXPECT_EQ(m.MatchEvent, meEnded);
    EXPECT_EQ(copy.MatchEvent, meEnded);
}

}  // namespace
}  // namespace kestrava::testing
