// What the match screen shows of the flow it paces, on the drained timeline: the walk counter,
// the start banner in the banner window and the links after it, a goal's banner with its
// roar and call-outs reaching the effect hook, the clock's caption up to extra time, and the
// finish hiding the substitutions link before the walk-off. The flow's own rules are tested
// on the engine (tests/sim/flow_dispatch_test.cpp, flow_rules_test.cpp).
#include "program_fixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/restarts.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

class MatchLoopTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetRandomSeed(match.Rng, 11);
        ShowMatchScreen();
    }
    // Paces the match until `done`, noting every banner word the banner window shows.
    void PaceUntil(const std::function<bool()>& done) {
        widgets::RunUntil([&] {
            const bool up = eventBanner->Showing();
            if (up && !bannerUp_) words << eventBanner->word->Caption();
            bannerUp_ = up;
            return done() || widgets::Now() > 10 * 60 * 1000;
        });
        ASSERT_TRUE(done());
    }
    void PaceToKickOff() {
        PaceUntil([&] { return match.MatchEvent == mePlay && !match.Flow.bannerUp; });
    }
    bool Ended() const { return match.MatchEvent == meEnded && !match.Time.Enabled(TickTimer); }

    QStringList words;

private:
    bool bannerUp_ = false;
};

TEST_F(MatchLoopTest, TheWalkOnCountsDownThenTheStartBannerShowsAndTheLinksCome) {
    // The counter as it changes, from its first count on (before it the designed caption).
    std::vector<int> counts;
    PaceUntil([&] {
        bool number = false;
        const int walking = matchScreen->walkCounter->Caption().toInt(&number);
        if (number && (counts.empty() || counts.back() != walking)) counts.push_back(walking);
        return match.Flow.bannerUp;
    });
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.front(), 22);
    EXPECT_EQ(counts.back(), 0);
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));  // only ever down
    EXPECT_TRUE(eventBanner->Showing());
    EXPECT_EQ(eventBanner->word->Caption(), QStringLiteral("Старт"));
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("00:00"));

    PaceToKickOff();
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_EQ(words, QStringList{"Старт"});
    EXPECT_EQ(matchScreen->walkCounter->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(matchScreen->statisticsLink->Visible());
    EXPECT_TRUE(matchScreen->substitutionsLink->Visible());
    PaceUntil([&] { return match.MatchMinute == 1; });
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("01:00"));
}

TEST_F(MatchLoopTest, AGoalShowsItsBannerAndItsSoundsReachTheHookAtTheirMoments) {
    PaceToKickOff();
    match.ShownGoals1 = 3;
    match.ShownGoals2 = 1;
    effects.clear();
    std::vector<widgets::Millis> when;
    SetEffectHook([&](const std::string& name) {
        effects << QString::fromStdString(name);
        when.push_back(widgets::Now());
    });
    // The goal as the next tick's pending code, handled without the tick's movement (an
    // unwatched tick takes no step).
    match.MatchEvent = meGoal;
    match.WatchMatch = false;
    Tick(match, *matchScreen);
    match.WatchMatch = true;
    EXPECT_TRUE(eventBanner->Showing());
    EXPECT_EQ(eventBanner->word->Caption(), QStringLiteral("Гол"));
    EXPECT_EQ(effects, QStringList{"Goal"});
    PaceUntil([&] { return !eventBanner->Showing() && !match.Time.Enabled(CallOutTimer); });
    EXPECT_EQ(effects, (QStringList{"Goal", "3", "1"}));
    ASSERT_EQ(when.size(), 3u);
    // The pace moves the match on in 50 ms steps from where the goal was handled.
    EXPECT_NEAR(double(when[1] - when[0]), 2000.0, 50.0);
    EXPECT_EQ(when[2] - when[1], 800);
}

TEST_F(MatchLoopTest, TheClockCaptionShowsEveryMinuteAndExtraTime) {
    struct Case {
        int mode, minute, goals1, goals2;
        QString caption;
    };
    const Case cases[] = {
        {cmLeague, 8, 0, 0, "09:00"}, {cmLeague, 89, 2, 2, "90:00"},     {cmCup, 89, 2, 1, "90:00"},
        {cmCup, 89, 1, 1, "91:00"},   {cmCupExtra, 104, 1, 1, "105:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        match.CompetitionMode = c.mode;
        match.MatchMinute = c.minute;
        match.ShownGoals1 = c.goals1;
        match.ShownGoals2 = c.goals2;
        ClockTick(match, *matchScreen);
        EXPECT_EQ(matchScreen->clock->Caption(), c.caption);
    }
}

TEST_F(MatchLoopTest, TheFinishHidesTheSubstitutionsLinkAndTheWalkOffEndsAtZero) {
    PaceToKickOff();
    match.MatchMinute = 89;
    ClockTick(match, *matchScreen);  // minute 90 of a league match: the finish
    ASSERT_EQ(match.MatchEvent, meFinish);
    PaceUntil([&] { return match.MatchEvent == meWalkOff; });
    EXPECT_EQ(words.back(), QStringLiteral("Финиш"));
    EXPECT_FALSE(eventBanner->Showing());
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    EXPECT_TRUE(matchScreen->statisticsLink->Visible());
    PaceUntil([&] { return Ended(); });
    EXPECT_EQ(matchScreen->walkCounter->Caption(), QStringLiteral("0"));
    EXPECT_EQ(matchScreen->clock->Caption(), QStringLiteral("90:00"));
    EXPECT_FALSE(matchScreen->substitutionsLink->Visible());
    EXPECT_TRUE(matchScreen->Showing());  // the user closes it
}

}  // namespace
}  // namespace kestrava::testing
