/* How long a whole match takes through the C interface: plays seeded league matches to their
 * end (walk-on, 90 minutes, walk-off, closing) and prints the time of one, the best of a few
 * rounds. Built for Linux and for Windows (run under wine) to compare the two in one run:
 *
 *   bench_match [MATCHES_PER_ROUND [ROUNDS]]      (default 5 and 3)
 *
 * Prints "whole match: X ms (best of R rounds of N matches)". */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 199309L /* clock_gettime */
#endif
#include <kestrava/kestrava.h>

#include <stdio.h>
#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
static double now_ms(void) {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}
#else
#include <time.h>
static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return 1000.0 * (double)t.tv_sec + (double)t.tv_nsec / 1e6;
}
#endif

int main(int argc, char** argv) {
    const int matches = argc > 1 ? atoi(argv[1]) : 5;
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    if (matches < 1 || rounds < 1) {
        fprintf(stderr, "usage: bench_match [MATCHES_PER_ROUND [ROUNDS]]\n");
        return 2;
    }
    kestrava_host_values values;
    kestrava_host_values_init(&values);
    double best = 0;
    long goals = 0; /* used, so that nothing is left out as unused */
    for (int r = 0; r < rounds; ++r) {
        const double start = now_ms();
        for (int k = 0; k < matches; ++k) {
            kestrava_match* match = NULL;
            kestrava_result result;
            if (kestrava_match_new(&values, (uint64_t)(1 + k), &match) != KESTRAVA_OK ||
                kestrava_run_to_end(match, &result) != KESTRAVA_OK) {
                fprintf(stderr, "bench_match: %s\n", kestrava_error_message(match));
                return 1;
            }
            goals += result.final_goals1 + result.final_goals2;
            kestrava_match_free(match);
        }
        const double each = (now_ms() - start) / matches;
        if (r == 0 || each < best) best = each;
    }
    printf("whole match: %.2f ms (best of %d rounds of %d matches; %ld goals)\n", best, rounds, matches, goals);
    return 0;
}
