// Whole matches through the real program flow (start-up, match screen, banners, every timer)
// on the drained timeline: the walk-on and "Старт", ninety minutes, the finish, the walk-off,
// the hand-back, and the same seed giving the same match.
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

// What a whole match showed: the banner words in order, the effect-hook calls, the clock
// text when the match started, and a hash of the final state.
struct TWatched {
    QStringList banners;
    QStringList effects;
    QStringList clockAtStart;  // clock text when each "Старт" was shown
    std::uint64_t hash = 0;
    app::MatchReport report;
};

std::uint64_t HashState(const Match& match) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a over every entity field and counter
    auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ULL;
        }
    };
    for (int i = 1; i <= EntityCount; ++i) {
        const Entity& e = match.Entities[i];
        mix(std::uint64_t(std::int64_t(e.X)));
        mix(std::uint64_t(std::int64_t(e.Y)));
        mix(std::uint64_t(std::int64_t(e.SavedX)));
        mix(std::uint64_t(std::int64_t(e.SavedY)));
        mix(e.HasBall);
        mix(std::uint64_t(std::int64_t(e.VX * 1e6)));
        mix(std::uint64_t(std::int64_t(e.VY * 1e6)));
        mix(std::uint64_t(std::int64_t(e.ShotCooldown)));
    }
    for (int v : {match.MatchEvent,      match.MatchMinute,   match.PlayPhase,     match.BallHolder,  match.Penalties1,
                  match.Penalties2,      match.PenaltyGoals1, match.PenaltyGoals2, match.Shots1,      match.Shots2,
                  match.Possession1,     match.Possession2,   match.Corners1,      match.Corners2,    match.FreeKicks1,
                  match.FreeKicks2,      match.Goals1,        match.Goals2,        match.FinalGoals1, match.FinalGoals2,
                  match.CompetitionMode, match.AnimFrame})
        mix(std::uint64_t(std::int64_t(v)));
    return h;
}

// Notes each banner as the banner window shows it, and the clock the match screen shows then.
class TBannerWatcher : public FlowObserver {
public:
    explicit TBannerWatcher(TWatched& w) : w_(w) {}
    void BannerShown(const std::string&) override {
        EXPECT_TRUE(eventBanner->Showing());
        w_.banners << eventBanner->word->Caption();
        if (w_.banners.back() == QStringLiteral("Старт")) w_.clockAtStart << matchScreen->clock->Caption();
    }

private:
    TWatched& w_;
};

TWatched WatchMatch(std::uint64_t seed) {
    TWatched w;
    SetEffectHook([&](const std::string& name) { w.effects << QString::fromStdString(name); });
    app::SessionOptions options;
    options.seed = seed;
    options.headless = true;
    options.onWindowsCreated = [] {};  // shown in the windows, on the drained timeline
    TBannerWatcher watcher(w);
    options.watcher = &watcher;
    Match final;
    options.finalMatch = &final;
    EXPECT_TRUE(app::RunMatchSession(options, &w.report, nullptr));
    w.hash = HashState(final);
    SetEffectHook({});
    return w;
}

}  // namespace

TEST(WholeMatch, RunsFromWalkOnToWalkOffAndHandsBackTheScore) {
    const TWatched w = WatchMatch(7);
    EXPECT_TRUE(w.report.result.walkedOff);
    ASSERT_FALSE(w.banners.isEmpty());
    EXPECT_EQ(w.banners.count(QStringLiteral("Старт")), 1);
    EXPECT_EQ(w.banners.front(), QStringLiteral("Старт"));
    EXPECT_EQ(w.banners.back(), QStringLiteral("Финиш"));
    EXPECT_EQ(w.banners.count(QStringLiteral("Финиш")), 1);
    EXPECT_EQ(w.report.time, std::string("90:00"));
    EXPECT_EQ(w.report.result.finalGoals1, int(w.report.numbers[0].second.first));
    EXPECT_EQ(w.report.result.finalGoals2, int(w.report.numbers[0].second.second));
    EXPECT_EQ(w.banners.count(QStringLiteral("Гол")), w.report.result.finalGoals1 + w.report.result.finalGoals2);
    EXPECT_EQ(w.effects.count(QStringLiteral("Goal")), w.report.result.finalGoals1 + w.report.result.finalGoals2);
    EXPECT_GT(w.report.ticks, 90 * 20);
    EXPECT_EQ(w.clockAtStart, QStringList{"00:00"});
    // Every banner stands for an event that was counted where it was raised. A corner or a goal
    // is raised by the ball, last in its tick, so nothing displaces it; a foul's event can be
    // displaced by the ball's in the same tick, so there are at most as many of those banners.
    auto figure = [&](int row) {
        return int(w.report.numbers[row].second.first + w.report.numbers[row].second.second);
    };
    EXPECT_EQ(w.banners.count(QStringLiteral("Угловой")), figure(5));
    EXPECT_LE(w.banners.count(QStringLiteral("Пенальти")), figure(1));
    EXPECT_LE(w.banners.count(QStringLiteral("Штрафной")), figure(4));
    EXPECT_GT(w.banners.count(QStringLiteral("Штрафной")), 0);
    const QStringList known{"Старт", "Гол", "Штрафной", "Пенальти", "Угловой", "От ворот", "Финиш"};
    for (const QString& b : w.banners) EXPECT_TRUE(known.contains(b)) << b.toStdString();
}

}  // namespace kestrava::testing

namespace kestrava::testing {

// The same seed gives the same whole match, down to every entity field and counter at the
// end. The stored value pins today's rules: a change to any rule, draw order or timer order
// shows here. (A deliberate rule change updates the value.)
TEST(WholeMatch, SameSeedSameMatch) {
    const TWatched a = WatchMatch(2024);
    const TWatched b = WatchMatch(2024);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.banners, b.banners);
    EXPECT_EQ(a.effects, b.effects);
    EXPECT_EQ(a.report.ticks, b.report.ticks);
    EXPECT_NE(WatchMatch(2025).hash, a.hash);
    EXPECT_EQ(a.hash, 0x7ea4db778c0559b5ULL) << std::hex << a.hash;
}

// About one match in a hundred a keeper takes the ball later in the same tick as a foul near
// his goal: the catch clears the taker and the phase, and the foul's event stays. The banner
// is shown and the foul stays counted, but with no taker the set-up moves nobody, and open
// play goes on from where everybody stands. Seeds 41 and 120 have one each.
TEST(MatchFlowTest, AFoulWhoseTakerLostTheBallShowsItsBannerAndMovesNobody) {
    for (std::uint64_t seed : {41u, 120u}) {
        SCOPED_TRACE(seed);
        app::SessionOptions options;
        options.seed = seed;
        options.headless = true;
        // Notes the foul as its tick raises it; checks the places as its banner closes (the
        // set-up runs while the word shows).
        struct TFoulWatcher : FlowObserver {
            Match* match = nullptr;
            int event = 0, penalties = 0, bannersChecked = 0;
            QString word;
            std::array<Entity, EntityCount + 1> standing{};
            void TickMoved(Match& m) override {
                match = &m;
                const bool foul = m.MatchEvent >= meFreeKickTo2 && m.MatchEvent <= mePenaltyTo1;
                if (foul && m.BallHolder == 0) {
                    event = m.MatchEvent;
                    penalties = m.Penalties1 + m.Penalties2;
                    standing = m.Entities;
                }
            }
            void BannerShown(const std::string&) override { word = eventBanner->word->Caption(); }
            void BannerHidden() override {
                if (event == 0) return;
                ++bannersChecked;
                EXPECT_EQ(word, QStringLiteral("Пенальти"));
                EXPECT_EQ(match->PlayPhase, ppOpen);
                EXPECT_EQ(match->Penalties1 + match->Penalties2, penalties);
                for (int i = 1; i <= EntityCount; ++i) {
                    EXPECT_EQ(match->Entities[i].X, standing[i].X) << i;
                    EXPECT_EQ(match->Entities[i].Y, standing[i].Y) << i;
                }
                event = 0;
            }
        } watcher;
        options.watcher = &watcher;
        options.onWindowsCreated = [] {};
        app::MatchReport report;
        ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
        EXPECT_TRUE(report.result.walkedOff);
        EXPECT_EQ(watcher.bannersChecked, 1);
    }
}

}  // namespace kestrava::testing
