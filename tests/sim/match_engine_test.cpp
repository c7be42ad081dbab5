// The engine library's match object as a host uses it (include/kestrava/match.h): a seed
// gives one match however it is driven (tick by tick, in jumps, copied on the way, on
// threads), RunToEnd closes every kind of match with the right hand-back, the user's inputs
// come in at their moment, and looking at a match (its frame) never changes it.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace kestrava;

// Everything a host can read of a closed match, to compare two runs field by field.
struct TSeen {
    MatchResult result;
    MatchStatistics statistics;
    std::vector<GoalEvent> goals;
    std::vector<std::string> effects;

    bool operator==(const TSeen& o) const {
        const MatchResult &a = result, &b = o.result;
        const MatchStatistics &s = statistics, &t = o.statistics;
        bool same = a.closed == b.closed && a.finalGoals1 == b.finalGoals1 && a.finalGoals2 == b.finalGoals2 &&
                    a.decidedGoals1 == b.decidedGoals1 && a.decidedGoals2 == b.decidedGoals2 && a.winner == b.winner &&
                    a.endedBy == b.endedBy && a.providerRequests == b.providerRequests && a.minute == b.minute &&
                    a.walkedOff == b.walkedOff && s.minutes == t.minutes && effects == o.effects &&
                    goals.size() == o.goals.size();
        for (int k = 0; k < 2; ++k)
            same = same && s.goals[k] == t.goals[k] && s.penalties[k] == t.penalties[k] &&
                   s.penaltyGoals[k] == t.penaltyGoals[k] && s.shots[k] == t.shots[k] &&
                   s.freeKicks[k] == t.freeKicks[k] && s.corners[k] == t.corners[k] &&
                   s.possessionMinutes[k] == t.possessionMinutes[k];
        for (std::size_t g = 0; same && g < goals.size(); ++g)
            same = goals[g].team == o.goals[g].team && goals[g].minute == o.goals[g].minute &&
                   goals[g].scorerNumber == o.goals[g].scorerNumber && goals[g].scorerTeam == o.goals[g].scorerTeam &&
                   goals[g].penalty == o.goals[g].penalty;
        return same;
    }
};

TSeen Seen(const MatchEngine& match, std::vector<std::string> effects = {}) {
    return {match.Result(), match.Statistics(), match.GoalEvents(), std::move(effects)};
}

// A provider with a fixed answer, counting how often it was asked.
ResultProvider Answer(int g1, int g2, int* asked = nullptr) {
    return [=](int, int, int& a, int& b) {
        if (asked) ++*asked;
        a = g1;
        b = g2;
    };
}

TSeen PlayToEnd(const HostValues& values, std::uint64_t seed) {
    MatchEngine match(values, seed);
    std::vector<std::string> effects;
    match.SetEffectHook([&](const std::string& name) { effects.push_back(name); });
    match.RunToEnd();
    return Seen(match, effects);
}

TEST(MatchEngine, ASeedIsOneMatchHoweverItIsDriven) {
    const HostValues league;
    const TSeen straight = PlayToEnd(league, 7);
    EXPECT_TRUE(straight.result.closed);
    EXPECT_GT(straight.goals.size(), 0u) << "seed 7 has goals, so their events are compared too";
    EXPECT_EQ(int(straight.goals.size()), straight.statistics.goals[0] + straight.statistics.goals[1]);

    // Tick by tick to minute 30, then in one jump of ten minutes, then copied: the original and
    // the copy play on alone to the same end.
    MatchEngine live(league, 7);
    std::vector<std::string> effects;
    live.SetEffectHook([&](const std::string& name) { effects.push_back(name); });
    while (live.Minute() < 30) live.Step();
    live.AdvanceTo(live.Now() + 600'000);
    EXPECT_GE(live.Minute(), 40);
    MatchEngine copy = live;
    std::vector<std::string> copyEffects = effects;
    copy.SetEffectHook([&](const std::string& name) { copyEffects.push_back(name); });
    live.RunToEnd();
    copy.RunToEnd();
    EXPECT_TRUE(Seen(live, effects) == straight);
    EXPECT_TRUE(Seen(copy, copyEffects) == straight);

    // Four matches on four threads play what each plays alone.
    const std::uint64_t seeds[4] = {1, 41, 120, 333};
    TSeen alone[4], together[4];
    for (int k = 0; k < 4; ++k) alone[k] = PlayToEnd(league, seeds[k]);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) threads.emplace_back([&, k] { together[k] = PlayToEnd(league, seeds[k]); });
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(together[k] == alone[k]) << "seed " << seeds[k];
}

TEST(MatchEngine, RunToEndClosesEveryKindOfMatchWithItsHandBack) {
    HostValues notWatched;
    notWatched.watched = false;
    HostValues cup;
    cup.competition = Competition::Cup;
    cup.round = 16;
    const struct {
        const char* name;
        HostValues values;
        std::uint64_t seed;
        int answer1, answer2;
        MatchEnd endedBy;
        int minute;
        bool walkedOff;
        int final1, final2;  // -1: the goals shown
    } cases[] = {
        // Played to the final whistle: the provider is not asked.
        {"league", {}, 7, 5, 5, MatchEnd::Finished, 90, true, -1, -1},
        // Not watched: closed at once, nobody moved; the provider's answer is the result.
        {"not watched", notWatched, 7, 2, 1, MatchEnd::ClosedEarly, 0, false, 2, 1},
        // A cup match level at 120 (seed 3: 1:1), decided by the provider: never a draw.
        {"cup, level", cup, 3, 0, 3, MatchEnd::DecidedOnClosing, 120, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchEngine match(c.values, c.seed);
        int asked = 0;
        match.SetResultProvider(Answer(c.answer1, c.answer2, &asked));
        const MatchResult r = match.RunToEnd();
        const MatchStatistics s = match.Statistics();
        EXPECT_TRUE(r.closed && match.Closed());
        EXPECT_EQ(r.endedBy, c.endedBy);
        EXPECT_EQ(r.providerRequests, asked);
        EXPECT_EQ(r.minute, c.minute);
        EXPECT_EQ(r.walkedOff, c.walkedOff);
        EXPECT_EQ(r.finalGoals1, c.final1 < 0 ? s.goals[0] : c.final1);
        EXPECT_EQ(r.finalGoals2, c.final2 < 0 ? s.goals[1] : c.final2);
        if (c.values.competition == Competition::Cup) {
            EXPECT_NE(r.decidedGoals1, r.decidedGoals2);
            EXPECT_EQ(r.winner, r.decidedGoals1 > r.decidedGoals2 ? 1 : 2);
            EXPECT_EQ(r.decidedGoals2, 3) << "raised to the provider's figure";
        }
        EXPECT_EQ(match.Minute(), c.values.watched ? r.minute : 90) << "the clock as shown";
        // Closed is closed: nothing runs or changes any more.
        match.Apply(Input::Close());
        match.AdvanceTo(match.Now() + 60'000);
        EXPECT_EQ(match.Result().providerRequests, r.providerRequests);
    }
}

TEST(MatchEngine, TheUsersInputsComeInAtTheirMoment) {
    // A substitution or a tactic changes the match from its moment on.
    const HostValues league;
    MatchEngine plain(league, 11);
    plain.RunToEnd();
    const TSeen alone = Seen(plain);
    const auto withInput = [&](Input input) {
        MatchEngine match(league, 11);
        match.AdvanceTo(20'000);
        match.Apply(input);
        match.RunToEnd();
        return Seen(match);
    };
    EXPECT_FALSE(withInput(Input::Substitute(3)) == alone);
    EXPECT_FALSE(withInput(Input::Play(Tactic::Storm)) == alone);
    // Rows the lists do not have, and a tactic that is none, are refused and change nothing.
    const auto refused = [&](Input input) {
        MatchEngine match(league, 11);
        match.AdvanceTo(20'000);
        EXPECT_THROW(match.Apply(input), std::invalid_argument);
        match.RunToEnd();
        return Seen(match);
    };
    for (const auto& [pitch, bench] : {std::pair{0, 1}, {12, 1}, {-1, 1}, {3, 0}, {3, 5}})
        EXPECT_TRUE(refused(Input::Substitute(pitch, bench)) == alone) << pitch << ", " << bench;
    EXPECT_TRUE(refused(Input::Play(Tactic(7))) == alone);

    // Closed by the user at minute 30: the click's cue, and the provider stands in for the
    // minutes not played (each team at least its figure).
    MatchEngine match(league, 7);
    std::vector<std::string> effects;
    match.SetEffectHook([&](const std::string& name) { effects.push_back(name); });
    match.SetResultProvider(Answer(0, 4));
    while (match.Minute() < 30) match.Step();
    EXPECT_FALSE(match.Closed());
    EXPECT_FALSE(match.Result().closed);
    match.Apply(Input::Close());
    const MatchResult r = match.Result();
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.endedBy, MatchEnd::ClosedEarly);
    EXPECT_EQ(r.finalGoals1, match.Goals(1));
    EXPECT_EQ(r.finalGoals2, std::max(4, match.Goals(2)));
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "Click");
}

TEST(MatchEngine, DrawingAFrameShowsTheMatchAndChangesNothing) {
    const HostValues league;
    MatchEngine drawn(league, 7), untouched(league, 7);
    std::vector<std::uint32_t> pixels(std::size_t(PitchWidth) * PitchHeight);
    const PixelBuffer frame{pixels.data(), PitchWidth, PitchHeight, PitchWidth};
    int kits = 0;
    // Every tick drawn, from the walk-on (which designates each walker as it draws) on.
    while (drawn.Minute() < 20) {
        std::fill(pixels.begin(), pixels.end(), 0xFF007B00u);
        drawn.DrawEntities(frame);
        drawn.Step();
        untouched.Step();
        kits = 0;
        for (const std::uint32_t p : pixels) kits += p == 0xFF0000FFu || p == 0xFFFF0000u;
    }
    EXPECT_GT(kits, 22 * 10) << "the players' kits, blue and red";
    drawn.RunToEnd();
    untouched.RunToEnd();
    EXPECT_TRUE(Seen(drawn) == Seen(untouched));
}

}  // namespace
