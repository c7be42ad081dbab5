// The user's team named directly (whatever the club ids) and the substitutions it may make,
// bounded by its own bench: a short bench offers fewer rows, a bench of none offers no
// substitution, and a substitution that is taken swaps the sheet and the players alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../common/squads.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/random.h"
#include "engine/restarts.h"

namespace kestrava::testing {
namespace {

// Raises one substitution at tick 300 and keeps what RaiseSubstitution answered.
class TOneSubstitution : public FlowObserver {
public:
    TOneSubstitution(int pitchRow, int benchRow) : pitchRow_(pitchRow), benchRow_(benchRow) {}
    void TickMoved(Match& m) override {
        if (++ticks_ == 300) taken = RaiseSubstitution(m, pitchRow_, benchRow_);
    }
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
    std::optional<bool> taken;

private:
    int pitchRow_, benchRow_, ticks_ = 0;
};

TEST(UserTeam, NamedDirectlyAndItsSubstitutionsBoundedByItsBench) {
    const struct {
        int named;           // NameUserTeam's value
        int team2Id;         // team 1's id is 300; user-club stays 44
        int bench1, bench2;  // bench lengths (-1: the default squad's four)
        int pitchRow, benchRow;
        int team;  // the user's team
        bool taken;
    } cases[] = {
        {0, 1000, -1, -1, 4, 4, 1, true},  // by the ids: team 2's id is not the user's club
        {0, 44, -1, -1, 4, 4, 2, true},    // by the ids: team 2 is the user's club
        {2, 1000, -1, -1, 4, 4, 2, true},  // named: a club id over 255 can be the user's
        {1, 44, -1, -1, 4, 4, 1, true},    // named over the ids
        {9, 44, -1, -1, 4, 4, 2, true},    // no team: by the ids
        {1, 0, 2, -1, 4, 2, 1, true},      // a bench of two: row 2 is there ...
        {1, 0, 2, -1, 4, 3, 1, false},     // ... row 3 is not
        {1, 0, 0, -1, 4, 1, 1, false},     // no bench: no substitution at all
        {2, 0, 0, 1, 6, 1, 2, true},       // the other team's bench does not count
        {2, 0, -1, 12, 6, 4, 2, true},     // a long bench: the sheet's four rows
        {2, 0, -1, 12, 6, 5, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "named " << c.named << ", team2-id " << c.team2Id << ", benches " << c.bench1 << "/" << c.bench2
                     << ", rows " << c.pitchRow << "/" << c.benchRow);
        Match m;
        SetRandomSeed(m.Rng, 7);
        CreateFlow(m);
        HostValues host;
        host.team1Id = 300;
        host.team2Id = c.team2Id;
        host.userClub = 44;
        DeclareMatch(m, host);
        NameUserTeam(m, c.named);
        if (c.bench1 >= 0) {
            ASSERT_EQ(SetSquad(m, 1, NamedSquad("Дом", c.bench1)), std::nullopt);
        }
        if (c.bench2 >= 0) {
            ASSERT_EQ(SetSquad(m, 2, NamedSquad("Гости", c.bench2, {}, 5000)), std::nullopt);
        }
        EXPECT_EQ(UserTeam(m), c.team);
        TOneSubstitution o(c.pitchRow, c.benchRow);
        ShowMatch(m, o);
        RunUntilIdle(m, o);
        ASSERT_TRUE(o.taken.has_value());
        EXPECT_EQ(*o.taken, c.taken);
        const auto sub = std::find_if(m.Events.begin(), m.Events.end(),
                                      [](const MatchEventRecord& e) { return e.kind == MatchEventKind::Substitution; });
        ASSERT_EQ(sub != m.Events.end(), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(m.Actions.done.empty() || m.Actions.done.back().kind != ActionKind::Substitution);
            continue;
        }
        EXPECT_EQ(sub->team, c.team);
        // The sheet and the players swapped alike: the bench's member stands at the entity.
        const int bench = c.team == 1 ? c.bench1 : c.bench2;
        const int member = PitchPlayers + c.benchRow - 1;
        EXPECT_EQ(MemberAt(m, SubstitutedEntity(m, c.pitchRow)), member);
        EXPECT_EQ(PlayerFigures(m, c.team, member).substitutedOn, 1);
        EXPECT_EQ(m.Sheet.bench[std::size_t(c.benchRow - 1)], c.pitchRow) << "bench length " << bench;
    }
}

}  // namespace
}  // namespace kestrava::testing
