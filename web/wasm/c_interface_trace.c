/* The C interface (kestrava/kestrava.h) inside the WebAssembly build, as a C host uses it:
 * a match file played to its end with the tick hook writing the tick log, and a guarded call
 * refused with a status (so the library's checks work in WebAssembly too). The node tests
 * compare the log with the program's --trace. C99. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "kestrava/kestrava.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define KWC_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define KWC_EXPORT
#endif

typedef struct {
    char* text;
    size_t length;
    size_t capacity;
    int failed;
} TickLog;

static void Add(TickLog* log, const char* text, size_t length) {
    if (log->failed) return;
    if (log->length + length + 1 > log->capacity) {
        size_t capacity = log->capacity ? log->capacity : 1 << 16;
        while (log->length + length + 1 > capacity) capacity *= 2;
        char* grown = realloc(log->text, capacity);
        if (!grown) {
            log->failed = 1;
            return;
        }
        log->text = grown;
        log->capacity = capacity;
    }
    memcpy(log->text + log->length, text, length);
    log->length += length;
    log->text[log->length] = '\0';
}

static void OnTick(void* user_data, int64_t tick, const char* line, size_t length) {
    (void)tick;
    Add((TickLog*)user_data, line, length);
    Add((TickLog*)user_data, "\n", 1);
}

static char message[512];

/* What the last kwc_ call that failed said. */
KWC_EXPORT const char* kwc_error(void) { return message; }

static void Remember(const kestrava_match* match, kestrava_status status) {
    const char* text = kestrava_error_message(match);
    strncpy(message, kestrava_status_name(status), sizeof message - 1);
    strncat(message, ": ", sizeof message - strlen(message) - 1);
    strncat(message, text ? text : "", sizeof message - strlen(message) - 1);
}

/* The match of a match file's text played to its end, closed as kestrava --headless closes
 * it (at `close_minute` when above 0, as --close-at): its tick log, header first. NULL with
 * kwc_error() when something failed. The caller frees the text with kwc_free. */
KWC_EXPORT char* kwc_tick_log(const char* text, int32_t close_minute) {
    kestrava_match* match = NULL;
    TickLog log = {NULL, 0, 0, 0};
    char header[4096];
    size_t length = 0;
    kestrava_status status = kestrava_match_from_file(text, strlen(text), &match);
    if (status != KESTRAVA_OK) {
        Remember(NULL, status);
        return NULL;
    }
    if ((status = kestrava_tick_log_header(header, sizeof header, &length)) == KESTRAVA_OK) {
        Add(&log, header, length);
        Add(&log, "\n", 1);
        status = kestrava_set_tick_hook(match, OnTick, &log);
    }
    if (status == KESTRAVA_OK)
        status = close_minute > 0 ? kestrava_close_at(match, close_minute, NULL) : kestrava_run_to_end(match, NULL);
    if (status != KESTRAVA_OK || log.failed) {
        Remember(match, status);
        kestrava_match_free(match);
        free(log.text);
        return NULL;
    }
    kestrava_match_free(match);
    return log.text;
}

KWC_EXPORT void kwc_free(char* text) { free(text); }

/* A time before now is refused with a status and a message, and the match plays on. Returns
 * the status (KESTRAVA_INVALID_ARGUMENT expected) with its message in kwc_error(). */
KWC_EXPORT int32_t kwc_refused_time(void) {
    kestrava_host_values values;
    kestrava_match* match = NULL;
    kestrava_host_values_init(&values);
    if (kestrava_match_new(&values, 7, &match) != KESTRAVA_OK) return -1;
    kestrava_advance_to(match, 1000);
    const kestrava_status status = kestrava_advance_to(match, 500);
    Remember(match, status);
    const int32_t still = kestrava_step(match) == KESTRAVA_OK && kestrava_now(match) == 1050;
    kestrava_match_free(match);
    return still ? (int32_t)status : -2;
}
