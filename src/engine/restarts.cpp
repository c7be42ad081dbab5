// Kick-off and restart set-ups: the three outfield formations, ResetMatch, SetupKickoff,
// RandomizeVelocities, the penalty, free-kick, goal-kick and corner placements, and the
// dispatcher's choice of set-up for a pending event.
//
// Draw order is part of the contract (a seeded match must replay exactly), so every
// expression with two draws is split into statements, left draw first.
#include "restarts.h"

#include "match.h"
#include "random.h"
#include "rules.h"
#include "sprite_look.h"

namespace kestrava {

namespace {

// Builds a formation from the twenty outfield spots in entity order 2..11, 13..22.
constexpr Formation MakeFormation(const std::pair<int, int> (&spots)[20]) {
    Formation f{};
    int k = 0;
    for (int e = 2; e <= 22; ++e) {
        if (e == Keeper2) continue;
        f[e] = spots[k++];
    }
    return f;
}

}  // namespace

// Team 1 (2..11) attacks to the right, team 2 (13..22) to the left.
constexpr Formation FormationBase = MakeFormation({
    {90, 15},  {70, 54},  {65, 75},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {360, 35},
    {400, 15}, {380, 55}, {396, 75}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

// Base with team 1's forward (11) and two team-2 defenders (14, 15) around team 2's box.
constexpr Formation FormationRightBox = MakeFormation({
    {90, 15},  {70, 54},  {65, 75},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {310, 85},
    {400, 15}, {380, 37}, {396, 85}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

// Base with two team-1 defenders (3, 4) around team 1's box.
constexpr Formation FormationLeftBox = MakeFormation({
    {90, 15},  {75, 33},  {65, 79},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {360, 35},
    {400, 15}, {380, 55}, {396, 75}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

namespace {

constexpr bool IsOutfield(int e) { return e >= 2 && e <= 22 && e != Keeper2; }

void PlaceOutfield(Match& m, const Formation& formation) {
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e)) continue;
        m.Entities[e].X = formation[e].first;
        m.Entities[e].Y = formation[e].second;
    }
}

void PlaceKeeper1(Match& m) {
    m.Entities[Keeper1].X = Keeper1SpotX;
    m.Entities[Keeper1].Y = Keeper1SpotY;
}

void PlaceKeeper2(Match& m) {
    m.Entities[Keeper2].X = Keeper2SpotX;
    m.Entities[Keeper2].Y = Keeper2SpotY;
}

void PlaceBall(Match& m, int x, int y) {
    m.Entities[BallIndex].X = x;
    m.Entities[BallIndex].Y = y;
}

// Steps O2 to O4 of the kick-off, penalty and free-kick set-ups: reseed, jitter the
// outfield by R(range) - R(range2) per axis and both keepers by R(5) - R(4), R(10) - R(9),
// then take every saved point and clear every HasBall. The ball is not jittered.
void ReseedJitterAndSave(Match& m, int range, int range2) {
    Reseed(m.Rng);
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e)) continue;
        m.Entities[e].X += RandomDifference(m.Rng, range, range2);
        m.Entities[e].Y += RandomDifference(m.Rng, range, range2);
    }
    for (int k : {Keeper1, Keeper2}) {
        m.Entities[k].X += RandomDifference(m.Rng, 5, 4);
        m.Entities[k].Y += RandomDifference(m.Rng, 10, 9);
    }
    for (int e = 1; e <= EntityCount; ++e) {
        m.Entities[e].SavedX = m.Entities[e].X;
        m.Entities[e].SavedY = m.Entities[e].Y;
        m.Entities[e].HasBall = false;
    }
}

// Penalties and free kicks need a taker. The player step stores the fouled player in
// BallHolder with the event, but a keeper who reaches the ball later in the same tick takes
// it, which clears BallHolder and the phase while the event stays (about one match in a
// hundred). The set-up then finds no player 1..22 there and leaves the whole state untouched
// (no placement, no draws): the banner still shows, the foul stays counted, and open play
// goes on from where everybody stands.
bool HasTaker(const Match& m) { return m.BallHolder >= 1 && m.BallHolder <= 22; }

// Rows of the three wall players, in index order, for the ball's row.
void WallRows(int by, int rows[3]) {
    if (by < 40) {
        rows[0] = by + 24, rows[1] = by + 18, rows[2] = by + 12;
    } else if (by <= 70) {
        rows[0] = by + 6, rows[1] = by, rows[2] = by - 6;
    } else {
        rows[0] = by - 12, rows[1] = by - 18, rows[2] = by - 24;
    }
}

// Free kicks. Team 2 kicks towards the left goal (ball one column in front of the taker),
// team 1 towards the right goal (ball four columns ahead, where its feet point mirrored).
void SetupFreeKick(Match& m, bool team1Kicks, bool withWall) {
    if (!HasTaker(m)) return;
    const int t = m.BallHolder;

    // F1: the taker's spot, kept off the very end of the pitch. Team 1's clamp goes to 400,
    // not to the 410 it tests against.
    if (team1Kicks) {
        if (m.Entities[t].X > 410) m.Entities[t].X = 400;
    } else {
        if (m.Entities[t].X < 30) m.Entities[t].X = 30;
    }
    const int tx = m.Entities[t].X;
    const int ty = m.Entities[t].Y;

    // F2: common opening.
    PlaceOutfield(m, FormationBase);
    PlaceKeeper1(m);
    PlaceKeeper2(m);
    const int bx = team1Kicks ? tx + 4 : tx - 1;
    const int by = ty;
    PlaceBall(m, bx, by);
    ReseedJitterAndSave(m, 15, 15);

    // F3.
    m.Entities[BallIndex].VX = 0.0;
    m.Entities[BallIndex].VY = 0.0;

    // F4: the taker back on his spot (his saved point stays the jittered formation spot).
    m.Entities[t].X = tx;
    m.Entities[t].Y = ty;
    const int extra = Random(m.Rng, 2);
    m.Entities[t].VX = team1Kicks ? 2.0 + extra : -2.0 - extra;
    m.Entities[t].VY = 0.0;

    // F5: push-away; keepers are never pushed.
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e) || e == t) continue;
        m.Entities[e].X = PushAwayFrom(m.Entities[e].X, tx);
        m.Entities[e].Y = PushAwayFrom(m.Entities[e].Y, ty);
    }

    // F6: the wall of the defending side, after the push and not pushed itself.
    if (withWall) {
        const int first = team1Kicks ? 20 : 9;
        int column;
        if (team1Kicks)
            column = bx >= 390 ? bx + 10 : bx + 30;
        else
            column = bx <= 40 ? bx - 10 : bx - 30;
        int rows[3];
        WallRows(by, rows);
        for (int k = 0; k < 3; ++k) {
            m.Entities[first + k].X = column;
            m.Entities[first + k].Y = rows[k];
        }
    }
}

// Penalties: the taker 20 pixels behind the ball, facing the goal.
void SetupPenalty(Match& m, bool team1Kicks) {
    if (!HasTaker(m)) return;
    const int t = m.BallHolder;
    if (team1Kicks) {
        PlaceOutfield(m, FormationRightBox);
        PlaceKeeper1(m);  // keeper 12 stays in the row he was guarding
        PlaceBall(m, 397, 55);
        ReseedJitterAndSave(m, 10, 9);
        m.Entities[t].X = 397 - 20;
    } else {
        PlaceOutfield(m, FormationLeftBox);
        PlaceKeeper2(m);  // keeper 1 stays in the row he was guarding
        PlaceBall(m, 64, 55);
        ReseedJitterAndSave(m, 15, 15);
        m.Entities[t].X = 64 + 20;
    }
    m.Entities[t].Y = 55;
    const int extra = Random(m.Rng, 1);  // always 0, but drawn
    m.Entities[t].VX = team1Kicks ? 2.0 + extra : -2.0 - extra;
    m.Entities[t].VY = 0.0;
    m.Entities[BallIndex].VX = 0.0;
    m.Entities[BallIndex].VY = 0.0;
}

}  // namespace

int PushAwayFrom(int value, int takerValue) {
    if (takerValue - 6 < value && value < takerValue) return value - 10;
    if (takerValue <= value && value < takerValue + 6) return value + 10;
    return value;
}

void RandomizeVelocities(Match& m) {
    // VY (and the ball's VX) are drawn only while zero: a non-zero value is kept. Each
    // draw is zero with probability 1/3 (1/4 for the ball), so the redraws end at once.
    for (int e = 2; e <= 11; ++e) {
        m.Entities[e].VX = Random(m.Rng, 3) + 1;
        if (m.Entities[e].VY == 0.0) m.Entities[e].VY = NonZeroDifference(m.Rng, 3, 3, 1);
    }
    for (int e = 13; e <= 22; ++e) {
        m.Entities[e].VX = -(Random(m.Rng, 3) + 1);
        if (m.Entities[e].VY == 0.0) m.Entities[e].VY = NonZeroDifference(m.Rng, 3, 3, 1);
    }
    Entity& ball = m.Entities[BallIndex];
    if (ball.VX == 0.0) ball.VX = NonZeroDifference(m.Rng, 4, 4, 1);
    ball.VY = RandomDifference(m.Rng, 4, 4);
}

void SetupKickoff(Match& m) {
    ForgetShot(m);
    PlaceOutfield(m, FormationBase);
    PlaceKeeper1(m);
    PlaceKeeper2(m);
    PlaceBall(m, 280, 44);
    ReseedJitterAndSave(m, 10, 9);
    RandomizeVelocities(m);

    // Team 1 is drawn mirrored; every outfield player (and keeper 1, where it shows nothing)
    // starts on a random pose so the players do not run in step.
    BuildSpriteSheet(m, Keeper1, skKeeper, true, Random(m.Rng, 2));
    for (int e = 2; e <= 11; ++e) BuildSpriteSheet(m, e, skOutfield, true, Random(m.Rng, 2));
    BuildSpriteSheet(m, Keeper2, skKeeper, false, 1);
    BuildSpriteSheet(m, BallIndex, skBall, false, 1);
    for (int e = 13; e <= 22; ++e) BuildSpriteSheet(m, e, skOutfield, false, Random(m.Rng, 2));
}

void ResetMatch(Match& m) {
    m.Penalties1 = m.Penalties2 = 0;
    m.PenaltyGoals1 = m.PenaltyGoals2 = 0;
    m.Shots1 = m.Shots2 = 0;
    m.Possession1 = m.Possession2 = 0;
    m.Tactic1 = m.Tactic2 = tcDefence;
    m.FreeKicks2 = m.FreeKicks1 = 0;
    m.Corners1 = m.Corners2 = 0;
    m.MatchEvent = meWalkOn;
    m.MatchMinute = 0;
    m.PlayPhase = ppOpen;
    m.BallHolder = 0;
    m.AnimFrame = 1;
    ClearPlayerFigures(m);
    SetupKickoff(m);
}

void SetupPenalty1(Match& m) { SetupPenalty(m, true); }
void SetupPenalty2(Match& m) { SetupPenalty(m, false); }

void SetupFreeKick2Near(Match& m) { SetupFreeKick(m, false, true); }
void SetupFreeKick2(Match& m) { SetupFreeKick(m, false, false); }
void SetupFreeKick1Near(Match& m) { SetupFreeKick(m, true, true); }
void SetupFreeKick1(Match& m) { SetupFreeKick(m, true, false); }

// Goal kicks: no reseed, no jitter, saved points and HasBall untouched; both use the
// right-box formation. The ball starts beside the keeper and rolls out at a pixel a tick.
void SetupGoalKick2(Match& m) {
    PlaceOutfield(m, FormationRightBox);
    PlaceBall(m, m.Entities[Keeper2].X - 2, m.Entities[Keeper2].Y);
    m.Entities[BallIndex].VX = -1.0;
    m.Entities[BallIndex].VY = 0.0;
}

void SetupGoalKick1(Match& m) {
    PlaceOutfield(m, FormationRightBox);
    PlaceBall(m, m.Entities[Keeper1].X + 6, m.Entities[Keeper1].Y);
    m.Entities[BallIndex].VX = 1.0;
    m.Entities[BallIndex].VY = 0.0;
}

// Corners: only the ball and the taker move; the corner is picked by the ball's row.
void SetupCorner1(Match& m) {
    Entity& ball = m.Entities[BallIndex];
    Entity& taker = m.Entities[Corner1Taker];
    if (ball.Y < 50) {
        ball.X = 400, ball.Y = 3, ball.VX = -3.0, ball.VY = 3.0;
        taker.X = 402, taker.Y = 1, taker.VX = -1.0, taker.VY = 1.7;
    } else {
        ball.X = 450, ball.Y = 140, ball.VX = -3.0, ball.VY = -3.0;
        taker.X = 452, taker.Y = 143, taker.VX = -1.7, taker.VY = -1.7;
    }
}

void SetupCorner2(Match& m) {
    Entity& ball = m.Entities[BallIndex];
    Entity& taker = m.Entities[Corner2Taker];
    if (ball.Y < 50) {
        ball.X = 55, ball.Y = 3, ball.VX = 3.0, ball.VY = 3.0;
        taker.X = 57, taker.Y = 0, taker.VX = 1.0, taker.VY = 1.0;
    } else {
        ball.X = 10, ball.Y = 140, ball.VX = 3.0, ball.VY = -3.0;
        taker.X = 8, taker.Y = 143, taker.VX = 1.7, taker.VY = -1.7;
    }
}

bool SetupForEvent(Match& m, int matchEvent) {
    switch (matchEvent) {
    case mePenaltyTo1: SetupPenalty1(m); break;
    case mePenaltyTo2: SetupPenalty2(m); break;
    case meFreeKickTo2:
        if (m.PlayPhase == ppFreeKick2Near)
            SetupFreeKick2Near(m);
        else
            SetupFreeKick2(m);
        break;
    case meFreeKickTo1:
        if (m.PlayPhase == ppFreeKick1Near)
            SetupFreeKick1Near(m);
        else
            SetupFreeKick1(m);
        break;
    case meGoalKickTo2: SetupGoalKick2(m); break;
    case meGoalKickTo1: SetupGoalKick1(m); break;
    case meCornerTo1: SetupCorner1(m); break;
    case meCornerTo2: SetupCorner2(m); break;
    default: return false;
    }
    ForgetShot(m);  // whatever the ball was, it is a set piece now
    return true;
}

}  // namespace kestrava
