// The entity step: the one per-tick rule every player runs (and the frame the ball runs
// through), with the phase gate, movement and bounces, speed limits, the tactic reach, the
// chase, fouls, the team-mate push, contact with the ball and the substitution walk.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "match.h"
#include "players.h"
#include "rules.h"
#include "steering.h"

namespace kestrava {

namespace {

// Beyond this distance on either axis a player stops turning toward the ball.
constexpr int ChaseLimit = 60;

// Speed limits, applied once per step and axis: fast players slow down, slow ones speed up.
constexpr double TopSpeed = 4.7;
constexpr double TopSpeedFactor = 0.8;
constexpr double LowSpeed = 1.1;
constexpr double LowSpeedFactor = 1.2;

// A player whose vertical speed fell below this starts moving down again (unless designated).
constexpr double RestSpeed = 0.2;

// Columns of the fouls that lead to a free kick with a wall, and the two penalty areas.
constexpr int NearFreeKick2Column = 130;  // team-1 foul left of this: ppFreeKick2Near
constexpr int NearFreeKick1Column = 330;  // team-2 foul right of this: ppFreeKick1Near
constexpr int PenaltyArea1Column = 50;    // team 1's area: X < 50
constexpr int PenaltyArea2Column = 400;   // team 2's area: X > 400
constexpr int PenaltyAreaTopRow = 34;     // rows strictly between these two
constexpr int PenaltyAreaBottomRow = 85;

// Whether a speed is cut or raised is as good as a coin toss for the branch predictor, so
// each step multiplies by its factor or by exactly 1 (which changes no bit) instead.
void LimitSpeed(double& v) {
    v *= std::abs(v) > TopSpeed ? TopSpeedFactor : 1.0;
    v *= std::abs(v) < LowSpeed ? LowSpeedFactor : 1.0;
}

// The whole pixels of a player's extra move (PlayerTraits::moveExtra) that his running sum
// has gathered, rounded down, the rest kept. With an extra of 0 the sum stays 0 and this gives 0.
// (A move in play is a few pixels, far from the 32768 at which move * extra would not fit.)
int ExtraMove(std::int32_t& carry, std::int32_t move, std::int32_t extra) {
    const std::int32_t sum = carry + move * extra;
    carry = sum & 0xFFFF;
    return sum >> 16;  // rounded down (an arithmetic shift)
}

// Speed of a substituted player back in place: 2 + Random(3) - Random(3).
double RestartSpeed(Match& m) { return 2 + RandomDifference(m.Rng, 3, 3); }

// The highest index of a set bit of `mask` (bit k standing for entity first + k), 0 when none.
// The searches below test every player of a team with no branch (a loop that stops at the
// first one found, at a different place every time, costs more in mispredicted jumps than
// it saves) and then take the highest index found, as a search from the top would.
int HighestFound(std::uint32_t mask, int first) { return mask == 0 ? 0 : first + std::bit_width(mask) - 1; }

// The players' positions side by side, as the tick's steps have left them:
// the searches below read a team's ten or eleven players from here as whole rows, which the
// compiler turns into a few vector compares, where the entities themselves would give one
// column and one row to fetch, 48 bytes apart, per player. StepEntities fills them before the
// first step and puts back each player's own position after his step; a player's step moves
// nobody else (the ball is not read from here).
struct PlayerPositions {
    // A search reads Lanes entries from its team's first: entities 1..12, 2..13, 12..23 or
    // 13..24; the entries beyond the team are read and left out of the result.
    static constexpr int Lanes = 12;
    static constexpr int Size = 28;
    alignas(16) std::array<std::int32_t, Size> x{};
    alignas(16) std::array<std::int32_t, Size> y{};
    void Take(const Match& m, int index) {
        x[std::size_t(index)] = m.Entities[std::size_t(index)].X;
        y[std::size_t(index)] = m.Entities[std::size_t(index)].Y;
    }
    explicit PlayerPositions(const Match& m) {
        for (int index = 1; index <= 22; ++index) Take(m, index);
    }
};

// Bit k for lane k, as a table: a vector compare's lanes are and-ed with it and or-ed together.
constexpr std::array<std::uint32_t, PlayerPositions::Lanes> LaneBits = {
    1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 6, 1u << 7, 1u << 8, 1u << 9, 1u << 10, 1u << 11};

// Bit k set when entity first + k stands within `columns` and `rows` of (left, top) onward:
// (X - left) <= columns and (Y - top) <= rows, both as unsigned differences. Every lane is
// tested, with no branch, so the loop becomes vector compares.
inline std::uint32_t FoundInBox(const PlayerPositions& pos, int first, std::uint32_t left, std::uint32_t top,
                                std::uint32_t columns, std::uint32_t rows) {
    const std::int32_t* xs = pos.x.data() + first;
    const std::int32_t* ys = pos.y.data() + first;
    std::uint32_t found = 0;
    for (int k = 0; k < PlayerPositions::Lanes; ++k) {
        const std::uint32_t column = std::uint32_t(xs[k]) - left <= columns ? ~0u : 0u;
        const std::uint32_t row = std::uint32_t(ys[k]) - top <= rows ? ~0u : 0u;
        found |= column & row & LaneBits[std::size_t(k)];
    }
    return found;
}

// The foul's draw is Random(20) < 5: one draw of the generator, x, with (x * 20) >> 32 < 5,
// which holds exactly when x * 20 < 5 * 2^32, that is x < 2^30. The player's discipline moves
// that bound (PlayerTraits::foulBelow, 2^30 at 50), so the same one draw decides. The foul
// stands when the draw is below it and an opponent stands on exactly the player's pixel: the
// highest-indexed one, the victim; 0 when there is none.
//
// A draw below the bound comes about one step in four, as good as a coin toss for the branch
// predictor, so the search (which draws nothing) is made in every step and its result kept
// only when the draw lets it stand: the one jump left, to a foul, is almost never taken.
inline int FoulVictim(const Match& m, int index, std::uint32_t draw, std::uint32_t foulBelow,
                      const PlayerPositions& pos) {
    const Entity& p = m.Entities[index];
    const int first = IsTeam1(index) ? 12 : 1;
    const std::uint32_t stands = draw < foulBelow ? 0x7FFu : 0u;  // the eleven opponents, or none
    return HighestFound(FoundInBox(pos, first, std::uint32_t(p.X), std::uint32_t(p.Y), 0u, 0u) & stands, first);
}

// Player `index` has fouled `victim`: the free kick or penalty for the victim's team.
void Foul(Match& m, int index, int victim) {
    Entity& fouled = m.Entities[victim];
    fouled.VX = -fouled.VX;
    fouled.VY = -fouled.VY;
    m.BallHolder = victim;  // the fouled player takes the kick

    const Entity& p = m.Entities[index];
    const bool inAreaRows = PenaltyAreaTopRow < p.Y && p.Y < PenaltyAreaBottomRow;
    bool penalty = false;
    if (IsTeam1(index)) {
        m.MatchEvent = meFreeKickTo2;
        ++m.FreeKicks2;
        m.PlayPhase = p.X < NearFreeKick2Column ? ppFreeKick2Near : ppFreeKick2;
        if (p.X < PenaltyArea1Column && inAreaRows) {
            ++m.Penalties2;
            --m.FreeKicks2;
            m.PlayPhase = ppPenalty2;
            m.MatchEvent = mePenaltyTo2;
            penalty = true;
        }
    } else {
        m.MatchEvent = meFreeKickTo1;
        ++m.FreeKicks1;
        m.PlayPhase = p.X > NearFreeKick1Column ? ppFreeKick1Near : ppFreeKick1;
        if (p.X > PenaltyArea2Column && inAreaRows) {
            ++m.Penalties1;
            --m.FreeKicks1;
            m.PlayPhase = ppPenalty1;
            m.MatchEvent = mePenaltyTo1;
            penalty = true;
        }
    }
    ++FiguresAt(m, index).foulsCommitted;
    PlayerTally& suffered = FiguresAt(m, victim);
    ++suffered.foulsSuffered;
    ++(penalty ? suffered.penalties : suffered.freeKicks);
}

// Turns back the highest-indexed outfield team-mate that stands at most 2 columns and 1 row
// away. Keepers push but are never pushed. This is the costliest part of a step (every
// player looks at ten team-mates every tick), so each look is two unsigned range tests with
// no branch: |dx| <= 2 and |dy| <= 1 (exact for any two positions whose difference an int
// holds, as the rules' own arithmetic needs). The player itself, always within its own reach,
// is taken out after.
inline void PushTeamMate(Match& m, int index, const PlayerPositions& pos) {
    const std::uint32_t left = std::uint32_t(m.Entities[index].X) - 2u;
    const std::uint32_t top = std::uint32_t(m.Entities[index].Y) - 1u;
    const int first = IsTeam1(index) ? 2 : 13;
    std::uint32_t found = FoundInBox(pos, first, left, top, 4u, 2u) & 0x3FFu;  // the ten outfield players
    if (index >= first) found &= ~(std::uint32_t(1) << (index - first));
    if (const int hit = HighestFound(found, first)) m.Entities[hit].VY = -m.Entities[hit].VY;
}

// The substituted player walks to the exit point at the bottom of the picture.
void SubWalkOutStep(Match& m, int index) {
    Entity& p = m.Entities[index];
    const int w = m.FieldWidth;
    const int h = m.FieldHeight;
    SteerTowards(m, w / 2, h - 10, index, p.VX, p.VY);
    MoveBy(p);
    // Arrived: columns 231..233 and rows 134..137 on the 465 x 145 picture.
    if (w / 2 - 2 < p.X && p.X < w / 2 + 2 && h - 12 < p.Y && p.Y < h - 7) m.PlayPhase = ppSubWalkBack;
}

// ... and back to the point saved when the substitution started. BallHolder keeps its index.
void SubWalkBackStep(Match& m, int index) {
    Entity& p = m.Entities[index];
    SteerTowards(m, p.SavedX, p.SavedY, index, p.VX, p.VY);
    MoveBy(p);
    if (p.X == p.SavedX && p.Y == p.SavedY) {
        m.PlayPhase = ppOpen;
        p.VX = RestartSpeed(m);
        p.VY = RestartSpeed(m);
        ++m.SubstitutionWalksEnded;
    }
}

// False when the phase holds this entity still for the whole tick. The substitution walk
// is done here for its walker.
bool PassesPhaseGate(Match& m, int index) {
    if (m.PlayPhase == ppOpen) return true;  // nearly every step
    switch (m.PlayPhase) {
    case ppPenalty2: return index == m.BallHolder || index == Keeper1 || index == BallIndex;
    case ppPenalty1: return index == m.BallHolder || index == Keeper2 || index == BallIndex;
    case ppSubWalkOut:
        if (index == m.BallHolder) SubWalkOutStep(m, index);
        return false;
    case ppSubWalkBack:
        if (index == m.BallHolder) SubWalkBackStep(m, index);
        return false;
    default: return true;
    }
}

// The step of player 1..22. `Tuned` false is the form for a match in which every player's
// traits are the defaults and no shot's beaten reach is pending (StepsTuned false): every
// trait is then the rule's own constant, and the sums they would add (the extra move's running
// sums, the take's extra reach) add nothing, so they are left out. Both forms make the same
// moves, draws and choices for such a match, bit for bit.
template <bool Tuned>
void StepPlayer(Match& m, int index, const PlayerPositions& pos) {
    if (!PassesPhaseGate(m, index)) return;

    Entity& e = m.Entities[index];
    if (IsKeeper(index)) e.VX = 0.0;  // keepers only move up and down by their own speed

    e.SavedX = e.X;
    e.SavedY = e.Y;
    MatchPlayers::StepTrack& track = m.Players.track[index];
    if constexpr (Tuned) {
        const std::int32_t moveX = Round(e.VX);
        const std::int32_t moveY = Round(e.VY);
        const std::int32_t moveExtra = m.Players.traits[index].moveExtra;
        e.X += moveX + ExtraMove(track.carryX, moveX, moveExtra);
        e.Y += moveY + ExtraMove(track.carryY, moveY, moveExtra);
    } else {
        // An extra of 0 leaves the running sums (0..65535) as they are and adds no pixel.
        MoveBy(e);
    }

    // Goal lines at the new row; on the right a player turns 6 columns inside the line.
    const std::int32_t row = e.Y;
    if (e.X < LeftGoalLineX(row) - 4) {
        e.VX = -e.VX;
        e.X += 2;
    } else if (e.X > RightGoalLineX(row) - 6) {
        e.VX = -e.VX;
        e.X -= 2;
    }
    BounceOffRowLimits(e);
    track.distance += StepDistance(e.X - e.SavedX, e.Y - e.SavedY);

    LimitSpeed(e.VX);
    LimitSpeed(e.VY);
    if (e.ShotCooldown > 0) --e.ShotCooldown;

    const Entity& b = m.Entities[BallIndex];
    const int dx = std::abs(e.X - b.X);
    const int dy = std::abs(e.Y - b.Y);
    const int reach = Reach(m, index);

    // Chase: turn toward the ball horizontally, keeping the speed and VY. Decided without
    // branches, as it comes out either way from one step to the next.
    const bool chase = (reach < dx) & (dx < ChaseLimit) & (reach < dy) & (dy < ChaseLimit);
    const double toward = e.X < b.X ? std::abs(e.VX) : -std::abs(e.VX);
    e.VX = chase ? toward : e.VX;

    // Drawn in every step that gets here, opponent or not.
    const std::uint32_t draw = NextRandom(m.Rng);
    const std::uint32_t foulBelow = Tuned ? m.Players.traits[index].foulBelow : PlayerTraits{}.foulBelow;
    if (const int victim = FoulVictim(m, index, draw, foulBelow, pos)) [[unlikely]]
        Foul(m, index, victim);
    PushTeamMate(m, index, pos);

    // He takes the ball from a little further, or must come a little closer, by his tackling
    // (a keeper by his goalkeeping); the chase above keeps the tactic's reach.
    int take = reach;
    if constexpr (Tuned) {
        const std::int32_t extra = m.Players.traits[index].takeReach - m.Players.reachBeaten[index];
        take += (extra >> 16) + int((draw & 0xFFFFu) < std::uint32_t(extra & 0xFFFF));
    }
    if (dx < take && dy < take) TakeBall(m, index);
    if (IsKeeper(index)) TrackBallY(m, index);

    if (std::abs(e.VY) < RestSpeed && index != m.BallHolder) e.VY = 1.0;
}

// Whether the players' steps need their traits: some entity's differ from the defaults, or a
// shot's beaten reach is still pending at a keeper. Neither changes during the steps of one
// tick unless the first holds (only a tuned shooter's shot beats a keeper's reach).
bool StepsTuned(const Match& m) {
    return m.Players.tunedEntities != 0 || m.Players.reachBeaten[Keeper1] != 0 || m.Players.reachBeaten[Keeper2] != 0;
}

template <bool Tuned>
void StepInOrder(Match& m, const int* order, int count) {
    PlayerPositions pos(m);
    for (int k = 0; k < count; ++k) {
        const int index = order[k];
        if (index == BallIndex) {
            CheckBallOut(m);  // judged where the previous tick left the ball
            if (PassesPhaseGate(m, index)) StepBall(m);
        } else {
            StepPlayer<Tuned>(m, index, pos);
            pos.Take(m, index);
        }
    }
}

}  // namespace

void StepEntity(Match& m, int index) { StepEntities(m, &index, 1); }

void StepEntities(Match& m, const int* order, int count) {
    if (StepsTuned(m))
        StepInOrder<true>(m, order, count);
    else
        StepInOrder<false>(m, order, count);
}

}  // namespace kestrava
