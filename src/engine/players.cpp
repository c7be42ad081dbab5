// Squads in a match: who stands where, substitutions, the players' figures.
#include "players.h"

#include <cmath>
#include <utility>

#include "match.h"
#include "rules.h"

namespace kestrava {

// Keeps three things in step for each team: a lineup of member numbers, the ratings and traits at
// each entity, and the figures per member. SetSquad and SetDefaultSquad fill them before the match
// is shown; SubstitutePlayers later swaps two lineup slots and refreshes the entity. Figures
// belong to members, but running distance gathers at the entity, so a member's total is his stored
// tally plus, while he is on the pitch, his running spell.
constexpr StepLengthTable StepLengths{};

std::int64_t LongStepDistance(std::int64_t dx, std::int64_t dy) {
    // Far beyond any step of play (a bounce adds 2 to a move of a few pixels); exact all the
    // same, by Newton's method on the whole number.
    // Steps too long for whole numbers of 64 bits (a test's made-up velocities) in doubles.
    if (dx > (1 << 20) || dy > (1 << 20))
        return static_cast<std::int64_t>(std::hypot(double(dx), double(dy)) * double(DistanceUnitsPerPixel));
    // With both steps between 0 and 2^20, the squares sum to at most 2^41 and the squared scale
    // adds 2^20, so v stays within 2^61. Scaling before the root keeps the fraction: 3 and 4 give
    // 25 * 1048576 = 26214400, whose root is 5120, or 5 pixels.
    const std::int64_t v = (dx * dx + dy * dy) * DistanceUnitsPerPixel * DistanceUnitsPerPixel;
    if (v <= 0) return 0;
    // Starts at or above the root and falls until a step no longer shrinks r, which is then the
    // root rounded down.
    std::int64_t r = v, next = (r + 1) / 2;
    while (next < r) {
        r = next;
        next = (r + v / r) / 2;
    }
    return r;
}

namespace {

int TeamIndex(int team) { return team == 2 ? 1 : 0; }
bool IsTeamNumber(int team) { return team == 1 || team == 2; }

// Row 1..11 of the entity on its team's pitch list.
int PitchRowOf(int entity) { return IsTeam1(entity) ? entity : entity - 11; }
int EntityAtRow(int team, int row) { return team == 1 ? row : row + 11; }

// The ratings and traits of entity `entity` from member `member` of its team.
void TakePlace(Match& m, int entity, const RatingValues& ratings) {
    m.Players.ratings[static_cast<std::size_t>(entity)] = ratings;
    PlayerTraits& traits = m.Players.traits[static_cast<std::size_t>(entity)];
    // The old traits must be counted out before they are overwritten and the new ones counted in
    // after; each comparison gives 0 or 1, so the count stays right when a place is taken again.
    m.Players.tunedEntities -= traits != PlayerTraits{};
    traits = TraitsOf(ratings, IsKeeper(entity));
    m.Players.tunedEntities += traits != PlayerTraits{};
}

RatingValues MemberRatings(const Match& m, int team, int member) {
    const TeamSquad* squad = HostSquad(m, team);
    return squad ? squad->Member(member).ratings : RatingValues{};
}

}  // namespace

const TeamSquad* HostSquad(const Match& m, int team) {
    if (!IsTeamNumber(team)) return nullptr;
    return m.Players.squads[static_cast<std::size_t>(TeamIndex(team))].get();
}

int SquadSize(const Match& m, int team) {
    const TeamSquad* squad = HostSquad(m, team);
    return squad ? squad->Size() : PitchPlayers + DefaultBenchPlayers;
}

std::optional<SquadError> SetSquad(Match& m, int team, const TeamSquad& squad) {
    if (!IsTeamNumber(team)) {
        SquadError e;
        e.message = "team " + std::to_string(team) + ": there are teams 1 and 2";
        return e;
    }
    if (auto e = CheckSquad(squad, team)) return e;
    if (m.Flow.shown) {
        SquadError e;
        e.team = team;
        e.message = "team " + std::to_string(team) + ": the squads go in before the match is shown";
        return e;
    }
    const std::size_t t = static_cast<std::size_t>(TeamIndex(team));
    // The match takes its own copy, so the caller may change or drop his squad afterwards.
    m.Players.squads[t] = std::make_shared<const TeamSquad>(squad);
    TeamPlayers lineup;
    lineup.benchCount = static_cast<std::uint8_t>(squad.bench.size());
    for (int k = 0; k < MaxBenchPlayers; ++k)
        lineup.bench[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(PitchPlayers + k);
    m.Players.team[t] = lineup;
    for (int row = 1; row <= PitchPlayers; ++row)
        TakePlace(m, EntityAtRow(team, row), squad.pitch[static_cast<std::size_t>(row - 1)].ratings);
    // Clears the figures of both teams, not just this one.
    ClearPlayerFigures(m);
    return std::nullopt;
}

void SetDefaultSquad(Match& m, int team) {
    if (!IsTeamNumber(team) || m.Flow.shown) return;
    const std::size_t t = static_cast<std::size_t>(TeamIndex(team));
    m.Players.squads[t].reset();
    m.Players.team[t] = TeamPlayers{};
    for (int row = 1; row <= PitchPlayers; ++row) TakePlace(m, EntityAtRow(team, row), RatingValues{});
    ClearPlayerFigures(m);
}

MemberCard PlayerCard(const Match& m, int team, int member) {
    MemberCard card;
    if (member < 0 || member >= SquadSize(m, team)) return card;
    if (const TeamSquad* squad = HostSquad(m, team)) {
        const SquadPlayer& p = squad->Member(member);
        card.id = p.id;
        card.name = p.name;
        card.number = p.number;
    } else {
        card.id = member + 1;
        card.name = "Игрок " + std::to_string(member + 1);
        card.number = member + 1;
    }
    return card;
}

int MemberAt(const Match& m, int entity) {
    if (!IsTeam1(entity) && !IsTeam2(entity)) return -1;
    const TeamPlayers& t = m.Players.team[static_cast<std::size_t>(IsTeam1(entity) ? 0 : 1)];
    return t.pitch[static_cast<std::size_t>(PitchRowOf(entity) - 1)];
}

int EntityOf(const Match& m, int team, int member) {
    if (!IsTeamNumber(team)) return 0;
    const TeamPlayers& t = m.Players.team[static_cast<std::size_t>(TeamIndex(team))];
    // Entities start at 1, which leaves 0 free to mean not found; a member on row 3 of team 2
    // gives 14.
    for (int row = 1; row <= PitchPlayers; ++row)
        if (t.pitch[static_cast<std::size_t>(row - 1)] == member) return EntityAtRow(team, row);
    return 0;
}

void SubstitutePlayers(Match& m, int team, int pitchRow, int benchRow) {
    if (!IsTeamNumber(team) || pitchRow < 1 || pitchRow > PitchPlayers) return;
    TeamPlayers& t = m.Players.team[static_cast<std::size_t>(TeamIndex(team))];
    if (benchRow < 1 || benchRow > t.benchCount) return;
    std::uint8_t& onPitch = t.pitch[static_cast<std::size_t>(pitchRow - 1)];
    std::uint8_t& onBench = t.bench[static_cast<std::size_t>(benchRow - 1)];
    const int entity = EntityAtRow(team, pitchRow);

    // onPitch and onBench are references into the lineup, so both tallies must be settled before
    // the swap below changes which members they name.
    PlayerTally& off = t.figures[onPitch];
    off.minutes += m.MatchMinute - off.onSince;
    // Moves the entity's distance into the leaving player's tally and leaves 0 behind, so the
    // newcomer does not inherit it.
    off.distance += std::exchange(m.Players.track[static_cast<std::size_t>(entity)].distance, 0);
    ++off.substitutedOff;
    PlayerTally& on = t.figures[onBench];
    on.onSince = m.MatchMinute;
    ++on.substitutedOn;

    std::swap(onPitch, onBench);
    // After the swap onPitch names the newcomer, so the ratings looked up are his.
    TakePlace(m, entity, MemberRatings(m, team, onPitch));
}

PlayerTally PlayerFigures(const Match& m, int team, int member) {
    if (!IsTeamNumber(team) || member < 0 || member >= MaxSquadPlayers) return {};
    PlayerTally f = m.Players.team[static_cast<std::size_t>(TeamIndex(team))].figures[static_cast<std::size_t>(member)];
    // f is a copy, so the stored spell stays open. A member who came on at minute 60 gets 15
    // minutes added when asked about at 75; one on the bench gets only what is stored.
    if (const int entity = member < SquadSize(m, team) ? EntityOf(m, team, member) : 0) {
        f.minutes += m.MatchMinute - f.onSince;
        f.onSince = m.MatchMinute;
        f.distance += m.Players.track[static_cast<std::size_t>(entity)].distance;
    }
    return f;
}

void ClearPlayerFigures(Match& m) {
    for (TeamPlayers& t : m.Players.team) {
        t.figures.fill(PlayerTally{});
        t.goalsUntouched = 0;
    }
    // Distance left here would come back through PlayerFigures; the carries of the extra move are
    // kept.
    for (MatchPlayers::StepTrack& t : m.Players.track) t.distance = 0;
}

}  // namespace kestrava
