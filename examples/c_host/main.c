/* A club-management game's matchday, played through the Kestrava engine's C interface: four
 * league matches of its own clubs, then a cup tie the user's club plays live, changing its
 * tactic at half time and bringing on a substitute; a result provider of the game's own decides
 * the tie if it is still level when it is closed. Prints every result with its events, saves
 * each match as a match file in FOLDER (default: the current folder), and plays the cup tie
 * again from its file.
 *
 *   cc -std=c99 main.c $(pkg-config --cflags --libs kestrava) -o c_host && ./c_host [FOLDER]
 *
 * examples/python_host.py is the same game in Python and prints the same. */
#include <kestrava/kestrava.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int32_t id;
    const char* name;
    int32_t strength; /* the game's own figure, for the results it simulates */
} club;

static const club clubs[] = {{1, "Volga Tver", 7},      {2, "Iskra Kolomna", 4},  {3, "Metallist Tula", 6},
                             {4, "Neftyanik Ukhta", 3}, {5, "Zenit Izhevsk", 5},  {6, "Torpedo Vladimir", 8},
                             {7, "Start Saransk", 2},   {8, "Lokomotiv Chita", 5}};

static const char* club_name(int32_t id) { return clubs[id - 1].name; }

/* Stops the game with the library's message: every call that can fail is checked. */
static void check(kestrava_status status, const kestrava_match* match, const char* what) {
    if (status == KESTRAVA_OK) return;
    fprintf(stderr, "%s: %s: %s\n", what, kestrava_status_name(status), kestrava_error_message(match));
    exit(1);
}

/* The game's provider: the stronger club scores more, with a little luck from a stream of the
 * game's own (user_data), which the engine may ask again while a cup tie stays level. */
static int by_strength(void* user_data, int32_t team1_id, int32_t team2_id, int32_t* goals1, int32_t* goals2) {
    uint32_t* luck = user_data;
    *luck = *luck * 1103515245u + 12345u;
    *goals1 = (clubs[team1_id - 1].strength + (int32_t)((*luck >> 16) % 8)) / 3;
    *luck = *luck * 1103515245u + 12345u;
    *goals2 = (clubs[team2_id - 1].strength + (int32_t)((*luck >> 16) % 8)) / 3;
    return 0;
}

static const char* const tactic_names[] = {"storm", "attack", "defence", "fortress"};

/* The events of a match so far, in a buffer the game owns (freed by the caller). */
static kestrava_event* events_of(const kestrava_match* match, size_t* count) {
    kestrava_status status = kestrava_events(match, NULL, 0, count);
    if (status != KESTRAVA_BUFFER_TOO_SMALL) check(status, match, "events");
    kestrava_event* events = malloc((*count > 0 ? *count : 1) * sizeof *events);
    if (events == NULL) exit(1);
    check(kestrava_events(match, events, *count, count), match, "events");
    return events;
}

/* The result, then every event but the set pieces and shots (their number is in the statistics
 * line). */
static void report(const kestrava_match* match, const kestrava_host_values* values, uint64_t seed) {
    kestrava_result r;
    kestrava_statistics s;
    check(kestrava_result_get(match, &r), match, "result");
    check(kestrava_statistics_get(match, &s), match, "statistics");
    static const char* const ends[] = {"finished", "closed_early", "decided_on_closing"};
    printf("%s %d:%d %s  (seed %llu, %s at minute %d", club_name(values->team1_id), r.final_goals1, r.final_goals2,
           club_name(values->team2_id), (unsigned long long)seed, ends[r.ended_by], r.minute);
    if (r.ended_by == KESTRAVA_END_DECIDED_ON_CLOSING)
        printf(", decided %d:%d by the provider's answer %d", r.decided_goals1, r.decided_goals2, r.provider_requests);
    printf(")\n    shots %d:%d, corners %d:%d, free kicks %d:%d\n", s.shots[0], s.shots[1], s.corners[0], s.corners[1],
           s.free_kicks[0], s.free_kicks[1]);

    size_t count = 0;
    kestrava_event* events = events_of(match, &count);
    for (size_t i = 0; i < count; ++i) {
        const kestrava_event* e = &events[i];
        switch (e->kind) {
        case KESTRAVA_EVENT_SHOT:
        case KESTRAVA_EVENT_CORNER:
        case KESTRAVA_EVENT_FREE_KICK:
        case KESTRAVA_EVENT_GOAL_KICK:
            continue;
        default:
            break;
        }
        printf("    %3d'  %s", e->minute, kestrava_event_kind_key(e->kind));
        switch (e->kind) {
        case KESTRAVA_EVENT_GOAL:
            printf(" %s, number %d%s%s, %d:%d", club_name(e->team == 1 ? values->team1_id : values->team2_id),
                   e->player, e->player != 0 && e->player_team != e->team ? " (own goal)" : "",
                   e->penalty ? " (penalty)" : "", e->goals1, e->goals2);
            break;
        case KESTRAVA_EVENT_PENALTY:
            printf(" to %s, number %d", club_name(e->team == 1 ? values->team1_id : values->team2_id), e->player);
            break;
        case KESTRAVA_EVENT_SUBSTITUTION:
            printf(" %s, number %d off, number %d on", club_name(e->team == 1 ? values->team1_id : values->team2_id),
                   e->off, e->on);
            break;
        case KESTRAVA_EVENT_TACTIC:
            printf(" %s, %s", club_name(e->team == 1 ? values->team1_id : values->team2_id), tactic_names[e->tactic]);
            break;
        case KESTRAVA_EVENT_FINISH:
        case KESTRAVA_EVENT_CLOSED:
            printf(" %d:%d", e->goals1, e->goals2);
            break;
        default:
            break;
        }
        printf("\n");
    }
    free(events);
}

/* Writes the match's file into folder/name. */
static void save(const kestrava_match* match, const char* folder, const char* name) {
    size_t length = 0;
    kestrava_status status = kestrava_match_file(match, NULL, 0, &length);
    if (status != KESTRAVA_BUFFER_TOO_SMALL) check(status, match, "match file");
    char* text = malloc(length + 1);
    if (text == NULL) exit(1);
    check(kestrava_match_file(match, text, length + 1, &length), match, "match file");
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* out = fopen(path, "wb");
    if (out == NULL || fwrite(text, 1, length, out) != length || fclose(out) != 0) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(1);
    }
    free(text);
}

/* The match played again from the file folder/name. */
static kestrava_match* load(const char* folder, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* in = fopen(path, "rb");
    char text[65536];
    size_t length = in != NULL ? fread(text, 1, sizeof text, in) : 0;
    if (in == NULL || ferror(in)) {
        fprintf(stderr, "cannot read %s\n", path);
        exit(1);
    }
    fclose(in);
    kestrava_match* match = NULL;
    check(kestrava_match_from_file(text, length, &match), NULL, path);
    return match;
}

/* Two matches are the same when they say the same: result and every event. */
static int same_match(const kestrava_match* a, const kestrava_match* b) {
    kestrava_result ra, rb;
    size_t na = 0, nb = 0;
    check(kestrava_result_get(a, &ra), a, "result");
    check(kestrava_result_get(b, &rb), b, "result");
    kestrava_event* ea = events_of(a, &na);
    kestrava_event* eb = events_of(b, &nb);
    int same = memcmp(&ra, &rb, sizeof ra) == 0 && na == nb && memcmp(ea, eb, na * sizeof *ea) == 0;
    free(ea);
    free(eb);
    return same;
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    uint32_t luck = 2026;
    const int32_t matchday = 12;
    printf("Kestrava %s\n\nLeague, matchday %d\n", kestrava_version(), matchday);
    for (int k = 0; k < 4; ++k) {
        kestrava_host_values values;
        kestrava_host_values_init(&values);
        values.team1_id = clubs[2 * k].id;
        values.team2_id = clubs[2 * k + 1].id;
        values.round = matchday;
        values.user_club = 6; /* the user manages Torpedo Vladimir */
        const uint64_t seed = 2026 + (uint64_t)k; /* a seed of its own per fixture */
        kestrava_match* match = NULL;
        check(kestrava_match_new(&values, seed, &match), NULL, "new match");
        check(kestrava_set_result_provider(match, by_strength, &luck), match, "provider");
        check(kestrava_run_to_end(match, NULL), match, "run to end");
        report(match, &values, seed);
        char name[32];
        snprintf(name, sizeof name, "matchday-%d.kmatch", k + 1);
        save(match, folder, name);
        kestrava_match_free(match);
    }

    printf("\nCup, quarter-final\n");
    kestrava_host_values tie;
    kestrava_host_values_init(&tie);
    tie.competition = KESTRAVA_CUP;
    tie.round = 16; /* "1/4 финала" */
    tie.team1_id = 6;
    tie.team2_id = 1;
    tie.user_club = 6;
    tie.tactic2 = KESTRAVA_FORTRESS; /* the visitors shut up shop */
    const uint64_t tie_seed = 57;
    const uint32_t luck_before_tie = luck;
    kestrava_match* cup = NULL;
    check(kestrava_match_new(&tie, tie_seed, &cup), NULL, "new match");
    check(kestrava_set_result_provider(cup, by_strength, &luck), cup, "provider");
    /* Watched live, tick by tick, as a game's screen would: the user's team goes for it at half
     * time and brings on a fresh forward on the hour; then played to the end at once. */
    while (kestrava_minute(cup) < 45) check(kestrava_step(cup), cup, "step");
    int32_t outcome = 0;
    check(kestrava_change_tactic(cup, KESTRAVA_STORM, &outcome), cup, "tactic");
    printf("    (tactic change at minute %d: %s)\n", kestrava_minute(cup), kestrava_input_outcome_text(outcome));
    check(kestrava_advance_to_minute(cup, 60), cup, "play on");
    check(kestrava_substitute(cup, 10, 2, &outcome), cup, "substitution");
    printf("    (substitution at minute %d: %s)\n", kestrava_minute(cup), kestrava_input_outcome_text(outcome));
    check(kestrava_run_to_end(cup, NULL), cup, "run to end");
    report(cup, &tie, tie_seed);
    save(cup, folder, "cup.kmatch");

    /* The tie again from its file, with the game's provider at the same luck: the same match. */
    kestrava_match* again = load(folder, "cup.kmatch");
    luck = luck_before_tie;
    check(kestrava_set_result_provider(again, by_strength, &luck), again, "provider");
    check(kestrava_run_to_end(again, NULL), again, "run to end");
    const int same = same_match(cup, again);
    printf("\nReplayed from cup.kmatch: %s\n", same ? "the same match" : "a different match");
    kestrava_match_free(again);
    kestrava_match_free(cup);
    return same ? 0 : 1;
}
