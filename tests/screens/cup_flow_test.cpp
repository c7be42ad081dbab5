// Cup matches through the real program flow, headless, over thousands of seeds: minute 90,
// the finish and extra time. The rule: a cup match level when the clock reaches 90, or level
// when its finish is handled (a goal handled before the finish, which waits behind it, can
// level a match the clock found decided), goes into extra time and shows "Дополнительно"
// exactly once, even when an event of the next tick comes first; any other cup match shows
// "Финиш" once and ends with its walk-off. Either way the result handed back is never a draw.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"

namespace kestrava::testing {
namespace {

// A headless cup match costs a few milliseconds; ten times as much under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSweepSeeds = 300;
#else
constexpr int kSweepSeeds = 3000;
#endif

// Seeds (among 1..20,000) whose finish at 90 met a goal in the next tick that levelled the
// score: before the fix they were handed back as 1:1 draws.
constexpr std::array<std::uint64_t, 3> kLevelledFinishSeeds = {3189, 13402, 15156};
// A seed level at 90 whose first tick of minute 91 raised an event: before the fix that
// event took the place of extra time's code and "Дополнительно" was never shown.
constexpr std::uint64_t kDisplacedExtraTimeSeed = 337;

struct TCupRun {
    app::MatchReport report;
    QStringList banners;  // every banner word, once per showing
    bool reached90 = false;
    bool levelAt90 = false;           // the score as the clock reached minute 90
    bool extraTimeDisplaced = false;  // level at 90, and the next tick raised an event of its own
    int finishesHandled = 0;          // ticks whose dispatch met the finish
    bool levelAtFinish = false;       // the score then
    int closingMinute = 0;
};

// Notes the banners, the score the clock saw at 90 and the score when the dispatcher meets
// the finish, from every tick after the movement and before the dispatch.
class TCupWatcher : public FlowObserver {
public:
    explicit TCupWatcher(TCupRun& run) : run_(run) {}
    void BannerShown(const std::string& word) override { run_.banners << QString::fromStdString(word); }
    void TickMoved(Match& m) override {
        const std::pair<int, int> score{DisplayedGoals(m, 1), DisplayedGoals(m, 2)};
        if (!run_.reached90 && m.MatchMinute >= 90) {
            run_.reached90 = true;
            run_.levelAt90 = scoreBefore_.first == scoreBefore_.second;
            run_.extraTimeDisplaced = run_.levelAt90 && m.MatchEvent != meExtraTime;
        }
        if (m.MatchEvent == meFinish) {
            ++run_.finishesHandled;
            run_.levelAtFinish = score.first == score.second;
        }
        scoreBefore_ = score;
    }

private:
    TCupRun& run_;
    // The score only changes in a tick's movement and the clock runs between ticks, so the
    // score after the previous tick's movement is the one the clock saw.
    std::pair<int, int> scoreBefore_{0, 0};
};

// Plays one headless cup match as `--cup --seed N` does (on the engine alone: the rule is
// the flow's, and the windows' run of the same match is the same match).
TCupRun PlayCup(std::uint64_t seed, int closeAt = 0) {
    TCupRun run;
    app::SessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.closeAt = closeAt;
    HostValues host;
    host.competition = Competition::Cup;
    options.host = host;
    TCupWatcher watcher(run);
    options.watcher = &watcher;
    EXPECT_TRUE(app::RunMatchSession(options, &run.report, nullptr));
    run.closingMinute = run.report.result.minute;
    return run;
}

// Everything the rule says about one match, as text; empty when all holds.
std::string Broken(const TCupRun& run) {
    std::string out;
    const app::MatchReport& r = run.report;
    const int goals1 = int(r.numbers[0].second.first);
    const int goals2 = int(r.numbers[0].second.second);
    const bool extraTime = run.levelAt90 || (run.finishesHandled > 0 && run.levelAtFinish);
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) out += what + "; ";
    };
    expect(run.reached90, "never reached minute 90");
    expect(r.result.decidedGoals1 != r.result.decidedGoals2, "handed back as a draw " +
                                                                 std::to_string(r.result.decidedGoals1) + ":" +
                                                                 std::to_string(r.result.decidedGoals2));
    expect(r.competitionMode == cmCupDecided, "not decided");
    expect(r.result.decidedGoals1 >= goals1 && r.result.decidedGoals2 >= goals2, "decided below the goals shown");
    expect(r.result.finalGoals1 == goals1 && r.result.finalGoals2 == goals2, "final score is not the goals shown");
    expect(run.finishesHandled == (run.levelAt90 ? 0 : 1),
           "finish met " + std::to_string(run.finishesHandled) + " times");
    expect(run.banners.count(QStringLiteral("Дополнительно")) == (extraTime ? 1 : 0),
           std::to_string(run.banners.count(QStringLiteral("Дополнительно"))) + " \"Дополнительно\" banners" +
               (extraTime ? " for extra time" : " without extra time"));
    expect(run.banners.count(QStringLiteral("Финиш")) == (extraTime ? 0 : 1),
           std::to_string(run.banners.count(QStringLiteral("Финиш"))) + " \"Финиш\" banners");
    if (extraTime) {
        expect(
            r.result.endedBy == MatchEnd::DecidedOnClosing && r.result.minute == CupCloseMinute && !r.result.walkedOff,
            "extra time not closed at " + std::to_string(CupCloseMinute));
    } else {
        expect(r.result.endedBy == MatchEnd::Finished && r.result.walkedOff && r.result.minute == 90,
               "not finished with the walk-off");
        expect(r.result.decidedGoals1 == goals1 && r.result.decidedGoals2 == goals2,
               "decided result is not the score played");
    }
    return out;
}

// The sweep: seeds 1..kSweepSeeds and the seeds where each fault was seen.
TEST(CupFlow, NoSeedHandsBackADrawAndEveryExtraTimeShowsItsBannerOnce) {
    std::vector<std::uint64_t> seeds;
    for (int s = 1; s <= kSweepSeeds; ++s) seeds.push_back(std::uint64_t(s));
    for (std::uint64_t s : kLevelledFinishSeeds) seeds.push_back(s);
    if (kDisplacedExtraTimeSeed > std::uint64_t(kSweepSeeds)) seeds.push_back(kDisplacedExtraTimeSeed);

    int levelAt90 = 0, levelledFinishes = 0, displacedExtraTimes = 0, broken = 0;
    for (std::uint64_t seed : seeds) {
        const TCupRun run = PlayCup(seed);
        levelAt90 += run.levelAt90;
        levelledFinishes += !run.levelAt90 && run.finishesHandled > 0 && run.levelAtFinish;
        displacedExtraTimes += run.extraTimeDisplaced;
        const std::string fault = Broken(run);
        if (!fault.empty() && ++broken <= 20) ADD_FAILURE() << "seed " << seed << ": " << fault;
    }
    EXPECT_EQ(broken, 0) << "of " << seeds.size() << " cup matches";
    // The sweep met both faults' circumstances, and a good share of level matches.
    EXPECT_GE(levelledFinishes, int(kLevelledFinishSeeds.size()));
    EXPECT_GE(displacedExtraTimes, 1);
    EXPECT_GT(levelAt90, int(seeds.size()) / 10);
    RecordProperty("level_at_90", levelAt90);
    RecordProperty("levelled_finishes", levelledFinishes);
    RecordProperty("displaced_extra_times", displacedExtraTimes);
}

// The seeds of the report, one by one: the goal that levels the finish is shown, then extra
// time; the match is decided when the screen closes at 120, never as a draw.
TEST(CupFlow, AGoalThatLevelsTheFinishLeadsIntoExtraTime) {
    for (std::uint64_t seed : kLevelledFinishSeeds) {
        SCOPED_TRACE(seed);
        const TCupRun run = PlayCup(seed);
        EXPECT_FALSE(run.levelAt90);
        EXPECT_TRUE(run.levelAtFinish);
        EXPECT_EQ(Broken(run), "");
        const qsizetype extra = run.banners.indexOf(QStringLiteral("Дополнительно"));
        ASSERT_GE(extra, 1);
        EXPECT_EQ(run.banners[extra - 1], QStringLiteral("Гол")) << run.banners.join(' ').toStdString();
        EXPECT_EQ(run.report.result.endedBy, MatchEnd::DecidedOnClosing);
        EXPECT_NE(run.report.result.decidedGoals1, run.report.result.decidedGoals2);
    }
}

TEST(CupFlow, AnEventInTheFirstTickOfExtraTimeComesFirstAndTheBannerStillShows) {
    const TCupRun run = PlayCup(kDisplacedExtraTimeSeed);
    EXPECT_TRUE(run.levelAt90);
    EXPECT_TRUE(run.extraTimeDisplaced);
    EXPECT_EQ(Broken(run), "");
    EXPECT_EQ(run.banners.count(QStringLiteral("Дополнительно")), 1);
}

// Closed by the host between the clock's finish and its handling (at 90, while the levelling
// goal's banner is up): the match is still decided on closing, not handed back as a draw.
TEST(CupFlow, ClosedAtNinetyBehindALevellingGoalIsStillDecided) {
    for (std::uint64_t seed : kLevelledFinishSeeds) {
        SCOPED_TRACE(seed);
        const TCupRun run = PlayCup(seed, 90);
        EXPECT_EQ(run.closingMinute, 90);
        EXPECT_EQ(run.report.result.endedBy, MatchEnd::DecidedOnClosing);
        EXPECT_EQ(run.report.competitionMode, cmCupDecided);
        EXPECT_NE(run.report.result.decidedGoals1, run.report.result.decidedGoals2);
        EXPECT_GE(run.report.result.decidedGoals1, run.report.result.finalGoals1);
        EXPECT_GE(run.report.result.decidedGoals2, run.report.result.finalGoals2);
    }
}

}  // namespace
}  // namespace kestrava::testing
