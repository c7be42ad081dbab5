/* Kestrava engine library: the C interface. C99; every language with a foreign-function layer
 * (C#, Python's ctypes, Java, Rust, JavaScript through WebAssembly) can call it.
 *
 *   #include <kestrava/kestrava.h>
 *
 *   kestrava_host_values values;
 *   kestrava_host_values_init(&values);         // a watched league match, both teams on defence
 *   values.team1_id = 3;
 *   values.team2_id = 5;
 *   kestrava_match* match = NULL;
 *   if (kestrava_match_new(&values, 7, &match) != KESTRAVA_OK)   // the same seed, the same match
 *       fprintf(stderr, "%s\n", kestrava_error_message(NULL));
 *   kestrava_set_result_provider(match, my_provider, my_game);    // optional
 *   kestrava_result result;
 *   kestrava_run_to_end(match, &result);
 *   kestrava_match_free(match);
 *
 * The rules of the interface:
 * - A match is an opaque handle, made by kestrava_match_new, kestrava_match_from_file,
 *   kestrava_match_copy or kestrava_match_at, and given back with kestrava_match_free.
 * - A function that can fail returns a kestrava_status. On anything but KESTRAVA_OK,
 *   kestrava_error_message(match) says what went wrong in one line of English; a function that
 *   makes a new match and fails leaves *match NULL and the message with
 *   kestrava_error_message(NULL) (kept per thread). Nothing ever aborts the host's program and
 *   no C++ exception crosses this interface. A failing call changes nothing, except where its
 *   description says otherwise.
 * - Functions that only read (kestrava_minute, kestrava_goals, ...) return the value itself; on
 *   a NULL handle they return 0.
 * - Strings are UTF-8. Text comes back in buffers the caller owns: (buffer, size, length) takes
 *   a buffer of `size` bytes and stores the text's length in bytes, without the closing NUL, in
 *   *length. When size > *length the text and a NUL are written; otherwise nothing is written
 *   and the call returns KESTRAVA_BUFFER_TOO_SMALL, so buffer NULL with size 0 asks for the
 *   length. Lists (events, moments) work the same with a capacity counted in elements.
 * - Callbacks get the user-data pointer given with them, and are called on the thread that
 *   called into the match, inside that call. A callback must not call the match it belongs to:
 *   such a call is refused with KESTRAVA_REENTERED (the reading functions answer as usual), and
 *   freeing it is ignored. A look back (kestrava_match_at) is such a call on the match looked
 *   at, while it lasts. A callback that throws (a C++ host's) has failed: see
 *   KESTRAVA_CALLBACK_FAILED.
 * - A match runs on one thread at a time; different matches run on as many threads as the host
 *   likes. A copy (kestrava_match_copy, kestrava_match_at) takes its original's callbacks with
 *   the same user data; the calls into them from a match and its copies never overlap (the
 *   library takes turns among them), so copies may run on threads with callbacks that were
 *   written for one match. A callback set on a copy later belongs to that copy alone.
 *
 * A match runs on its own virtual time in milliseconds from the moment it is shown (0): a 50 ms
 * tick moves the 22 players and the ball, a 1000 ms clock counts the minutes, set pieces stand
 * for their two-second banner. It starts with the players walking on, and a league match ends
 * after 90 minutes with the walk-off, after which it waits to be closed. A level cup match goes
 * into extra time, which has no end of its own: the host closes it (kestrava_close,
 * kestrava_close_at, or kestrava_run_to_end at minute 120). Closing hands the result back. */
#ifndef KESTRAVA_KESTRAVA_H
#define KESTRAVA_KESTRAVA_H

#include <stddef.h>
#include <stdint.h>

#include "kestrava/export.h"
#include "kestrava/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kestrava_match kestrava_match;   /* one match: opaque */
typedef struct kestrava_result kestrava_result; /* below */

/* ---- Status ----------------------------------------------------------------------------- */

typedef enum kestrava_status {
    KESTRAVA_OK = 0,
    KESTRAVA_INVALID_ARGUMENT = 1, /* a value out of its range, or NULL where a pointer is needed */
    KESTRAVA_WRONG_STATE = 2,      /* not possible where the match stands (a time before now, ...) */
    KESTRAVA_REENTERED = 3,        /* called from the match's own callback: refused */
    KESTRAVA_CALLBACK_FAILED = 4,  /* the result provider failed (or a callback threw): see below */
    KESTRAVA_BUFFER_TOO_SMALL = 5, /* *length / *count tells what is needed */
    KESTRAVA_BAD_MATCH_FILE = 6,   /* the text is not a match file this library can play */
    KESTRAVA_NO_MEMORY = 7,
    KESTRAVA_INTERNAL_ERROR = 8 /* a fault of the library: please report it */
} kestrava_status;

/* The status's name ("KESTRAVA_OK", ...); "KESTRAVA_UNKNOWN" for another number. Static text. */
KESTRAVA_API const char* kestrava_status_name(int32_t status);

/* What the last call on `match` that failed said went wrong ("" when its last call succeeded).
 * NULL: the last failed kestrava_match_new / _from_file / _copy / _at of this thread, and the
 * failing calls that got a NULL handle. Valid until the next call on the same handle. */
KESTRAVA_API const char* kestrava_error_message(const kestrava_match* match);

/* ---- Version ---------------------------------------------------------------------------- */

/* The version of the library running ("0.1"), and KESTRAVA_VERSION_NUMBER of it. */
KESTRAVA_API const char* kestrava_version(void);
KESTRAVA_API int32_t kestrava_version_number(void);

/* ---- Host values ------------------------------------------------------------------------ */

/* Codes, fixed once published. */
enum {
    KESTRAVA_LEAGUE = 0, /* ends after 90 minutes whatever the score */
    KESTRAVA_CUP = 1     /* a level match goes into extra time, and is never handed back a draw */
};
enum {
    KESTRAVA_STORM = 0,    /* "Штурм" */
    KESTRAVA_ATTACK = 1,   /* "Атака" */
    KESTRAVA_DEFENCE = 2,  /* "Защита": what both teams play unless told otherwise */
    KESTRAVA_FORTRESS = 3  /* "Крепость" */
};

/* What a club-management game fills in before its match starts. */
typedef struct kestrava_host_values {
    int32_t team1_id; /* the host's club ids, 0..2147483647; only handed to the result provider */
    int32_t team2_id;
    /* League matchday, or cup stage code (6 "1/16 финала", 11 "1/8 финала", 16 "1/4 финала",
     * 21 "1/2 финала", 26 "финал"): 0..255. */
    int32_t round;
    /* The user's club, 0..255: team 2 when it equals team2_id, otherwise team 1. The user's
     * substitutions and tactic changes are that team's. */
    int32_t user_club;
    int32_t competition; /* KESTRAVA_LEAGUE or KESTRAVA_CUP */
    /* 1: watched (the players move). 0: nothing moves, the clock stands at 90, and the result
     * provider gives the result when the match is closed. */
    int32_t watched;
    int32_t tactic1; /* KESTRAVA_STORM .. KESTRAVA_FORTRESS, as the match starts */
    int32_t tactic2;
} kestrava_host_values;

/* Fills in the defaults: clubs 0 and 0, round 0, user's club 0, a watched league match, both
 * teams on defence. */
KESTRAVA_API void kestrava_host_values_init(kestrava_host_values* values);

/* ---- Making and freeing matches ----------------------------------------------------------- */

/* A match between the host's clubs, shown at once (time 0: the walk-on begins). The same
 * values, seed (0 .. 2^63-1) and inputs at the same moments give the same match everywhere.
 * Values out of their ranges: KESTRAVA_INVALID_ARGUMENT and *match NULL. */
KESTRAVA_API kestrava_status kestrava_match_new(const kestrava_host_values* values, uint64_t seed,
                                                kestrava_match** match);
/* The same with a seed from the wall clock: a different match every time (it cannot be saved
 * as a match file). */
KESTRAVA_API kestrava_status kestrava_match_new_unseeded(const kestrava_host_values* values, kestrava_match** match);
/* A copy of the match as it stands, which plays on alone (with the callbacks, see above). */
KESTRAVA_API kestrava_status kestrava_match_copy(const kestrava_match* match, kestrava_match** copy);
/* NULL is allowed. Not from the match's own callback (such a call is ignored: the match is running). */
KESTRAVA_API void kestrava_match_free(kestrava_match* match);

/* ---- Callbacks ---------------------------------------------------------------------------- */

/* A sound cue as it happens: "Click" (the user closed the match), "Goal", and the score called
 * out after a goal, "0".."8" (team 1's goals, then team 2's). */
typedef void (*kestrava_effect_hook)(void* user_data, const char* name);

/* Asked for a simulated result of two clubs when the result is not played out: a league match
 * closed before minute 90, a match not watched, a cup match still level when it is closed. It
 * writes the two goal counts (0..99) and returns 0; anything else reports that it could not
 * answer. Without a provider every answer is 0:0 (or the built-in random provider of a match
 * file that names it). A level cup match asks until, with each team raised to at least the
 * goals it scored, the two differ; after 100 answers a tie still left goes to team 1 by one.
 *
 * When it fails (or answers goals out of range, or throws) the close is undone: the match is
 * left exactly as it was before the close, still open, and the call that closed it returns
 * KESTRAVA_CALLBACK_FAILED. The host can mend its provider and close again; the requests of the
 * failed close are not counted. A match file's close is undone with what ran with it (the tick
 * it came in, if any): the match stands just before it, and the next call that runs the match
 * tries it again.
 * The answers a close took stay with the match (and its copies): a look back past the close
 * shows them, and the provider is not asked again. */
typedef int (*kestrava_result_provider)(void* user_data, int32_t team1_id, int32_t team2_id, int32_t* goals1,
                                        int32_t* goals2);

/* After each tick's movement (before its event is handled): the tick's number (1, 2, ...) and
 * its line of the tick log, without the line end, exactly as the program's --trace writes it.
 * `line` holds `length` bytes and a NUL; it is valid during the call only. */
typedef void (*kestrava_tick_hook)(void* user_data, int64_t tick, const char* line, size_t length);

/* A NULL callback takes it away. Not from the match's own callback. */
KESTRAVA_API kestrava_status kestrava_set_effect_hook(kestrava_match* match, kestrava_effect_hook hook,
                                                      void* user_data);
KESTRAVA_API kestrava_status kestrava_set_result_provider(kestrava_match* match, kestrava_result_provider provider,
                                                          void* user_data);
KESTRAVA_API kestrava_status kestrava_set_tick_hook(kestrava_match* match, kestrava_tick_hook hook, void* user_data);

/* The tick log's first line (its column names), without the line end, as --trace writes it. */
KESTRAVA_API kestrava_status kestrava_tick_log_header(char* buffer, size_t size, size_t* length);

/* ---- Time ----------------------------------------------------------------------------------- */

/* No time goes beyond this (over thirty years of a match): a larger one is refused. */
#define KESTRAVA_MAX_TIME_MS INT64_C(1000000000000)
/* The tick: the match moves in steps of this many milliseconds. */
#define KESTRAVA_TICK_MS 50

/* Virtual milliseconds since the match was shown. */
KESTRAVA_API int64_t kestrava_now(const kestrava_match* match);
/* Runs everything due up to `ms` (ticks, the clock, banners) and moves the time there.
 * ms < now or > KESTRAVA_MAX_TIME_MS: KESTRAVA_INVALID_ARGUMENT. Once the players have walked
 * off, or once the match is closed, nothing more happens but the time moving on. When a
 * callback fails the match stops after the tick (or timer) in which it failed: now tells where.
 * A match not watched has nothing more to happen after its second tick (the players are in
 * the tunnel, the frame shows the ball alone): it too only moves on in time from there. */
KESTRAVA_API kestrava_status kestrava_advance_to(kestrava_match* match, int64_t ms);
/* kestrava_advance_to(now + KESTRAVA_TICK_MS). */
KESTRAVA_API kestrava_status kestrava_step(kestrava_match* match);
/* Plays on until the clock shows `minute` (1..100000), or until that can no longer come: the
 * walk-off has ended, the match is closed or not watched. */
KESTRAVA_API kestrava_status kestrava_advance_to_minute(kestrava_match* match, int32_t minute);
/* Plays on as fast as it goes and closes the match as the program does when nobody watches it
 * live: after the walk-off; at once when the match is not watched; a cup match still level in
 * extra time at minute 120; a match played from a file that closes it, where the file says.
 * `result` (may be NULL) receives the result handed back. */
KESTRAVA_API kestrava_status kestrava_run_to_end(kestrava_match* match, kestrava_result* result);
/* The same, but closed as the user would close it when the clock reaches `minute` (1..100000):
 * earlier at the walk-off, at once when not watched; a cup match's extra time runs on to it. */
KESTRAVA_API kestrava_status kestrava_close_at(kestrava_match* match, int32_t minute,
                                               kestrava_result* result);

/* ---- The user's inputs -------------------------------------------------------------------- */

/* Whether an input was taken, and if not, why. */
enum {
    KESTRAVA_INPUT_TAKEN = 0,           /* taken (a substitution may wait its turn, see below) */
    KESTRAVA_INPUT_MATCH_CLOSED = 1,    /* the result has been handed back: nothing changes it */
    KESTRAVA_INPUT_MATCH_FINISHED = 2,  /* a substitution from the final whistle on: dropped */
    KESTRAVA_INPUT_NOT_WATCHED = 3      /* a substitution or tactic in a match nobody watches */
};
/* The outcome's meaning in a few words of English. Static text. */
KESTRAVA_API const char* kestrava_input_outcome_text(int32_t outcome);

/* Each takes effect at now; `outcome` (may be NULL) receives KESTRAVA_INPUT_*. A value out of
 * range is KESTRAVA_INVALID_ARGUMENT (nothing happens); an input the match does not take is
 * KESTRAVA_OK with the outcome saying why.
 *
 * The user confirmed a substitution: the player in row `pitch_row` (1..11) of the user's team
 * walks off and the one in bench row `bench_row` (1..4, and no more than the team's squad has on
 * its bench: KESTRAVA_INVALID_ARGUMENT names the row and the bench's length) comes on. Raised for the next tick in
 * open play; behind a set piece, the walk-on or another substitution it waits its turn: one is
 * in progress at a time, each made when the one before has walked back, however many come. From
 * the final whistle on one is dropped (KESTRAVA_INPUT_MATCH_FINISHED), and so is one still
 * waiting then; kestrava_events lists each substitution made. */
KESTRAVA_API kestrava_status kestrava_substitute(kestrava_match* match, int32_t pitch_row, int32_t bench_row,
                                                 int32_t* outcome);
/* The user's team plays `tactic` (KESTRAVA_STORM .. KESTRAVA_FORTRESS) from the next tick on. */
KESTRAVA_API kestrava_status kestrava_change_tactic(kestrava_match* match, int32_t tactic, int32_t* outcome);
/* The user closed the match (its close button): the result is handed back at once. A provider
 * that fails: KESTRAVA_CALLBACK_FAILED, the match as it was. */
KESTRAVA_API kestrava_status kestrava_close(kestrava_match* match, int32_t* outcome);

/* ---- What the viewer sees ------------------------------------------------------------------ */

enum {
    KESTRAVA_PHASE_WALK_ON = 0,    /* the players walk on from the tunnel; the clock has not started */
    KESTRAVA_PHASE_PLAY = 1,       /* the 90 minutes, up to the end of the walk-off */
    KESTRAVA_PHASE_EXTRA_TIME = 2, /* a level cup match plays on: no end of its own, close it */
    KESTRAVA_PHASE_WALKED_OFF = 3, /* the players have walked off: the match waits to be closed */
    KESTRAVA_PHASE_CLOSED = 4      /* the result has been handed back */
};
/* KESTRAVA_PHASE_*. A match not watched is in play until it is closed. */
KESTRAVA_API int32_t kestrava_phase(const kestrava_match* match);
/* The clock's minute as shown (90 in a match not watched). */
KESTRAVA_API int32_t kestrava_minute(const kestrava_match* match);
/* The score shown for team 1 or 2 (0 for another team). */
KESTRAVA_API int32_t kestrava_goals(const kestrava_match* match, int32_t team);
/* The word of the banner that is up ("Гол", "Штрафной", ...); the empty text when none is. */
KESTRAVA_API kestrava_status kestrava_banner(const kestrava_match* match, char* buffer, size_t size, size_t* length);

/* ---- Events ------------------------------------------------------------------------------- */

/* The kinds, as the program's JSON names them (kestrava_event_kind_key). */
enum {
    KESTRAVA_EVENT_KICKOFF = 0,       /* "kickoff": the clock starts */
    KESTRAVA_EVENT_GOAL = 1,          /* "goal": `team` scored; the player touched the ball last */
    KESTRAVA_EVENT_PENALTY = 2,       /* "penalty": awarded to `team`; the player was fouled and takes it */
    KESTRAVA_EVENT_FREE_KICK = 3,     /* "free_kick": awarded to `team`; the player was fouled */
    KESTRAVA_EVENT_CORNER = 4,        /* "corner": to `team` */
    KESTRAVA_EVENT_GOAL_KICK = 5,     /* "goal_kick": to `team` */
    KESTRAVA_EVENT_SHOT = 6,          /* "shot": by the player, as the statistics count shots */
    KESTRAVA_EVENT_SUBSTITUTION = 7,  /* "substitution": of `team`, `off` for `on` */
    KESTRAVA_EVENT_EXTRA_TIME = 8,    /* "extra_time": a level cup match plays on */
    KESTRAVA_EVENT_FINISH = 9,        /* "finish": the final whistle */
    KESTRAVA_EVENT_WALK_OFF_ENDED = 10, /* "walk_off_ended" */
    KESTRAVA_EVENT_CLOSED = 11,       /* "closed": the result has been handed back */
    KESTRAVA_EVENT_TACTIC = 12        /* "tactic": `team` plays `tactic` from the next tick on */
};

typedef struct kestrava_event {
    int32_t kind;    /* KESTRAVA_EVENT_* */
    int32_t minute;  /* the clock's minute then */
    int64_t tick;    /* the tick it came in (1, 2, ...), as the tick log counts */
    int64_t time_ms; /* the match's time then: a moment to look back to */
    int32_t team;    /* 1 or 2; 0 where no team is meant */
    /* The player's number on his team's sheet, the JSON's "number" (his place in his squad plus
     * one: 1..15 with the default squads, as the substitution screen lists the user's players;
     * the other team's the same way, 12.. for one who came on), 0 for nobody; and that
     * player's team, which for a goal may be the other one (an own goal). The JSON's "player"
     * is the entity he stands at: kestrava_event_entities. */
    int32_t player;
    int32_t player_team;
    int32_t penalty;  /* a goal: 1 when scored from a penalty */
    int32_t off;      /* a substitution: the numbers of the player who went off ... */
    int32_t on;       /* ... and of the one who came on */
    int32_t tactic;   /* a tactic change: KESTRAVA_STORM .. KESTRAVA_FORTRESS */
    int32_t goals1;   /* the score shown just after it */
    int32_t goals2;
} kestrava_event;

/* Every event so far, in order: up to `capacity` into `events`, the number there are in *count
 * (KESTRAVA_BUFFER_TOO_SMALL, and nothing written, when more than `capacity`). */
KESTRAVA_API kestrava_status kestrava_events(const kestrava_match* match, kestrava_event* events, size_t capacity,
                                             size_t* count);
/* The JSON's "player" of each event kestrava_events gives, in the same order: the entity 1..22
 * the player stands at (the tick log's numbering: 1 team 1's keeper, 2..11 team 1, 12 team 2's
 * keeper, 13..22 team 2), 0 where no player is meant. Filled as kestrava_events fills its array
 * (KESTRAVA_BUFFER_TOO_SMALL and the count needed when `capacity` is short). */
KESTRAVA_API kestrava_status kestrava_event_entities(const kestrava_match* match, int32_t* entities, size_t capacity,
                                                     size_t* count);
/* "goal", "free_kick", ... as the JSON writes the kind; "" for another number. Static text. */
KESTRAVA_API const char* kestrava_event_kind_key(int32_t kind);

/* ---- The running commentary ---------------------------------------------------------------- */

/* One line of the running commentary in Russian: what an event or the clock tells, with its
 * minute. It says only what happened (a shot with what came of it where the match saw that),
 * and its wording is fixed, so the same match gives the same lines everywhere. The lines of a
 * match so far are the first lines of its lines later: a host that has shown lines 0..k-1 asks
 * from line k on and appends what comes. */
typedef struct kestrava_commentary_line {
    int32_t minute;    /* the clock's minute it tells of */
    int32_t milestone; /* 1: the clock passed minute 45, or 105 in extra time; 0: an event */
    /* The index in kestrava_events of the event it tells; for a milestone the index of the
     * first event after it (the events' count while none has come yet). */
    int32_t event;
    int32_t kind; /* that event's KESTRAVA_EVENT_*; -1 for a milestone */
} kestrava_commentary_line;

/* The lines from line `first_line` on (0: all), as kestrava_events gives events; none past the
 * last line. Their texts: kestrava_commentary_text. */
KESTRAVA_API kestrava_status kestrava_commentary(const kestrava_match* match, size_t first_line,
                                                 kestrava_commentary_line* lines, size_t capacity, size_t* count);
/* The text of line `line` (0-based, as kestrava_commentary counts from 0), UTF-8 without the
 * minute, into the caller's buffer as kestrava_banner gives its word. A line the commentary has
 * not got: KESTRAVA_INVALID_ARGUMENT. */
KESTRAVA_API kestrava_status kestrava_commentary_text(const kestrava_match* match, size_t line, char* buffer,
                                                      size_t size, size_t* length);

/* ---- Statistics and the result ------------------------------------------------------------ */

/* The figures of the statistics screen, per team ([0] team 1, [1] team 2). */
typedef struct kestrava_statistics {
    int32_t goals[2];
    int32_t penalties[2];     /* awarded */
    int32_t penalty_goals[2]; /* scored from them */
    int32_t shots[2];         /* at goal */
    int32_t free_kicks[2];
    int32_t corners[2];
    int32_t possession_minutes[2]; /* clock minutes in which a player of the team had the ball */
    int32_t minutes;               /* clock minutes played */
} kestrava_statistics;

KESTRAVA_API kestrava_status kestrava_statistics_get(const kestrava_match* match, kestrava_statistics* statistics);
/* Possession as the JSON's "possession" gives it: for each team the whole per cent of the clock's
 * minutes in which one of its players had the ball, possession_minutes / minutes * 100 rounded
 * half to even (1 of 8 minutes is 12); 0 before the first minute. The two need not add up to
 * 100. NULL: KESTRAVA_INVALID_ARGUMENT. */
KESTRAVA_API kestrava_status kestrava_possession_percent(const kestrava_statistics* statistics, int32_t percent[2]);

enum {
    KESTRAVA_END_FINISHED = 0,           /* played to the final whistle: the score is the result */
    KESTRAVA_END_CLOSED_EARLY = 1,       /* a league match closed before minute 90: the provider asked once */
    KESTRAVA_END_DECIDED_ON_CLOSING = 2  /* a cup match not decided when closed: decided with the provider */
};

struct kestrava_result {
    int32_t closed; /* 0: the match still runs and nothing else here means anything yet */
    /* The final score handed back: the goals scored, and for a league match closed early each
     * team raised to at least the provider's figure. */
    int32_t final_goals1;
    int32_t final_goals2;
    /* A cup match's decided result, never a draw; for a league match the goals scored. */
    int32_t decided_goals1;
    int32_t decided_goals2;
    int32_t winner;            /* 1 or 2; 0 for a league draw */
    int32_t ended_by;          /* KESTRAVA_END_* */
    int32_t provider_requests; /* answers the closing asked the provider for */
    int32_t minute;            /* the clock when the match was closed */
    int32_t walked_off;        /* 1: the players had walked off before it was closed */
};

KESTRAVA_API kestrava_status kestrava_result_get(const kestrava_match* match, kestrava_result* result);

/* ---- Pictures ------------------------------------------------------------------------------- */

/* The pitch, in pixels: positions, the entities and the pitch picture use this size. */
#define KESTRAVA_PITCH_WIDTH 465
#define KESTRAVA_PITCH_HEIGHT 145

/* Pixels are 32 bits, 0xAARRGGBB, row by row, `stride` pixels from one row to the next
 * (stride >= width > 0, height > 0, pixels not NULL; anything else is KESTRAVA_INVALID_ARGUMENT).
 * Whatever lies outside width x height is not drawn.
 *
 * The 22 players and the ball as they stand, over what the buffer holds (the pitch picture,
 * KESTRAVA_PITCH_WIDTH x KESTRAVA_PITCH_HEIGHT; a larger buffer takes them at its top left). */
KESTRAVA_API kestrava_status kestrava_draw_entities(const kestrava_match* match, uint32_t* pixels, int32_t width,
                                                    int32_t height, int32_t stride);
/* The pitch picture the program shows (grass, lines and goals in perspective), at the buffer's
 * top left. */
KESTRAVA_API kestrava_status kestrava_draw_pitch(uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

/* ---- Match files ---------------------------------------------------------------------------- */

/* The match file of the match so far: its seed, host values and every input at its moment, in
 * a few hundred bytes of text that kestrava_match_from_file plays again tick for tick. A match
 * seeded from the clock has none (KESTRAVA_WRONG_STATE). The file names the result provider
 * "random" when the match answers with the built-in random one (from a file that named it),
 * else "zero": a host's own provider is the host's to set again on the match played back. */
KESTRAVA_API kestrava_status kestrava_match_file(const kestrava_match* match, char* buffer, size_t size,
                                                 size_t* length);
/* A match played again from a match file's text (`length` bytes, UTF-8): shown at time 0, its
 * inputs performed at their moments as it runs. Not a match file: KESTRAVA_BAD_MATCH_FILE with
 * the program's message (naming the line) in kestrava_error_message(NULL); `match` NULL (or
 * `text` NULL with a length): KESTRAVA_INVALID_ARGUMENT. */
KESTRAVA_API kestrava_status kestrava_match_from_file(const char* text, size_t length, kestrava_match** match);

/* ---- Looking back --------------------------------------------------------------------------- */

/* A moment worth seeing again: a goal, a penalty given or a shot at goal. */
typedef struct kestrava_moment {
    int32_t kind;    /* KESTRAVA_EVENT_GOAL, _PENALTY or _SHOT */
    int32_t minute;
    int64_t tick;
    int64_t time_ms; /* the match's time of the tick it came in */
    int32_t team;
    int32_t reserved; /* 0 */
} kestrava_moment;

/* The moments so far, in order, as kestrava_events gives events. */
KESTRAVA_API kestrava_status kestrava_moments(const kestrava_match* match, kestrava_moment* moments, size_t capacity,
                                              size_t* count);
/* The match as it stood at time `ms` (0 .. now): everything due by then has run and every input
 * that came by then is in, as a new match that plays on alone (with the callbacks, as a copy);
 * the inputs that came later are not part of it. A close it passes hands back what it handed
 * back then, with the provider's answers of then (the provider is not asked). The original is
 * not touched: while the look back runs it is a call in progress (see the callbacks' rule). */
KESTRAVA_API kestrava_status kestrava_match_at(const kestrava_match* match, int64_t ms, kestrava_match** at);

/* ---- Squads ---------------------------------------------------------------------------------- */

/* A player's ratings, whole numbers 1..99, 50 the default (what each changes: docs/hosts.md),
 * as places in the array kestrava_squads_add_player takes. */
enum {
    KESTRAVA_RATING_PACE = 0,         /* how far he moves in a step */
    KESTRAVA_RATING_BALL_CONTROL = 1, /* how close an opponent must come to stop his dribble */
    KESTRAVA_RATING_PASSING = 2,      /* how far ahead his pass finds a team-mate */
    KESTRAVA_RATING_SHOOTING = 3,     /* how close to the middle of the goal his shot is aimed */
    KESTRAVA_RATING_TACKLING = 4,     /* from how far he takes the ball */
    KESTRAVA_RATING_DISCIPLINE = 5,   /* how seldom he fouls an opponent he runs into */
    KESTRAVA_RATING_GOALKEEPING = 6,  /* a keeper's speed along his line and his reach (row 1) */
    KESTRAVA_RATING_COUNT = 7
};
/* The two lists of a squad. */
enum {
    KESTRAVA_SQUAD_PITCH = 0, /* the eleven who start, in rows 1..11, row 1 the keeper */
    KESTRAVA_SQUAD_BENCH = 1  /* the substitutes, 0..12 of them, bench row 1 first */
};

/* Both teams' squads as the host builds them, player by player: an opaque builder, checked
 * when a match is made with it. A team the builder was told nothing of plays the default squad
 * ("Игрок 1" .. "Игрок 15", a bench of four, every rating 50); with no squads, or squads of
 * 50s, a seed plays tick for tick as without them. */
typedef struct kestrava_squads kestrava_squads;

/* A builder with nothing in it; NULL when there is no memory. */
KESTRAVA_API kestrava_squads* kestrava_squads_new(void);
/* NULL is allowed. */
KESTRAVA_API void kestrava_squads_free(kestrava_squads* squads);
/* Team 1 or 2's name (UTF-8, NUL-terminated, at most 40 characters; may be ""). */
KESTRAVA_API kestrava_status kestrava_squads_set_name(kestrava_squads* squads, int32_t team, const char* name);
/* Adds a player at the end of team 1 or 2's list KESTRAVA_SQUAD_PITCH or _BENCH: the host's id
 * (0 .. 2^53-1), his name (UTF-8, NUL-terminated, 1..40 characters without control
 * characters), his shirt number (1..99, one per player of the team) and `rating_count` ratings
 * in KESTRAVA_RATING_* order (those not given are 50; `ratings` may be NULL with a count of 0).
 * Only the team, the list and NULL pointers are checked here (KESTRAVA_INVALID_ARGUMENT); the
 * rest when a match is made. */
KESTRAVA_API kestrava_status kestrava_squads_add_player(kestrava_squads* squads, int32_t team, int32_t list,
                                                        int64_t id, const char* name, int32_t number,
                                                        const int32_t* ratings, size_t rating_count);
/* What the last failing call on `squads` said ("" after a success). */
KESTRAVA_API const char* kestrava_squads_error_message(const kestrava_squads* squads);

/* Where a squad is wrong. */
enum {
    KESTRAVA_SQUAD_PART_TEAM = 0,  /* the team as a whole (its name, the size of a list) */
    KESTRAVA_SQUAD_PART_PITCH = 1, /* a player of the pitch list */
    KESTRAVA_SQUAD_PART_BENCH = 2  /* a player of the bench */
};
/* The first fault of the squads, or none: KESTRAVA_OK when a match can be made with them;
 * otherwise KESTRAVA_INVALID_ARGUMENT with the place in *team (1 or 2), *part
 * (KESTRAVA_SQUAD_PART_*) and *row (1-based within the list, 0 for the team), each of which
 * may be NULL, and in one line with kestrava_squads_error_message ("team 2, bench row 3,
 * rating \"pace\": 100 is out of range; ratings are whole numbers 1..99"). */
KESTRAVA_API kestrava_status kestrava_squads_check(kestrava_squads* squads, int32_t* team, int32_t* part,
                                                   int32_t* row);
/* kestrava_match_new with the squads (which the match copies: the builder may be freed or used
 * again at once). A bad squad: KESTRAVA_INVALID_ARGUMENT, *match NULL, and the fault's one line
 * naming the place in kestrava_error_message(NULL). Its match file (kestrava_match_file)
 * carries the squads, so kestrava_match_from_file plays it again with them. */
KESTRAVA_API kestrava_status kestrava_match_new_with_squads(const kestrava_host_values* values, uint64_t seed,
                                                            const kestrava_squads* squads, kestrava_match** match);
/* kestrava_match_new (squads NULL) or kestrava_match_new_with_squads with the user's team named
 * directly: `user_team` 1 or 2 whatever the club ids (a club id over 255 can never equal the
 * byte user_club), 0 for the rule by user_club. The user's inputs (kestrava_substitute,
 * kestrava_change_tactic) then act on that team, and the match file keeps it. Another user_team: KESTRAVA_INVALID_ARGUMENT, *match NULL. */
KESTRAVA_API kestrava_status kestrava_match_new_for_user_team(const kestrava_host_values* values, uint64_t seed,
                                                              const kestrava_squads* squads, int32_t user_team,
                                                              kestrava_match** match);
/* 1 or 2: the team the user's inputs act on (named directly, or by user_club); 0 for NULL. */
KESTRAVA_API int32_t kestrava_user_team(const kestrava_match* match);

/* ---- The match's state, for a host's own renderer ----------------------------------------------- */

/* The codes of the tick log's MatchEvent column and kestrava_state.match_event: what the match
 * is doing or has pending for its next tick. Fixed once published. */
enum {
    KESTRAVA_ME_START = 0,             /* the kick-off is due: the players stand, the banner comes */
    KESTRAVA_ME_PLAY = 2,              /* open play */
    KESTRAVA_ME_GOAL = 3,              /* a goal: its banner, then the kick-off */
    KESTRAVA_ME_FREE_KICK_TO_2 = 10,   /* a free kick for team 2 */
    KESTRAVA_ME_FREE_KICK_TO_1 = 11,   /* a free kick for team 1 */
    KESTRAVA_ME_PENALTY_TO_2 = 12,     /* a penalty for team 2 */
    KESTRAVA_ME_PENALTY_TO_1 = 13,     /* a penalty for team 1 */
    KESTRAVA_ME_SUBSTITUTION = 20,     /* a substitution raised: its banner, then the walk */
    KESTRAVA_ME_CORNER_TO_1 = 22,      /* a corner for team 1 */
    KESTRAVA_ME_CORNER_TO_2 = 23,      /* a corner for team 2 */
    KESTRAVA_ME_GOAL_KICK_TO_2 = 24,   /* a goal kick for team 2 */
    KESTRAVA_ME_GOAL_KICK_TO_1 = 25,   /* a goal kick for team 1 */
    KESTRAVA_ME_EXTRA_TIME = 30,       /* a level cup match goes into extra time */
    KESTRAVA_ME_WALK_ON = 77,          /* the players walk on from the tunnel */
    KESTRAVA_ME_WALK_OFF = 78,         /* the players walk off */
    KESTRAVA_ME_FINISH = 100,          /* the final whistle */
    KESTRAVA_ME_ENDED = 101,           /* the walk-off has ended: the match waits to be closed */
    KESTRAVA_ME_WAIT_WALK = 999        /* a walk (on or off) is under way */
};
/* The codes of the PlayPhase column and kestrava_state.play_phase: how play stands. */
enum {
    KESTRAVA_PP_OPEN = 0,               /* open play */
    KESTRAVA_PP_PENALTY_1 = 1,          /* team 1's penalty: only the taker, the ball and keeper 12 move */
    KESTRAVA_PP_PENALTY_2 = 2,          /* team 2's penalty: only the taker, the ball and keeper 1 move */
    KESTRAVA_PP_FREE_KICK_2_NEAR = 3,   /* team 2's free kick from a column below 130: a wall stands */
    KESTRAVA_PP_FREE_KICK_2 = 4,        /* team 2's free kick elsewhere */
    KESTRAVA_PP_FREE_KICK_1_NEAR = 5,   /* team 1's free kick from a column above 330: a wall stands */
    KESTRAVA_PP_FREE_KICK_1 = 6,        /* team 1's free kick elsewhere */
    KESTRAVA_PP_SUB_WALK_OUT = 7,       /* the substituted player walks out (the clock waits) */
    KESTRAVA_PP_SUB_WALK_BACK = 8,      /* the one who came on walks back to his place */
    KESTRAVA_PP_WALK_ON = 20,           /* the walk-on */
    KESTRAVA_PP_WALK_OFF = 21           /* the walk-off */
};
/* The entities: 1 team 1's keeper, 2..11 team 1, 12 team 2's keeper, 13..22 team 2, 23 the ball.
 * ball_holder is one of 1..22 or KESTRAVA_NOBODY: the player who touched the ball last, and in
 * a penalty or a substitution's walk the designated player (the taker, the one walking). */
#define KESTRAVA_ENTITIES 23
#define KESTRAVA_BALL 23
#define KESTRAVA_NOBODY 0

typedef struct kestrava_entity_state {
    int32_t x;        /* pitch pixels: column 0..KESTRAVA_PITCH_WIDTH-1 from the left */
    int32_t y;        /* row 0..KESTRAVA_PITCH_HEIGHT-1 from the top */
    double vx;        /* velocity, pixels a tick (KESTRAVA_TICK_MS) */
    double vy;
    int32_t has_ball; /* 1: touched the ball last (at most one player) */
    int32_t reserved; /* 0 */
} kestrava_entity_state;

/* The match as the tick log's line shows it, in numbers. */
typedef struct kestrava_state {
    int64_t tick;         /* ticks run so far (the tick log's first column) */
    int32_t match_event;  /* KESTRAVA_ME_* */
    int32_t play_phase;   /* KESTRAVA_PP_* */
    int32_t ball_holder;  /* 1..22 or KESTRAVA_NOBODY */
    int32_t minute;       /* the match minute the rules count (the tick log's MatchMinute) */
    kestrava_entity_state entity[KESTRAVA_ENTITIES]; /* [k] is entity k + 1: [22] the ball */
} kestrava_state;

/* The state as it stands (after a kestrava_step: that tick's). Read from a tick hook it is the
 * tick's state as its line shows it. */
KESTRAVA_API kestrava_status kestrava_state_get(const kestrava_match* match, kestrava_state* state);

/* ---- The team sheet ------------------------------------------------------------------------------ */

enum {
    KESTRAVA_SHEET_PITCH = 0,    /* on the pitch, in `row` 1..11 (row 1 the keeper's place) */
    KESTRAVA_SHEET_BENCH = 1,    /* on the bench in `row` 1.., not played yet */
    KESTRAVA_SHEET_CAME_OFF = 2  /* came off, sits in bench `row` 1.. (and may come on again) */
};
typedef struct kestrava_sheet_place {
    int64_t id;     /* the host's id */
    int32_t place;  /* KESTRAVA_SHEET_* */
    int32_t row;
    int32_t member; /* 0-based in the squad, as kestrava_player_figures numbers them (names:
                     * kestrava_player_name) */
    int32_t number; /* shirt number */
} kestrava_sheet_place;

/* Team 1 or 2's sheet as it stands: pitch rows 1..11, then the bench rows, every member once,
 * as kestrava_events gives events. At a moment passed: kestrava_match_at, then this. */
KESTRAVA_API kestrava_status kestrava_team_sheet(const kestrava_match* match, int32_t team,
                                                 kestrava_sheet_place* places, size_t capacity, size_t* count);

/* ---- A host's calls for either team ------------------------------------------------------------ */

/* The host's own calls (its AI manager's) for team 1 or 2, answered as kestrava_substitute and
 * kestrava_change_tactic answer: a substitution of that team's pitch row 1..11 for its bench
 * row 1..4 (no more than its squad's bench has) takes its turn with every other (one in progress at a time, the rest waiting in the
 * order they came); a tactic from the next tick on. Both go into the match file, a substitution
 * of the user's team exactly as kestrava_substitute's. Another team: KESTRAVA_INVALID_ARGUMENT. */
KESTRAVA_API kestrava_status kestrava_substitute_for(kestrava_match* match, int32_t team, int32_t pitch_row,
                                                     int32_t bench_row, int32_t* outcome);
KESTRAVA_API kestrava_status kestrava_change_tactic_for(kestrava_match* match, int32_t team, int32_t tactic,
                                                        int32_t* outcome);

/* ---- Every player's figures ----------------------------------------------------------------- */

/* What one player of a squad did in the match so far (his running spell included). */
typedef struct kestrava_player_figures {
    int64_t id;              /* the host's id (the default squad's players: 1..15) */
    int32_t team;            /* 1 or 2 */
    int32_t member;          /* 0-based: the squad's pitch list first, then its bench */
    int32_t number;          /* shirt number */
    int32_t on_pitch;        /* 1: on the pitch now */
    int32_t goals;           /* for his team, his touch the last */
    int32_t own_goals;       /* for the other team, his touch the last */
    int32_t shots;           /* as the team's statistics count shots */
    int32_t fouls_committed;
    int32_t fouls_suffered;
    int32_t free_kicks;      /* given for a foul on him; he takes them */
    int32_t penalties;       /* given for a foul on him; he takes them */
    int32_t corners;         /* corners he took */
    int32_t touches;         /* times he reached the ball */
    int32_t minutes;         /* clock minutes on the pitch */
    int32_t substituted_on;
    int32_t substituted_off;
    /* Ground covered in his steps of play, in pitch pixels (the pitch is KESTRAVA_PITCH_WIDTH x
     * KESTRAVA_PITCH_HEIGHT) and in metres at 105/405 m a pixel (105 m between the goal lines
     * across the middle row). */
    double distance_pixels;
    double distance_metres;
} kestrava_player_figures;

/* Every player of team 1 or 2's squad, pitch list then bench, as kestrava_events gives events.
 * A team's shots, free kicks, penalties and corners add up to its statistics; its goals are its
 * players' goals, the other team's own goals and goals nobody had touched the ball for. */
KESTRAVA_API kestrava_status kestrava_player_figures_get(const kestrava_match* match, int32_t team,
                                                         kestrava_player_figures* figures, size_t capacity,
                                                         size_t* count);
/* The name of member `member` (0-based, as kestrava_player_figures numbers them) of team 1 or
 * 2's squad, into the caller's buffer. */
KESTRAVA_API kestrava_status kestrava_player_name(const kestrava_match* match, int32_t team, int32_t member,
                                                  char* buffer, size_t size, size_t* length);
/* ---- Chances from the match's futures -------------------------------------------------------
 * N copies of the match as it stands, each played on unseen to its end with a random stream of
 * its own (docs/chances.md): the same match, moment and N give the same figures on any number
 * of threads. The match itself is only read: nothing of it changes and no callback is called. */

/* One final score the futures came to. */
typedef struct kestrava_score_chance {
    int32_t goals1;
    int32_t goals2;
    int32_t futures;  /* how many futures ended with it */
    int32_t reserved; /* 0 */
    double share;     /* futures / kestrava_chances.futures */
} kestrava_score_chance;

enum { KESTRAVA_CHANCES_SCORES = 8 };

typedef struct kestrava_chances {
    int32_t futures;  /* how many were played */
    int32_t minute;   /* the clock shown at the moment they start from */
    int64_t time_ms;  /* that moment (kestrava_now) */
    int32_t goals1;   /* the score shown then */
    int32_t goals2;
    int32_t cup;      /* 1: a cup tie */
    int32_t reserved; /* 0 */
    /* Shares (0..1) by the score at the end of play (a cup tie after extra time, if it comes to
     * that): team 1 ahead, level, team 2 ahead. */
    double team1_wins;
    double draw;
    double team2_wins;
    /* A cup tie: through on the pitch, or decided by the result provider on closing (the three
     * add up to 1); 0 in a league match. */
    double team1_through;
    double team2_through;
    double decided_on_closing; /* also a match nobody watches, a league match closed early */
    double extra_time;         /* a cup tie that goes (or went) into extra time */
    double expected_goals1;    /* goals still to come, the mean over the futures */
    double expected_goals2;
    /* The most frequent final scores, the most frequent first (equally frequent: fewer goals
     * first, then team 1's more); score_count of them (at most KESTRAVA_CHANCES_SCORES), the
     * rest of the array zero. */
    int32_t score_count;
    int32_t reserved2; /* 0 */
    kestrava_score_chance scores[KESTRAVA_CHANCES_SCORES];
} kestrava_chances;

/* `futures` 1..1000000 and `threads` 0 (every core) to 256, else KESTRAVA_INVALID_ARGUMENT with
 * the message naming the value; `chances` NULL: KESTRAVA_INVALID_ARGUMENT. From the match's own
 * callback: KESTRAVA_REENTERED. */
KESTRAVA_API kestrava_status kestrava_chances_get(const kestrava_match* match, int32_t futures, int32_t threads,
                                                  kestrava_chances* chances);
/* What-ifs: the figures with a move the user could make now (`with`) beside those without it
 * (`without`), played with the same futures' numbers. `outcome` (may be NULL) receives what
 * kestrava_change_tactic / kestrava_substitute would answer now (KESTRAVA_INPUT_*); a move not
 * taken changes nothing and `with` equals `without`. Values out of range (a tactic, a row, the
 * counts as above) and NULL for `without` or `with`: KESTRAVA_INVALID_ARGUMENT. The match is
 * only read: the move is made on copies. */
KESTRAVA_API kestrava_status kestrava_what_if_tactic(const kestrava_match* match, int32_t tactic, int32_t futures,
                                                     int32_t threads, int32_t* outcome, kestrava_chances* without,
                                                     kestrava_chances* with);
KESTRAVA_API kestrava_status kestrava_what_if_substitution(const kestrava_match* match, int32_t pitch_row,
                                                           int32_t bench_row, int32_t futures, int32_t threads,
                                                           int32_t* outcome, kestrava_chances* without,
                                                           kestrava_chances* with);

#ifdef __cplusplus
}
#endif

#endif
