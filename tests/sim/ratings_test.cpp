// The laws of the ratings. At 50 every rule is the rule without ratings: whole matches with
// two squads of 50s (and with ratings the rules never read for that player) play tick for tick
// the match without squads. Each rating moves its own traits only, and the better way the
// higher it is. And no rating draws from the match's random stream: the rules it acts through
// draw what they draw at 50, whatever they decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../common/match_state_text.h"
#include "../common/squads.h"
#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/restarts.h"
#include "engine/rules.h"
#include "engine/tactics.h"
#include "engine/tick.h"
#include "engine/tick_log.h"

namespace kestrava::testing {
namespace {

constexpr int CloseByRule = 1;  // the observer's one-shot action

// The tick log as --trace writes it, and the closing rule of a headless run.
class TTrace : public FlowObserver {
public:
    explicit TTrace(int closeAt) : closeAt_(closeAt) {}
    std::string log;
    std::function<void(Match&, std::int64_t)> inTick;

    void TickMoved(Match& m) override {
        AppendTickLogLine(log, m, m.Flow.ticks);
        log += '\n';
        if (inTick) inTick(m, m.Flow.ticks);
        if (!closing_ && CloseDue(m, closeAt_)) {
            closing_ = true;
            m.Time.RunAt(m.Time.Now(), CloseByRule);
        }
    }
    void DriverAction(Match& m, int id) override {
        if (id == CloseByRule) ClickClose(m, *this, {});
    }
    void Idle(Match& m) override { ClickClose(m, *this, {}); }

private:
    int closeAt_;
    bool closing_ = false;
};

struct TFlow {
    const char* what;
    std::uint64_t seed;
    int competition = cmLeague;
    int closeAt = 0;
    int tactic1 = tcDefence;
    bool substitutions = false;
};

struct TPlayed {
    std::string log, state, figures;
};

// One flow played, with the squads given (none: the default squad).
TPlayed Play(const TFlow& f, const TeamSquad* squad1, const TeamSquad* squad2) {
    Match m;
    TTrace o(f.closeAt);
    if (f.substitutions)
        o.inTick = [](Match& mm, std::int64_t tick) {
            if (tick == 900) RaiseSubstitution(mm, 7, 3);
            if (tick == 1400) RaiseSubstitution(mm, 1, 4);
        };
    SetRandomSeed(m.Rng, f.seed);
    CreateFlow(m);
    ResetMatch(m);
    m.CompetitionMode = f.competition;
    m.WatchMatch = true;
    SetTactic(m, 1, f.tactic1);
    for (int team : {1, 2}) {
        const TeamSquad* squad = team == 1 ? squad1 : squad2;
        if (squad) {
            EXPECT_EQ(SetSquad(m, team, *squad), std::nullopt);
        }
    }
    ShowMatch(m, o);
    RunUntilIdle(m, o);
    TPlayed p{o.log, StateText(m), ""};
    for (int team : {1, 2})
        for (int k = 0; k < PitchPlayers + DefaultBenchPlayers; ++k) {
            const PlayerTally x = PlayerFigures(m, team, k);
            for (long v : {long(x.goals), long(x.ownGoals), long(x.shots), long(x.foulsCommitted),
                           long(x.foulsSuffered), long(x.freeKicks), long(x.penalties), long(x.corners),
                           long(x.touches), long(x.minutes), long(x.distance), long(x.substitutedOn)})
                p.figures += std::to_string(v) + ",";
        }
    return p;
}

// Ratings the rules never read for that player: an outfield player's goalkeeping, and a
// keeper's pace, ball control, passing, shooting and tackling (a keeper clears every ball he
// reaches and moves by his goalkeeping).
TeamSquad UnreadRatings(const std::string& name) {
    TeamSquad s = NamedSquad(name, 12);
    RatingValues& keeper = s.pitch[0].ratings;
    keeper.Set(Rating::Pace, MaxRating);
    keeper.Set(Rating::BallControl, MinRating);
    keeper.Set(Rating::Passing, MaxRating);
    keeper.Set(Rating::Shooting, MinRating);
    keeper.Set(Rating::Tackling, MaxRating);
    for (std::size_t k = 1; k < s.pitch.size(); ++k) s.pitch[k].ratings.Set(Rating::Goalkeeping, int(1 + k * 9));
    return s;  // the bench at 50: its players come on, one of them in goal
}

TEST(Ratings, SquadsOfFiftiesPlayEverySeedTickForTickAsTheMatchWithoutSquads) {
    const TFlow flows[] = {
        {"league, seed 1", 1},
        {"league, seed 41 (a keeper's catch after a foul)", 41},
        {"league, seed 7, team 1 storming", 7, cmLeague, 0, tcStorm},
        {"league, seed 5001", 5001},
        {"cup, seed 8001", 8001, cmCup},
        {"closed at minute 37, seed 9001", 9001, cmLeague, 37},
        {"substitutions, seed 77", 77, cmLeague, 0, tcDefence, true},
    };
    const TeamSquad fifties1 = NamedSquad("Дом", 0), fifties2 = NamedSquad("Гости", 12, {}, 1);
    const TeamSquad unread1 = UnreadRatings("Дом"), unread2 = UnreadRatings("Гости");
    for (const TFlow& f : flows) {
        const TPlayed plain = Play(f, nullptr, nullptr);
        ASSERT_GT(plain.log.size(), 100000u) << f.what;
        const struct {
            const char* squads;
            const TeamSquad *one, *two;
        } variants[] = {{"squads of 50s", &fifties1, &fifties2},
                        {"team 1 of 50s only", &fifties1, nullptr},
                        {"ratings the rules never read", &unread1, &unread2}};
        for (const auto& v : variants) {
            // Every squad's bench of twelve has its row 3 and 4 (the substitutions' rows).
            if (f.substitutions && v.two == nullptr) continue;
            const TPlayed played = Play(f, v.one, v.two);
            EXPECT_TRUE(played.log == plain.log) << f.what << ", " << v.squads << ": the tick logs differ";
            EXPECT_EQ(played.state, plain.state) << f.what << ", " << v.squads;
            EXPECT_EQ(played.figures, plain.figures) << f.what << ", " << v.squads;
        }
    }
}

// A match of 50s takes the step's plain form, which leaves the traits out; the step must take
// the full form again as soon as one player with ratings of his own stands on the pitch. Here
// he comes on from the bench of the user's team (team 2) in the substitutions' flow (bench row
// 3 at tick 900): the match is the match of 50s tick for tick until he has come on, and
// another one after.
TEST(Ratings, APlayerWithRatingsComingOnFromABenchOfFiftiesPlaysByThem) {
    const TFlow f{"substitutions, seed 77", 77, cmLeague, 0, tcDefence, true};
    const TeamSquad home = NamedSquad("Дом", 12);
    const TeamSquad fifties = NamedSquad("Гости", 12, {}, 1);
    TeamSquad quick = fifties;
    quick.bench[2].ratings = RatingValues::Uniform(90);
    const std::string before = Play(f, &home, &fifties).log, after = Play(f, &home, &quick).log;
    ASSERT_FALSE(before == after) << "the player with ratings of his own played as a 50";
    const std::size_t firstDifference =
        std::size_t(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin());
    EXPECT_GT(std::count(before.begin(), before.begin() + std::ptrdiff_t(firstDifference), '\n'), 900);
}

TEST(Ratings, AtFiftyEveryTraitIsTheRulesOwnConstant) {
    EXPECT_EQ(TraitsOf(RatingValues{}, false), PlayerTraits{});
    EXPECT_EQ(TraitsOf(RatingValues{}, true), PlayerTraits{});
    const PlayerTraits t;
    EXPECT_EQ(t.moveExtra, 0);
    EXPECT_EQ(t.takeReach, 0);
    EXPECT_EQ(t.pressDistance, 20);
    EXPECT_EQ(t.passRange, 49);
    EXPECT_EQ(t.passPower, 1.0);
    EXPECT_EQ(t.shotBeat, 0);
    EXPECT_EQ(t.foulBelow, 1u << 30);  // Random(20) < 5
}

// Which traits a rating moves, for an outfield player and a keeper, and which way is better.
double Better(const PlayerTraits& t, int trait) {
    switch (trait) {
    case 0: return t.moveExtra;
    case 1: return t.takeReach;
    case 2: return -t.pressDistance;
    case 3: return t.passRange + 1000.0 * t.passPower;
    case 4: return t.shotBeat;
    case 5: return -double(t.foulBelow);
    default: return 0;
    }
}
constexpr int TraitCount = 6;

TEST(Ratings, EachRatingMovesItsOwnTraitsOnlyAndTheHigherTheBetter) {
    const struct {
        Rating rating;
        bool keeper;
        std::vector<int> traits;  // moved by it; every other trait stays as at 50
    } cases[] = {
        {Rating::Pace, false, {0}},          {Rating::Pace, true, {}},
        {Rating::Tackling, false, {1}},      {Rating::Tackling, true, {}},
        {Rating::BallControl, false, {2}},   {Rating::Passing, false, {3}},
        {Rating::Shooting, false, {4}},      {Rating::Discipline, false, {5}},
        {Rating::Discipline, true, {5}},     {Rating::Goalkeeping, false, {}},
        {Rating::Goalkeeping, true, {0, 1}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(RatingKey(int(c.rating))) + (c.keeper ? " (keeper)" : "");
        const PlayerTraits base = TraitsOf(RatingValues{}, c.keeper);
        RatingValues r;
        r.Set(c.rating, MinRating);
        PlayerTraits previous = TraitsOf(r, c.keeper);
        for (int v = MinRating + 1; v <= MaxRating; ++v) {
            r.Set(c.rating, v);
            const PlayerTraits t = TraitsOf(r, c.keeper);
            for (int trait = 0; trait < TraitCount; ++trait) {
                const bool moved = std::find(c.traits.begin(), c.traits.end(), trait) != c.traits.end();
                if (!moved) {
                    EXPECT_EQ(Better(t, trait), Better(base, trait)) << what << " " << v << " trait " << trait;
                    continue;
                }
                EXPECT_GE(Better(t, trait), Better(previous, trait)) << what << " " << v << " trait " << trait;
                EXPECT_GT(Better(TraitsOf(RatingValues::Uniform(MaxRating), c.keeper), trait),
                          Better(TraitsOf(RatingValues::Uniform(MinRating), c.keeper), trait))
                    << what << " trait " << trait;
            }
            previous = t;
        }
    }
    // Passes stay below the 10 pixels a tick at which friction would cut them to a fifth.
    RatingValues best;
    best.Set(Rating::Passing, MaxRating);
    EXPECT_LT(4 * TraitsOf(best, false).passPower, 10.0);
}

// Everybody at least 25 pixels from everybody else and more than 60 from the ball (so no
// foul, push, chase or touch can happen in a tick), moving in every direction.
void Scatter(Match& m) {
    m.MatchEvent = mePlay;
    for (int i = 1; i <= 22; ++i) {
        const double vx = (i % 3) - 1.0, vy = (i % 2) ? 1.6 : -2.3;
        m.Entities[i] = {.X = 50 + 25 * ((i - 1) % 11), .Y = i <= 11 ? 30 : 90, .VX = vx * 2.5, .VY = vy};
    }
    m.Entities[BallIndex] = {.X = 420, .Y = 125};
}

TEST(Ratings, NoRatingDrawsFromTheRandomStream) {
    // One tick of everybody's steps draws 22 times (every player's foul draw) at any ratings.
    for (int kind = 0; kind < RatingCount; ++kind)
        for (int value : {MinRating, 35, 65, MaxRating}) {
            Match plain, rated;
            Scatter(plain);
            RatingValues r;
            r.Set(Rating(kind), value);
            ASSERT_EQ(SetSquad(rated, 1, NamedSquad("Дом", 0, r)), std::nullopt);
            ASSERT_EQ(SetSquad(rated, 2, NamedSquad("Гости", 0, r)), std::nullopt);
            Scatter(rated);
            for (Match* m : {&plain, &rated}) {
                SetRandomSeed(m->Rng, 99);
                for (int tick = 0; tick < 5; ++tick) StepAll(*m);
            }
            EXPECT_EQ(rated.Rng.State, plain.Rng.State) << RatingKey(kind) << " " << value;
            EXPECT_EQ(rated.MatchEvent, mePlay);
            EXPECT_EQ(plain.MatchEvent, mePlay);
        }

    // A player reaching the ball: a shot, a pass under pressure, a free dribble, a keeper's
    // clearance. What the ratings change there (aim, pressure, range, speed) draws nothing.
    const struct {
        const char* what;
        int kicker, x, y;
        int mateX, mateY;  // a team-mate ahead, or an opponent pressing (team 2's 13)
    } touches[] = {{"a shot", 5, 395, 60, 0, 0},
                   {"pressed, a pass", 6, 200, 60, 240, 70},
                   {"free, a dribble", 7, 200, 60, 0, 0},
                   {"a keeper's clearance", 1, 40, 55, 0, 0}};
    for (const auto& t : touches)
        for (int value : {MinRating, MaxRating}) {
            std::uint64_t states[2];
            for (int rated = 0; rated < 2; ++rated) {
                Match m;
                Scatter(m);
                if (rated) {
                    ASSERT_EQ(SetSquad(m, 1, NamedSquad("Дом", 0, RatingValues::Uniform(value))), std::nullopt);
                }
                m.Entities[t.kicker] = {.X = t.x, .Y = t.y, .VX = 2.0, .VY = 1.0};
                m.Entities[BallIndex] = {.X = t.x + 2, .Y = t.y + 1, .VX = 1.0};
                if (t.mateX) {
                    m.Entities[8] = {.X = t.mateX, .Y = t.mateY};    // the team-mate ahead
                    m.Entities[13] = {.X = t.x + 10, .Y = t.y + 5};  // and an opponent pressing
                }
                SetRandomSeed(m.Rng, 7);
                TakeBall(m, t.kicker);
                states[rated] = m.Rng.State;
            }
            EXPECT_EQ(states[1], states[0]) << t.what << " at " << value;
        }
}

}  // namespace
}  // namespace kestrava::testing
