/* A club-management game's matchday and cup tie, played through the Kestrava C interface
 * (C99): two league matches played at once, then a cup tie watched minute by minute, in which
 * the user's club changes its tactic and makes a substitution. Prints every result with its
 * events, saves the cup tie as a match file and plays it again from that file.
 *
 *   c_host [MATCH_FILE]       (the cup tie is saved to MATCH_FILE, default cup_tie.kmatch)
 *
 * The C# host (examples/csharp_host) plays the same and prints the same, byte for byte. */
#include <kestrava/kestrava.h>

#include <stdio.h>
#include <stdlib.h>

typedef struct club {
    int id;
    const char* name;
    int strength; /* the game's own figure, for the results it simulates */
} club;

static const club clubs[] = {{1, "Volga Tver", 7},     {2, "Iskra Kolomna", 4}, {3, "Metallist Tula", 6},
                             {4, "Neftyanik Ukhta", 3}, {5, "Zenit Izhevsk", 5}, {6, "Torpedo Vladimir", 8}};

static const char* club_name(int id) { return clubs[id - 1].name; }

static const char* const tactic_names[] = {"storm", "attack", "defence", "fortress"};

/* The game's result provider: the stronger club scores more, with a little luck from a stream
 * of the game's own. The engine asks for results it does not play out (a cup tie still level
 * when it is closed). */
static int by_strength(void* user_data, int32_t team1_id, int32_t team2_id, int32_t* goals1, int32_t* goals2) {
    uint32_t* luck = (uint32_t*)user_data;
    *luck = *luck * 1103515245u + 12345u;
    *goals1 = (clubs[team1_id - 1].strength + (int32_t)((*luck >> 16) % 8)) / 3;
    *luck = *luck * 1103515245u + 12345u;
    *goals2 = (clubs[team2_id - 1].strength + (int32_t)((*luck >> 16) % 8)) / 3;
    return 0;
}

/* Sound cues, counted instead of played. */
static void count_cue(void* user_data, const char* name) {
    (void)name;
    ++*(int*)user_data;
}

static void check(kestrava_match* match, kestrava_status status, const char* what) {
    if (status == KESTRAVA_OK) return;
    fprintf(stderr, "c_host: %s: %s (%s)\n", what, kestrava_error_message(match), kestrava_status_name(status));
    exit(1);
}

/* The events of a match, in a buffer the caller frees. */
static kestrava_event* events_of(kestrava_match* match, size_t* count) {
    const kestrava_status status = kestrava_events(match, NULL, 0, count);
    if (status != KESTRAVA_BUFFER_TOO_SMALL) check(match, status, "counting the events");
    kestrava_event* events = malloc((*count ? *count : 1) * sizeof *events);
    if (!events) exit(1);
    check(match, kestrava_events(match, events, *count, count), "reading the events");
    return events;
}

static void report(kestrava_match* match, const kestrava_host_values* values) {
    kestrava_result r;
    kestrava_statistics s;
    check(match, kestrava_result_get(match, &r), "reading the result");
    check(match, kestrava_statistics_get(match, &s), "reading the statistics");
    printf("%-16s %d:%d  %s", club_name(values->team1_id), (int)r.final_goals1, (int)r.final_goals2,
           club_name(values->team2_id));
    if (r.ended_by == KESTRAVA_END_DECIDED_ON_CLOSING)
        printf("   decided %d:%d by the provider (answers: %d)", (int)r.decided_goals1, (int)r.decided_goals2,
               (int)r.provider_requests);
    printf("\n    shots %d:%d, corners %d:%d, free kicks %d:%d, possession %d:%d minutes, closed at %d'\n",
           (int)s.shots[0], (int)s.shots[1], (int)s.corners[0], (int)s.corners[1], (int)s.free_kicks[0],
           (int)s.free_kicks[1], (int)s.possession_minutes[0], (int)s.possession_minutes[1], (int)r.minute);

    size_t count = 0;
    kestrava_event* events = events_of(match, &count);
    for (size_t k = 0; k < count; ++k) {
        const kestrava_event* e = &events[k];
        /* Set pieces and shots are in the figures above. */
        if (e->kind == KESTRAVA_EVENT_SHOT || e->kind == KESTRAVA_EVENT_FREE_KICK || e->kind == KESTRAVA_EVENT_CORNER ||
            e->kind == KESTRAVA_EVENT_GOAL_KICK)
            continue;
        printf("    %3d'  %-15s", (int)e->minute, kestrava_event_kind_key(e->kind));
        const char* team = e->team == 1 ? club_name(values->team1_id) : e->team == 2 ? club_name(values->team2_id) : "";
        switch (e->kind) {
        case KESTRAVA_EVENT_GOAL:
            printf("%s, number %d%s  %d:%d", team, (int)e->player,
                   e->player_team != e->team ? " (own goal)" : e->penalty ? " (penalty)" : "", (int)e->goals1,
                   (int)e->goals2);
            break;
        case KESTRAVA_EVENT_PENALTY: printf("to %s, number %d fouled", team, (int)e->player); break;
        case KESTRAVA_EVENT_SUBSTITUTION: printf("%s, number %d off, %d on", team, (int)e->off, (int)e->on); break;
        case KESTRAVA_EVENT_TACTIC: printf("%s plays %s", team, tactic_names[e->tactic & 3]); break;
        default: printf("%d:%d", (int)e->goals1, (int)e->goals2); break;
        }
        printf("\n");
    }
    free(events);
}

static int same_events(const kestrava_event* a, const kestrava_event* b, size_t count) {
    for (size_t k = 0; k < count; ++k, ++a, ++b)
        if (a->kind != b->kind || a->minute != b->minute || a->tick != b->tick || a->time_ms != b->time_ms ||
            a->team != b->team || a->player != b->player || a->player_team != b->player_team ||
            a->penalty != b->penalty || a->off != b->off || a->on != b->on || a->tactic != b->tactic ||
            a->goals1 != b->goals1 || a->goals2 != b->goals2)
            return 0;
    return 1;
}

/* The text of a match's match file, in a buffer the caller frees. */
static char* match_file_of(kestrava_match* match, size_t* length) {
    kestrava_status status = kestrava_match_file(match, NULL, 0, length);
    if (status != KESTRAVA_BUFFER_TOO_SMALL) check(match, status, "sizing the match file");
    char* text = malloc(*length + 1);
    if (!text) exit(1);
    check(match, kestrava_match_file(match, text, *length + 1, length), "writing the match file");
    return text;
}

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "cup_tie.kmatch";
    uint32_t luck = 2026;
    int cues = 0;
    printf("Kestrava %s\n", kestrava_version());

    /* ---- League matchday 12: played at once, nobody watching live ---- */
    printf("\nLeague, matchday 12\n");
    for (int k = 0; k < 2; ++k) {
        kestrava_host_values values;
        kestrava_host_values_init(&values);
        values.team1_id = clubs[2 * k].id;
        values.team2_id = clubs[2 * k + 1].id;
        values.round = 12;
        values.user_club = 6; /* the user manages Torpedo Vladimir */
        kestrava_match* match = NULL;
        check(NULL, kestrava_match_new(&values, 2026 + (uint64_t)k, &match), "starting a league match");
        check(match, kestrava_set_result_provider(match, by_strength, &luck), "setting the provider");
        check(match, kestrava_run_to_end(match, NULL), "playing a league match");
        report(match, &values);
        kestrava_match_free(match);
    }

    /* ---- Cup quarter-final: watched; the user's club changes its tactic and a player ---- */
    printf("\nCup, quarter-final\n");
    kestrava_host_values tie;
    kestrava_host_values_init(&tie);
    tie.competition = KESTRAVA_CUP;
    tie.round = 16; /* "1/4 финала" */
    tie.team1_id = 6;
    tie.team2_id = 1;
    tie.user_club = 6;
    tie.tactic2 = KESTRAVA_FORTRESS; /* the visitors shut up shop */
    const uint32_t luck_at_tie = luck;
    kestrava_match* cup = NULL;
    check(NULL, kestrava_match_new(&tie, 3, &cup), "starting the cup tie"); /* 120 minutes that end level */
    check(cup, kestrava_set_result_provider(cup, by_strength, &luck), "setting the provider");
    check(cup, kestrava_set_effect_hook(cup, count_cue, &cues), "setting the effect hook");
    int32_t outcome = 0;
    check(cup, kestrava_advance_to_minute(cup, 45), "playing the first half");
    check(cup, kestrava_change_tactic(cup, KESTRAVA_STORM, &outcome), "changing the tactic");
    printf("    45'  the user's club goes for it: %s\n", kestrava_input_outcome_text(outcome));
    check(cup, kestrava_advance_to_minute(cup, 60), "playing on");
    check(cup, kestrava_substitute(cup, 9, 1, &outcome), "substituting");
    printf("    60'  row 9 off, bench row 1 on: %s\n", kestrava_input_outcome_text(outcome));
    check(cup, kestrava_run_to_end(cup, NULL), "playing the cup tie to its end");
    report(cup, &tie);
    printf("    %d sound cues\n", cues);

    /* ---- The cup tie saved, and played again from its file ---- */
    size_t length = 0;
    char* text = match_file_of(cup, &length);
    FILE* out = fopen(path, "wb");
    if (!out || fwrite(text, 1, length, out) != length || fclose(out) != 0) {
        fprintf(stderr, "c_host: cannot write %s\n", path);
        return 1;
    }
    free(text);

    FILE* in = fopen(path, "rb");
    char saved[65536];
    const size_t read = in ? fread(saved, 1, sizeof saved, in) : 0;
    if (!in || ferror(in)) {
        fprintf(stderr, "c_host: cannot read %s\n", path);
        return 1;
    }
    fclose(in);
    kestrava_match* replay = NULL;
    check(NULL, kestrava_match_from_file(saved, read, &replay), "reading the match file");
    /* The file does not hold the game's provider: set again, with the luck it had then. */
    luck = luck_at_tie;
    check(replay, kestrava_set_result_provider(replay, by_strength, &luck), "setting the provider");
    check(replay, kestrava_run_to_end(replay, NULL), "replaying the cup tie");
    printf("\nThe cup tie again, from %d bytes of match file\n", (int)read);
    report(replay, &tie);

    size_t n1 = 0, n2 = 0;
    kestrava_event* first = events_of(cup, &n1);
    kestrava_event* again = events_of(replay, &n2);
    printf("    the same match: %s\n", n1 == n2 && same_events(first, again, n1) ? "yes" : "NO");
    free(first);
    free(again);
    kestrava_match_free(replay);
    kestrava_match_free(cup);
    return 0;
}
