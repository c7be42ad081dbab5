// The C interface (include/kestrava/kestrava.h) over the C++ match object: every call is
// checked, every exception is caught here and turned into a status with its message on the
// handle, and the C callbacks are wrapped as the C++ hooks and provider.
#include "kestrava/kestrava.h"
#include "engine/closing_rule.h"
#include "engine/host_values.h"
#include "engine/match_codes.h"

#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrava/match.h"
#include "render/pitch.h"

// Puts the C++ match engine behind opaque C handles. Driving calls go through Call, which refuses
// re-entry by the handle's depth, runs the engine and turns exceptions into a status; calls that
// create a match go through Make, and plain readers also answer during callbacks. Messages stay on
// the handle, or per thread where no handle can keep them. PutText and PutList copy results into
// the caller's memory and report the size needed. Const calls write error and depth too, so two
// threads must not use one handle at once. Squads are gathered in their own handle and copied into
// a new match.
struct kestrava_match {
    explicit kestrava_match(kestrava::MatchEngine e) : engine(std::move(e)) {}
    kestrava::MatchEngine engine;
    mutable std::string error;  // the last failing call's message; "" after a success
    mutable int depth = 0;      // calls of this handle running (above 0: inside its callbacks)
};

// Squads under construction, independent of any match. Index 0 is team 1 and index 1 is team 2; a
// team stays unset until its first name or player arrives, and the check skips an unset team. The
// message is kept here because squads calls have no match to hold it.
struct kestrava_squads {
    std::optional<kestrava::Squad> team[2];
    std::string error;
};

namespace kestrava::capi {

namespace {

// A callback that failed: a provider that returned failure or answered no score (the close is
// undone), or any callback that threw. The call that ran it says so.
class CallbackFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calls a host's callback. One that throws (a C++ host may hand in a function that does) has
// failed: its exception is never taken for the library's verdict on the call that ran it.
template <class F>
void CallBack(const char* callback, const char* after, F&& f) {
    // Rethrowing under one type is what keeps the causes apart: if a hook's std::invalid_argument
    // passed through unchanged, Call would report it as KESTRAVA_INVALID_ARGUMENT, as though the
    // caller had passed a bad value.
    try {
        f();
    } catch (const std::exception& e) {
        throw CallbackFailed(std::string("the ") + callback + " threw: " + e.what() + after);
    } catch (...) {
        throw CallbackFailed(std::string("the ") + callback + " threw an exception" + after);
    }
}

// The message of a call that failed without a handle to keep it: kept per thread, as errno is.
std::string& ThreadError() {
    // Each thread gets its own string, so a failed creation on one thread cannot overwrite the
    // message another is about to read. Successful calls do not clear it, so it means something
    // only right after a failure status.
    static thread_local std::string message;
    return message;
}

// Stores the message and hands the status straight back, so callers can write it as one return
// statement. A null match sends the message to the calling thread's own store.
kestrava_status Fail(const kestrava_match* match, kestrava_status status, const std::string& message) {
    try {
        (match ? match->error : ThreadError()) = message;
    } catch (...) {
        // No memory even for the message: the status tells.
    }
    return status;
}

// A call of `match` in progress for as long as it lives: from its callbacks, the match refuses
// every call but reading, and ignores being freed.
struct InProgress {
    // The count goes up on construction and down in the destructor, so it is restored when an
    // exception leaves the scope as well. Copying is deleted because a second destructor run would
    // lower the depth twice and let re-entrant calls through.
    const kestrava_match* m;
    explicit InProgress(const kestrava_match* match) : m(match) { ++m->depth; }
    ~InProgress() { --m->depth; }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
};

// Runs `f` for `match`: refuses a call from the match's own callback, and turns whatever `f`
// throws into a status with its message.
template <class F>
kestrava_status Call(const kestrava_match* match, const char* name, F&& f) {
    // Without a handle the message can only go to the thread's store, where
    // kestrava_error_message(NULL) finds it.
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": the match is NULL");
    // The refusal is written to the same handle whose outer call is still running. If that outer
    // call then succeeds it clears the message, so a callback that wants to read it must do so
    // before it returns.
    if (match->depth > 0)
        return Fail(match, KESTRAVA_REENTERED,
                    std::string(name) + ": called from the match's own callback; a match cannot be driven from "
                                        "inside itself");
    // This has to come after the depth test, or each call would see its own count and refuse
    // itself. It stands outside the try block, so the match still counts as running while a
    // handler below builds its message.
    const InProgress inProgress(match);
    try {
        const kestrava_status status = f();
        // A function that returns another status has already stored its own message, as PutText
        // does for a short buffer; clearing only on success keeps that message readable.
        if (status == KESTRAVA_OK) match->error.clear();
        return status;
    } catch (const CallbackFailed& e) {
        // The order of the handlers matters from here down. The two callback failures come before
        // the general types, std::invalid_argument before its base std::logic_error, and
        // std::bad_alloc before std::exception; with a base first, the narrower status could not
        // be reached.
        return Fail(match, KESTRAVA_CALLBACK_FAILED, std::string(name) + ": " + e.what());
    } catch (const kestrava::ProviderAnswerRefused& e) {
        // An answer out of range is the provider's failure (engine/closing_rule.h).
        return Fail(match, KESTRAVA_CALLBACK_FAILED,
                    std::string(name) + ": " + e.what() + "; the match is as it was before the close");
    } catch (const std::invalid_argument& e) {
        return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": " + e.what());
    } catch (const std::logic_error& e) {
        // The other logic errors of the engine count as a call made at the wrong time, which a
        // host can tell apart from a bad value by the status.
        return Fail(match, KESTRAVA_WRONG_STATE, std::string(name) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        return Fail(match, KESTRAVA_NO_MEMORY, std::string(name) + ": out of memory");
    } catch (const std::exception& e) {
        return Fail(match, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": " + e.what());
    } catch (...) {
        return Fail(match, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": an unknown exception");
    }
}

// The same for a call that makes a new match: its failure is kept per thread.
template <class F>
kestrava_status Make(kestrava_match** out, const char* name, F&& f) {
    // With no place to put a handle nothing is created at all, and the function that would build
    // the engine is not run. Otherwise the place is set to null first, so after any failure the
    // caller holds NULL and not an old pointer.
    if (!out) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": the place for the match is NULL");
    *out = nullptr;
    try {
        *out = new kestrava_match(f());
        // The new handle is stored only once both the engine and the handle exist. The thread's
        // message is left as it was, since the new handle starts with an empty one of its own.
        return KESTRAVA_OK;
    } catch (const CallbackFailed& e) {
        // The same mapping as in Call, kept in the same order for the same reason, but with the
        // message going to the thread: the handle that could have held it was not made.
        return Fail(nullptr, KESTRAVA_CALLBACK_FAILED, std::string(name) + ": " + e.what());
    } catch (const kestrava::ProviderAnswerRefused& e) {
        return Fail(nullptr, KESTRAVA_CALLBACK_FAILED, std::string(name) + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": " + e.what());
    } catch (const std::logic_error& e) {
        return Fail(nullptr, KESTRAVA_WRONG_STATE, std::string(name) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        return Fail(nullptr, KESTRAVA_NO_MEMORY, std::string(name) + ": out of memory");
    } catch (const std::exception& e) {
        return Fail(nullptr, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": " + e.what());
    } catch (...) {
        return Fail(nullptr, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": an unknown exception");
    }
}

// Text into the caller's buffer: whole with its NUL, or nothing and the length needed.
kestrava_status PutText(const kestrava_match* match, const char* name, const std::string& text, char* buffer,
                        std::size_t size, std::size_t* length) {
    // The length is written before any check, so a caller can ask for it with a null buffer and
    // size 0, get KESTRAVA_BUFFER_TOO_SMALL, allocate length + 1 bytes and call again.
    if (length) *length = text.size();
    // A null buffer is an error only when the caller claims it has room; with size 0 it is the
    // size query and falls through to the next test.
    if (!buffer && size > 0) return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": the buffer is NULL");
    // Equality is refused as well, because the NUL needs a byte. A text of 5 bytes fails with size
    // 5 and fits with size 6; an empty text still needs size 1.
    if (size <= text.size())
        return Fail(match, KESTRAVA_BUFFER_TOO_SMALL,
                    std::string(name) + ": the text needs " + std::to_string(text.size() + 1) +
                        " bytes with its NUL, the buffer holds " + std::to_string(size));
    // Size is above the text's length here, so it is at least 1 and the check above has ruled out
    // a null buffer. Nothing is written before this point, so a refused call leaves the buffer as
    // it was.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    // Readers that do not run inside Call rely on this to clear an older message after a success.
    if (match) match->error.clear();
    return KESTRAVA_OK;
}

// A list into the caller's array: whole, or nothing and the count needed.
template <class T, class S, class Convert>
kestrava_status PutList(const kestrava_match* match, const char* name, const std::vector<S>& list, T* out,
                        std::size_t capacity, std::size_t* count, Convert convert) {
    // Unlike the optional length of PutText, the count is required: without it the caller could
    // not know how many entries of its array were filled.
    if (!count) return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": count is NULL");
    *count = list.size();
    // As with texts, a null array with capacity 0 is the way to ask for the count. For an empty
    // list that query already succeeds, because there is nothing to copy.
    if (!out && capacity > 0) return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": the array is NULL");
    // A list is not cut short to fit. With 7 entries and room for 5 the array stays untouched and
    // the count says 7, so the caller can enlarge it and repeat the call.
    if (capacity < list.size())
        return Fail(match, KESTRAVA_BUFFER_TOO_SMALL,
                    std::string(name) + ": " + std::to_string(list.size()) + " entries, room for " +
                        std::to_string(capacity));
    // Each entry is converted on its own into the C struct, so the layouts of the C++ types may
    // change without changing what a C caller sees.
    for (std::size_t k = 0; k < list.size(); ++k) out[k] = convert(list[k]);
    if (match) match->error.clear();
    return KESTRAVA_OK;
}

// The host's ints checked as every face checks host values (engine/host_values.h), before
// they are narrowed into HostValues; the message names the first problem.
kestrava::HostValues ValuesOf(const kestrava_host_values& v) {
    // The fields are matched by position, so this order must follow the declaration of
    // HostNumbers; two swapped numbers of the same type would still compile. Checking wide numbers
    // first matters because 300, for example, becomes 44 in an 8-bit field and could then pass as
    // a good value.
    const kestrava::HostNumbers numbers{v.team1_id,    v.team2_id, v.round,   v.user_club,
                                        v.competition, v.watched,  v.tactic1, v.tactic2};
    const std::vector<std::string> problems = kestrava::HostValuesProblems(numbers);
    // The exception is the way out for a refused value: Make, which runs the callers of this
    // function, turns it into KESTRAVA_INVALID_ARGUMENT with this text.
    if (!problems.empty()) throw std::invalid_argument(problems.front());
    // The qualified name picks the engine's own conversion. It runs only after the list of
    // problems came back empty.
    return kestrava::ValuesOf(numbers);
}

// Copies the result field by field for the closing calls and the plain reader alike, so a field
// added to the C struct has to be filled here to reach all of them. The caller must have checked
// that out is not null.
void Fill(kestrava_result* out, const kestrava::MatchResult& r) {
    out->closed = r.closed;
    out->final_goals1 = r.finalGoals1;
    out->final_goals2 = r.finalGoals2;
    out->decided_goals1 = r.decidedGoals1;
    out->decided_goals2 = r.decidedGoals2;
    out->winner = r.winner;
    out->ended_by = int32_t(r.endedBy);
    out->provider_requests = r.providerRequests;
    out->minute = r.minute;
    out->walked_off = r.walkedOff;
}

// The status says that the call was carried out, the outcome what the match made of the input. An
// input the match did not take, such as one with the outcome NotWatched, therefore still returns
// KESTRAVA_OK, and a host that passes a null outcome cannot notice it.
kestrava_status Outcome(kestrava::InputOutcome outcome, int32_t* out) {
    if (out) *out = int32_t(outcome);
    return KESTRAVA_OK;
}

// For the enums up to here, the check compares one chosen code: an enumerator inserted before it
// shifts its number and stops the build. Two earlier enumerators that trade places would not be
// noticed, so keep their order in step with the C header by hand.
static_assert(int(kestrava::InputOutcome::NotWatched) == KESTRAVA_INPUT_NOT_WATCHED);
static_assert(int(kestrava::Phase::Closed) == KESTRAVA_PHASE_CLOSED);
static_assert(int(kestrava::EventKind::Tactic) == KESTRAVA_EVENT_TACTIC);
static_assert(int(kestrava::MatchEnd::DecidedOnClosing) == KESTRAVA_END_DECIDED_ON_CLOSING);
// Casts between the C integers and these enums are made without a table elsewhere, which is why
// the numbers have to agree.
static_assert(int(kestrava::Tactic::Fortress) == KESTRAVA_FORTRESS && int(kestrava::Competition::Cup) == KESTRAVA_CUP);
// Hosts compile the time limits and the pitch size into their own code as constants, so a change
// on the C++ side has to fail here and not at run time.
static_assert(kestrava::MatchEngine::MaxTimeMs == KESTRAVA_MAX_TIME_MS && kestrava::MatchEngine::TickMs == KESTRAVA_TICK_MS);
static_assert(kestrava::PitchWidth == KESTRAVA_PITCH_WIDTH && kestrava::PitchHeight == KESTRAVA_PITCH_HEIGHT);

// The stride counts pixels, not bytes, since it is compared with the width and the pixels are
// 32-bit values. For a width of 100 a stride of 100 or 128 is accepted and 99 is refused, as rows
// would overlap. The buffer's real size cannot be checked from here; the caller answers for it.
// The pixels stay the caller's.
kestrava::PixelBuffer Buffer(uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        throw std::invalid_argument("a pixel buffer needs pixels, a width and height above 0 and a stride of at "
                                    "least the width (pixels " +
                                    std::string(pixels ? "set" : "NULL") + ", width " + std::to_string(width) +
                                    ", height " + std::to_string(height) + ", stride " + std::to_string(stride) + ")");
    return {pixels, width, height, stride};
}

}  // namespace

}  // namespace kestrava::capi

using namespace kestrava::capi;

extern "C" {

// Takes a plain integer, so a number that is no status is allowed and gets the default name. The
// texts are literals: they last for the whole program and must not be freed. A new status code
// needs a line here too.
const char* kestrava_status_name(int32_t status) {
    switch (status) {
    case KESTRAVA_OK: return "KESTRAVA_OK";
    case KESTRAVA_INVALID_ARGUMENT: return "KESTRAVA_INVALID_ARGUMENT";
    case KESTRAVA_WRONG_STATE: return "KESTRAVA_WRONG_STATE";
    case KESTRAVA_REENTERED: return "KESTRAVA_REENTERED";
    case KESTRAVA_CALLBACK_FAILED: return "KESTRAVA_CALLBACK_FAILED";
    case KESTRAVA_BUFFER_TOO_SMALL: return "KESTRAVA_BUFFER_TOO_SMALL";
    case KESTRAVA_BAD_MATCH_FILE: return "KESTRAVA_BAD_MATCH_FILE";
    case KESTRAVA_NO_MEMORY: return "KESTRAVA_NO_MEMORY";
    case KESTRAVA_INTERNAL_ERROR: return "KESTRAVA_INTERNAL_ERROR";
    default: return "KESTRAVA_UNKNOWN";
    }
}

// The pointer refers to the stored string itself, so it holds only until a later call changes or
// clears that message; a host that wants to keep the text must copy it. With a null match it
// answers for the calling thread, which is where failed creations leave their text.
const char* kestrava_error_message(const kestrava_match* match) {
    return match ? match->error.c_str() : ThreadError().c_str();
}

const char* kestrava_version(void) { return kestrava::Version(); }

int32_t kestrava_version_number(void) { return kestrava::VersionNumber(); }

// Clears the whole struct before setting the defaults, so a field not named below starts at 0.
// Calling this first lets a host change just the fields it cares about; a null pointer is ignored.
void kestrava_host_values_init(kestrava_host_values* values) {
    if (!values) return;
    *values = kestrava_host_values{};
    values->competition = KESTRAVA_LEAGUE;
    values->watched = 1;
    values->tactic1 = KESTRAVA_DEFENCE;
    values->tactic2 = KESTRAVA_DEFENCE;
}

// The values are tested inside the function given to Make, so that a null pointer and a refused
// value end in the same handler and leave the new handle null.
kestrava_status kestrava_match_new(const kestrava_host_values* values, uint64_t seed, kestrava_match** match) {
    return Make(match, "kestrava_match_new", [&] {
        if (!values) throw std::invalid_argument("the host values are NULL");
        return kestrava::MatchEngine(ValuesOf(*values), seed);
    });
}

// Differs from the seeded call just in the constructor it picks: no seed is passed on, so the
// choice is left to the engine.
kestrava_status kestrava_match_new_unseeded(const kestrava_host_values* values, kestrava_match** match) {
    return Make(match, "kestrava_match_new_unseeded", [&] {
        if (!values) throw std::invalid_argument("the host values are NULL");
        return kestrava::MatchEngine(ValuesOf(*values));
    });
}

// Clears the target before the depth test, because Make, which would otherwise do it, is not
// reached when the copy is refused.
kestrava_status kestrava_match_copy(const kestrava_match* match, kestrava_match** copy) {
    if (copy) *copy = nullptr;
    // A match inside its own callback is partway through a call, so it is not copied then. The
    // message goes to the thread, like those of the other calls that create a match, and the
    // running match's own message is not disturbed.
    if (match && match->depth > 0)
        return Fail(nullptr, KESTRAVA_REENTERED, "kestrava_match_copy: called from the match's own callback");
    return Make(copy, "kestrava_match_copy", [&] {
        if (!match) throw std::invalid_argument("the match is NULL");
        return kestrava::MatchEngine(match->engine);
    });
}

// A free from within a callback is ignored, not postponed: the host has to free the handle again
// once the outer call has returned. NULL is accepted.
void kestrava_match_free(kestrava_match* match) {
    // From its own callback the match is still running: it is left alone.
    if (match && match->depth == 0) delete match;
}

// A null hook installs an empty function, which removes the earlier one. The wrapper keeps just
// the two pointers, so what user_data points to must outlive the hook's use. As the call goes
// through Call, a hook cannot replace itself while it is running.
kestrava_status kestrava_set_effect_hook(kestrava_match* match, kestrava_effect_hook hook, void* user_data) {
    return Call(match, "kestrava_set_effect_hook", [&] {
        kestrava::EffectHook f;
        if (hook)
            f = [hook, user_data](const std::string& name) {
                // The name is lent for the duration of the hook; a host that needs it later must
                // copy it.
                CallBack("effect hook", "", [&] { hook(user_data, name.c_str()); });
            };
        match->engine.SetEffectHook(std::move(f));
        return KESTRAVA_OK;
    });
}

// Wraps a C provider, which reports failure by its return value, as a C++ one, which can report it
// only by throwing. A null provider removes the installed one.
kestrava_status kestrava_set_result_provider(kestrava_match* match, kestrava_result_provider provider,
                                             void* user_data) {
    return Call(match, "kestrava_set_result_provider", [&] {
        kestrava::ResultProvider f;
        if (provider)
            f = [provider, user_data](int team1Id, int team2Id, int& goals1, int& goals2) {
                // The provider writes into these locals and not into the engine's own numbers, so
                // one that fails halfway has changed nothing there. Starting at 0 gives a provider
                // that leaves a score unset a defined answer.
                int32_t g1 = 0;
                int32_t g2 = 0;
                int failed = 0;
                CallBack("result provider", "; the match is as it was before the close",
                         [&] { failed = provider(user_data, team1Id, team2Id, &g1, &g2); });
                // Zero means an answer was given; any other number is a failure and appears in the
                // message. The exception unwinds through the engine to Call, which reports
                // KESTRAVA_CALLBACK_FAILED.
                if (failed != 0)
                    throw CallbackFailed("the result provider could not answer (it returned " + std::to_string(failed) +
                                         "); the match is as it was before the close");
                // The goals are passed on unjudged. Whether they are in range is decided by the
                // engine, whose ProviderAnswerRefused has a handler of its own in Call.
                goals1 = g1;
                goals2 = g2;
            };
        match->engine.SetResultProvider(std::move(f));
        return KESTRAVA_OK;
    });
}

// Works like the effect hook; the line's length is passed along with it, so the host need not
// measure the text on each tick. A hook that throws makes the call that was running the match
// fail.
kestrava_status kestrava_set_tick_hook(kestrava_match* match, kestrava_tick_hook hook, void* user_data) {
    return Call(match, "kestrava_set_tick_hook", [&] {
        kestrava::TickHook f;
        if (hook)
            f = [hook, user_data](std::int64_t tick, const std::string& line) {
                CallBack("tick hook", "", [&] { hook(user_data, tick, line.c_str(), line.size()); });
            };
        match->engine.SetTickHook(std::move(f));
        return KESTRAVA_OK;
    });
}

// The header belongs to no match, so the call needs no handle and leaves its message with the
// thread. The catch is needed because building the text may allocate, and no Call or Reading
// stands around it.
kestrava_status kestrava_tick_log_header(char* buffer, size_t size, size_t* length) {
    try {
        return PutText(nullptr, "kestrava_tick_log_header", kestrava::TickLogHeader(), buffer, size, length);
    } catch (...) {
        return Fail(nullptr, KESTRAVA_NO_MEMORY, "kestrava_tick_log_header: out of memory");
    }
}

// One of the short readers that return a bare value. They have no status to give, so a null match
// answers 0 and stores no message, and a caller that must tell this from a real 0 has to test its
// handle.
int64_t kestrava_now(const kestrava_match* match) { return match ? match->engine.Now() : 0; }

// The target is an absolute match time in milliseconds, not a distance from now. Hooks and the
// provider may run inside this call, and what they throw comes back as its status.
kestrava_status kestrava_advance_to(kestrava_match* match, int64_t ms) {
    return Call(match, "kestrava_advance_to", [&] {
        match->engine.AdvanceTo(ms);
        return KESTRAVA_OK;
    });
}

kestrava_status kestrava_step(kestrava_match* match) {
    return Call(match, "kestrava_step", [&] {
        match->engine.Step();
        return KESTRAVA_OK;
    });
}

kestrava_status kestrava_advance_to_minute(kestrava_match* match, int32_t minute) {
    return Call(match, "kestrava_advance_to_minute", [&] {
        match->engine.AdvanceToMinute(minute);
        return KESTRAVA_OK;
    });
}

// A null result is allowed for a host that wants only the run itself. The struct is filled after
// the engine has returned, so a failed run leaves it as it was.
kestrava_status kestrava_run_to_end(kestrava_match* match, kestrava_result* result) {
    return Call(match, "kestrava_run_to_end", [&] {
        const kestrava::MatchResult r = match->engine.RunToEnd();
        if (result) Fill(result, r);
        return KESTRAVA_OK;
    });
}

// The minute is handed to the engine as it is; a refusal from there arrives as an exception and
// becomes a status in Call. The result is optional, as in kestrava_run_to_end.
kestrava_status kestrava_close_at(kestrava_match* match, int32_t minute, kestrava_result* result) {
    return Call(match, "kestrava_close_at", [&] {
        const kestrava::MatchResult r = match->engine.CloseAt(minute);
        if (result) Fill(result, r);
        return KESTRAVA_OK;
    });
}

// The range is tested before the cast, so the engine's function is given only numbers between the
// first and last known outcome; others get a fixed text. An outcome added after the last one means
// moving this upper bound.
const char* kestrava_input_outcome_text(int32_t outcome) {
    if (outcome < KESTRAVA_INPUT_TAKEN || outcome > KESTRAVA_INPUT_NOT_WATCHED) return "unknown outcome";
    return kestrava::InputOutcomeText(kestrava::InputOutcome(outcome));
}

// Two answers come back: the status for the call, and through outcome whether the match took the
// substitution. Check both, because a refused move is not an error here.
kestrava_status kestrava_substitute(kestrava_match* match, int32_t pitch_row, int32_t bench_row, int32_t* outcome) {
    return Call(match, "kestrava_substitute", [&] {
        return Outcome(match->engine.Apply(kestrava::Input::Substitute(pitch_row, bench_row)), outcome);
    });
}

kestrava_status kestrava_change_tactic(kestrava_match* match, int32_t tactic, int32_t* outcome) {
    return Call(match, "kestrava_change_tactic", [&] {
        return Outcome(match->engine.Apply(kestrava::Input::Play(kestrava::Tactic(tactic))), outcome);
    });
}

// Closes through the same input path as the other moves, so its answer is an outcome; the final
// score has to be read separately with kestrava_result_get.
kestrava_status kestrava_close(kestrava_match* match, int32_t* outcome) {
    return Call(match, "kestrava_close",
                [&] { return Outcome(match->engine.Apply(kestrava::Input::Close()), outcome); });
}

int32_t kestrava_phase(const kestrava_match* match) { return match ? int32_t(match->engine.CurrentPhase()) : 0; }

int32_t kestrava_minute(const kestrava_match* match) { return match ? match->engine.Minute() : 0; }

int32_t kestrava_goals(const kestrava_match* match, int32_t team) { return match ? match->engine.Goals(team) : 0; }

// A match without a banner gives an empty text with KESTRAVA_OK and length 0, which still needs a
// buffer of one byte. It avoids Call on purpose of its readers: a callback may ask for the banner
// while the match is running.
kestrava_status kestrava_banner(const kestrava_match* match, char* buffer, size_t size, size_t* length) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_banner: the match is NULL");
    try {
        return PutText(match, "kestrava_banner", match->engine.Banner().value_or(std::string()), buffer, size, length);
    } catch (...) {
        return Fail(match, KESTRAVA_NO_MEMORY, "kestrava_banner: out of memory");
    }
}

// Can be called from a callback, and needs two calls when the number of events is unknown: one for
// the count, one for the entries. The count may have grown if the match was advanced between them.
kestrava_status kestrava_events(const kestrava_match* match, kestrava_event* events, size_t capacity, size_t* count) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_events: the match is NULL");
    try {
        return PutList(match, "kestrava_events", match->engine.Events(), events, capacity, count,
                       [](const kestrava::Event& e) {
                           // Starting from a zeroed struct gives a member not assigned below a
                           // defined value of 0.
                           kestrava_event c{};
                           c.kind = int32_t(e.kind);
                           c.minute = e.minute;
                           c.tick = e.tick;
                           c.time_ms = e.timeMs;
                           c.team = e.team;
                           c.player = e.player;
                           c.player_team = e.playerTeam;
                           c.penalty = e.penalty;
                           c.off = e.off;
                           c.on = e.on;
                           c.tactic = e.tactic;
                           c.goals1 = e.goals1;
                           c.goals2 = e.goals2;
                           return c;
                       });
    } catch (...) {
        return Fail(match, KESTRAVA_NO_MEMORY, "kestrava_events: out of memory");
    }
}

// Takes the raw number and leaves unknown kinds to EventKindKey; there is no range test on this
// side.
const char* kestrava_event_kind_key(int32_t kind) { return kestrava::EventKindKey(kestrava::EventKind(kind)); }

// Index 0 of each pair is team 1 and index 1 is team 2. The statistics are taken once as a copy,
// so all the numbers belong to the same moment of the match.
kestrava_status kestrava_statistics_get(const kestrava_match* match, kestrava_statistics* statistics) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_statistics_get: the match is NULL");
    if (!statistics) return Fail(match, KESTRAVA_INVALID_ARGUMENT, "kestrava_statistics_get: statistics is NULL");
    const kestrava::MatchStatistics s = match->engine.Statistics();
    for (int k = 0; k < 2; ++k) {
        statistics->goals[k] = s.goals[k];
        statistics->penalties[k] = s.penalties[k];
        statistics->penalty_goals[k] = s.penaltyGoals[k];
        statistics->shots[k] = s.shots[k];
        statistics->free_kicks[k] = s.freeKicks[k];
        statistics->corners[k] = s.corners[k];
        statistics->possession_minutes[k] = s.possessionMinutes[k];
    }
    statistics->minutes = s.minutes;
    // Clears the message by hand, since this reader uses neither Call nor PutText and an older
    // failure would otherwise seem to belong to it.
    match->error.clear();
    return KESTRAVA_OK;
}

// Reads the result without moving the match, so it may be asked before the close; the closed field
// tells whether the match has been closed.
kestrava_status kestrava_result_get(const kestrava_match* match, kestrava_result* result) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_result_get: the match is NULL");
    if (!result) return Fail(match, KESTRAVA_INVALID_ARGUMENT, "kestrava_result_get: result is NULL");
    Fill(result, match->engine.Result());
    match->error.clear();
    return KESTRAVA_OK;
}

// The buffer is described and checked by Buffer before the engine draws, so a refused one is not
// written to.
kestrava_status kestrava_draw_entities(const kestrava_match* match, uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t stride) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_draw_entities: the match is NULL");
    try {
        match->engine.DrawEntities(Buffer(pixels, width, height, stride));
    } catch (const std::invalid_argument& e) {
        return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string("kestrava_draw_entities: ") + e.what());
    }
    match->error.clear();
    return KESTRAVA_OK;
}

// Draws the bare pitch, which needs no match; its messages therefore go to the thread. A host can
// draw it once, keep it as a background and put the entities of each frame on a copy.
kestrava_status kestrava_draw_pitch(uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
    try {
        const kestrava::PixelBuffer b = Buffer(pixels, width, height, stride);
        kestrava::DrawPitch(kestrava::PixelBuffer{b.pixels, b.width, b.height, b.stride});
    } catch (const std::invalid_argument& e) {
        return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, std::string("kestrava_draw_pitch: ") + e.what());
    } catch (...) {
        return Fail(nullptr, KESTRAVA_NO_MEMORY, "kestrava_draw_pitch: out of memory");
    }
    return KESTRAVA_OK;
}

// Although it changes nothing in the match, it goes through Call and so is refused from a
// callback, unlike the banner or the events. A size query comes back as KESTRAVA_BUFFER_TOO_SMALL,
// with PutText's message kept on the handle.
kestrava_status kestrava_match_file(const kestrava_match* match, char* buffer, size_t size, size_t* length) {
    return Call(match, "kestrava_match_file", [&] {
        return PutText(match, "kestrava_match_file", match->engine.ToMatchFile(), buffer, size, length);
    });
}

// Reads exactly length bytes, so the text needs no NUL at its end. The place for the match is
// tested first and cleared, before the text is looked at, so a null text leaves no old handle
// behind either.
kestrava_status kestrava_match_from_file(const char* text, size_t length, kestrava_match** match) {
    if (!match)
        return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_match_from_file: the place for the match is NULL");
    *match = nullptr;
    // A null text with length 0 counts as an empty file and goes on to the reader, which gives the
    // verdict on it.
    if (!text && length > 0)
        return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_match_from_file: the text is NULL");
    // Bad arguments have already returned above with their own status. An invalid argument coming
    // out of Make can therefore only be the reader's, which is what makes the translation at the
    // end correct.
    const kestrava_status status = Make(match, "kestrava_match_from_file", [&] {
        return kestrava::MatchEngine::FromMatchFile(std::string_view(text ? text : "", length));
    });
    // The reader's verdict is the file's fault, not an argument's.
    return status == KESTRAVA_INVALID_ARGUMENT ? KESTRAVA_BAD_MATCH_FILE : status;
}

// Uses the same count-then-fill steps as the events, and is likewise open to callbacks.
kestrava_status kestrava_moments(const kestrava_match* match, kestrava_moment* moments, size_t capacity,
                                 size_t* count) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_moments: the match is NULL");
    try {
        return PutList(match, "kestrava_moments", match->engine.Moments(), moments, capacity, count,
                       [](const kestrava::KeyMoment& k) {
                           kestrava_moment c{};
                           c.kind = int32_t(k.kind);
                           c.minute = k.minute;
                           c.tick = k.tick;
                           c.time_ms = k.timeMs;
                           c.team = k.team;
                           return c;
                       });
    } catch (...) {
        return Fail(match, KESTRAVA_NO_MEMORY, "kestrava_moments: out of memory");
    }
}

// Gives a new, separate match standing at the asked time; the one passed in is const and keeps its
// own place. The caller owns the new handle and must free it.
kestrava_status kestrava_match_at(const kestrava_match* match, int64_t ms, kestrava_match** at) {
    if (at) *at = nullptr;
    if (match && match->depth > 0)
        return Fail(nullptr, KESTRAVA_REENTERED, "kestrava_match_at: called from the match's own callback");
    // Failures are stored for the thread, not on the match. The depth is raised within the
    // function and not before Make, because a null match has to be ruled out first.
    return Make(at, "kestrava_match_at", [&] {
        if (!match) throw std::invalid_argument("the match is NULL");
        // The look back plays a copy of the match with its callbacks: a call in progress.
        const InProgress inProgress(match);
        return match->engine.At(ms);
    });
}

}  // extern "C"

// ---- Squads and every player's figures ---------------------------------------------------------

namespace kestrava::capi {
namespace {

// The status is the same for each cause, even when memory ran out, so the message is what tells
// them apart. If storing the message fails as well, the status alone remains.
kestrava_status SquadsFail(kestrava_squads* squads, const std::string& message) {
    try {
        squads->error = message;
    } catch (...) {
    }
    return KESTRAVA_INVALID_ARGUMENT;
}

// A reading call: answered from the match's own callbacks too; what it throws becomes a status.
template <class F>
kestrava_status Reading(const kestrava_match* match, const char* name, F&& f) {
    // There is no depth test here, which is what allows a callback to read the match that is
    // calling it. Success does not clear the message either: PutText, PutList or the function
    // itself has to do that.
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": the match is NULL");
    try {
        return f();
    } catch (const std::invalid_argument& e) {
        return Fail(match, KESTRAVA_INVALID_ARGUMENT, std::string(name) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        return Fail(match, KESTRAVA_NO_MEMORY, std::string(name) + ": out of memory");
    } catch (const std::exception& e) {
        return Fail(match, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": " + e.what());
    } catch (...) {
        return Fail(match, KESTRAVA_INTERNAL_ERROR, std::string(name) + ": an unknown exception");
    }
}

// Makes copies, so the squads handle may be changed, used for another match or freed once the
// match exists. An unset team is passed on as unset.
kestrava::Squads SquadsOf(const kestrava_squads& s) {
    kestrava::Squads out;
    out.team1 = s.team[0];
    out.team2 = s.team[1];
    return out;
}

}  // namespace
}  // namespace kestrava::capi

// The nothrow form returns NULL when memory runs out, so no exception reaches a C caller; the host
// has to test the pointer.
kestrava_squads* kestrava_squads_new(void) { return new (std::nothrow) kestrava_squads(); }

void kestrava_squads_free(kestrava_squads* squads) { delete squads; }

// The returned text lives in the handle and changes with its next failing or succeeding call. A
// null handle gives an empty text and does not fall back to the thread's message, because squads
// calls do not write there.
const char* kestrava_squads_error_message(const kestrava_squads* squads) { return squads ? squads->error.c_str() : ""; }

// Naming a team also creates it, which makes it count in the check and in a new match even without
// any players. Calling it again replaces the name and keeps the players.
kestrava_status kestrava_squads_set_name(kestrava_squads* squads, int32_t team, const char* name) {
    if (!squads) return KESTRAVA_INVALID_ARGUMENT;
    if (team != 1 && team != 2)
        return SquadsFail(squads, "kestrava_squads_set_name: there are teams 1 and 2, not " + std::to_string(team));
    if (!name) return SquadsFail(squads, "kestrava_squads_set_name: the name is NULL");
    try {
        auto& t = squads->team[team - 1];
        if (!t) t.emplace();
        t->name = name;
    } catch (...) {
        return SquadsFail(squads, "kestrava_squads_set_name: out of memory");
    }
    squads->error.clear();
    return KESTRAVA_OK;
}

// Appends one player, so the order of calls sets the order of the pitch and bench lists. The
// number and the rating values are stored as given, and a squad may be incomplete in between;
// judging the whole team is left to kestrava_squads_check.
kestrava_status kestrava_squads_add_player(kestrava_squads* squads, int32_t team, int32_t list, int64_t id,
                                           const char* name, int32_t number, const int32_t* ratings,
                                           size_t rating_count) {
    if (!squads) return KESTRAVA_INVALID_ARGUMENT;
    const std::string call = "kestrava_squads_add_player: ";
    if (team != 1 && team != 2)
        return SquadsFail(squads, call + "there are teams 1 and 2, not " + std::to_string(team));
    if (list != KESTRAVA_SQUAD_PITCH && list != KESTRAVA_SQUAD_BENCH)
        return SquadsFail(squads, call + "list " + std::to_string(list) +
                                      " is neither KESTRAVA_SQUAD_PITCH (0) nor KESTRAVA_SQUAD_BENCH (1)");
    if (!name) return SquadsFail(squads, call + "the name is NULL");
    if (!ratings && rating_count > 0) return SquadsFail(squads, call + "the ratings are NULL");
    try {
        kestrava::Player p;
        p.id = id;
        p.name = name;
        p.number = number;
        // The position in this table is the meaning of a rating's index: 0 is pace and 6 is
        // goalkeeping. If KESTRAVA_RATING_COUNT grows, a pointer has to be added here, or the new
        // slots would be null and the loop below would write through them.
        int* fields[KESTRAVA_RATING_COUNT] = {&p.ratings.pace,       &p.ratings.ballControl, &p.ratings.passing,
                                              &p.ratings.shooting,   &p.ratings.tackling,    &p.ratings.discipline,
                                              &p.ratings.goalkeeping};
        // Stops at the shorter of the two lengths. With 3 ratings only pace, ball control and
        // passing are set, and the others keep the values a fresh Player starts with.
        for (std::size_t k = 0; k < rating_count && k < std::size_t(KESTRAVA_RATING_COUNT); ++k)
            *fields[k] = ratings[k];
        // A caller may send more ratings than are known here, as long as each extra one is exactly
        // 50. With 9 ratings, indexes 7 and 8 are tested; a 60 at index 8 refuses the player, so a
        // value that would have no effect is not dropped in silence.
        for (std::size_t k = KESTRAVA_RATING_COUNT; k < rating_count; ++k)
            if (ratings[k] != 50)
                return SquadsFail(squads, call + "rating " + std::to_string(k) + " is none this library knows (0.." +
                                              std::to_string(KESTRAVA_RATING_COUNT - 1) + ")");
        // The team is created only after all the tests, so a refused player does not leave behind
        // an empty team that the check would then look at.
        auto& t = squads->team[team - 1];
        if (!t) t.emplace();
        (list == KESTRAVA_SQUAD_PITCH ? t->pitch : t->bench).push_back(std::move(p));
    } catch (...) {
        return SquadsFail(squads, call + "out of memory");
    }
    squads->error.clear();
    return KESTRAVA_OK;
}

// Looks at team 1 before team 2 and reports the first problem only, so a host mends one and calls
// again until it gets KESTRAVA_OK. The three places are optional and start at 0, which is what
// they hold when nothing is wrong.
kestrava_status kestrava_squads_check(kestrava_squads* squads, int32_t* team, int32_t* part, int32_t* row) {
    if (!squads) return KESTRAVA_INVALID_ARGUMENT;
    if (team) *team = 0;
    if (part) *part = 0;
    if (row) *row = 0;
    try {
        for (int k = 1; k <= 2; ++k) {
            // An unset team is no fault.
            if (!squads->team[k - 1]) continue;
            if (const auto issue = kestrava::SquadFault(*squads->team[k - 1], k)) {
                if (team) *team = issue->team;
                if (part) *part = int32_t(issue->part);
                if (row) *row = issue->row;
                return SquadsFail(squads, issue->message);
            }
        }
    } catch (...) {
        return SquadsFail(squads, "kestrava_squads_check: out of memory");
    }
    squads->error.clear();
    return KESTRAVA_OK;
}

// Requires squads; a host without any uses kestrava_match_new, or
// kestrava_match_new_for_user_team, which accepts NULL for them.
kestrava_status kestrava_match_new_with_squads(const kestrava_host_values* values, uint64_t seed,
                                               const kestrava_squads* squads, kestrava_match** match) {
    return Make(match, "kestrava_match_new_with_squads", [&] {
        if (!values) throw std::invalid_argument("the host values are NULL");
        if (!squads) throw std::invalid_argument("the squads are NULL");
        return kestrava::MatchEngine(ValuesOf(*values), seed, SquadsOf(*squads));
    });
}

// Hands over the engine's list as plain integers, in the engine's order, with the same size query
// as the other lists.
kestrava_status kestrava_event_entities(const kestrava_match* match, int32_t* entities, size_t capacity,
                                        size_t* count) {
    if (!match) return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_event_entities: the match is NULL");
    try {
        return PutList(match, "kestrava_event_entities", match->engine.EventEntities(), entities, capacity, count,
                       [](int entity) { return int32_t(entity); });
    } catch (...) {
        return Fail(match, KESTRAVA_NO_MEMORY, "kestrava_event_entities: out of memory");
    }
}

// Works on numbers the host already holds, so no match is needed. Only the possession minutes and
// the total are carried back into the C++ type; the other statistics stay at their defaults. The
// array must have room for two numbers, team 1 first.
kestrava_status kestrava_possession_percent(const kestrava_statistics* statistics, int32_t percent[2]) {
    if (!statistics || !percent)
        return Fail(nullptr, KESTRAVA_INVALID_ARGUMENT, "kestrava_possession_percent: the statistics or the array is NULL");
    kestrava::MatchStatistics s;
    for (int k = 0; k < 2; ++k) s.possessionMinutes[k] = statistics->possession_minutes[k];
    s.minutes = statistics->minutes;
    for (int team = 1; team <= 2; ++team) percent[team - 1] = kestrava::PossessionPercent(s, team);
    return KESTRAVA_OK;
}

// The fullest of the constructors: it also names the user's team. Null squads become an empty set,
// so neither team is given one.
kestrava_status kestrava_match_new_for_user_team(const kestrava_host_values* values, uint64_t seed,
                                                 const kestrava_squads* squads, int32_t user_team,
                                                 kestrava_match** match) {
    return Make(match, "kestrava_match_new_for_user_team", [&] {
        if (!values) throw std::invalid_argument("the host values are NULL");
        return kestrava::MatchEngine(ValuesOf(*values), seed, squads ? SquadsOf(*squads) : kestrava::Squads{},
                                     int(user_team));
    });
}

int32_t kestrava_user_team(const kestrava_match* match) { return match ? match->engine.UserTeam() : 0; }

// Goes through Reading, so a team the engine refuses with std::invalid_argument becomes a status.
// A player's position in the list is also the member number that kestrava_player_name expects.
kestrava_status kestrava_player_figures_get(const kestrava_match* match, int32_t team, kestrava_player_figures* figures,
                                            size_t capacity, size_t* count) {
    return Reading(match, "kestrava_player_figures_get", [&] {
        return PutList(match, "kestrava_player_figures_get", match->engine.Players(team), figures, capacity, count,
                       [](const kestrava::PlayerStatistics& p) {
                           kestrava_player_figures c{};
                           c.id = p.id;
                           c.team = p.team;
                           c.member = p.member;
                           c.number = p.number;
                           c.on_pitch = p.onPitch ? 1 : 0;
                           c.goals = p.goals;
                           c.own_goals = p.ownGoals;
                           c.shots = p.shots;
                           c.fouls_committed = p.foulsCommitted;
                           c.fouls_suffered = p.foulsSuffered;
                           c.free_kicks = p.freeKicks;
                           c.penalties = p.penalties;
                           c.corners = p.corners;
                           c.touches = p.touches;
                           c.minutes = p.minutes;
                           c.substituted_on = p.substitutedOn;
                           c.substituted_off = p.substitutedOff;
                           c.distance_pixels = p.distancePixels;
                           c.distance_metres = p.distanceMetres;
                           return c;
                       });
    });
}

kestrava_status kestrava_commentary(const kestrava_match* match, size_t first_line, kestrava_commentary_line* lines,
                                    size_t capacity, size_t* count) {
    return Reading(match, "kestrava_commentary", [&] {
        return PutList(match, "kestrava_commentary", match->engine.Commentary(first_line), lines, capacity, count,
                       [](const kestrava::CommentaryLine& l) {
                           kestrava_commentary_line c{};
                           c.minute = l.minute;
                           c.milestone = l.milestone ? 1 : 0;
                           c.event = int32_t(l.event);
                           // A milestone has no event kind, so it gets -1, which keeps it apart
                           // from a line whose kind is a real code.
                           c.kind = l.milestone ? -1 : int32_t(l.kind);
                           return c;
                       });
    });
}

// The line structs carry no text, because its length varies; it is fetched here one line at a
// time, by the same 0-based number.
kestrava_status kestrava_commentary_text(const kestrava_match* match, size_t line, char* buffer, size_t size,
                                         size_t* length) {
    return Reading(match, "kestrava_commentary_text", [&] {
        const std::vector<kestrava::CommentaryLine> from = match->engine.Commentary(line);
        // Asking for the commentary from this line on gives an empty list exactly when the line
        // lies past the end. The full commentary is requested a second time only to name its size
        // in the message.
        if (from.empty())
            throw std::invalid_argument("the commentary has " + std::to_string(match->engine.Commentary().size()) +
                                        " lines (0-based), not line " + std::to_string(line));
        return PutText(match, "kestrava_commentary_text", from.front().text, buffer, size, length);
    });
}

kestrava_status kestrava_player_name(const kestrava_match* match, int32_t team, int32_t member, char* buffer,
                                     size_t size, size_t* length) {
    return Reading(match, "kestrava_player_name", [&] {
        const std::vector<kestrava::PlayerStatistics> players = match->engine.Players(team);
        // The sign is tested first, because a negative member turned into an unsigned size would
        // become a huge number.
        if (member < 0 || std::size_t(member) >= players.size())
            throw std::invalid_argument("team " + std::to_string(team) + " has members 0.." +
                                        std::to_string(players.size() - 1) + ", not " + std::to_string(member));
        return PutText(match, "kestrava_player_name", players[std::size_t(member)].name, buffer, size, length);
    });
}

// The form for a host that manages either team: the team is an argument here, while
// kestrava_substitute leaves it to the engine.
kestrava_status kestrava_substitute_for(kestrava_match* match, int32_t team, int32_t pitch_row, int32_t bench_row,
                                        int32_t* outcome) {
    return Call(match, "kestrava_substitute_for",
                [&] { return Outcome(match->engine.Substitute(team, pitch_row, bench_row), outcome); });
}

kestrava_status kestrava_change_tactic_for(kestrava_match* match, int32_t team, int32_t tactic, int32_t* outcome) {
    return Call(match, "kestrava_change_tactic_for", [&] {
        // The number is tested before it is cast, so that only a named tactic reaches the engine.
        // A bad one is an invalid argument and leaves the outcome unwritten.
        if (tactic < KESTRAVA_STORM || tactic > KESTRAVA_FORTRESS)
            throw std::invalid_argument("tactic " + std::to_string(tactic) + " is not a tactic (0..3)");
        return Outcome(match->engine.PlayTactic(team, kestrava::Tactic(tactic)), outcome);
    });
}

// Lists where the members of one team stand at present; the member and id fields let a host match
// a place with the player's figures.
kestrava_status kestrava_team_sheet(const kestrava_match* match, int32_t team, kestrava_sheet_place* places,
                                    size_t capacity, size_t* count) {
    return Reading(match, "kestrava_team_sheet", [&] {
        return PutList(match, "kestrava_team_sheet", match->engine.Lineup(team), places, capacity, count,
                       [](const kestrava::LineupPlace& p) {
                           kestrava_sheet_place c{};
                           c.id = p.id;
                           c.place = int32_t(p.where);
                           c.row = p.row;
                           c.member = p.member;
                           c.number = p.number;
                           return c;
                       });
    });
}

// The codes are the engine's own.
static_assert(KESTRAVA_ME_START == kestrava::meStart && KESTRAVA_ME_PLAY == kestrava::mePlay &&
              KESTRAVA_ME_GOAL == kestrava::meGoal && KESTRAVA_ME_FREE_KICK_TO_2 == kestrava::meFreeKickTo2 &&
              KESTRAVA_ME_FREE_KICK_TO_1 == kestrava::meFreeKickTo1 && KESTRAVA_ME_PENALTY_TO_2 == kestrava::mePenaltyTo2 &&
              KESTRAVA_ME_PENALTY_TO_1 == kestrava::mePenaltyTo1 && KESTRAVA_ME_SUBSTITUTION == kestrava::meSubstitution &&
              KESTRAVA_ME_CORNER_TO_1 == kestrava::meCornerTo1 && KESTRAVA_ME_CORNER_TO_2 == kestrava::meCornerTo2 &&
              KESTRAVA_ME_GOAL_KICK_TO_2 == kestrava::meGoalKickTo2 && KESTRAVA_ME_GOAL_KICK_TO_1 == kestrava::meGoalKickTo1 &&
              KESTRAVA_ME_EXTRA_TIME == kestrava::meExtraTime && KESTRAVA_ME_WALK_ON == kestrava::meWalkOn &&
              KESTRAVA_ME_WALK_OFF == kestrava::meWalkOff && KESTRAVA_ME_FINISH == kestrava::meFinish &&
              KESTRAVA_ME_ENDED == kestrava::meEnded && KESTRAVA_ME_WAIT_WALK == kestrava::meWaitWalk);
// These codes are compared one by one, not just by the last, since kestrava_state_get passes the
// event and phase on as bare numbers without translating them.
static_assert(KESTRAVA_PP_OPEN == kestrava::ppOpen && KESTRAVA_PP_PENALTY_1 == kestrava::ppPenalty1 &&
              KESTRAVA_PP_PENALTY_2 == kestrava::ppPenalty2 && KESTRAVA_PP_FREE_KICK_2_NEAR == kestrava::ppFreeKick2Near &&
              KESTRAVA_PP_FREE_KICK_2 == kestrava::ppFreeKick2 && KESTRAVA_PP_FREE_KICK_1_NEAR == kestrava::ppFreeKick1Near &&
              KESTRAVA_PP_FREE_KICK_1 == kestrava::ppFreeKick1 && KESTRAVA_PP_SUB_WALK_OUT == kestrava::ppSubWalkOut &&
              KESTRAVA_PP_SUB_WALK_BACK == kestrava::ppSubWalkBack && KESTRAVA_PP_WALK_ON == kestrava::ppWalkOn &&
              KESTRAVA_PP_WALK_OFF == kestrava::ppWalkOff);
// The loop in kestrava_state_get counts to the C constant while it indexes the engine's array, so
// the two sizes must be equal.
static_assert(KESTRAVA_ENTITIES == kestrava::EntityCount && KESTRAVA_BALL == kestrava::BallIndex);

// A callback may call this, for instance to read the positions at each tick. The struct is built
// in a local and copied in one step at the end, so a failure leaves the caller's struct as it was.
kestrava_status kestrava_state_get(const kestrava_match* match, kestrava_state* state) {
    return Reading(match, "kestrava_state_get", [&] {
        if (!state) throw std::invalid_argument("state is NULL");
        const kestrava::MatchState s = match->engine.CurrentState();
        kestrava_state c{};
        c.tick = s.tick;
        c.match_event = s.matchEvent;
        c.play_phase = s.playPhase;
        c.ball_holder = s.ballHolder;
        c.minute = s.minute;
        for (int k = 0; k < KESTRAVA_ENTITIES; ++k) {
            const kestrava::EntityState& e = s.entities[k];
            // Filled by position, so the order has to follow the members of the C struct; the last
            // 0 sets its final member explicitly.
            c.entity[k] = {e.x, e.y, e.vx, e.vy, e.hasBall ? 1 : 0, 0};
        }
        *state = c;
        // Reading does not clear the message, and no PutText or PutList is involved here, so it is
        // done by hand.
        match->error.clear();
        return KESTRAVA_OK;
    });
}
// ---- Chances from the match's futures ----------------------------------------------------------

namespace {

// Builds the answer in a local struct and copies it at the end, so the caller does not see a
// half-filled one. The zeroed start also gives score_count its 0, from which the loop counts.
void PutChances(const kestrava::FutureChances& c, kestrava_chances* out) {
    kestrava_chances r{};
    r.futures = c.futures;
    r.minute = c.minute;
    r.time_ms = c.timeMs;
    r.goals1 = c.goals1;
    r.goals2 = c.goals2;
    r.cup = c.cup ? 1 : 0;
    r.team1_wins = c.team1Wins;
    r.draw = c.draw;
    r.team2_wins = c.team2Wins;
    r.team1_through = c.team1Through;
    r.team2_through = c.team2Through;
    r.decided_on_closing = c.decidedOnClosing;
    r.extra_time = c.extraTime;
    r.expected_goals1 = c.expectedGoals1;
    r.expected_goals2 = c.expectedGoals2;
    for (const kestrava::ScoreChance& s : c.scores) {
        // The C array has a fixed size, so scores beyond it are dropped in the order the engine
        // lists them. The shares kept may then add up to less than the whole.
        if (r.score_count == KESTRAVA_CHANCES_SCORES) break;
        kestrava_score_chance& to = r.scores[r.score_count++];
        to.goals1 = s.goals1;
        to.goals2 = s.goals2;
        to.futures = s.futures;
        to.share = s.share;
    }
    *out = r;
}

// Shared by the two what-if calls, which differ only in the move. Call keeps callbacks out, and
// the match is const, so the move is tried without being made in the match itself.
kestrava_status WhatIf(const kestrava_match* match, const char* name, const kestrava::Input& move, int32_t futures,
                       int32_t threads, int32_t* outcome, kestrava_chances* without, kestrava_chances* with) {
    return Call(match, name, [&] {
        // Both places are needed, since the point is to compare them; only the outcome may be
        // null. The test comes before the engine's work, which plays many futures and may take
        // long.
        if (!without || !with) throw std::invalid_argument("the place for the chances is NULL");
        const kestrava::WhatIfChances w = match->engine.WhatIf(move, futures, threads);
        // Both answers are written after the engine has finished, so a failed call leaves neither
        // changed.
        PutChances(w.without, without);
        PutChances(w.with, with);
        return Outcome(w.outcome, outcome);
    });
}

}  // namespace

extern "C" {

// Goes through Call although the match is const, so a callback cannot start it from within a
// running match. How the futures are shared among the threads is left to the engine.
kestrava_status kestrava_chances_get(const kestrava_match* match, int32_t futures, int32_t threads,
                                     kestrava_chances* chances) {
    return Call(match, "kestrava_chances_get", [&] {
        if (!chances) throw std::invalid_argument("the place for the chances is NULL");
        PutChances(match->engine.Chances(futures, threads), chances);
        return KESTRAVA_OK;
    });
}

// The tactic is cast without a range test here, so the engine is the one to judge the number. With
// KESTRAVA_OK, look at the outcome before comparing the two sets of chances.
kestrava_status kestrava_what_if_tactic(const kestrava_match* match, int32_t tactic, int32_t futures,
                                        int32_t threads, int32_t* outcome, kestrava_chances* without,
                                        kestrava_chances* with) {
    return WhatIf(match, "kestrava_what_if_tactic", kestrava::Input::Play(kestrava::Tactic(tactic)), futures,
                  threads, outcome, without, with);
}

// Has no team argument, like kestrava_substitute, whose input it builds in the same way.
kestrava_status kestrava_what_if_substitution(const kestrava_match* match, int32_t pitch_row, int32_t bench_row,
                                              int32_t futures, int32_t threads, int32_t* outcome,
                                              kestrava_chances* without, kestrava_chances* with) {
    return WhatIf(match, "kestrava_what_if_substitution", kestrava::Input::Substitute(pitch_row, bench_row),
                  futures, threads, outcome, without, with);
}

}  // extern "C"
