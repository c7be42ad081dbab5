// Kick-off and restart placements: the kick-off over many seeds, the documented draw order,
// penalties, free kicks (taker clamp, push-away, wall), goal kicks, corners, and the
// dispatcher's choice of set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../common/match_fixture.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "render/sprites.h"

using namespace kestrava;

namespace {

// Accepts 2 to 22 without Keeper2; Keeper1 falls out through the lower bound. The formation and
// jitter checks depend on this, because keepers stand on their own spots and are jittered by other
// ranges.
bool IsOutfieldPlayer(int e) { return e >= 2 && e <= 22 && e != Keeper2; }

// Positions and velocities are compared exactly, with no tolerance, because two runs from one seed
// must agree to the last bit. A field that is not listed here can differ without any test
// noticing.
bool SameEntity(const Entity& a, const Entity& b) {
    return a.X == b.X && a.Y == b.Y && a.SavedX == b.SavedX && a.SavedY == b.SavedY && a.HasBall == b.HasBall &&
           a.VX == b.VX && a.VY == b.VY && a.ShotCooldown == b.ShotCooldown;
}

// Entities are numbered from 1, so slot 0 is skipped and a difference there does not count.
bool SameTable(const std::array<Entity, EntityCount + 1>& a, const std::array<Entity, EntityCount + 1>& b) {
    for (int e = 1; e <= EntityCount; ++e)
        if (!SameEntity(a[e], b[e])) return false;
    return true;
}

// A state in mid-match: everybody somewhere, moving, one holder of the ball.
void MidMatchState(Match& m) {
    // Clearing first keeps values from an earlier seed or case out of the next one, since the
    // loops in these tests reuse one Match.
    ClearMatchState(m);
    for (int e = 1; e <= EntityCount; ++e) {
        // Each entity gets its own position and speed, so a set-up that writes to the wrong index
        // shows up. Entity 7, for example, stands at 149, 31 and moves by 3.5, -1.75.
        m.Entities[e].X = 100 + 7 * e;
        m.Entities[e].Y = 10 + 3 * e;
        // The saved point 1, 2 is far from where anybody stands, so a test can tell whether a
        // set-up wrote the saved point or left it alone.
        m.Entities[e].SavedX = 1;
        m.Entities[e].SavedY = 2;
        m.Entities[e].VX = 0.5 * e;
        // No vertical speed is zero here. RandomizeVelocities keeps non-zero verticals, so a test
        // that wants one drawn has to zero it first.
        m.Entities[e].VY = -0.25 * e;
    }
    // The flag is set on entity 7 while BallHolder is left to the test. Set-ups for another taker
    // therefore have a stale flag to clear, which the penalty and free kick tests look for.
    m.Entities[7].HasBall = true;
}

// Gives each test its own Match, since gtest builds a new fixture object per test. Tests fix the
// generator with SetRandomSeed, and TearDown puts it back on the clock seed even after a failed
// assertion.
class ReleaseSeed : public ::testing::Test {
protected:
    void TearDown() override { UseClockSeed(m.Rng); }
    Match m;
};

}  // namespace

using Kickoff = ReleaseSeed;

using Corner = kestrava::testing::MatchTest;
using GoalKick = kestrava::testing::MatchTest;

// The lopsided bounds come from subtracting two draws of different size. Random(10) gives 0 to 9
// and Random(9) gives 0 to 8, so the jitter runs from -8 to 9. For a keeper's column, Random(5)
// less Random(4) gives -3 to 4.
TEST_F(Kickoff, ResetMatchOverManySeedsStaysWithinJitterOfTheFormation) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        ClearMatchState(m);
        // Values ResetMatch clears, and values it must leave alone.
        m.Shots1 = m.Penalties2 = m.PenaltyGoals1 = m.Possession2 = m.FreeKicks1 = m.Corners2 = 4;
        // The starting values differ from what ResetMatch should leave, so a field it forgets to
        // clear cannot pass by already being right.
        m.Tactic1 = m.Tactic2 = tcStorm;
        m.MatchMinute = 50;
        m.PlayPhase = ppFreeKick1;
        m.BallHolder = 9;
        m.AnimFrame = 4;
        m.Goals1 = 3;
        m.SubOutIndex = 6;
        m.WalkState[5] = wsWalkOn;
        m.CompetitionMode = cmCup;
        m.WatchMatch = true;
        m.Entities[3].HasBall = true;
        m.Entities[Keeper1].VX = 0.5;
        m.Entities[Keeper2].VY = -1.25;
        // The seed goes in last, directly before the call, so the draws of this kick-off depend on
        // the seed alone.
        SetRandomSeed(m.Rng, seed);

        ResetMatch(m);

        SCOPED_TRACE(seed);
        EXPECT_EQ(m.MatchEvent, meWalkOn);
        EXPECT_EQ(m.MatchMinute, 0);
        EXPECT_EQ(m.PlayPhase, ppOpen);
        EXPECT_EQ(m.BallHolder, 0);
        EXPECT_EQ(m.AnimFrame, 1);
        EXPECT_EQ(m.Tactic1, tcDefence);
        EXPECT_EQ(m.Tactic2, tcDefence);
        // Each of the six counters started at 4, so one that was left alone would make this sum 4
        // instead of 0.
        EXPECT_EQ(m.Shots1 + m.Penalties2 + m.PenaltyGoals1 + m.Possession2 + m.FreeKicks1 + m.Corners2, 0);
        EXPECT_EQ(m.Goals1, 3);
        EXPECT_EQ(m.SubOutIndex, 6);
        EXPECT_EQ(m.WalkState[5], wsWalkOn);
        EXPECT_EQ(m.CompetitionMode, cmCup);
        EXPECT_TRUE(m.WatchMatch);

        for (int e = 1; e <= EntityCount; ++e) {
            const Entity& p = m.Entities[e];
            // The saved point is the jittered position, not the bare formation spot, and this
            // holds for the keepers and the ball too.
            EXPECT_EQ(p.SavedX, p.X) << e;
            EXPECT_EQ(p.SavedY, p.Y) << e;
            EXPECT_FALSE(p.HasBall) << e;
            if (IsOutfieldPlayer(e)) {
                EXPECT_GE(p.X - FormationBase[e].first, -8) << e;
                EXPECT_LE(p.X - FormationBase[e].first, 9) << e;
                EXPECT_GE(p.Y - FormationBase[e].second, -8) << e;
                EXPECT_LE(p.Y - FormationBase[e].second, 9) << e;
                // A vertical speed of zero is drawn again, so the range is -2 to 2 without 0.
                EXPECT_NE(p.VY, 0.0) << e;
                EXPECT_GE(p.VY, -2.0) << e;
                EXPECT_LE(p.VY, 2.0) << e;
                // Team 2 runs the other way. Flipping its sign lets both teams be checked against
                // the same three speeds, which come from Random(3) + 1.
                const double vx = IsTeam1(e) ? p.VX : -p.VX;
                EXPECT_TRUE(vx == 1.0 || vx == 2.0 || vx == 3.0) << e << " VX " << p.VX;
            }
        }
        EXPECT_EQ(m.Entities[Keeper1].VX, 0.5);  // keepers' velocities are not touched
        EXPECT_EQ(m.Entities[Keeper2].VY, -1.25);
        const int spots[][3] = {{Keeper1, Keeper1SpotX, Keeper1SpotY}, {Keeper2, Keeper2SpotX, Keeper2SpotY}};
        for (auto [k, sx, sy] : spots) {
            EXPECT_GE(m.Entities[k].X - sx, -3) << k;
            EXPECT_LE(m.Entities[k].X - sx, 4) << k;
            EXPECT_GE(m.Entities[k].Y - sy, -8) << k;
            EXPECT_LE(m.Entities[k].Y - sy, 9) << k;
        }
        const Entity& ball = m.Entities[BallIndex];
        // The ball gets no jitter. Its horizontal speed is redrawn until it is not zero, while its
        // vertical speed is drawn once and may be zero.
        EXPECT_EQ(ball.X, 280);
        EXPECT_EQ(ball.Y, 44);
        EXPECT_NE(ball.VX, 0.0);
        EXPECT_GE(ball.VX, -3.0);
        EXPECT_LE(ball.VX, 3.0);
        EXPECT_GE(ball.VY, -3.0);
        EXPECT_LE(ball.VY, 3.0);
    }
}

// The draws are part of the contract: a seeded match must replay exactly. Replays the
// kick-off from the generator's documented sequence and compares every value it gives.
TEST_F(Kickoff, FollowsTheDocumentedDrawOrder) {
    ClearMatchState(m);
    SetRandomSeed(m.Rng, 4242);
    ResetMatch(m);
    const auto table = m.Entities;
    const auto looks = m.Sprites;

    // ResetMatch reseeds before it draws, so the replay sets the same seed and calls Reseed as
    // well. Without the same starting state, no later value would line up.
    SetRandomSeed(m.Rng, 4242);
    Reseed(m.Rng);
    // The two draws sit in separate statements because C++ does not fix the order in which the
    // operands of a minus are evaluated. Draws of 6 and then 8 must give -2, never 2.
    auto diff = [this](int a, int b) {
        const int plus = Random(m.Rng, a);
        return plus - Random(m.Rng, b);
    };
    // Positions of the outfield players are drawn in index order, column before row, then the
    // keepers, and only then the velocities. Merging these loops would hand the same draws to
    // different values and change every seeded match.
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const int dx = diff(10, 9);
        const int dy = diff(10, 9);
        EXPECT_EQ(table[e].X, FormationBase[e].first + dx) << e;
        EXPECT_EQ(table[e].Y, FormationBase[e].second + dy) << e;
    }
    // Declarators in one declaration are initialised from left to right, so these draws come in a
    // fixed order: keeper 1's column and row, then keeper 2's.
    const int kx1 = diff(5, 4), ky1 = diff(10, 9), kx2 = diff(5, 4), ky2 = diff(10, 9);
    EXPECT_EQ(table[Keeper1].X, Keeper1SpotX + kx1);
    EXPECT_EQ(table[Keeper1].Y, Keeper1SpotY + ky1);
    EXPECT_EQ(table[Keeper2].X, Keeper2SpotX + kx2);
    EXPECT_EQ(table[Keeper2].Y, Keeper2SpotY + ky2);
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const int vx = Random(m.Rng, 3) + 1;
        EXPECT_EQ(table[e].VX, IsTeam1(e) ? vx : -vx) << e;
        // The number of draws is not fixed here: each zero result costs two more. The redraw has
        // to match exactly, or every value after it shifts.
        int vy = 0;
        while (vy == 0) vy = diff(3, 3);
        EXPECT_EQ(table[e].VY, vy) << e;
    }
    // The ball comes after the last player. Its horizontal speed uses the redraw loop, its
    // vertical speed takes a single pair of draws.
    int bvx = 0;
    while (bvx == 0) bvx = diff(4, 4);
    const int bvy = diff(4, 4);
    EXPECT_EQ(table[BallIndex].VX, bvx);
    EXPECT_EQ(table[BallIndex].VY, bvy);

    // Sheets: keeper 1's pose is drawn first (and shows nothing), then 2..11, then 13..22.
    (void)Random(m.Rng, 2);
    // Each call uses up one draw before it compares anything, so an early return on a mismatch
    // does not shift the next player's pose. Sheets count from 1 and templates from 0. When
    // mirrored, sheet column 1 is compared with template column 12 and column 13 with column 0.
    auto poseOf = [&](int e, bool mirrored) {
        const bool poseA = Random(m.Rng, 2) == 1;
        const SpriteTemplate& t = poseA ? TemplateRunA : TemplateRunB;
        for (int r = 1; r <= 13; ++r)
            for (int c = 1; c <= 13; ++c)
                if (SpriteSheetOf(looks[e])[1][r][c] != t[r - 1][mirrored ? 13 - c : c - 1]) return false;
        return true;
    };
    // Team 1 is compared mirrored and team 2 as the template stands. The calls must run in index
    // order, and entity 12 uses no draw between 11 and 13.
    for (int e = 2; e <= 11; ++e) EXPECT_TRUE(poseOf(e, true)) << e;
    for (int e = 13; e <= 22; ++e) EXPECT_TRUE(poseOf(e, false)) << e;
}

TEST_F(Kickoff, SameSeedGivesTheSameTableAndSheets) {
    ClearMatchState(m);
    SetRandomSeed(m.Rng, 77);
    ResetMatch(m);
    // Table and sheets are copied, because the second kick-off overwrites them in the same Match.
    const auto first = m.Entities;
    const auto firstLooks = m.Sprites;

    ClearMatchState(m);
    SetRandomSeed(m.Rng, 77);
    ResetMatch(m);
    EXPECT_TRUE(SameTable(first, m.Entities));
    EXPECT_TRUE(firstLooks == m.Sprites);

    // A neighbouring seed must give another table. Otherwise the equality above would also hold
    // for a kick-off that ignored its seed.
    ClearMatchState(m);
    SetRandomSeed(m.Rng, 78);
    ResetMatch(m);
    EXPECT_FALSE(SameTable(first, m.Entities));
}

TEST_F(Kickoff, RandomizeVelocitiesKeepsNonZeroVerticalsAndDrawsTheRest) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        MidMatchState(m);
        // One player of each team has a vertical speed to keep, and one of each has a zero that
        // must be replaced. The ball's horizontal speed is zeroed as well, to force a draw for it.
        m.Entities[4].VY = 1.0;
        m.Entities[15].VY = -0.5;
        m.Entities[6].VY = 0.0;
        m.Entities[18].VY = 0.0;
        m.Entities[BallIndex].VX = 0.0;
        const auto before = m.Entities;
        SetRandomSeed(m.Rng, seed);

        RandomizeVelocities(m);

        SCOPED_TRACE(seed);
        EXPECT_EQ(m.Entities[4].VY, 1.0);
        EXPECT_EQ(m.Entities[15].VY, -0.5);
        for (int e : {6, 18}) {
            EXPECT_NE(m.Entities[e].VY, 0.0) << e;
            EXPECT_GE(m.Entities[e].VY, -2.0) << e;
            EXPECT_LE(m.Entities[e].VY, 2.0) << e;
        }
        EXPECT_NE(m.Entities[BallIndex].VX, 0.0);
        // Only velocities may change in this call; positions and saved columns stay where they
        // were.
        for (int e = 1; e <= EntityCount; ++e) {
            EXPECT_EQ(m.Entities[e].X, before[e].X) << e;
            EXPECT_EQ(m.Entities[e].Y, before[e].Y) << e;
            EXPECT_EQ(m.Entities[e].SavedX, before[e].SavedX) << e;
        }
        for (int k : {Keeper1, Keeper2}) {
            EXPECT_EQ(m.Entities[k].VX, before[k].VX);
            EXPECT_EQ(m.Entities[k].VY, before[k].VY);
        }
    }
    // No reseed: with a seed set, the draws continue from where the generator stood.
    MidMatchState(m);
    SetRandomSeed(m.Rng, 9);
    // Throws away one draw, so the first run starts one step further along the sequence than the
    // second. If RandomizeVelocities reseeded, both runs would start from the same place and the
    // tables would be equal.
    Random(m.Rng, 7);
    RandomizeVelocities(m);
    const auto continued = m.Entities;
    MidMatchState(m);
    SetRandomSeed(m.Rng, 9);
    RandomizeVelocities(m);
    EXPECT_FALSE(SameTable(continued, m.Entities));
}

using Penalty = ReleaseSeed;

TEST_F(Penalty, PenaltyToTeam1PlacesTakerBehindTheBall) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        MidMatchState(m);
        m.MatchEvent = mePenaltyTo1;
        m.PlayPhase = ppPenalty1;
        m.BallHolder = 5;
        // The keeper facing the penalty is jittered around where he stood before the call, so that
        // position is saved here. The other keeper is jittered around his fixed spot.
        const int keeperX = m.Entities[Keeper2].X, keeperY = m.Entities[Keeper2].Y;
        SetRandomSeed(m.Rng, seed);

        SetupPenalty1(m);

        SCOPED_TRACE(seed);
        // The taker stands 20 columns behind the ball, 377 against 397, in the same row, and
        // already moves towards it at speed 2.
        EXPECT_EQ(m.Entities[5].X, 377);
        EXPECT_EQ(m.Entities[5].Y, 55);
        EXPECT_EQ(m.Entities[5].VX, 2.0);
        EXPECT_EQ(m.Entities[5].VY, 0.0);
        const Entity& ball = m.Entities[BallIndex];
        EXPECT_EQ(ball.X, 397);
        EXPECT_EQ(ball.Y, 55);
        EXPECT_EQ(ball.VX, 0.0);
        EXPECT_EQ(ball.VY, 0.0);
        EXPECT_GE(m.Entities[Keeper2].X - keeperX, -3);
        EXPECT_LE(m.Entities[Keeper2].X - keeperX, 4);
        EXPECT_GE(m.Entities[Keeper2].Y - keeperY, -8);
        EXPECT_LE(m.Entities[Keeper2].Y - keeperY, 9);
        EXPECT_GE(m.Entities[Keeper1].X - Keeper1SpotX, -3);
        EXPECT_LE(m.Entities[Keeper1].X - Keeper1SpotX, 4);
        EXPECT_GE(m.Entities[11].X - 310, -8);
        EXPECT_LE(m.Entities[11].X - 310, 9);
        EXPECT_GE(m.Entities[11].Y - 85, -8);
        EXPECT_LE(m.Entities[11].Y - 85, 9);
        // The taker's saved point is his jittered formation spot, not the penalty spot.
        EXPECT_GE(m.Entities[5].SavedX - FormationRightBox[5].first, -8);
        EXPECT_LE(m.Entities[5].SavedX - FormationRightBox[5].first, 9);
        // Nobody keeps the possession flag, not even the taker, yet BallHolder still names him.
        // The two are separate state and must not be expected to agree after a set-up.
        for (int e = 1; e <= EntityCount; ++e) EXPECT_FALSE(m.Entities[e].HasBall) << e;
        EXPECT_EQ(m.MatchEvent, mePenaltyTo1);
        EXPECT_EQ(m.PlayPhase, ppPenalty1);
        EXPECT_EQ(m.BallHolder, 5);
    }
}

TEST_F(Penalty, PenaltyToTeam2UsesTheLeftBoxAndWiderJitter) {
    // The bounds of 14 would also accept the narrower jitter of the kick-off. The widest offset
    // seen over the 100 seeds is kept, to show that the wider range is really in use.
    int widest = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        MidMatchState(m);
        m.BallHolder = 16;
        const int keeperX = m.Entities[Keeper1].X;
        SetRandomSeed(m.Rng, seed);

        SetupPenalty2(m);

        SCOPED_TRACE(seed);
        // This mirrors the other penalty: the ball lies at 64 and the taker 20 columns to its
        // right, moving left.
        EXPECT_EQ(m.Entities[16].X, 84);
        EXPECT_EQ(m.Entities[16].Y, 55);
        EXPECT_EQ(m.Entities[16].VX, -2.0);
        EXPECT_EQ(m.Entities[BallIndex].X, 64);
        EXPECT_EQ(m.Entities[BallIndex].Y, 55);
        EXPECT_GE(m.Entities[Keeper1].X - keeperX, -3);
        EXPECT_LE(m.Entities[Keeper1].X - keeperX, 4);
        EXPECT_GE(m.Entities[Keeper2].X - Keeper2SpotX, -3);
        EXPECT_LE(m.Entities[Keeper2].X - Keeper2SpotX, 4);
        // Players 3 and 4 have spots of their own in the left box formation, while 14 stands there
        // as in the base formation, so both kinds are covered.
        for (int e : {3, 4, 14}) {
            const int dx = m.Entities[e].X - FormationLeftBox[e].first;
            const int dy = m.Entities[e].Y - FormationLeftBox[e].second;
            EXPECT_GE(dx, -14) << e;
            EXPECT_LE(dx, 14) << e;
            EXPECT_GE(dy, -14) << e;
            EXPECT_LE(dy, 14) << e;
            widest = std::max({widest, dx < 0 ? -dx : dx, dy < 0 ? -dy : dy});
        }
    }
    EXPECT_GT(widest, 9);  // R(15) - R(15), not the kick-off's R(10) - R(9)
}

// A keeper's catch in the tick of the foul leaves the set-up without a taker: nothing is moved.
TEST_F(Penalty, WithoutATakerTheSetUpsLeaveEverythingAlone) {
    void (*setups[])(Match&) = {SetupPenalty1,      SetupPenalty2,  SetupFreeKick1,
                                SetupFreeKick1Near, SetupFreeKick2, SetupFreeKick2Near};
    // The three values stand for no holder, an index past the 22 players and a negative index. A
    // set-up has to test the holder before it uses it as an index, since -1 would read outside the
    // table.
    for (int holder : {0, 23, -1}) {
        for (auto setup : setups) {
            MidMatchState(m);
            m.BallHolder = holder;
            const auto before = m.Entities;
            setup(m);
            EXPECT_TRUE(SameTable(before, m.Entities)) << "BallHolder " << holder;
            EXPECT_EQ(m.BallHolder, holder);
        }
    }
}

using FreeKick = ReleaseSeed;

TEST_F(FreeKick, TakerColumnIsClampedNearTheEnds) {
    struct Case {
        void (*setup)(Match&);
        int taker, takerX, wantTakerX, wantBallX;
    };
    // A team 1 taker beyond 410 is put at 400, not at 410: 411 becomes 400, while 410 stays. A
    // team 2 taker below 30 is put at 30. The ball then follows from the corrected column, 4 after
    // a team 1 taker and 1 before a team 2 taker, so 411 gives a ball at 404.
    const Case cases[] = {
        {SetupFreeKick2, 18, 12, 30, 29},    {SetupFreeKick2, 18, 30, 30, 29},   {SetupFreeKick2, 18, 29, 30, 29},
        {SetupFreeKick1, 6, 411, 400, 404},  {SetupFreeKick1, 6, 410, 410, 414}, {SetupFreeKick1Near, 6, 440, 400, 404},
        {SetupFreeKick2Near, 18, 5, 30, 29},
    };
    for (const Case& k : cases) {
        MidMatchState(m);
        m.BallHolder = k.taker;
        m.Entities[k.taker].X = k.takerX;
        m.Entities[k.taker].Y = 66;
        SetRandomSeed(m.Rng, 5);

        k.setup(m);

        SCOPED_TRACE(k.takerX);
        EXPECT_EQ(m.Entities[k.taker].X, k.wantTakerX);
        EXPECT_EQ(m.Entities[k.taker].Y, 66);
        EXPECT_EQ(m.Entities[BallIndex].X, k.wantBallX);
        EXPECT_EQ(m.Entities[BallIndex].Y, 66);
        EXPECT_EQ(m.Entities[BallIndex].VX, 0.0);
        EXPECT_EQ(m.Entities[BallIndex].VY, 0.0);
        // The run-up speed is drawn as 2 or 3 and its sign follows the team's direction, so both
        // sizes are accepted.
        const double vx = m.Entities[k.taker].VX;
        if (IsTeam1(k.taker)) {
            EXPECT_TRUE(vx == 2.0 || vx == 3.0) << vx;
        } else {
            EXPECT_TRUE(vx == -2.0 || vx == -3.0) << vx;
        }
        EXPECT_EQ(m.Entities[k.taker].VY, 0.0);
    }
}

TEST(PushAway, BandEdgesAroundTheTaker) {
    // With the taker at 100, values from 95 to 99 move down by 10 and values from 100 to 105 move
    // up by 10. The taker's own value counts as the upper half, and 94 and 106 are already outside
    // the band.
    const std::pair<int, int> cases[] = {{93, 93},   {94, 94},   {95, 85},   {99, 89},
                                         {100, 110}, {105, 115}, {106, 106}, {120, 120}};
    for (auto [value, want] : cases) EXPECT_EQ(PushAwayFrom(value, 100), want) << value;
}

// Over many seeds: every outfield player but the taker ends where the push-away takes his
// jittered spot (his saved point), keepers are never pushed, and velocities other than the
// taker's are kept.
TEST_F(FreeKick, EveryoneButTheTakerIsPushedFromTheJitteredSpot) {
    struct Case {
        void (*setup)(Match&);
        int taker, x, y;
    };
    // The takers' columns lie between 30 and 410, so the clamp does not move them and k.x is the
    // column that players are pushed from.
    const Case cases[] = {{SetupFreeKick2, 20, 140, 90},
                          {SetupFreeKick1, 5, 122, 38},
                          {SetupFreeKick1, 9, 375, 60},
                          {SetupFreeKick2, 14, 250, 28}};
    for (const Case& k : cases) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            MidMatchState(m);
            m.BallHolder = k.taker;
            m.Entities[k.taker].X = k.x;
            m.Entities[k.taker].Y = k.y;
            const auto before = m.Entities;
            SetRandomSeed(m.Rng, seed);

            k.setup(m);

            SCOPED_TRACE(seed);
            for (int e = 1; e <= 22; ++e) {
                const Entity& p = m.Entities[e];
                EXPECT_FALSE(p.HasBall);
                if (e == k.taker) continue;
                EXPECT_EQ(p.VX, before[e].VX) << e;
                EXPECT_EQ(p.VY, before[e].VY) << e;
                if (IsKeeper(e)) {
                    EXPECT_EQ(p.X, p.SavedX) << e;
                    EXPECT_EQ(p.Y, p.SavedY) << e;
                } else {
                    // Column and row are pushed independently, so a player in a far row still
                    // moves sideways if his column is close. With the taker at column 140, a saved
                    // column of 137 becomes 127. The saved point keeps the value from before the
                    // push.
                    EXPECT_EQ(p.X, PushAwayFrom(p.SavedX, k.x)) << e;
                    EXPECT_EQ(p.Y, PushAwayFrom(p.SavedY, k.y)) << e;
                    // Free kicks start from the base formation for both teams, with the wide
                    // jitter of up to 14 either way.
                    EXPECT_LE(std::abs(p.SavedX - FormationBase[e].first), 14) << e;
                    EXPECT_LE(std::abs(p.SavedY - FormationBase[e].second), 14) << e;
                }
            }
        }
    }
}

TEST_F(FreeKick, WallStandsBetweenTheBallAndTheGoal) {
    struct Case {
        void (*setup)(Match&);
        int taker, ballX, ballY, wallColumn;
        int rows[3];
    };
    // Team 2's ball lies one column before the taker, team 1's four columns after.
    const Case cases[] = {
        {SetupFreeKick2Near, 17, 120, 39, 90, {63, 57, 51}}, {SetupFreeKick2Near, 17, 35, 40, 25, {46, 40, 34}},
        {SetupFreeKick2Near, 17, 41, 70, 11, {76, 70, 64}},  {SetupFreeKick2Near, 17, 40, 71, 30, {59, 53, 47}},
        {SetupFreeKick1Near, 8, 389, 80, 419, {68, 62, 56}}, {SetupFreeKick1Near, 8, 390, 80, 400, {68, 62, 56}},
        {SetupFreeKick1Near, 8, 340, 10, 370, {34, 28, 22}},
    };
    for (const Case& k : cases) {
        MidMatchState(m);
        m.BallHolder = k.taker;
        const bool team1Kicks = IsTeam1(k.taker);
        // Works back from the wanted ball column to the taker's: a ball at 389 needs a team 1
        // taker at 385, and one at 120 needs a team 2 taker at 121.
        m.Entities[k.taker].X = team1Kicks ? k.ballX - 4 : k.ballX + 1;
        m.Entities[k.taker].Y = k.ballY;
        // The wall comes from the defending team: 20 to 22 against team 1's kick, 9 to 11 against
        // team 2's.
        const int first = team1Kicks ? 20 : 9;
        const auto before = m.Entities;
        SetRandomSeed(m.Rng, 11);

        k.setup(m);

        SCOPED_TRACE(::testing::Message() << "ball " << k.ballX << "," << k.ballY);
        EXPECT_EQ(m.Entities[BallIndex].X, k.ballX);
        EXPECT_EQ(m.Entities[BallIndex].Y, k.ballY);
        for (int i = 0; i < 3; ++i) {
            const Entity& w = m.Entities[first + i];
            EXPECT_EQ(w.X, k.wallColumn) << first + i;
            EXPECT_EQ(w.Y, k.rows[i]) << first + i;
            EXPECT_EQ(w.VX, before[first + i].VX);                               // wall players keep their velocities
            EXPECT_LE(std::abs(w.SavedX - FormationBase[first + i].first), 14);  // and saved spots
        }
    }
}

TEST_F(FreeKick, WithoutNearPhaseThereIsNoWall) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        MidMatchState(m);
        m.BallHolder = 17;
        // This is the position of the first wall case, with the ball at 120, 39. Players 9 to 11
        // must now stand where the ordinary push-away leaves them.
        m.Entities[17].X = 121;
        m.Entities[17].Y = 39;
        SetRandomSeed(m.Rng, seed);
        SetupFreeKick2(m);
        for (int e : {9, 10, 11}) {
            EXPECT_EQ(m.Entities[e].X, PushAwayFrom(m.Entities[e].SavedX, 121)) << e;
            EXPECT_EQ(m.Entities[e].Y, PushAwayFrom(m.Entities[e].SavedY, 39)) << e;
        }
    }
}

TEST_F(FreeKick, SameSeedGivesTheSameTable) {
    std::vector<std::array<Entity, EntityCount + 1>> runs;
    for (int run = 0; run < 2; ++run) {
        // The state is rebuilt for each run, because the set-up changes the table it starts from.
        MidMatchState(m);
        m.BallHolder = 19;
        SetRandomSeed(m.Rng, 1234);
        SetupFreeKick2Near(m);
        runs.push_back(m.Entities);
    }
    EXPECT_TRUE(SameTable(runs[0], runs[1]));
}

TEST_F(GoalKick, PlacesRightBoxAndRollsTheBallFromTheKeeper) {
    struct Case {
        void (*setup)(Match&);
        int keeper, ballDX;
        double ballVX;
    };
    // The ball starts 2 columns in front of keeper 2 or 6 in front of keeper 1, rolling away from
    // him. No seed is set, since the expected positions are exact and carry no jitter.
    const Case cases[] = {{SetupGoalKick2, Keeper2, -2, -1.0}, {SetupGoalKick1, Keeper1, 6, 1.0}};
    for (const Case& k : cases) {
        MidMatchState(m);
        // The keepers stand in different rows, so the ball's row also shows which of them it was
        // taken from.
        m.Entities[Keeper1].X = 44, m.Entities[Keeper1].Y = 70;
        m.Entities[Keeper2].X = 418, m.Entities[Keeper2].Y = 33;
        const auto before = m.Entities;

        k.setup(m);

        EXPECT_EQ(m.Entities[BallIndex].X, before[k.keeper].X + k.ballDX);
        EXPECT_EQ(m.Entities[BallIndex].Y, before[k.keeper].Y);
        EXPECT_EQ(m.Entities[BallIndex].VX, k.ballVX);
        EXPECT_EQ(m.Entities[BallIndex].VY, 0.0);
        for (int e = 1; e <= 22; ++e) {
            const Entity& p = m.Entities[e];
            if (IsKeeper(e)) {
                EXPECT_EQ(p.X, before[e].X);
                EXPECT_EQ(p.Y, before[e].Y);
            } else {
                // Both teams' goal kicks use the right box formation, unjittered. Saved points,
                // velocities and possession flags stay as they were, including the flag on entity
                // 7.
                EXPECT_EQ(p.X, FormationRightBox[e].first) << e;
                EXPECT_EQ(p.Y, FormationRightBox[e].second) << e;
            }
            EXPECT_EQ(p.VX, before[e].VX) << e;
            EXPECT_EQ(p.VY, before[e].VY) << e;
            EXPECT_EQ(p.SavedX, before[e].SavedX) << e;
            EXPECT_EQ(p.HasBall, before[e].HasBall) << e;
        }
    }
}

TEST_F(Corner, CornerSpotFollowsTheBallsRow) {
    struct Case {
        void (*setup)(Match&);
        int ballRow;
        int taker, ballX, ballY;
        double ballVX, ballVY;
        int takerX, takerY;
        double takerVX, takerVY;
    };
    // Row 49 still picks the corner at the low rows and row 50 the one at the high rows. The four
    // placements are not mirror images of each other, so each is written out in full.
    const Case cases[] = {
        {SetupCorner1, 49, 2, 400, 3, -3.0, 3.0, 402, 1, -1.0, 1.7},
        {SetupCorner1, 50, 2, 450, 140, -3.0, -3.0, 452, 143, -1.7, -1.7},
        {SetupCorner2, 49, 21, 55, 3, 3.0, 3.0, 57, 0, 1.0, 1.0},
        {SetupCorner2, 50, 21, 10, 140, 3.0, -3.0, 8, 143, 1.7, -1.7},
    };
    for (const Case& k : cases) {
        MidMatchState(m);
        // The set-up overwrites the ball's row with 3 or 140, so it has to read this one before it
        // places the ball.
        m.Entities[BallIndex].Y = k.ballRow;
        const auto before = m.Entities;

        k.setup(m);

        SCOPED_TRACE(::testing::Message() << "taker " << k.taker << " row " << k.ballRow);
        const Entity& ball = m.Entities[BallIndex];
        EXPECT_EQ(ball.X, k.ballX);
        EXPECT_EQ(ball.Y, k.ballY);
        EXPECT_EQ(ball.VX, k.ballVX);
        EXPECT_EQ(ball.VY, k.ballVY);
        const Entity& t = m.Entities[k.taker];
        EXPECT_EQ(t.X, k.takerX);
        EXPECT_EQ(t.Y, k.takerY);
        EXPECT_EQ(t.VX, k.takerVX);
        EXPECT_EQ(t.VY, k.takerVY);
        for (int e = 1; e <= 22; ++e) {
            EXPECT_EQ(m.Entities[e].HasBall, before[e].HasBall) << e;
            if (e != k.taker) {
                EXPECT_TRUE(SameEntity(m.Entities[e], before[e])) << e;
            }
        }
    }
}

// The dispatcher's choice, told apart by where each set-up puts the ball or the wall.
TEST_F(FreeKick, SetupForEventPicksTheSetUpForTheEvent) {
    // True when three consecutive players share the column. Being static, it can be used in the
    // lambdas below without a capture, which they need in order to convert to plain function
    // pointers.
    static constexpr auto wall2 = [](const Match& m, int first, int column) {
        return m.Entities[first].X == column && m.Entities[first + 1].X == column && m.Entities[first + 2].X == column;
    };
    struct Case {
        int event, phase, holder;
        bool (*check)(const Match&);
    };
    // A wall appears only when the near phase belongs to the team that kicks: a free kick to team
    // 2 under ppFreeKick1Near gets none. The taker stands at 121, so the wall is due at 121 - 1 -
    // 30 = 90 for team 2 and at 121 + 4 + 30 = 155 for team 1.
    const Case cases[] = {
        {mePenaltyTo1, ppPenalty1, 5,
         [](const Match& m) { return m.Entities[BallIndex].X == 397 && m.Entities[5].X == 377; }},
        {mePenaltyTo2, ppPenalty2, 15,
         [](const Match& m) { return m.Entities[BallIndex].X == 64 && m.Entities[15].X == 84; }},
        {meFreeKickTo2, ppFreeKick2Near, 17, [](const Match& m) { return wall2(m, 9, 121 - 1 - 30); }},
        {meFreeKickTo2, ppFreeKick2, 17,
         [](const Match& m) { return m.Entities[BallIndex].X == 120 && !wall2(m, 9, 90); }},
        {meFreeKickTo2, ppFreeKick1Near, 17,
         [](const Match& m) { return m.Entities[BallIndex].X == 120 && !wall2(m, 9, 90); }},
        {meFreeKickTo1, ppFreeKick1Near, 6, [](const Match& m) { return wall2(m, 20, 121 + 4 + 30); }},
        {meFreeKickTo1, ppFreeKick1, 6,
         [](const Match& m) { return m.Entities[BallIndex].X == 125 && !wall2(m, 20, 155); }},
        {meGoalKickTo2, ppOpen, 0,
         [](const Match& m) { return m.Entities[BallIndex].X == 418 - 2 && m.Entities[BallIndex].VX == -1.0; }},
        {meGoalKickTo1, ppOpen, 0,
         [](const Match& m) { return m.Entities[BallIndex].X == 44 + 6 && m.Entities[BallIndex].VX == 1.0; }},
        {meCornerTo1, ppOpen, 0,
         [](const Match& m) { return m.Entities[BallIndex].X == 400 && m.Entities[2].X == 402; }},
        {meCornerTo2, ppOpen, 0,
         [](const Match& m) { return m.Entities[BallIndex].X == 55 && m.Entities[21].X == 57; }},
    };
    for (const Case& k : cases) {
        MidMatchState(m);
        m.Entities[Keeper1].X = 44;
        m.Entities[Keeper2].X = 418;
        // Row 20 selects the low-row corner, which is why the corner cases expect the ball at 400
        // or 55.
        m.Entities[BallIndex].Y = 20;
        // Goal kicks and corners need no holder, so for them nothing is written to the unused slot
        // 0.
        if (k.holder != 0) {
            m.Entities[k.holder].X = 121;
            m.Entities[k.holder].Y = 39;
        }
        m.PlayPhase = k.phase;
        m.BallHolder = k.holder;
        SetRandomSeed(m.Rng, 3);
        EXPECT_TRUE(SetupForEvent(m, k.event)) << k.event;
        EXPECT_TRUE(k.check(m)) << "event " << k.event << " phase " << k.phase;
        // The dispatcher reads phase and holder but changes neither, so they still describe the
        // restart afterwards.
        EXPECT_EQ(m.PlayPhase, k.phase);
        EXPECT_EQ(m.BallHolder, k.holder);
    }
    for (int event : {meStart, mePlay, meGoal, meSubstitution, meExtraTime, meWalkOn, meWalkOff, meFinish, meEnded,
                      meWaitWalk, 1, 21}) {
        MidMatchState(m);
        // A valid holder is set on purpose: if nothing moves, the event caused it and not a
        // missing taker.
        m.BallHolder = 5;
        const auto before = m.Entities;
        EXPECT_FALSE(SetupForEvent(m, event)) << event;
        EXPECT_TRUE(SameTable(before, m.Entities)) << event;
    }
}

// The box formations differ from the base exactly where the box players stand.
TEST(Formation, BoxFormationsMoveOnlyTheirBoxPlayers) {
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfieldPlayer(e)) continue;
        const bool rightMoved = e == 11 || e == 14 || e == 15;
        const bool leftMoved = e == 3 || e == 4;
        // Comparing with the expected flag checks both directions: a box player left on his base
        // spot fails just like another player who was moved.
        EXPECT_EQ(FormationRightBox[e] != FormationBase[e], rightMoved) << e;
        EXPECT_EQ(FormationLeftBox[e] != FormationBase[e], leftMoved) << e;
    }
    // The loop sees only differences between the tables, so it would miss a shift common to all
    // three. These spots pin actual coordinates.
    EXPECT_EQ(FormationBase[2], std::make_pair(90, 15));
    EXPECT_EQ(FormationBase[22], std::make_pair(165, 33));
    EXPECT_EQ(FormationRightBox[14], std::make_pair(380, 37));
    EXPECT_EQ(FormationLeftBox[4], std::make_pair(65, 79));
}
