// Kick-off and restart set-ups: the three outfield formations, ResetMatch, SetupKickoff,
// RandomizeVelocities, the penalty, free-kick, goal-kick and corner placements, and the
// dispatcher's choice of set-up for a pending event.
//
// Draw order is part of the contract (a seeded match must replay exactly), so every
// expression with two draws is split into statements, left draw first.
#include "restarts.h"

#include "match.h"
#include "random.h"
#include "render/sprites.h"

namespace kestrava {

namespace {

// Builds a formation from the twenty outfield spots in entity order 2..11, 13..22.
constexpr TFormation MakeFormation(const std::pair<int, int> (&spots)[20]) {
    TFormation f{};
    int k = 0;
    for (int e = 2; e <= 22; ++e) {
        if (e == Keeper2) continue;
        f[e] = spots[k++];
    }
    return f;
}

}  // namespace

// Team 1 (2..11) attacks to the right, team 2 (13..22) to the left.
constexpr TFormation FormationBase = MakeFormation({
    {90, 15},  {70, 54},  {65, 75},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {360, 35},
    {400, 15}, {380, 55}, {396, 75}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

// Base with team 1's forward (11) and two team-2 defenders (14, 15) around team 2's box.
constexpr TFormation FormationRightBox = MakeFormation({
    {90, 15},  {70, 54},  {65, 75},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {310, 85},
    {400, 15}, {380, 37}, {396, 85}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

// Base with two team-1 defenders (3, 4) around team 1's box.
constexpr TFormation FormationLeftBox = MakeFormation({
    {90, 15},  {75, 33},  {65, 79},  {120, 35}, {115, 55},  {140, 95}, {170, 75}, {200, 115}, {250, 25}, {360, 35},
    {400, 15}, {380, 55}, {396, 75}, {350, 75}, {358, 105}, {201, 55}, {285, 35}, {135, 88},  {200, 85}, {165, 33},
});

namespace {

constexpr bool IsOutfield(int e) { return e >= 2 && e <= 22 && e != Keeper2; }

void PlaceOutfield(const TFormation& formation) {
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e)) continue;
        Entities[e].X = formation[e].first;
        Entities[e].Y = formation[e].second;
    }
}

void PlaceKeeper1() {
    Entities[Keeper1].X = Keeper1SpotX;
    Entities[Keeper1].Y = Keeper1SpotY;
}

void PlaceKeeper2() {
    Entities[Keeper2].X = Keeper2SpotX;
    Entities[Keeper2].Y = Keeper2SpotY;
}

void PlaceBall(int x, int y) {
    Entities[BallIndex].X = x;
    Entities[BallIndex].Y = y;
}

// Steps O2 to O4 of the kick-off, penalty and free-kick set-ups: reseed, jitter the
// outfield by R(range) - R(range2) per axis and both keepers by R(5) - R(4), R(10) - R(9),
// then take every saved point and clear every HasBall. The ball is not jittered.
void ReseedJitterAndSave(int range, int range2) {
    Reseed();
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e)) continue;
        Entities[e].X += RandomDifference(range, range2);
        Entities[e].Y += RandomDifference(range, range2);
    }
    for (int k : {Keeper1, Keeper2}) {
        Entities[k].X += RandomDifference(5, 4);
        Entities[k].Y += RandomDifference(10, 9);
    }
    for (int e = 1; e <= EntityCount; ++e) {
        Entities[e].SavedX = Entities[e].X;
        Entities[e].SavedY = Entities[e].Y;
        Entities[e].HasBall = false;
    }
}

// Penalties and free kicks need a taker. The player step stores the fouled player in
// BallHolder with the event, but a keeper who reaches the ball later in the same tick takes
// it, which clears BallHolder and the phase while the event stays (about one match in a
// hundred). The set-up then finds no player 1..22 there and leaves the whole state untouched
// (no placement, no draws): the banner still shows, the foul stays counted, and open play
// goes on from where everybody stands.
bool HasTaker() { return BallHolder >= 1 && BallHolder <= 22; }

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
void SetupFreeKick(bool team1Kicks, bool withWall) {
    if (!HasTaker()) return;
    const int t = BallHolder;

    // F1: the taker's spot, kept off the very end of the pitch. Team 1's clamp goes to 400,
    // not to the 410 it tests against.
    if (team1Kicks) {
        if (Entities[t].X > 410) Entities[t].X = 400;
    } else {
        if (Entities[t].X < 30) Entities[t].X = 30;
    }
    const int tx = Entities[t].X;
    const int ty = Entities[t].Y;

    // F2: common opening.
    PlaceOutfield(FormationBase);
    PlaceKeeper1();
    PlaceKeeper2();
    const int bx = team1Kicks ? tx + 4 : tx - 1;
    const int by = ty;
    PlaceBall(bx, by);
    ReseedJitterAndSave(15, 15);

    // F3.
    Entities[BallIndex].VX = 0.0;
    Entities[BallIndex].VY = 0.0;

    // F4: the taker back on his spot (his saved point stays the jittered formation spot).
    Entities[t].X = tx;
    Entities[t].Y = ty;
    const int extra = Random(2);
    Entities[t].VX = team1Kicks ? 2.0 + extra : -2.0 - extra;
    Entities[t].VY = 0.0;

    // F5: push-away; keepers are never pushed.
    for (int e = 2; e <= 22; ++e) {
        if (!IsOutfield(e) || e == t) continue;
        Entities[e].X = PushAwayFrom(Entities[e].X, tx);
        Entities[e].Y = PushAwayFrom(Entities[e].Y, ty);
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
            Entities[first + k].X = column;
            Entities[first + k].Y = rows[k];
        }
    }
}

// Penalties: the taker 20 pixels behind the ball, facing the goal.
void SetupPenalty(bool team1Kicks) {
    if (!HasTaker()) return;
    const int t = BallHolder;
    if (team1Kicks) {
        PlaceOutfield(FormationRightBox);
        PlaceKeeper1();  // keeper 12 stays in the row he was guarding
        PlaceBall(397, 55);
        ReseedJitterAndSave(10, 9);
        Entities[t].X = 397 - 20;
    } else {
        PlaceOutfield(FormationLeftBox);
        PlaceKeeper2();  // keeper 1 stays in the row he was guarding
        PlaceBall(64, 55);
        ReseedJitterAndSave(15, 15);
        Entities[t].X = 64 + 20;
    }
    Entities[t].Y = 55;
    const int extra = Random(1);  // always 0, but drawn
    Entities[t].VX = team1Kicks ? 2.0 + extra : -2.0 - extra;
    Entities[t].VY = 0.0;
    Entities[BallIndex].VX = 0.0;
    Entities[BallIndex].VY = 0.0;
}

}  // namespace

int PushAwayFrom(int value, int takerValue) {
    if (takerValue - 6 < value && value < takerValue) return value - 10;
    if (takerValue <= value && value < takerValue + 6) return value + 10;
    return value;
}

void RandomizeVelocities() {
    // VY (and the ball's VX) are drawn only while zero: a non-zero value is kept. Each
    // draw is zero with probability 1/3 (1/4 for the ball), so the redraws end at once.
    for (int e = 2; e <= 11; ++e) {
        Entities[e].VX = Random(3) + 1;
        if (Entities[e].VY == 0.0) Entities[e].VY = NonZeroDifference(3, 3, 1);
    }
    for (int e = 13; e <= 22; ++e) {
        Entities[e].VX = -(Random(3) + 1);
        if (Entities[e].VY == 0.0) Entities[e].VY = NonZeroDifference(3, 3, 1);
    }
    TEntity& ball = Entities[BallIndex];
    if (ball.VX == 0.0) ball.VX = NonZeroDifference(4, 4, 1);
    ball.VY = RandomDifference(4, 4);
}

void SetupKickoff() {
    PlaceOutfield(FormationBase);
    PlaceKeeper1();
    PlaceKeeper2();
    PlaceBall(280, 44);
    ReseedJitterAndSave(10, 9);
    RandomizeVelocities();

    // Team 1 is drawn mirrored; every outfield player (and keeper 1, where it shows nothing)
    // starts on a random pose so the players do not run in step.
    BuildSpriteSheet(Keeper1, skKeeper, true, Random(2));
    for (int e = 2; e <= 11; ++e) BuildSpriteSheet(e, skOutfield, true, Random(2));
    BuildSpriteSheet(Keeper2, skKeeper, false, 1);
    BuildSpriteSheet(BallIndex, skBall, false, 1);
    for (int e = 13; e <= 22; ++e) BuildSpriteSheet(e, skOutfield, false, Random(2));
}

void ResetMatch() {
    Penalties1 = Penalties2 = 0;
    PenaltyGoals1 = PenaltyGoals2 = 0;
    Shots1 = Shots2 = 0;
    Possession1 = Possession2 = 0;
    Tactic1 = Tactic2 = tcDefence;
    FreeKicks2 = FreeKicks1 = 0;
    Corners1 = Corners2 = 0;
    MatchEvent = meWalkOn;
    MatchMinute = 0;
    PlayPhase = ppOpen;
    BallHolder = 0;
    AnimFrame = 1;
    SetupKickoff();
}

void SetupPenalty1() { SetupPenalty(true); }
void SetupPenalty2() { SetupPenalty(false); }

void SetupFreeKick2Near() { SetupFreeKick(false, true); }
void SetupFreeKick2() { SetupFreeKick(false, false); }
void SetupFreeKick1Near() { SetupFreeKick(true, true); }
void SetupFreeKick1() { SetupFreeKick(true, false); }

// Goal kicks: no reseed, no jitter, saved points and HasBall untouched; both use the
// right-box formation. The ball starts beside the keeper and rolls out at a pixel a tick.
void SetupGoalKick2() {
    PlaceOutfield(FormationRightBox);
    PlaceBall(Entities[Keeper2].X - 2, Entities[Keeper2].Y);
    Entities[BallIndex].VX = -1.0;
    Entities[BallIndex].VY = 0.0;
}

void SetupGoalKick1() {
    PlaceOutfield(FormationRightBox);
    PlaceBall(Entities[Keeper1].X + 6, Entities[Keeper1].Y);
    Entities[BallIndex].VX = 1.0;
    Entities[BallIndex].VY = 0.0;
}

// Corners: only the ball and the taker move; the corner is picked by the ball's row.
void SetupCorner1() {
    TEntity& ball = Entities[BallIndex];
    TEntity& taker = Entities[2];
    if (ball.Y < 50) {
        ball.X = 400, ball.Y = 3, ball.VX = -3.0, ball.VY = 3.0;
        taker.X = 402, taker.Y = 1, taker.VX = -1.0, taker.VY = 1.7;
    } else {
        ball.X = 450, ball.Y = 140, ball.VX = -3.0, ball.VY = -3.0;
        taker.X = 452, taker.Y = 143, taker.VX = -1.7, taker.VY = -1.7;
    }
}

void SetupCorner2() {
    TEntity& ball = Entities[BallIndex];
    TEntity& taker = Entities[21];
    if (ball.Y < 50) {
        ball.X = 55, ball.Y = 3, ball.VX = 3.0, ball.VY = 3.0;
        taker.X = 57, taker.Y = 0, taker.VX = 1.0, taker.VY = 1.0;
    } else {
        ball.X = 10, ball.Y = 140, ball.VX = 3.0, ball.VY = -3.0;
        taker.X = 8, taker.Y = 143, taker.VX = 1.7, taker.VY = -1.7;
    }
}

bool SetupForEvent(int matchEvent) {
    switch (matchEvent) {
    case mePenaltyTo1: SetupPenalty1(); return true;
    case mePenaltyTo2: SetupPenalty2(); return true;
    case meFreeKickTo2:
        if (PlayPhase == ppFreeKick2Near)
            SetupFreeKick2Near();
        else
            SetupFreeKick2();
        return true;
    case meFreeKickTo1:
        if (PlayPhase == ppFreeKick1Near)
            SetupFreeKick1Near();
        else
            SetupFreeKick1();
        return true;
    case meGoalKickTo2: SetupGoalKick2(); return true;
    case meGoalKickTo1: SetupGoalKick1(); return true;
    case meCornerTo1: SetupCorner1(); return true;
    case meCornerTo2: SetupCorner2(); return true;
    default: return false;
    }
}

}  // namespace kestrava
