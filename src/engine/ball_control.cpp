// What a player does with the ball on reaching it: last touch, the base kick toward the
// middle row, the keeper's clearance, shots from the four shooting zones, the free-kick shot,
// the dribble when nobody presses, and the forward pass into a 45-degree wedge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "match.h"
#include "rules.h"
#include "steering.h"

namespace kestrava {

namespace {

// Shots are counted once per this many of the kicker's steps.
constexpr int ShotCooldownTicks = 10;
// How close a dribbler is pressed and how far the pass search looks are the player's
// (PlayerTraits::pressDistance, passRange: 20 and 49 at every rating 50).

// Base vertical kick speed for a ball this many rows from the middle row.
int VerticalKickSpeed(int rowsFromMiddle) {
    if (rowsFromMiddle < 30) return 1;
    if (rowsFromMiddle < 70) return 2;
    if (rowsFromMiddle < 110) return 3;
    return 4;
}

void ClaimLastTouch(Match& m, int index) {
    for (int j = 22; j >= 1; --j) {
        if (m.Entities[j].HasBall) {
            m.Entities[j].HasBall = false;
            break;
        }
    }
    m.Entities[index].HasBall = true;
}

void CountShot(Match& m, int index) {
    Entity& k = m.Entities[index];
    if (k.ShotCooldown != 0) return;  // shot taken, but not counted again so soon
    if (IsTeam1(index))
        ++m.Shots1;
    else
        ++m.Shots2;
    ++FiguresAt(m, index).shots;
    k.ShotCooldown = ShotCooldownTicks;
    RecordEvent(m, MatchEventKind::Shot, TeamOf(index), index);
    StartFollowingShot(m, index);
}

// A penalty shot also sets the taker's own VY: never near 0, and at least 1 in size.
void PenaltyFixUp(Match& m, Entity& kicker) {
    // The draws are whole numbers: below 0.7 in size means 0.
    if (std::abs(kicker.VY) < 0.7) kicker.VY = NonZeroDifference(m.Rng, 3, 3, 1);
    if (std::abs(kicker.VY) < 1.0) kicker.VY *= 2.5;
}

struct ShotZone {
    bool inZone = false;
    int targetX = 0;
    int targetY = 0;
    bool penaltyFixUp = false;  // the far zones fix up the taker during its own penalty
};

// The kicker's shooting zone after its move; the target row is drawn only inside a zone.
ShotZone FindShotZone(Match& m, int index) {
    const Entity& k = m.Entities[index];
    const bool rowBand = 30 < k.Y && k.Y < 115;
    ShotZone z;
    if (IsTeam1(index)) {
        if (k.X > 390) {
            z = {true, 430, 45 + Random(m.Rng, 30), false};
        } else if (k.X > 340) {
            z = {true, rowBand ? 450 : 410, 40 + Random(m.Rng, 35), m.PlayPhase == ppPenalty1};
        }
    } else {
        if (k.X < 50) {
            z = {true, rowBand ? 15 : 30, 45 + Random(m.Rng, 25), false};
        } else if (k.X < 90) {
            z = {true, rowBand ? 10 : 55, 45 + Random(m.Rng, 25), m.PlayPhase == ppPenalty2};
        }
    }
    return z;
}

bool FreeKickPending(const Match& m) {
    return m.PlayPhase == ppFreeKick2Near || m.PlayPhase == ppFreeKick2 || m.PlayPhase == ppFreeKick1Near ||
           m.PlayPhase == ppFreeKick1;
}

}  // namespace

void TakeBall(Match& m, int index) {
    Entity& k = m.Entities[index];
    Entity& ball = m.Entities[BallIndex];
    ClaimLastTouch(m, index);
    ++FiguresAt(m, index).touches;
    ForgetShot(m);

    // Base kick: forward at no less than the ball's current speed, toward the middle row.
    const double speed = std::max(std::abs(k.VX), std::abs(ball.VX));
    ball.VX = IsTeam1(index) ? speed : -speed;
    const int middle = MiddleRow(m);
    const int vertical = VerticalKickSpeed(std::abs(ball.Y - middle));
    ball.VY = ball.Y < middle ? vertical : (ball.Y > middle ? -vertical : 0);
    ball.VY += RandomDifference(m.Rng, 4, 4);

    if (IsKeeper(index)) {
        // Clearance. A catch also ends a pending penalty or free kick.
        ball.VX *= 3;
        ball.VY *= 2;
        m.BallHolder = 0;
        m.PlayPhase = ppOpen;
        return;
    }

    const ShotZone zone = FindShotZone(m, index);
    if (zone.inZone) {
        SteerTowards(m, zone.targetX, zone.targetY, BallIndex, ball.VX, ball.VY);
        ball.VX *= 1.2;
        ball.VY *= 1.2;
        m.Players.reachBeaten[IsTeam1(index) ? Keeper2 : Keeper1] = m.Players.traits[index].shotBeat;
        CountShot(m, index);
        if (zone.penaltyFixUp) PenaltyFixUp(m, k);
        return;
    }

    if (FreeKickPending(m)) {
        // Aimed from the kicker's own position, not the ball's.
        if (IsTeam1(index))
            SteerTowards(m, 410, 55, index, ball.VX, ball.VY);
        else
            SteerTowards(m, 30, 55, index, ball.VX, ball.VY);
        ball.VX *= 3;
        ball.VY *= 3;
        m.PlayPhase = ppOpen;
        k.VY = 2.0;
        return;
    }

    if (!TryKick(m, index)) SearchPass(m, index);
}

bool TryKick(Match& m, int index) {
    Entity& k = m.Entities[index];
    const std::int32_t rv = Round(k.VX);

    // A team-1 player running right watches the opponents ahead; everyone else watches team 1.
    const bool scanTeam2 = IsTeam1(index) && rv > 0;
    const int first = scanTeam2 ? 12 : 1;
    const int last = scanTeam2 ? 22 : 11;
    // A player with better ball control is pressed only from closer (20 at ball control 50).
    const int press = m.Players.traits[index].pressDistance;
    for (int j = first; j <= last; ++j) {
        if (j == index) continue;
        if (std::abs(m.Entities[j].X - k.X) <= press && std::abs(m.Entities[j].Y - k.Y) <= press) return false;
    }

    Entity& ball = m.Entities[BallIndex];
    if (IsTeam1(index)) {
        if (rv < 0) k.VX = -k.VX;
        ball.X = k.X + 12;  // the sprite's right-hand column
    } else {
        if (rv > 0) k.VX = -k.VX;
        ball.X = k.X - 3;
    }
    ball.Y = k.Y;
    ball.VX = k.VX;
    ball.VY = k.VY;
    return true;
}

void SearchPass(Match& m, int index) {
    if (IsKeeper(index)) return;  // keepers do not pass
    const Entity& k = m.Entities[index];
    const bool team1 = IsTeam1(index);
    const int first = team1 ? 1 : 12;
    const int last = team1 ? 11 : 22;

    // The search runs column by column ahead (r = 1..range), each column from the top of
    // the wedge (row Y - r) down to its bottom (row Y + r), and passes to the first point where
    // a team-mate stands. That point is the team-mate in the wedge with the nearest column,
    // then the topmost row, so the players are looked at instead of the wedge's pixels: the
    // same pass, without some thousands of tests per touch of the ball.
    // A better passer looks further ahead (49 columns at passing 50).
    const int range = m.Players.traits[index].passRange;
    int bestR = range + 1, bestW = 0;
    for (int j = first; j <= last; ++j) {
        const Entity& mate = m.Entities[j];
        const std::int64_t r = team1 ? std::int64_t(mate.X) - k.X : std::int64_t(k.X) - mate.X;
        const std::int64_t dw = std::int64_t(mate.Y) - k.Y;
        if (r < 1 || r > range || dw < -r || dw > r) continue;
        if (r < bestR || (r == bestR && mate.Y < bestW)) {
            bestR = int(r);
            bestW = mate.Y;
        }
    }
    if (bestR > range) return;
    const int c = team1 ? k.X + bestR : k.X - bestR;
    Entity& ball = m.Entities[BallIndex];
    SteerTowards(m, c, bestW, BallIndex, ball.VX, ball.VY);
    // A better passer passes harder (1.0 at passing 50: the steering speed as it is).
    const double power = m.Players.traits[index].passPower;
    ball.VX *= power;
    ball.VY *= power;
}

}  // namespace kestrava
