// A host's own plugin: a shared object with the static engine library linked into it, as
// build_as_a_host.sh builds it (-shared, pkg-config's kestrava-engine, the engine's names kept
// out of its exports). It plays a cup tie through the C++ API, and shows that the engine's
// exceptions reach it; plugin_loader.c plays the same tie with the engine in its own program.
#include <kestrava/match.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#define PLUGIN_API extern "C" __attribute__((visibility("default")))

// figures: final goals 1 and 2, decided goals 1 and 2, the closing minute, the number of events.
// 0 when played, 1 with the exception's text in `error` when not.
PLUGIN_API int plugin_play_cup_tie(std::uint64_t seed, int figures[6], char* error, int size) noexcept {
    try {
        kestrava::HostValues tie;
        tie.competition = kestrava::Competition::Cup;
        tie.round = 16;
        tie.team1Id = 6;
        tie.team2Id = 1;
        tie.userClub = 6;
        tie.tactic2 = kestrava::Tactic::Fortress;
        kestrava::MatchEngine match(tie, seed);
        match.SetResultProvider([](int, int, int& goals1, int& goals2) {
            goals1 = 3;
            goals2 = 1;
        });
        match.AdvanceToMinute(45);
        match.Apply(kestrava::Input::Play(kestrava::Tactic::Storm));
        const kestrava::MatchResult r = match.RunToEnd();
        const int values[6] = {r.finalGoals1,   r.finalGoals2, r.decidedGoals1,
                               r.decidedGoals2, r.minute,      static_cast<int>(match.Events().size())};
        for (int k = 0; k < 6; ++k) figures[k] = values[k];
        return 0;
    } catch (const std::exception& e) {
        std::snprintf(error, static_cast<std::size_t>(size), "%s", e.what());
        return 1;
    }
}

// The engine's answer to a club id out of range, caught here as the std::invalid_argument it is.
PLUGIN_API int plugin_refused_club(char* message, int size) noexcept {
    try {
        kestrava::HostValues values;
        values.team1Id = -1;
        kestrava::MatchEngine match(values, 1);
        return 0;
    } catch (const std::invalid_argument& e) {
        std::snprintf(message, static_cast<std::size_t>(size), "%s", e.what());
        return 1;
    } catch (...) {
        return 2;
    }
}
