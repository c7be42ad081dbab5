// The C interface's callbacks where a host's code can do the unexpected: a provider that
// drives, frees or looks back at its own match while that match is being looked back at, a
// look back past a close whose provider now answers otherwise or fails, and callbacks (effect
// hook, tick hook, provider) that throw whatever they like.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Handle {
    kestrava_match* m = nullptr;
    ~Handle() { kestrava_match_free(m); }
};

kestrava_host_values Values() {
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    return v;
}

kestrava_result ResultOf(const kestrava_match* m) {
    kestrava_result r{};
    EXPECT_EQ(kestrava_result_get(m, &r), KESTRAVA_OK);
    return r;
}

// A provider whose answer the test changes, and which can be told to try something on the
// match it belongs to when it is asked.
struct Provider {
    enum class Try { Nothing, Drive, Free, LookBack };
    kestrava_match* own = nullptr;
    Try attempt = Try::Nothing;
    int32_t goals1 = 2;
    int32_t goals2 = 0;
    int failWith = 0;
    int calls = 0;
    std::vector<kestrava_status> statuses;  // of the calls it made on its own match
};

int Answer(void* user, int32_t, int32_t, int32_t* g1, int32_t* g2) {
    Provider* p = static_cast<Provider*>(user);
    ++p->calls;
    switch (p->attempt) {
    case Provider::Try::Nothing: break;
    case Provider::Try::Drive:
        p->statuses.push_back(kestrava_step(p->own));
        p->statuses.push_back(kestrava_advance_to(p->own, kestrava_now(p->own) + 1000));
        p->statuses.push_back(kestrava_substitute(p->own, 3, 1, nullptr));
        break;
    case Provider::Try::Free: kestrava_match_free(p->own); break;
    case Provider::Try::LookBack: {
        kestrava_match* inner = nullptr;
        p->statuses.push_back(kestrava_match_at(p->own, 1000, &inner));
        p->statuses.push_back(kestrava_match_copy(p->own, &inner));
        kestrava_match_free(inner);
        break;
    }
    }
    *g1 = p->goals1;
    *g2 = p->goals2;
    return p->failWith;
}

// A league match of seed 7 closed by the user at 30 s (the provider answers for the minutes
// not played), then left standing to 40 s.
void ClosedAtThirtySeconds(Handle& h, Provider& p) {
    kestrava_host_values v = Values();
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    p.own = h.m;
    ASSERT_EQ(kestrava_set_result_provider(h.m, Answer, &p), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(h.m, 30'000), KESTRAVA_OK);
    ASSERT_EQ(kestrava_close(h.m, nullptr), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(h.m, 40'000), KESTRAVA_OK);
    ASSERT_EQ(p.calls, 1);
}

TEST(CInterfaceCallbacks, ALookBackIsACallInProgressOnTheMatchLookedAt) {
    const struct {
        const char* name;
        Provider::Try attempt;
    } cases[] = {
        {"drive it", Provider::Try::Drive},
        {"free it", Provider::Try::Free},
        {"look back at it again", Provider::Try::LookBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Handle h;
        Provider p;
        ClosedAtThirtySeconds(h, p);
        p.attempt = c.attempt;
        Handle at;
        ASSERT_EQ(kestrava_match_at(h.m, 35'000, &at.m), KESTRAVA_OK) << kestrava_error_message(nullptr);
        // Whatever the provider was asked during the look back, nothing it tried went through.
        for (kestrava_status s : p.statuses) EXPECT_EQ(s, KESTRAVA_REENTERED);
        EXPECT_EQ(kestrava_phase(at.m), KESTRAVA_PHASE_CLOSED);
        EXPECT_EQ(kestrava_now(at.m), 35'000);
        // The original is where it was, still the host's to drive and to free.
        EXPECT_EQ(kestrava_now(h.m), 40'000);
        p.attempt = Provider::Try::Nothing;
        EXPECT_EQ(kestrava_step(h.m), KESTRAVA_OK) << kestrava_error_message(h.m);
        EXPECT_EQ(kestrava_now(h.m), 40'050);
    }
}

TEST(CInterfaceCallbacks, ALookBackPastACloseShowsTheAnswerTheProviderGaveThen) {
    Handle h;
    Provider p;
    ClosedAtThirtySeconds(h, p);
    const kestrava_result closed = ResultOf(h.m);
    ASSERT_EQ(closed.closed, 1);
    ASSERT_EQ(closed.final_goals1, 2) << "0:0 at 30 s, raised to the provider's 2:0";

    const struct {
        const char* name;
        int32_t goals1, goals2;
        int failWith;
    } nows[] = {
        {"the provider answers otherwise now", 0, 5, 0},
        {"the provider fails now", 0, 0, 3},
    };
    for (const auto& now : nows) {
        SCOPED_TRACE(now.name);
        p.goals1 = now.goals1;
        p.goals2 = now.goals2;
        p.failWith = now.failWith;
        Handle at;
        ASSERT_EQ(kestrava_match_at(h.m, 30'500, &at.m), KESTRAVA_OK) << kestrava_error_message(nullptr);
        const kestrava_result atClose = ResultOf(at.m);
        EXPECT_EQ(std::memcmp(&atClose, &closed, sizeof atClose), 0);
        // A copy carries the answer with it, and so does a match looked back at.
        Handle copy;
        ASSERT_EQ(kestrava_match_copy(h.m, &copy.m), KESTRAVA_OK);
        Handle back;
        ASSERT_EQ(kestrava_match_at(copy.m, 32'000, &back.m), KESTRAVA_OK) << kestrava_error_message(nullptr);
        Handle backAgain;
        ASSERT_EQ(kestrava_match_at(back.m, 31'000, &backAgain.m), KESTRAVA_OK) << kestrava_error_message(nullptr);
        const kestrava_result seen = ResultOf(backAgain.m);
        EXPECT_EQ(std::memcmp(&seen, &closed, sizeof seen), 0);
        EXPECT_EQ(p.calls, 1) << "a look back asks the provider nothing";
    }

    // Before the close the match looked at is open: it plays on alone, and its own close asks
    // the provider as it answers now.
    p.goals1 = 0;
    p.goals2 = 5;
    p.failWith = 0;
    Handle before;
    ASSERT_EQ(kestrava_match_at(h.m, 20'000, &before.m), KESTRAVA_OK);
    EXPECT_EQ(kestrava_phase(before.m), KESTRAVA_PHASE_PLAY);
    ASSERT_EQ(kestrava_close(before.m, nullptr), KESTRAVA_OK);
    EXPECT_EQ(ResultOf(before.m).final_goals2, 5);
    EXPECT_EQ(p.calls, 2);
}

// A copy or a look back refused from the match's own callback leaves no match behind, as any
// call that fails to make one; and a reading call that succeeds leaves no message of an earlier
// failure behind.
struct Refusals {
    kestrava_match* own = nullptr;
    std::vector<kestrava_status> statuses;
    std::vector<kestrava_match*> left;
};
void CopyFromInside(void* user, const char* name) {
    Refusals* r = static_cast<Refusals*>(user);
    if (std::strcmp(name, "Goal") != 0) return;
    kestrava_match* sentinel = reinterpret_cast<kestrava_match*>(r);
    kestrava_match* copy = sentinel;
    r->statuses.push_back(kestrava_match_copy(r->own, &copy));
    r->left.push_back(copy);
    kestrava_match* at = sentinel;
    r->statuses.push_back(kestrava_match_at(r->own, 0, &at));
    r->left.push_back(at);
}

TEST(CInterfaceCallbacks, ARefusedCopyLeavesNoMatchAndASuccessLeavesNoMessage) {
    kestrava_host_values v = Values();
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    Refusals r;
    r.own = h.m;
    ASSERT_EQ(kestrava_set_effect_hook(h.m, CopyFromInside, &r), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 30), KESTRAVA_OK);
    ASSERT_FALSE(r.statuses.empty());
    for (kestrava_status s : r.statuses) EXPECT_EQ(s, KESTRAVA_REENTERED);
    for (kestrava_match* m : r.left) EXPECT_EQ(m, nullptr);

    // Each reading call with a status, after a call that failed.
    char text[64];
    size_t length = 0;
    kestrava_event events[400];
    kestrava_moment moments[100];
    const std::vector<std::pair<const char*, kestrava_status (*)(kestrava_match*, char*, size_t*, void*)>> reads = {
        {"banner", [](kestrava_match* m, char* t, size_t* n, void*) { return kestrava_banner(m, t, 64, n); }},
        {"events", [](kestrava_match* m, char*, size_t* n,
                      void* e) { return kestrava_events(m, static_cast<kestrava_event*>(e), 400, n); }},
        {"moments", [](kestrava_match* m, char*, size_t* n,
                       void* e) { return kestrava_moments(m, static_cast<kestrava_moment*>(e), 100, n); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        ASSERT_EQ(kestrava_advance_to(h.m, -1), KESTRAVA_INVALID_ARGUMENT);
        ASSERT_STRNE(kestrava_error_message(h.m), "");
        void* list = std::strcmp(name, "events") == 0 ? static_cast<void*>(events) : static_cast<void*>(moments);
        ASSERT_EQ(read(h.m, text, &length, list), KESTRAVA_OK);
        EXPECT_STREQ(kestrava_error_message(h.m), "");
    }
}

// Callbacks that throw: the effect hook at the first goal, the tick hook at tick 100, the
// provider at the close.
enum class Thrown { InvalidArgument, LogicError, RuntimeError, BadAlloc, Integer };
struct Thrower {
    Thrown what = Thrown::RuntimeError;
    bool armed = true;
    const kestrava_match* match = nullptr;
    int64_t thrownAt = -1;  // the match's time when it threw
    void Throw() {
        if (!armed) return;
        thrownAt = kestrava_now(match);
        switch (what) {
        case Thrown::InvalidArgument: throw std::invalid_argument("the host's own invalid argument");
        case Thrown::LogicError: throw std::logic_error("the host's own logic error");
        case Thrown::RuntimeError: throw std::runtime_error("the host's own runtime error");
        case Thrown::BadAlloc: throw std::bad_alloc();
        case Thrown::Integer: throw 7;
        }
    }
};
void ThrowingEffect(void* user, const char* name) {
    if (std::strcmp(name, "Goal") == 0) static_cast<Thrower*>(user)->Throw();
}
void ThrowingTick(void* user, int64_t tick, const char*, size_t) {
    if (tick == 100) static_cast<Thrower*>(user)->Throw();
}
int ThrowingProvider(void* user, int32_t, int32_t, int32_t* g1, int32_t* g2) {
    static_cast<Thrower*>(user)->Throw();
    *g1 = 1;
    *g2 = 1;
    return 0;
}

TEST(CInterfaceCallbacks, WhateverACallbackThrowsIsTheCallbacksFailure) {
    const Thrown kinds[] = {Thrown::InvalidArgument, Thrown::LogicError, Thrown::RuntimeError, Thrown::BadAlloc,
                            Thrown::Integer};
    enum class Where { EffectHook, TickHook, Provider };
    for (const Where where : {Where::EffectHook, Where::TickHook, Where::Provider}) {
        for (const Thrown kind : kinds) {
            SCOPED_TRACE(std::to_string(int(where)) + " throws " + std::to_string(int(kind)));
            kestrava_host_values v = Values();
            Handle h;
            ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
            Thrower thrower{kind, true, h.m};
            kestrava_status status = KESTRAVA_OK;
            switch (where) {
            case Where::EffectHook:
                ASSERT_EQ(kestrava_set_effect_hook(h.m, ThrowingEffect, &thrower), KESTRAVA_OK);
                status = kestrava_advance_to_minute(h.m, 60);
                EXPECT_LT(kestrava_minute(h.m), 60) << "stopped at the goal";
                break;
            case Where::TickHook:
                ASSERT_EQ(kestrava_set_tick_hook(h.m, ThrowingTick, &thrower), KESTRAVA_OK);
                status = kestrava_advance_to(h.m, 60'000);
                EXPECT_EQ(kestrava_now(h.m), thrower.thrownAt) << "stopped after the tick it threw in";
                break;
            case Where::Provider:
                ASSERT_EQ(kestrava_set_result_provider(h.m, ThrowingProvider, &thrower), KESTRAVA_OK);
                ASSERT_EQ(kestrava_advance_to(h.m, 30'000), KESTRAVA_OK);
                status = kestrava_close(h.m, nullptr);
                EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_PLAY) << "the close is undone";
                break;
            }
            EXPECT_EQ(status, KESTRAVA_CALLBACK_FAILED) << kestrava_status_name(status);
            const std::string message = kestrava_error_message(h.m);
            EXPECT_NE(message.find("threw"), std::string::npos) << message;
            if (kind == Thrown::RuntimeError) {
                EXPECT_NE(message.find("the host's own runtime error"), std::string::npos);
            }
            // Mended, the match goes on.
            thrower.armed = false;
            EXPECT_EQ(kestrava_run_to_end(h.m, nullptr), KESTRAVA_OK) << kestrava_error_message(h.m);
            EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_CLOSED);
        }
    }
}

}  // namespace
