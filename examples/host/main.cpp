// A club-management game's matchday, played with the Kestrava engine library: four league
// matches of its own clubs, then a cup tie that its own result provider decides when the
// match is level at the end. Prints every result with its goals.
#include <kestrava/match.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Club {
    int id;
    const char* name;
    int strength;  // the game's own figure, for the results it simulates
};

const std::vector<Club> clubs = {{1, "Volga Tver", 7},      {2, "Iskra Kolomna", 4},  {3, "Metallist Tula", 6},
                                 {4, "Neftyanik Ukhta", 3}, {5, "Zenit Izhevsk", 5},  {6, "Torpedo Vladimir", 8},
                                 {7, "Start Saransk", 2},   {8, "Lokomotiv Chita", 5}};

const Club& ClubById(int id) { return clubs[std::size_t(id - 1)]; }

// The game's provider: the stronger club scores more, with a little luck from a stream of
// the game's own (the engine asks again while a cup tie stays level).
kestrava::ResultProvider ByStrength(std::uint32_t& luck) {
    return [&luck](int team1Id, int team2Id, int& goals1, int& goals2) {
        const auto draw = [&luck] { return int((luck = luck * 1103515245u + 12345u) >> 16) % 8; };
        goals1 = (ClubById(team1Id).strength + draw()) / 3;
        goals2 = (ClubById(team2Id).strength + draw()) / 3;
    };
}

void Report(const kestrava::MatchEngine& match, const kestrava::HostValues& values) {
    const kestrava::MatchResult r = match.Result();
    std::printf("%-16s %d:%d  %s", ClubById(values.team1Id).name, r.finalGoals1, r.finalGoals2,
                ClubById(values.team2Id).name);
    if (values.competition == kestrava::Competition::Cup && r.endedBy == kestrava::MatchEnd::DecidedOnClosing)
        std::printf("   decided %d:%d by the provider's answer %d", r.decidedGoals1, r.decidedGoals2,
                    r.providerRequests);
    std::printf("\n");
    for (const kestrava::GoalEvent& goal : match.GoalEvents())
        std::printf("    %3d'  %s, number %d%s\n", goal.minute,
                    ClubById(goal.team == 1 ? values.team1Id : values.team2Id).name, goal.scorerNumber,
                    goal.scorerTeam != goal.team ? " (own goal)"
                    : goal.penalty               ? " (penalty)"
                                                 : "");
}

}  // namespace

int main() {
    std::uint32_t luck = 2026;
    const std::uint64_t matchday = 12;

    std::printf("League, matchday %d\n", int(matchday));
    for (int k = 0; k < 4; ++k) {
        kestrava::HostValues values;
        values.team1Id = clubs[std::size_t(2 * k)].id;
        values.team2Id = clubs[std::size_t(2 * k + 1)].id;
        values.round = std::uint8_t(matchday);
        values.userClub = 6;                                           // the user manages Torpedo Vladimir
        kestrava::MatchEngine match(values, 2026 + std::uint64_t(k));  // a seed of its own per fixture
        match.SetResultProvider(ByStrength(luck));
        match.RunToEnd();
        Report(match, values);
    }

    std::printf("\nCup, quarter-final\n");
    kestrava::HostValues tie;
    tie.competition = kestrava::Competition::Cup;
    tie.round = 16;  // "1/4 финала"
    tie.team1Id = 6;
    tie.team2Id = 1;
    tie.userClub = 6;
    tie.tactic2 = kestrava::Tactic::Fortress;  // the visitors shut up shop
    kestrava::MatchEngine cup(tie, 57);        // a seed whose 120 minutes end level
    cup.SetResultProvider(ByStrength(luck));
    int sounds = 0;
    cup.SetEffectHook([&sounds](const std::string&) { ++sounds; });
    // Watched live, tick by tick, as a game's screen would; the user's team goes for it at
    // half time; then played to the end at once.
    while (cup.Minute() < 45) cup.Step();
    cup.Apply(kestrava::Input::Play(kestrava::Tactic::Storm));
    cup.RunToEnd();
    Report(cup, tie);
    std::printf("    (%d sound cues)\n", sounds);
    return 0;
}
