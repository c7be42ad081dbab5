// Every player's figures: over many whole matches (squads of every strength, substitutions)
// each team's sums are its statistics; and the figures the rules count one at a time: the
// distance of a step, minutes and distance across a substitution, and who a goal is counted for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "../common/squads.h"
#include "../common/started_match.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/steering.h"

namespace kestrava::testing {
namespace {

// Ratings that differ from player to player and from seed to seed (a team of mixed strength).
TeamSquad MixedSquad(const std::string& name, int bench, std::uint64_t seed) {
    TeamSquad s = NamedSquad(name, bench);
    for (int k = 0; k < s.Size(); ++k) {
        SquadPlayer& p = k < PitchPlayers ? s.pitch[std::size_t(k)] : s.bench[std::size_t(k - PitchPlayers)];
        for (int r = 0; r < RatingCount; ++r)
            p.ratings.value[std::size_t(r)] = std::uint8_t(1 + (seed * 7919 + std::uint64_t(k) * 104729 + r * 31) % 99);
    }
    return s;
}

// Raises the user's substitutions at the ticks given (the user's team is team 2 here).
class TSubstituter : public FlowObserver {
public:
    void TickMoved(Match& m) override {
        ++ticks;
        if (ticks == 700) RaiseSubstitution(m, 4, 2);
        if (ticks == 701) RaiseSubstitution(m, 1, 1);   // waits for the first to end
        if (ticks == 1500) RaiseSubstitution(m, 4, 2);  // the same player back on
    }
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
    int ticks = 0;
};

TEST(PlayerFigures, EachTeamsSumsAreItsStatisticsOverManyMatches) {
    int goals = 0, ownGoals = 0, untouched = 0, penalties = 0, corners = 0, substitutions = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        Match m;
        TSubstituter o;
        SetRandomSeed(m.Rng, seed);
        CreateFlow(m);
        ResetMatch(m);
        m.WatchMatch = true;
        // Plain teams, named squads at 50, and mixed squads, with benches of four to twelve.
        if (seed % 3 != 0) {
            ASSERT_EQ(SetSquad(m, 1, MixedSquad("Дом", 4 + int(seed % 9), seed)), std::nullopt);
        }
        if (seed % 3 != 1) {
            ASSERT_EQ(SetSquad(m, 2, MixedSquad("Гости", 4 + int(seed % 5), seed + 1)), std::nullopt);
        }
        ShowMatch(m, o);
        RunUntilIdle(m, o);
        ASSERT_TRUE(m.Flow.closed) << seed;

        PlayerTally sum[2];
        for (int team : {1, 2})
            for (int k = 0; k < SquadSize(m, team); ++k) {
                const PlayerTally f = PlayerFigures(m, team, k);
                PlayerTally& s = sum[team - 1];
                s.goals += f.goals, s.ownGoals += f.ownGoals, s.shots += f.shots;
                s.foulsCommitted += f.foulsCommitted, s.foulsSuffered += f.foulsSuffered;
                s.freeKicks += f.freeKicks, s.penalties += f.penalties, s.corners += f.corners;
                s.touches += f.touches, s.minutes += f.minutes, s.distance += f.distance;
                s.substitutedOn += f.substitutedOn, s.substitutedOff += f.substitutedOff;
            }
        int made[2] = {0, 0};
        for (const MatchEventRecord& e : m.Events)
            if (e.kind == MatchEventKind::Substitution) ++made[e.team - 1];
        const int shown[2] = {m.ShownGoals1, m.ShownGoals2};
        const int shots[2] = {m.Shots1, m.Shots2};
        const int freeKicks[2] = {m.FreeKicks1, m.FreeKicks2};
        const int penaltiesTo[2] = {m.Penalties1, m.Penalties2};
        const int cornersTo[2] = {m.Corners1, m.Corners2};
        for (int t = 0; t < 2; ++t) {
            const int o2 = 1 - t;
            const std::string where = "seed " + std::to_string(seed) + ", team " + std::to_string(t + 1);
            EXPECT_EQ(sum[t].goals + sum[o2].ownGoals + m.Players.team[t].goalsUntouched, shown[t]) << where;
            EXPECT_EQ(sum[t].shots, shots[t]) << where;
            EXPECT_EQ(sum[t].freeKicks, freeKicks[t]) << where;
            EXPECT_EQ(sum[t].penalties, penaltiesTo[t]) << where;
            EXPECT_EQ(sum[t].foulsSuffered, freeKicks[t] + penaltiesTo[t]) << where;
            EXPECT_EQ(sum[o2].foulsCommitted, freeKicks[t] + penaltiesTo[t]) << where;
            EXPECT_EQ(sum[t].corners, cornersTo[t]) << where;
            EXPECT_EQ(sum[t].minutes, PitchPlayers * m.MatchMinute) << where;
            EXPECT_EQ(sum[t].substitutedOn, made[t]) << where;
            EXPECT_EQ(sum[t].substitutedOff, made[t]) << where;
            EXPECT_GT(sum[t].touches, 0) << where;
            EXPECT_GT(sum[t].distance, 0) << where;
            goals += sum[t].goals, ownGoals += sum[t].ownGoals, untouched += m.Players.team[t].goalsUntouched;
            penalties += sum[t].penalties, corners += sum[t].corners, substitutions += made[t];
        }
    }
    // The runs reach every figure the sums are about.
    EXPECT_GT(goals, 0);
    EXPECT_GT(penalties, 0);
    EXPECT_GT(corners, 0);
    EXPECT_GT(substitutions, 0);
    RecordProperty("own_goals", ownGoals);
    RecordProperty("untouched_goals", untouched);
}

// The table that gives a step's length holds every step of -16..15 pixels on each axis; one
// just beyond it, on either side and on either axis, is worked out. Both give the exact
// rounded-down length, so a table entry in the wrong place or a bound off by one shows here.
TEST(PlayerFigures, AStepsLengthIsExactInsideTheTableAndBeyondIt) {
    for (int dx = -18; dx <= 18; ++dx)
        for (int dy = -18; dy <= 18; ++dy) {
            const auto exact = std::int64_t(std::floor(std::sqrt(double(dx * dx + dy * dy)) * DistanceUnitsPerPixel));
            EXPECT_EQ(StepDistance(dx, dy), exact) << dx << ", " << dy;
        }
    EXPECT_EQ(StepDistance(-2147483647 - 1, 0), std::int64_t(2147483648.0 * DistanceUnitsPerPixel));
}

// Everybody far from the ball and from each other, the ball at rest in a corner.
void SpreadOut(Match& m) {
    for (int i = 1; i <= 22; ++i) m.Entities[i] = {.X = 60 + 15 * i, .Y = 20 + (i % 5) * 20, .VX = 0.0, .VY = 0.0};
    m.Entities[BallIndex] = {.X = 440, .Y = 120};
    m.MatchEvent = mePlay;
    m.PlayPhase = ppOpen;
}

TEST(PlayerFigures, AStepCountsItsLengthInPlayAndAWalkCountsNothing) {
    Match m;
    SpreadOut(m);
    Entity& p = m.Entities[5];
    p.VX = 3.0, p.VY = 4.0;  // five pixels a step, within the speed limits
    for (int step = 0; step < 10; ++step) StepEntity(m, 5);
    EXPECT_EQ(PlayerFigures(m, 1, 4).distance, 50 * DistanceUnitsPerPixel);
    EXPECT_NEAR(DistanceMetres(PlayerFigures(m, 1, 4)), 50 * 105.0 / 405.0, 1e-9);

    // A step that rounds: (1, 1) is sqrt(2) pixels, rounded down to 1/1024.
    m.Entities[16].VX = 1.2, m.Entities[16].VY = -1.2;
    StepEntity(m, 16);
    EXPECT_EQ(PlayerFigures(m, 2, 4).distance, 1448);  // floor(1024 * sqrt 2)

    m.Entities[7].SavedX = m.Entities[7].X + 30;
    m.Entities[7].SavedY = m.Entities[7].Y;
    for (int step = 0; step < 5; ++step) WalkOnStep(m, 7);
    EXPECT_EQ(PlayerFigures(m, 1, 6).distance, 0);
}

TEST(PlayerFigures, ASubstitutionSplitsMinutesAndDistanceAndTheNewPlayerTakesTheRatings) {
    Match m;
    TeamSquad away = NamedSquad("Гости", 3);
    away.bench[1].ratings = RatingValues::Uniform(80);
    ASSERT_EQ(SetSquad(m, 2, away), std::nullopt);
    SpreadOut(m);
    m.Entities[17].VX = 3.0, m.Entities[17].VY = 4.0;  // pitch row 6 of team 2
    StepEntity(m, 17);
    m.MatchMinute = 30;
    SubstitutePlayers(m, 2, 6, 2);  // member 5 off, member 12 (bench row 2) on

    EXPECT_EQ(MemberAt(m, 17), 12);
    EXPECT_EQ(EntityOf(m, 2, 12), 17);
    EXPECT_EQ(EntityOf(m, 2, 5), 0);
    EXPECT_EQ(m.Players.team[1].bench[1], 5);
    EXPECT_EQ(m.Players.ratings[17], RatingValues::Uniform(80));
    EXPECT_EQ(m.Players.traits[17], TraitsOf(RatingValues::Uniform(80), false));

    m.Entities[17].VX = 3.0, m.Entities[17].VY = 4.0;
    StepEntity(m, 17);
    StepEntity(m, 17);
    m.MatchMinute = 50;
    const PlayerTally off = PlayerFigures(m, 2, 5);
    const PlayerTally on = PlayerFigures(m, 2, 12);
    EXPECT_EQ(off.minutes, 30);
    EXPECT_EQ(on.minutes, 20);
    EXPECT_EQ(off.distance, 5 * DistanceUnitsPerPixel);
    EXPECT_GE(on.distance, 10 * DistanceUnitsPerPixel);  // his pace 80 takes him no shorter
    EXPECT_EQ(off.substitutedOff, 1);
    EXPECT_EQ(on.substitutedOn, 1);
    EXPECT_EQ(PlayerFigures(m, 2, 0).minutes, 50);  // the keeper played on

    // Rows the lineup does not have change nothing.
    const MatchPlayers before = m.Players;
    SubstitutePlayers(m, 2, 6, 4);   // the bench has three
    SubstitutePlayers(m, 2, 12, 1);  // the pitch has eleven
    SubstitutePlayers(m, 3, 1, 1);
    EXPECT_EQ(m.Players.team[1], before.team[1]);
    EXPECT_EQ(m.Players.team[0], before.team[0]);
}

TEST(PlayerFigures, AGoalIsTheLastTouchersOwnGoalOrNobodys) {
    const struct {
        int toucher;  // 0: nobody has touched the ball
        int team;     // the team that scores
        int PlayerTally::*figure;
    } cases[] = {{9, 1, &PlayerTally::goals},
                 {20, 2, &PlayerTally::goals},
                 {14, 1, &PlayerTally::ownGoals},
                 {3, 2, &PlayerTally::ownGoals},
                 {0, 1, nullptr}};
    for (const auto& c : cases) {
        Match m;
        SpreadOut(m);
        if (c.toucher) m.Entities[c.toucher].HasBall = true;
        m.Entities[BallIndex] = c.team == 1 ? Entity{.X = 429, .Y = 55} : Entity{.X = 33, .Y = 55};
        CheckBallOut(m);
        ASSERT_EQ(c.team == 1 ? m.ShownGoals1 : m.ShownGoals2, 1);
        if (c.toucher == 0) {
            EXPECT_EQ(m.Players.team[0].goalsUntouched, 1);
            continue;
        }
        const int team = TeamOf(c.toucher);
        EXPECT_EQ(PlayerFigures(m, team, MemberAt(m, c.toucher)).*c.figure, 1) << c.toucher;
        EXPECT_EQ(m.Players.team[0].goalsUntouched + m.Players.team[1].goalsUntouched, 0);
    }
}

}  // namespace
}  // namespace kestrava::testing
