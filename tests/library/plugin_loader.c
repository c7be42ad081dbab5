/* A C host with the static engine library in its own program that loads a plugin of its own
 * (host_plugin.cpp: a shared object with another copy of the engine inside) and checks that the
 * plugin plays the very cup ties its own engine plays, and gets the engine's exceptions.
 *   plugin_loader PLUGIN.so
 * Prints each tie; exits 0 when all is the same. */
#include <kestrava/kestrava.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef int (*play_fn)(uint64_t seed, int figures[6], char* error, int size);
typedef int (*refused_fn)(char* message, int size);

static int answer(void* user, int32_t team1, int32_t team2, int32_t* goals1, int32_t* goals2) {
    (void)user;
    (void)team1;
    (void)team2;
    *goals1 = 3;
    *goals2 = 1;
    return 0;
}

/* The plugin's tie with the C interface of the engine linked into this program. */
static int play_here(uint64_t seed, int figures[6]) {
    kestrava_host_values tie;
    kestrava_match* match = NULL;
    kestrava_result r;
    size_t count = 0;
    int32_t outcome = -1;
    kestrava_host_values_init(&tie);
    tie.competition = KESTRAVA_CUP;
    tie.round = 16;
    tie.team1_id = 6;
    tie.team2_id = 1;
    tie.user_club = 6;
    tie.tactic2 = KESTRAVA_FORTRESS;
    if (kestrava_match_new(&tie, seed, &match) != KESTRAVA_OK) return 1;
    if (kestrava_set_result_provider(match, answer, NULL) != KESTRAVA_OK ||
        kestrava_advance_to_minute(match, 45) != KESTRAVA_OK ||
        kestrava_change_tactic(match, KESTRAVA_STORM, &outcome) != KESTRAVA_OK ||
        kestrava_run_to_end(match, &r) != KESTRAVA_OK ||
        kestrava_events(match, NULL, 0, &count) != KESTRAVA_BUFFER_TOO_SMALL) {
        fprintf(stderr, "plugin_loader: %s\n", kestrava_error_message(match));
        kestrava_match_free(match);
        return 1;
    }
    figures[0] = r.final_goals1;
    figures[1] = r.final_goals2;
    figures[2] = r.decided_goals1;
    figures[3] = r.decided_goals2;
    figures[4] = r.minute;
    figures[5] = (int)count;
    kestrava_match_free(match);
    return 0;
}

int main(int argc, char** argv) {
    static const uint64_t seeds[] = {57, 2026, 7, 31337};
    void* plugin;
    void* symbol;
    play_fn play;
    refused_fn refused;
    char text[512] = "";
    size_t k;
    int failed = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: plugin_loader PLUGIN.so\n");
        return 2;
    }
    plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        fprintf(stderr, "plugin_loader: %s\n", dlerror());
        return 1;
    }
    /* Copied, not cast: ISO C has no conversion from an object pointer to a function pointer. */
    symbol = dlsym(plugin, "plugin_play_cup_tie");
    memcpy(&play, &symbol, sizeof play);
    symbol = dlsym(plugin, "plugin_refused_club");
    memcpy(&refused, &symbol, sizeof refused);
    if (!play || !refused) {
        fprintf(stderr, "plugin_loader: the plugin lacks its functions\n");
        return 1;
    }
    for (k = 0; k < sizeof seeds / sizeof seeds[0]; ++k) {
        int here[6], there[6];
        if (play_here(seeds[k], here) != 0) return 1;
        if (play(seeds[k], there, text, (int)sizeof text) != 0) {
            fprintf(stderr, "plugin_loader: the plugin's tie failed: %s\n", text);
            return 1;
        }
        printf("seed %u: %d:%d, decided %d:%d at minute %d, %d events", (unsigned)seeds[k], there[0], there[1],
               there[2], there[3], there[4], there[5]);
        if (memcmp(here, there, sizeof here) == 0) {
            printf(", the same in the program\n");
        } else {
            printf("; the program's engine: %d:%d, decided %d:%d at minute %d, %d events\n", here[0], here[1], here[2],
                   here[3], here[4], here[5]);
            failed = 1;
        }
    }
    if (refused(text, (int)sizeof text) != 1 || !strstr(text, "0..2147483647")) {
        fprintf(stderr, "plugin_loader: the plugin did not catch the engine's invalid_argument (\"%s\")\n", text);
        failed = 1;
    } else {
        printf("the plugin caught: %s\n", text);
    }
    dlclose(plugin);
    return failed;
}
