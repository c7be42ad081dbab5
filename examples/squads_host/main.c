/* A club-management game's match through the C interface: two squads of named players with
 * ratings, a match played to its end, the other team's tactic changed at minute 60 by the
 * host's own manager, and every player's figures printed.
 *   squads_host [SEED]                                                                      */
#include <kestrava/kestrava.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>

static const char* const strong[16] = {"Орлов", "Белов", "Климов", "Зуев", "Лапин", "Рыбин", "Сомов", "Титов",
                                       "Усов", "Фомин", "Шилов", "Щукин", "Яшин", "Жуков", "Ершов", "Гусев"};
static const char* const weak[13] = {"Abel", "Bauer", "Conti", "Dunn", "Egan", "Ford", "Grant",
                                     "Hale", "Irwin", "Jones", "Kerr", "Lowe", "Moss"};

static int fail(const char* what, const kestrava_match* match) {
    fprintf(stderr, "squads_host: %s: %s\n", what, kestrava_error_message(match));
    return 1;
}

/* A club: eleven on the pitch, the rest on the bench, every rating `level` (the keeper's
 * goalkeeping a little higher). */
static int add_club(kestrava_squads* squads, int team, const char* name, const char* const* players, int count,
                    int level, int64_t first_id) {
    int k;
    if (kestrava_squads_set_name(squads, team, name) != KESTRAVA_OK) return 0;
    for (k = 0; k < count; ++k) {
        int32_t ratings[KESTRAVA_RATING_COUNT];
        int r;
        for (r = 0; r < KESTRAVA_RATING_COUNT; ++r) ratings[r] = level;
        if (k == 0) ratings[KESTRAVA_RATING_GOALKEEPING] = level + 10;
        if (kestrava_squads_add_player(squads, team, k < 11 ? KESTRAVA_SQUAD_PITCH : KESTRAVA_SQUAD_BENCH,
                                       first_id + k, players[k], k + 1, ratings, KESTRAVA_RATING_COUNT) != KESTRAVA_OK)
            return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    const uint64_t seed = argc > 1 ? strtoull(argv[1], NULL, 10) : 7;
    kestrava_host_values values;
    kestrava_squads* squads = kestrava_squads_new();
    kestrava_match* match = NULL;
    kestrava_player_figures figures[32];
    kestrava_result result;
    int32_t outcome = 0;
    size_t count = 0;
    int team;

    if (!squads) return 1;
    kestrava_host_values_init(&values);
    values.team1_id = 3;
    values.team2_id = 5;
    values.user_club = 3; /* the user manages team 1 */
    if (!add_club(squads, 1, "Северный порт", strong, 16, 70, 3001) ||
        !add_club(squads, 2, "Weak Town", weak, 13, 35, 5001)) {
        fprintf(stderr, "squads_host: %s\n", kestrava_squads_error_message(squads));
        kestrava_squads_free(squads);
        return 1;
    }
    if (kestrava_match_new_with_squads(&values, seed, squads, &match) != KESTRAVA_OK) {
        kestrava_squads_free(squads);
        return fail("kestrava_match_new_with_squads", NULL);
    }
    kestrava_squads_free(squads); /* the match keeps its own copy */

    /* The other team's manager (the host's AI) goes for it at minute 60. */
    if (kestrava_advance_to_minute(match, 60) != KESTRAVA_OK) return fail("kestrava_advance_to_minute", match);
    if (kestrava_change_tactic_for(match, 2, KESTRAVA_STORM, &outcome) != KESTRAVA_OK)
        return fail("kestrava_change_tactic_for", match);
    printf("minute 60: team 2 plays storm (%s)\n", kestrava_input_outcome_text(outcome));
    if (kestrava_run_to_end(match, &result) != KESTRAVA_OK) return fail("kestrava_run_to_end", match);
    printf("result %d:%d\n", result.final_goals1, result.final_goals2);

    for (team = 1; team <= 2; ++team) {
        size_t k;
        if (kestrava_player_figures_get(match, team, figures, 32, &count) != KESTRAVA_OK)
            return fail("kestrava_player_figures_get", match);
        printf("team %d\n  %-3s %-16s %5s %5s %5s %5s %5s %5s %5s %7s\n", team, "no", "name", "goals", "shots",
               "fouls", "fouled", "touch", "min", "subs", "metres");
        for (k = 0; k < count; ++k) {
            char name[256];
            size_t length = 0;
            const kestrava_player_figures* f = &figures[k];
            if (kestrava_player_name(match, team, f->member, name, sizeof name, &length) != KESTRAVA_OK)
                return fail("kestrava_player_name", match);
            printf("  %-3d %-16s %5d %5d %5d %5d %5d %5d %2d/%-2d %7.0f  id %" PRId64 "\n", f->number, name, f->goals,
                   f->shots, f->fouls_committed, f->fouls_suffered, f->touches, f->minutes, f->substituted_on,
                   f->substituted_off, f->distance_metres, f->id);
        }
    }
    kestrava_match_free(match);
    return 0;
}
