/* A C host's batch through the shared library (libkestrava.so.0), as a game server would play
 * one: COUNT seeded league matches, seeds SEED, SEED+1, ..., played to their end on JOBS
 * threads, each match its own handle; then one line per match in seed order:
 * "seed goals1 goals2". With COUNT 1 it is one match as a process, the C host's figure that
 * bench/process_cost.sh sets beside kestrava-cli's.
 *
 *   c_matches [SEED [COUNT [JOBS]]]      (default 7, 1 and 1) */
#define _POSIX_C_SOURCE 200809L
#include <kestrava/kestrava.h>

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    uint64_t first_seed;
    long count;
    int jobs;
    int index;      /* this thread's: it plays index, index + jobs, ... */
    int32_t* goals; /* two a match */
    int failed;
} work;

static void* play(void* arg) {
    work* w = arg;
    kestrava_host_values values;
    kestrava_host_values_init(&values);
    for (long k = w->index; k < w->count; k += w->jobs) {
        kestrava_match* match = NULL;
        kestrava_result result;
        if (kestrava_match_new(&values, w->first_seed + (uint64_t)k, &match) != KESTRAVA_OK ||
            kestrava_run_to_end(match, &result) != KESTRAVA_OK) {
            fprintf(stderr, "c_matches: %s\n", kestrava_error_message(match));
            kestrava_match_free(match);
            w->failed = 1;
            return NULL;
        }
        w->goals[2 * k] = result.final_goals1;
        w->goals[2 * k + 1] = result.final_goals2;
        kestrava_match_free(match);
    }
    return NULL;
}

int main(int argc, char** argv) {
    const uint64_t seed = argc > 1 ? strtoull(argv[1], NULL, 10) : 7;
    const long count = argc > 2 ? atol(argv[2]) : 1;
    const int jobs = argc > 3 ? atoi(argv[3]) : 1;
    if (count < 1 || jobs < 1 || jobs > 256) {
        fprintf(stderr, "usage: c_matches [SEED [COUNT [JOBS]]]\n");
        return 2;
    }
    int32_t* goals = malloc((size_t)count * 2 * sizeof *goals);
    work* works = calloc((size_t)jobs, sizeof *works);
    pthread_t* threads = calloc((size_t)jobs, sizeof *threads);
    if (goals == NULL || works == NULL || threads == NULL) return 1;
    for (int j = 0; j < jobs; ++j) {
        works[j] = (work){seed, count, jobs, j, goals, 0};
        if (jobs == 1)
            play(&works[j]);
        else if (pthread_create(&threads[j], NULL, play, &works[j]) != 0)
            return 1;
    }
    int failed = 0;
    for (int j = 0; j < jobs; ++j) {
        if (jobs > 1) pthread_join(threads[j], NULL);
        failed |= works[j].failed;
    }
    if (failed) return 1;
    for (long k = 0; k < count; ++k)
        printf("%llu %d %d\n", (unsigned long long)(seed + (uint64_t)k), goals[2 * k], goals[2 * k + 1]);
    free(threads);
    free(works);
    free(goals);
    return 0;
}
