// What the ratings do: plays a team of uniform strength 30, 40, 60 and 70 against a team of
// 50s, and each rating varied alone (every player of the team at 30, or at 70, in that one
// rating, every other rating 50), over the same seeds, on the engine alone (the flow a
// headless match runs, no window), once with the varied team as team 1 and once as team 2.
// Prints the varied team's win, draw and loss shares and its goals for and against per match
// as a Markdown table (docs/hosts.md "Ratings"), and with --csv the same rows as CSV for
// scripts/plot_ratings.py. Not a timing benchmark; it lives here with the other programs that
// measure whole matches. The seeds are shared out over the machine's cores.
//
//   build/bench/rating_figures [first seed, default 1] [matches per row and side, default 10000] [--csv]
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/squads.h"

namespace {

using namespace kestrava;

// A squad of eleven and a bench of four, every player with these ratings.
TeamSquad SquadOf(const TRatings& ratings) {
    TeamSquad s = DefaultSquad();
    for (SquadPlayer& p : s.pitch) p.ratings = ratings;
    for (SquadPlayer& p : s.bench) p.ratings = ratings;
    return s;
}

class TCloser : public FlowObserver {
public:
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
};

struct TResult {
    int goals1 = 0, goals2 = 0;
    bool ended = false;
};

// One match as a headless run plays it, the squads given where the host values go in.
TResult Play(std::uint64_t seed, const TeamSquad* squad1, const TeamSquad* squad2) {
    Match m;
    SetRandomSeed(m.Rng, seed);
    CreateFlow(m);
    DeclareMatch(m, HostValues{});
    if (squad1) SetSquad(m, 1, *squad1);
    if (squad2) SetSquad(m, 2, *squad2);
    TCloser o;
    ShowMatch(m, o);
    RunUntilIdle(m, o);
    return {m.ShownGoals1, m.ShownGoals2, m.MatchEvent == meEnded && m.MatchMinute == 90};
}

// Wins, draws and losses of the varied team, its goals for and against.
struct TTally {
    long wins = 0, draws = 0, losses = 0, goalsFor = 0, goalsAgainst = 0, notEnded = 0;
    long Matches() const { return wins + draws + losses; }
    void Add(const TTally& t) {
        wins += t.wins, draws += t.draws, losses += t.losses;
        goalsFor += t.goalsFor, goalsAgainst += t.goalsAgainst, notEnded += t.notEnded;
    }
};

// The varied team (`ratings`) against 50s, as team `side`, over seeds first..first+count-1.
TTally PlaySide(const TRatings& ratings, int side, std::uint64_t first, long count) {
    const TeamSquad varied = SquadOf(ratings);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<TTally> part(threads);
    std::atomic<long> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            for (long k; (k = next.fetch_add(1)) < count;) {
                // Both teams at 50 plays without squads: the same match, as it must be.
                const bool plain = ratings == TRatings{};
                const TResult r = Play(first + std::uint64_t(k), plain || side != 1 ? nullptr : &varied,
                                       plain || side != 2 ? nullptr : &varied);
                const int own = side == 1 ? r.goals1 : r.goals2;
                const int other = side == 1 ? r.goals2 : r.goals1;
                TTally& t = part[w];
                t.wins += own > other, t.draws += own == other, t.losses += own < other;
                t.goalsFor += own, t.goalsAgainst += other, t.notEnded += !r.ended;
            }
        });
    for (std::thread& t : workers) t.join();
    TTally sum;
    for (const TTally& t : part) sum.Add(t);
    return sum;
}

struct TRow {
    std::string what;  // "uniform", or a rating's key
    int value = 50;
    TTally side[2];  // as team 1, as team 2
};

double Share(long n, long of) { return of > 0 ? 100.0 * double(n) / double(of) : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    bool csv = false;
    bool grid = false;  // --grid: every kind at 1, 10, 20, ..., 90, 99 (for the plot)
    std::vector<int> chosen;  // --values 70,80,90: every kind at these values
    std::string only;  // --only KEY: the rows of one rating (or "uniform") and the 50s' row
    std::vector<const char*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0)
            csv = true;
        else if (std::strcmp(argv[i], "--grid") == 0)
            grid = true;
        else if (std::strcmp(argv[i], "--values") == 0 && i + 1 < argc)
            for (const char* v = argv[++i]; *v; v += *v == ',')
                chosen.push_back(int(std::strtol(v, const_cast<char**>(&v), 10)));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            numbers.push_back(argv[i]);
    }
    const std::uint64_t first = numbers.size() > 0 ? std::strtoull(numbers[0], nullptr, 10) : 1;
    const long count = numbers.size() > 1 ? std::strtol(numbers[1], nullptr, 10) : 10000;

    std::vector<TRow> rows;
    rows.push_back({"uniform", 50, {}});
    std::vector<int> values = {30, 40, 60, 70};
    if (grid) values = {1, 10, 20, 30, 40, 60, 70, 80, 90, 99};
    if (!chosen.empty()) values = chosen;
    for (int v : values) rows.push_back({"uniform", v, {}});
    if (!grid && chosen.empty()) values = {30, 70};
    for (int k = 0; k < RatingCount; ++k)
        for (int v : values) rows.push_back({std::string(RatingKey(k)), v, {}});
    if (!only.empty())
        rows.erase(std::remove_if(rows.begin() + 1, rows.end(), [&](const TRow& r) { return r.what != only; }),
                   rows.end());

    long notEnded = 0;
    for (TRow& row : rows) {
        TRatings ratings;
        if (row.what == "uniform")
            ratings = TRatings::Uniform(row.value);
        else
            ratings.Set(*RatingFromKey(row.what), row.value);
        for (int side = 1; side <= 2; ++side) {
            row.side[side - 1] = PlaySide(ratings, side, first, count);
            notEnded += row.side[side - 1].notEnded;
        }
    }

    if (csv) {
        std::printf("what,value,side,matches,wins,draws,losses,goals_for,goals_against\n");
        for (const TRow& row : rows)
            for (int side = 1; side <= 2; ++side) {
                const TTally& t = row.side[side - 1];
                std::printf("%s,%d,%d,%ld,%ld,%ld,%ld,%ld,%ld\n", row.what.c_str(), row.value, side, t.Matches(),
                            t.wins, t.draws, t.losses, t.goalsFor, t.goalsAgainst);
            }
        return notEnded ? EXIT_FAILURE : EXIT_SUCCESS;
    }

    std::printf("Seeds %llu..%llu (%ld matches per row and side); the varied team against a team of 50s\n\n",
                (unsigned long long)first, (unsigned long long)(first + std::uint64_t(count) - 1), count);
    std::printf("| Varied | Value | As team 1: win / draw / loss %% | goals for : against | As team 2: win / draw / "
                "loss %% | goals for : against | Both: win / draw / loss %% |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (const TRow& row : rows) {
        std::printf("| %s | %d |", row.what.c_str(), row.value);
        for (const TTally& t : row.side)
            std::printf(" %.1f / %.1f / %.1f | %.2f : %.2f |", Share(t.wins, t.Matches()), Share(t.draws, t.Matches()),
                        Share(t.losses, t.Matches()), double(t.goalsFor) / double(t.Matches()),
                        double(t.goalsAgainst) / double(t.Matches()));
        TTally both = row.side[0];
        both.Add(row.side[1]);
        std::printf(" %.1f / %.1f / %.1f |\n", Share(both.wins, both.Matches()), Share(both.draws, both.Matches()),
                    Share(both.losses, both.Matches()));
    }
    std::printf("\nMatches not ended at minute 90: %ld\n", notEnded);
    return notEnded ? EXIT_FAILURE : EXIT_SUCCESS;
}
