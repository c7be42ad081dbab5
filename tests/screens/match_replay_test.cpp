// Looking back from the match screen: Left, Home, PageUp, R and Right show the match as it
// stood ("Повтор", the clock and score of then) while the live match stands, return to live
// by themselves or with End, and the match afterwards is tick for tick the one played
// without looking back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/session.h"
#include "engine/flow.h"
#include "screens/match_figures.h"
#include "screens/match_screen.h"
#include "widgets/timeline.h"

namespace kestrava::testing {
namespace {

// Every tick's codes and places, as the tick log has them.
class TTicks : public FlowObserver {
public:
    std::vector<std::string> lines;
    void TickMoved(Match& m) override {
        std::string line = std::to_string(m.MatchEvent) + "," + std::to_string(m.BallHolder);
        for (int i = 1; i <= EntityCount; ++i)
            line += "|" + std::to_string(m.Entities[i].X) + "," + std::to_string(m.Entities[i].Y);
        lines.push_back(line);
    }
};

std::vector<std::string> Headless(std::uint64_t seed) {
    TTicks ticks;
    app::SessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.watcher = &ticks;
    EXPECT_TRUE(app::RunMatchSession(options, nullptr, nullptr));
    return ticks.lines;
}

TEST(LookingBack, ShowsThePastAndLeavesTheMatchAsItWouldHaveBeen) {
    constexpr std::uint64_t kSeed = 7;
    TTicks ticks;
    app::SessionOptions options;
    options.seed = kSeed;
    options.headless = true;  // the windows on the drained clock
    options.watcher = &ticks;
    struct TSeen {
        bool replaying = false;
        QString caption, clock;
        Millis view = 0, live = 0;
    };
    std::vector<TSeen> seen;
    const auto look = [&] {
        seen.push_back({matchScreen->Replaying(),
                        matchScreen->replayCaption->Visible() ? matchScreen->replayCaption->Caption() : QString(),
                        matchScreen->clock->Caption(), matchScreen->ViewTime(), matchScreen->ShownMatch()->Time.Now()});
    };
    const auto press = [&](Millis at, int key) {
        widgets::RunAt(at, [&, key] {
            EXPECT_TRUE(matchScreen->WatchKey(key, Qt::NoModifier));
            look();
        });
    };
    options.onWindowsCreated = [&] {
        press(60'000, Qt::Key_Left);                  // 0
        press(61'000, Qt::Key_Home);                  // 1
        press(62'000, Qt::Key_End);                   // 2
        press(70'000, Qt::Key_PageUp);                // 3
        press(71'000, Qt::Key_PageDown);              // 4
        press(72'000, Qt::Key_End);                   // 5
        press(80'000, Qt::Key_R);                     // 6
        press(80'500, Qt::Key_Right);                 // 7: still behind, or live again
        press(90'000, Qt::Key_Left);                  // 8: left to catch up by itself
        widgets::RunAt(90'000 + 10'000 + 500, look);  // 9: live again
    };
    Match final;
    options.finalMatch = &final;
    ASSERT_TRUE(app::RunMatchSession(options, nullptr, nullptr));
    ASSERT_EQ(seen.size(), 10u);

    EXPECT_TRUE(seen[0].replaying);
    EXPECT_EQ(seen[0].caption.left(6), QStringLiteral("Повтор"));
    EXPECT_EQ(seen[0].view, seen[0].live - 10'000);
    EXPECT_EQ(seen[1].view, 0);
    EXPECT_EQ(seen[1].clock, QStringLiteral("00:00"));
    EXPECT_EQ(seen[1].live, seen[0].live);  // the live match stood while looking back
    EXPECT_FALSE(seen[2].replaying);
    EXPECT_TRUE(seen[2].caption.isEmpty());
    EXPECT_TRUE(seen[3].replaying);
    EXPECT_LT(seen[3].view, seen[3].live);
    EXPECT_TRUE(seen[6].replaying);  // seed 7 has scored by then
    EXPECT_FALSE(seen[8].live == 0);
    EXPECT_TRUE(seen[8].replaying);
    EXPECT_FALSE(seen[9].replaying);  // caught up with the live match
    // Looking back changed nothing: the same ticks, the same end.
    EXPECT_EQ(ticks.lines, Headless(kSeed));
    EXPECT_EQ(final.MatchEvent, meEnded);
}

}  // namespace
}  // namespace kestrava::testing
