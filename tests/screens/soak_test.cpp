// Soak: a few hundred seeded whole matches through the real program flow (start-up, match
// screen, banners, every timer) on the drained timeline, with the match state checked in
// every tick after the movement and before the dispatch, and every match run to its end.
// Every match is saved as a match file and played again from it, to the same result, events,
// statistics and ticks.
//
// KESTRAVA_SOAK_MATCHES sets the number of matches and KESTRAVA_SOAK_FIRST_SEED the first seed
// (seeds first..first+n-1); the defaults are 300 and 1. Under the sanitizers a match takes about
// 0.4 s, so the soak stays around two minutes there. KESTRAVA_SOAK_PROGRESS=k prints a line
// every k matches; scripts/soak sets all three for its long runs and reads the summary line.
#include <gtest/gtest.h>

#include "../common/match_invariants.h"

#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "cli/match_files.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "report/result_json.h"
#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/steering.h"
#include "screens/match_screen.h"

namespace kestrava::testing {
namespace {

constexpr int kDefaultMatches = 300;

int PositiveFromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

bool IsWalkPhase(int phase) {
    return phase == ppWalkOn || phase == ppWalkOff || phase == ppSubWalkOut || phase == ppSubWalkBack;
}

using TPositions = std::array<std::pair<int, int>, EntityCount + 1>;

TPositions Positions(const Match& match) {
    TPositions p{};
    for (int i = 1; i <= EntityCount; ++i) p[i] = {match.Entities[i].X, match.Entities[i].Y};
    return p;
}

// Watches one match tick by tick. `before` is where every entity stood when the tick's
// movement began: taken as the tick's frame is due, which is after a restart's set-up (it
// runs while the banner is up, and nothing moves then) and the kick-off placement.
class TTickChecker : public FlowObserver {
public:
    void FrameDue(Match& m) override { before_ = Positions(m); }
    void TickMoved(Match& match) override {
        ++ticks_;
        if (failure_.empty()) {
            const std::string broken = Broken(match);
            if (!broken.empty()) {
                std::ostringstream out;
                out << "tick " << ticks_ << " (minute " << match.MatchMinute << ", event " << match.MatchEvent
                    << ", phase " << match.PlayPhase << "): " << broken;
                failure_ = out.str();
            }
        }
        before_ = Positions(match);
        lastMinute_ = match.MatchMinute;
        lastPhase_ = match.PlayPhase;
    }

    const std::string& Failure() const { return failure_; }
    long Ticks() const { return ticks_; }

private:
    std::string Broken(const Match& match) const {
        std::ostringstream out;
        out << BrokenMatchInvariants(match);
        // ... and the screen shows the score the match shows.
        if (matchScreen->scoreTeam1->Caption().toInt() != match.ShownGoals1 ||
            matchScreen->scoreTeam2->Caption().toInt() != match.ShownGoals2)
            out << "screen shows " << matchScreen->scoreTeam1->Caption().toStdString() << ":"
                << matchScreen->scoreTeam2->Caption().toStdString() << "; ";

        // A player that took an ordinary step stands on a play row. The walks (on, off and a
        // substitution) go below the picture by design and are left out.
        // A walk that ends in this tick has already set the phase back to open play, so the
        // phase of the previous tick counts too.
        if (!IsWalkPhase(match.PlayPhase) && !IsWalkPhase(lastPhase_)) {
            for (int i = 1; i <= 22; ++i) {
                const Entity& p = match.Entities[i];
                const bool moved = p.X != before_[i].first || p.Y != before_[i].second;
                if (moved && (p.Y < TopPlayRow || p.Y > BottomPlayRow))
                    out << "player " << i << " stepped to row " << p.Y << "; ";
            }
        }
        // Nobody leaves the neighbourhood of the picture: one sprite beyond its edges, and
        // the tunnel below it.
        for (int i = 1; i <= EntityCount; ++i) {
            const Entity& e = match.Entities[i];
            if (e.X < -13 || e.X > match.FieldWidth + 13 || e.Y < -13 || e.Y > TunnelY)
                out << "entity " << i << " at " << e.X << "," << e.Y << "; ";
        }

        if (match.PenaltyGoals1 > match.Penalties1 || match.PenaltyGoals2 > match.Penalties2)
            out << "more penalty goals than penalties; ";
        // The clock only counts forward (it is set back to 0 once, at "Старт", before it runs).
        if (match.MatchMinute < 0 || match.MatchMinute > 90 || match.MatchMinute < lastMinute_)
            out << "minute " << match.MatchMinute << " after " << lastMinute_ << "; ";
        if (match.Possession1 + match.Possession2 > match.MatchMinute)
            out << "possession over more minutes than played; ";
        return out.str();
    }

    TPositions before_{};
    int lastMinute_ = 0;
    int lastPhase_ = ppOpen;
    long ticks_ = 0;
    std::string failure_;
};

// Plays one seeded match with the checker watching every tick; failures are recorded against
// the seed by the caller's scoped trace. `match` receives the match as it ended.
void PlayCheckedMatch(int seed, long* ticks, Match& match) {
    TTickChecker checker;
    QTemporaryDir dir;
    app::SessionOptions options;
    options.seed = std::uint64_t(seed);
    options.headless = true;
    options.onWindowsCreated = [] {};  // through the windows, on the drained timeline
    options.watcher = &checker;
    options.finalMatch = &match;
    options.saveMatchPath = dir.filePath(QStringLiteral("m.kmatch"));
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    *ticks = checker.Ticks();

    // Played again from its file, with no window: the same match.
    MatchFile file;
    ASSERT_TRUE(app::LoadMatchFile(options.saveMatchPath, &file, &error)) << error.toStdString();
    app::SessionOptions again;
    again.headless = true;
    app::ApplyMatchFile(file, &again);
    app::PlayedMatch original{options.seed, report}, replayed{again.seed, {}};
    ASSERT_TRUE(app::RunMatchSession(again, &replayed.report, &error)) << error.toStdString();
    EXPECT_EQ(app::FormatMatchJsonLine(replayed), app::FormatMatchJsonLine(original)) << "played again from its file";

    ASSERT_EQ(checker.Failure(), std::string());
    EXPECT_TRUE(report.result.walkedOff);
    EXPECT_EQ(report.time, std::string("90:00"));
    EXPECT_EQ(match.MatchMinute, 90);
    EXPECT_EQ(checker.Ticks(), report.ticks);  // the checks saw every tick of the match
    EXPECT_GT(checker.Ticks(), 90 * 20);
    EXPECT_EQ(report.result.finalGoals1, match.Goals1);
    EXPECT_EQ(report.result.finalGoals2, match.Goals2);
}

int FailedParts() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

TEST(Soak, SeededMatchesKeepTheirInvariantsInEveryTickAndAllEnd) {
    const int matches = PositiveFromEnvironment("KESTRAVA_SOAK_MATCHES", kDefaultMatches);
    const int first = PositiveFromEnvironment("KESTRAVA_SOAK_FIRST_SEED", 1);
    const int progress = PositiveFromEnvironment("KESTRAVA_SOAK_PROGRESS", 0);
    long goals = 0, penalties = 0, freeKicks = 0, corners = 0, ticks = 0;
    int played = 0, breaks = 0;
    // A long run plays every seed even after a break, so it counts all of them.
    for (int seed = first; seed < first + matches; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int failedBefore = FailedParts();
        long matchTicks = 0;
        Match match;
        PlayCheckedMatch(seed, &matchTicks, match);
        ++played;
        ticks += matchTicks;
        if (FailedParts() != failedBefore) {
            ++breaks;
            std::printf("soak: break at seed %d\n", seed);
        }
        goals += match.Goals1 + match.Goals2;
        penalties += match.Penalties1 + match.Penalties2;
        freeKicks += match.FreeKicks1 + match.FreeKicks2;
        corners += match.Corners1 + match.Corners2;
        // Without progress lines (CI) one failing seed is enough to read.
        if (breaks > 0 && progress == 0) break;
        if (progress > 0 && (played % progress == 0 || played == matches)) {
            std::printf("soak: %d/%d matches (seeds %d..%d), %ld ticks, %d breaks\n", played, matches, first, seed,
                        ticks, breaks);
            std::fflush(stdout);
        }
    }
    // One line for scripts/soak to add up over its shards.
    std::printf(
        "soak summary: first %d matches %d ticks %ld breaks %d goals %ld penalties %ld free_kicks %ld "
        "corners %ld\n",
        first, played, ticks, breaks, goals, penalties, freeKicks, corners);
    std::fflush(stdout);
    RecordProperty("matches", played);
    RecordProperty("ticks", std::to_string(ticks));
    RecordProperty("breaks", breaks);
    RecordProperty("goals", int(goals));
    RecordProperty("penalties", int(penalties));
    RecordProperty("free_kicks", int(freeKicks));
    RecordProperty("corners", int(corners));
}

}  // namespace
}  // namespace kestrava::testing
