/* The C interface from C itself: the header compiles as strict C99 (-std=c99 -pedantic
 * -Werror) and a C program links the library and plays a cup tie with a provider, a
 * substitution and a tactic change, reading its events back. Exits 0 when every call did what
 * it says. */
#include <kestrava/kestrava.h>

#include <stdio.h>
#include <string.h>

/* The provider's callback: `user` is the address given at registration, so each call adds one to
   main's counter. The score depends on the two arguments alone: for 7 and 11 it is 1:3, since 7 %
   3 is 1 and 11 % 4 is 3. */
static int answer(void* user, int32_t team1, int32_t team2, int32_t* goals1, int32_t* goals2) {
    int* asked = (int*)user;
    ++*asked;
    *goals1 = team1 % 3;
    *goals2 = team2 % 4;
    return 0;
}

/* Works only inside a function that returns int and has a local named `match`, because it returns
   1 on failure and asks `match` for the message. The call is evaluated once, and #call puts its
   source text into the report. */
#define CHECK(call)                                                                                   \
    do {                                                                                              \
        kestrava_status status_ = (call);                                                             \
        if (status_ != KESTRAVA_OK) {                                                                 \
            fprintf(stderr, "%s: %s: %s\n", #call, kestrava_status_name(status_),                      \
                    kestrava_error_message(match));                                                   \
            return 1;                                                                                 \
        }                                                                                             \
    } while (0)

int main(void) {
    kestrava_host_values values;
    kestrava_match* match = NULL;
    kestrava_result result;
    kestrava_event events[256];
    size_t count = 0;
    size_t k;
    int asked = 0;
    int32_t outcome = -1;
    char file[4096];
    size_t length = 0;

    kestrava_host_values_init(&values);
    values.competition = KESTRAVA_CUP;
    values.round = 26;
    values.team1_id = 7;
    values.team2_id = 11;
    values.user_club = 7;
    CHECK(kestrava_match_new(&values, 57, &match));
    /* The address of a local is handed over, so `asked` has to outlive the match; both last until
       the end of main. */
    CHECK(kestrava_set_result_provider(match, answer, &asked));
    CHECK(kestrava_advance_to_minute(match, 30));
    CHECK(kestrava_substitute(match, 9, 1, &outcome));
    /* CHECK only shows that the call itself succeeded. Whether the match accepted the substitution
       comes back separately in `outcome`. */
    if (outcome != KESTRAVA_INPUT_TAKEN) return 1;
    CHECK(kestrava_change_tactic(match, KESTRAVA_STORM, &outcome));
    CHECK(kestrava_run_to_end(match, &result));
    /* The capacity here is a number of events, 256, while the match file below is given its room
       in bytes. */
    CHECK(kestrava_events(match, events, sizeof events / sizeof events[0], &count));
    CHECK(kestrava_match_file(match, file, sizeof file, &length));
    printf("kestrava %s: %d:%d (decided %d:%d, winner %d), %u events, %u bytes of match file\n", kestrava_version(),
           (int)result.final_goals1, (int)result.final_goals2, (int)result.decided_goals1,
           (int)result.decided_goals2, (int)result.winner, (unsigned)count, (unsigned)length);
    for (k = 0; k < count; ++k)
        if (events[k].kind == KESTRAVA_EVENT_GOAL)
            printf("  %3d'  team %d, number %d\n", (int)events[k].minute, (int)events[k].team, (int)events[k].player);
    kestrava_match_free(match);
    /* `result` and `file` are main's own storage, so they can be read after the match is freed.
       The length must equal strlen, so the text has to end in a zero byte that the length leaves
       out. */
    return result.closed && result.winner != 0 && length == strlen(file) ? 0 : 1;
}
