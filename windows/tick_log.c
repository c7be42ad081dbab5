/* The tick log of one match played through the C interface, written as the program's --trace
 * writes it, for the tests that compare the two (built for Windows, it runs under wine):
 *
 *   tick_log OUT [--seed S] [--cup] [--round R] [--team1-id A] [--team2-id B] [--user-club U]
 *                [--not-watched] [--close-at MINUTE]
 *   tick_log OUT --replay MATCH_FILE
 *
 * The options mean what they mean to `kestrava --headless`; the match is played to its end as
 * a headless run plays it. OUT is written in binary mode: lines end in a bare newline. */
#include <kestrava/kestrava.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void write_line(void* user_data, int64_t tick, const char* line, size_t length) {
    (void)tick;
    FILE* out = (FILE*)user_data;
    fwrite(line, 1, length, out);
    fputc('\n', out);
}

static int fail(const char* what, const kestrava_match* match) {
    fprintf(stderr, "tick_log: %s: %s\n", what, kestrava_error_message(match));
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: tick_log OUT [options] (see the source)\n");
        return 2;
    }
    kestrava_host_values values;
    kestrava_host_values_init(&values);
    uint64_t seed = 0;
    int close_at = 0;
    const char* replay = NULL;
    for (int k = 2; k < argc; ++k) {
        const char* o = argv[k];
        const char* v = k + 1 < argc ? argv[k + 1] : "";
        if (strcmp(o, "--cup") == 0) values.competition = KESTRAVA_CUP;
        else if (strcmp(o, "--not-watched") == 0) values.watched = 0;
        else if (strcmp(o, "--seed") == 0) seed = strtoull(v, NULL, 10), ++k;
        else if (strcmp(o, "--round") == 0) values.round = atoi(v), ++k;
        else if (strcmp(o, "--team1-id") == 0) values.team1_id = atoi(v), ++k;
        else if (strcmp(o, "--team2-id") == 0) values.team2_id = atoi(v), ++k;
        else if (strcmp(o, "--user-club") == 0) values.user_club = atoi(v), ++k;
        else if (strcmp(o, "--close-at") == 0) close_at = atoi(v), ++k;
        else if (strcmp(o, "--replay") == 0) replay = v, ++k;
        else {
            fprintf(stderr, "tick_log: unknown option %s\n", o);
            return 2;
        }
    }

    kestrava_match* match = NULL;
    if (replay) {
        static char text[1 << 20];
        FILE* in = fopen(replay, "rb");
        if (!in) {
            fprintf(stderr, "tick_log: cannot read %s\n", replay);
            return 1;
        }
        const size_t length = fread(text, 1, sizeof text, in);
        fclose(in);
        if (kestrava_match_from_file(text, length, &match) != KESTRAVA_OK) return fail(replay, NULL);
    } else if (kestrava_match_new(&values, seed, &match) != KESTRAVA_OK) {
        return fail("starting the match", NULL);
    }

    FILE* out = fopen(argv[1], "wb");
    if (!out) {
        fprintf(stderr, "tick_log: cannot write %s\n", argv[1]);
        return 1;
    }
    char header[4096];
    size_t length = 0;
    if (kestrava_tick_log_header(header, sizeof header, &length) != KESTRAVA_OK) return fail("the header", NULL);
    fprintf(out, "%s\n", header);
    /* The ticks already run as the match was made (none: it is shown at time 0) are not logged. */
    if (kestrava_set_tick_hook(match, write_line, out) != KESTRAVA_OK) return fail("the tick hook", match);
    const kestrava_status status = close_at > 0 ? kestrava_close_at(match, close_at, NULL) : kestrava_run_to_end(match, NULL);
    if (status != KESTRAVA_OK) return fail("playing the match", match);
    kestrava_match_free(match);
    return fclose(out) == 0 ? 0 : 1;
}
