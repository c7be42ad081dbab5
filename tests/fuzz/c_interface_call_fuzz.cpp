// The C interface under random sequences of calls, as a careless or hostile host makes them:
// every entry point, with values in and out of range and buffers too small, on up to five
// matches made new, from files (their own and damaged ones), as copies and as looks back; and
// callbacks (effect hook, tick hook, result provider) that read their match, drive, copy, look
// back at or free it or another, throw whatever they like, fail or answer no score.
//
// After each call it checks what kestrava.h promises: a status that is one of the list, with a
// one-line message on failure and "" after success; a call from a match's own callback refused
// with KESTRAVA_REENTERED (freeing ignored); KESTRAVA_CALLBACK_FAILED exactly when a callback
// of the call failed; a refused argument changing nothing; time that only moves on and stands
// where advance_to put it; a closed match staying closed. And now and then, that a match is its
// own match file played again (to the same moment, event for event), and that a look back is
// that file played to the moment looked at. The sanitizers' build finds what goes wrong in
// memory (a freed match used, a leak). A broken promise prints the seed, the sequence and the
// calls that led to it, and aborts.
//
//   c_interface_call_fuzz --seed S --sequences N    N sequences from seed S (the test run)
//   c_interface_call_fuzz --seconds T               sequences from a random seed for T seconds
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrava/kestrava.h"

namespace {

constexpr int Slots = 5;
constexpr int CallsPerSequence = 90;
constexpr std::size_t MaxNesting = 3;  // calls from callbacks from calls ... at most this deep

// What a callback does when it acts.
enum class Act { Nothing, Read, DriveOwn, LookBackOwn, CopyOwn, FreeOwn, DriveOther, FreeOther, Throw, Fail, NoScore };
constexpr int ActCount = 11;

class Sequence;

// What the sequences did, added up: shown at the end, so a run that tried little shows it.
struct Tally {
    long calls = 0;
    long reentered = 0;       // refused as called from the match's own callback
    long callbackFailed = 0;  // a callback failed in it
    long refused = 0;         // any other failure (a value out of range, a file that is none, ...)
    long replays = 0;         // a match compared with its own file played again
    long closed = 0;          // calls that left a match closed
};
Tally tally;

// The user data of one set_* call: shared by the match it was set on and that match's copies.
struct Callback {
    Sequence* sequence = nullptr;
    int owner = 0;  // the slot of the match it was set on
    Act act = Act::Nothing;
    int every = 1;  // acts on every n-th call
    long calls = 0;
};

// A call in progress on a match, and how many of its callbacks failed meanwhile.
struct Frame {
    const kestrava_match* match = nullptr;
    int failures = 0;
};

struct Slot {
    kestrava_match* match = nullptr;
    bool watched = true;  // a match nobody watches can be moved to any time at once
    int64_t lastNow = 0;
    bool closed = false;
};

class Sequence {
public:
    Sequence(uint64_t seed, uint64_t index) : seed_(seed), index_(index), rng_(seed * 0x9E3779B97F4A7C15ULL + index) {}
    ~Sequence() {
        for (Slot& s : slots_) kestrava_match_free(s.match);
    }

    void Run() {
        for (step_ = 0; step_ < CallsPerSequence; ++step_) TopLevelCall();
    }

    // ---- Callbacks -------------------------------------------------------------------------
    static void Effect(void* user, const char* name) {
        Callback* c = static_cast<Callback*>(user);
        if (!name || !name[0]) c->sequence->Broken("an effect hook was called without a name");
        c->sequence->Act(*c, "effect hook");
    }
    static void Tick(void* user, int64_t tick, const char* line, size_t length) {
        Callback* c = static_cast<Callback*>(user);
        if (tick < 1 || !line || std::strlen(line) != length) c->sequence->Broken("a tick hook got a bad line");
        c->sequence->Act(*c, "tick hook");
    }
    static int Provide(void* user, int32_t, int32_t, int32_t* g1, int32_t* g2) {
        Callback* c = static_cast<Callback*>(user);
        *g1 = int32_t(c->sequence->Draw(4));
        *g2 = int32_t(c->sequence->Draw(4));
        const ::Act act = c->sequence->Act(*c, "result provider");
        if (act == Act::Fail) return 1 + int(c->sequence->Draw(5));
        if (act == Act::NoScore) *(c->sequence->Draw(2) ? g1 : g2) = c->sequence->Draw(2) ? -1 : 100;
        return 0;
    }

    uint64_t Draw(uint64_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }

private:
    ::Act Act(Callback& c, const char* which) {
        ++c.calls;
        if (c.calls % c.every != 0 || frames_.empty()) return Act::Nothing;
        Note(std::string("  in the ") + which + " of slot " + std::to_string(c.owner) + ": act " +
             std::to_string(int(c.act)));
        if (frames_.size() >= MaxNesting) return Act::Nothing;
        switch (c.act) {
        case Act::Nothing: break;
        case Act::Read:
            if (kestrava_match* m = slots_[c.owner].match) Observe(m);
            break;
        case Act::DriveOwn: Drive(c.owner); break;
        case Act::LookBackOwn: LookBack(c.owner); break;
        case Act::CopyOwn: Copy(c.owner); break;
        case Act::FreeOwn: Free(c.owner); break;
        case Act::DriveOther: Drive(int(Draw(Slots))); break;
        case Act::FreeOther: Free(int(Draw(Slots))); break;
        case Act::Throw:
            frames_.back().failures++;
            switch (Draw(5)) {
            case 0: throw std::invalid_argument("a host's invalid argument");
            case 1: throw std::logic_error("a host's logic error");
            case 2: throw std::bad_alloc();
            case 3: throw 42;
            default: throw std::runtime_error("a host's runtime error");
            }
        case Act::Fail:
        case Act::NoScore:
            // A provider's failure; a hook has only throwing for it.
            frames_.back().failures++;
            if (std::strcmp(which, "result provider") != 0) throw std::runtime_error("a hook that fails");
            break;
        }
        return c.act;
    }

    // ---- Checks ----------------------------------------------------------------------------
    [[noreturn]] void Broken(const std::string& what) {
        std::fprintf(stderr, "c_interface_call_fuzz: seed %" PRIu64 ", sequence %" PRIu64 ", call %d: %s\n", seed_,
                     index_, step_, what.c_str());
        std::fprintf(stderr, "the calls before it, last one last:\n");
        for (const std::string& line : log_) std::fprintf(stderr, "  %s\n", line.c_str());
        std::abort();
    }
    void Note(const std::string& line) {
        log_.push_back(line);
        if (log_.size() > 60) log_.pop_front();
    }

    bool InProgress(const kestrava_match* m) const {
        for (const Frame& f : frames_)
            if (f.match == m) return true;
        return false;
    }

    static bool OneLine(const char* message) {
        return message && message[0] != '\0' && std::strchr(message, '\n') == nullptr;
    }

    // A status, its message on `m` (or the thread's for NULL), and the promises of a call on a
    // match in progress (`reentered`) and of callbacks that failed in it.
    void Check(kestrava_status s, const kestrava_match* m, const std::string& call, bool reentered, int failures,
               bool drives) {
        Note(call + " -> " + kestrava_status_name(s));
        ++tally.calls;
        tally.reentered += s == KESTRAVA_REENTERED;
        tally.callbackFailed += s == KESTRAVA_CALLBACK_FAILED;
        tally.refused += s != KESTRAVA_OK && s != KESTRAVA_REENTERED && s != KESTRAVA_CALLBACK_FAILED;
        if (s < KESTRAVA_OK || s > KESTRAVA_INTERNAL_ERROR) Broken(call + ": a status that is none");
        if (s == KESTRAVA_INTERNAL_ERROR) Broken(call + ": a fault of the library: " + kestrava_error_message(m));
        if (s == KESTRAVA_NO_MEMORY) Broken(call + ": out of memory, which the sequence never is");
        const char* message = kestrava_error_message(m);
        if (s == KESTRAVA_OK && m && message[0] != '\0') Broken(call + ": a message after success: " + message);
        if (s != KESTRAVA_OK && !OneLine(message)) Broken(call + ": no one-line message with its failure");
        if (reentered && drives && s != KESTRAVA_REENTERED)
            Broken(call + ": called from the match's own callback and not refused");
        if (!reentered && s == KESTRAVA_REENTERED) Broken(call + ": refused as reentered, from outside the match");
        if (failures > 0 && s != KESTRAVA_CALLBACK_FAILED)
            Broken(call + ": a callback failed in it, and it says " + kestrava_status_name(s));
        if (failures == 0 && s == KESTRAVA_CALLBACK_FAILED)
            Broken(call + ": CALLBACK_FAILED with no callback failing: " + message);
    }

    // Everything a host reads of a match, as text.
    std::string Observe(const kestrava_match* m) {
        std::string s = std::to_string(kestrava_now(m)) + " phase " + std::to_string(kestrava_phase(m)) + " minute " +
                        std::to_string(kestrava_minute(m)) + " " + std::to_string(kestrava_goals(m, 1)) + ":" +
                        std::to_string(kestrava_goals(m, 2));
        if (kestrava_goals(m, 3) != 0 || kestrava_phase(m) < 0 || kestrava_phase(m) > KESTRAVA_PHASE_CLOSED)
            Broken("a reading that is none");
        char banner[64];
        size_t length = 0;
        if (kestrava_banner(m, banner, sizeof banner, &length) != KESTRAVA_OK) Broken("the banner does not fit");
        s += std::string(" banner ") + banner;
        size_t count = 0;
        const kestrava_status first = kestrava_events(m, nullptr, 0, &count);
        if (first != KESTRAVA_OK && first != KESTRAVA_BUFFER_TOO_SMALL) Broken("events: the count asked");
        std::vector<kestrava_event> events(count);
        if (kestrava_events(m, events.data(), events.size(), &count) != KESTRAVA_OK) Broken("events");
        for (const kestrava_event& e : events) {
            char line[160];
            std::snprintf(line, sizeof line, " %s@%" PRId64 "/%" PRId64 " m%d t%d p%d/%d %d>%d %d:%d",
                          kestrava_event_kind_key(e.kind), e.tick, e.time_ms, e.minute, e.team, e.player, e.player_team,
                          e.off, e.on, e.goals1, e.goals2);
            s += line;
        }
        // The commentary, line by line: a line once told stays as it was, and a replay tells the same.
        size_t lines = 0;
        const kestrava_status asked = kestrava_commentary(m, 0, nullptr, 0, &lines);
        if (asked != KESTRAVA_OK && asked != KESTRAVA_BUFFER_TOO_SMALL) Broken("commentary: the count asked");
        for (size_t k = 0; k < lines; ++k) {
            char text[512];
            if (kestrava_commentary_text(m, k, text, sizeof text, &length) != KESTRAVA_OK) Broken("commentary text");
            s += std::string(" | ") + text;
        }
        kestrava_statistics st{};
        if (kestrava_statistics_get(m, &st) != KESTRAVA_OK) Broken("statistics");
        s += " shots " + std::to_string(st.shots[0]) + "," + std::to_string(st.shots[1]) + " possession " +
             std::to_string(st.possession_minutes[0]) + "," + std::to_string(st.possession_minutes[1]) + " minutes " +
             std::to_string(st.minutes);
        kestrava_result r{};
        if (kestrava_result_get(m, &r) != KESTRAVA_OK) Broken("result");
        if ((r.closed != 0) != (kestrava_phase(m) == KESTRAVA_PHASE_CLOSED)) Broken("result and phase disagree");
        return s;
    }

    std::string FileOf(const kestrava_match* m, bool* seeded) {
        size_t length = 0;
        const kestrava_status first = kestrava_match_file(m, nullptr, 0, &length);
        *seeded = first != KESTRAVA_WRONG_STATE;
        if (!*seeded) return {};
        if (first != KESTRAVA_BUFFER_TOO_SMALL) Broken("match_file: the length asked");
        std::string text(length + 1, '\0');
        if (kestrava_match_file(m, text.data(), text.size(), &length) != KESTRAVA_OK) Broken("match_file");
        text.resize(length);
        return text;
    }

    // The slot's match, checked after a call on it (when it still exists).
    void AfterCall(int slot) {
        Slot& s = slots_[slot];
        if (!s.match) return;
        const int64_t now = kestrava_now(s.match);
        if (now < s.lastNow) Broken("the time went back");
        if (now > KESTRAVA_MAX_TIME_MS) Broken("the time went beyond its last moment");
        s.lastNow = now;
        const bool closed = kestrava_phase(s.match) == KESTRAVA_PHASE_CLOSED;
        if (s.closed && !closed) Broken("a closed match opened again");
        tally.closed += closed && !s.closed;
        s.closed = closed;
    }

    // ---- Making and freeing ----------------------------------------------------------------
    int FreeSlot() {
        for (int k = 0; k < Slots; ++k)
            if (!slots_[k].match) return k;
        return -1;
    }
    // Keeps a match made, in a free slot (or frees it when none is left).
    void Keep(kestrava_match* m, bool watched) {
        const int k = FreeSlot();
        if (k < 0) {
            kestrava_match_free(m);
            return;
        }
        slots_[k] = Slot{m, watched, kestrava_now(m), kestrava_phase(m) == KESTRAVA_PHASE_CLOSED};
    }
    template <class F>
    void Make(const std::string& call, bool reentered, F make, bool watched) {
        kestrava_match* out = reinterpret_cast<kestrava_match*>(&rng_);  // must come back NULL on failure
        const kestrava_status s = make(&out);
        Check(s, nullptr, call, reentered, 0, true);
        if (s != KESTRAVA_OK) {
            if (out != nullptr) Broken(call + ": failed and left a match");
            return;
        }
        if (!out) Broken(call + ": no match");
        Keep(out, watched);
    }

    void New() {
        kestrava_host_values v;
        kestrava_host_values_init(&v);
        v.competition = int32_t(Draw(2));
        v.watched = Draw(5) != 0;
        v.team1_id = int32_t(Draw(10));
        v.team2_id = int32_t(Draw(10));
        v.user_club = int32_t(Draw(10));
        v.round = int32_t(Draw(30));
        v.tactic1 = int32_t(Draw(4));
        v.tactic2 = int32_t(Draw(4));
        bool bad = false;
        if (Draw(8) == 0) {  // one value out of its range
            bad = true;
            switch (Draw(5)) {
            case 0: v.tactic1 = Draw(2) ? -1 : 4; break;
            case 1: v.competition = 2; break;
            case 2: v.watched = 2; break;
            case 3: v.round = 256; break;
            default: v.team2_id = -1; break;
            }
        }
        uint64_t seed = Draw(1000000);
        if (Draw(10) == 0) seed = (uint64_t(1) << 63) + Draw(10), bad = true;
        if (Draw(20) == 0 && !bad) {
            // Seeded from the clock, it plays another match every run: kept out of the pool, so
            // that a sequence stays the same from its seed.
            kestrava_match* unseeded = nullptr;
            Check(kestrava_match_new_unseeded(&v, &unseeded), nullptr, "match_new_unseeded", false, 0, true);
            size_t length = 0;
            Check(kestrava_match_file(unseeded, nullptr, 0, &length), unseeded, "match_file (unseeded)", false, 0,
                  true);
            if (kestrava_match_file(unseeded, nullptr, 0, &length) != KESTRAVA_WRONG_STATE)
                Broken("a match seeded from the clock wrote a match file");
            Check(kestrava_run_to_end(unseeded, nullptr), unseeded, "run_to_end (unseeded)", false, 0, true);
            kestrava_match_free(unseeded);
            return;
        }
        const std::string call = "match_new seed " + std::to_string(seed);
        kestrava_match* out = nullptr;
        const kestrava_status s = kestrava_match_new(Draw(30) ? &v : nullptr, seed, &out);
        Check(s, nullptr, call, false, 0, true);
        if ((s == KESTRAVA_OK) != (out != nullptr)) Broken(call + ": a match and its status disagree");
        if (bad && s != KESTRAVA_INVALID_ARGUMENT) Broken(call + ": a value out of range taken");
        if (out) Keep(out, v.watched != 0);
    }

    // A match of the pool (or NULL now and then, or none).
    int Pick() { return int(Draw(Slots)); }

    void FromFile() {
        const int k = Pick();
        if (!slots_[k].match) return;
        bool seeded = false;
        std::string text = FileOf(slots_[k].match, &seeded);
        if (!seeded) return;
        const bool watched = text.find("\nwatched no\n") == std::string::npos;
        if (Draw(3) == 0 && !text.empty()) {  // damaged: a byte changed, a line cut, the end cut off
            switch (Draw(3)) {
            case 0: text[Draw(text.size())] = char(Draw(256)); break;
            case 1: text.erase(Draw(text.size())); break;
            default: {
                const std::size_t at = Draw(text.size());
                text.insert(at, Draw(2) ? "substitution 70000 4 3 2\n" : "close 5 0\n");
            }
            }
        }
        kestrava_match* out = reinterpret_cast<kestrava_match*>(&rng_);
        const kestrava_status s = kestrava_match_from_file(text.data(), text.size(), &out);
        Check(s, nullptr, "match_from_file", false, 0, true);
        if (s != KESTRAVA_OK && s != KESTRAVA_BAD_MATCH_FILE && s != KESTRAVA_INVALID_ARGUMENT)
            Broken("match_from_file: " + std::string(kestrava_status_name(s)));
        if (s != KESTRAVA_OK) {
            if (out) Broken("match_from_file: failed and left a match");
            return;
        }
        // The file it writes reads back as a match that writes the same file.
        bool again = false;
        const std::string own = FileOf(out, &again);
        kestrava_match* back = nullptr;
        if (kestrava_match_from_file(own.data(), own.size(), &back) != KESTRAVA_OK)
            Broken("a match's own file is refused: " + std::string(kestrava_error_message(nullptr)) + "\n" + own);
        bool seededBack = false;
        if (FileOf(back, &seededBack) != own) Broken("a match's own file reads back as another");
        kestrava_match_free(back);
        Keep(out, watched && text.find("\nwatched no") == std::string::npos);
    }

    void Copy(int k) {
        Slot& s = slots_[k];
        const kestrava_match* of = Draw(20) ? s.match : nullptr;
        Make(
            "match_copy of slot " + std::to_string(k) + (of ? "" : " (NULL)"), of && InProgress(of),
            [&](kestrava_match** out) { return kestrava_match_copy(of, out); }, s.watched);
    }

    void LookBack(int k) {
        Slot& s = slots_[k];
        if (!s.match) return;
        const bool reentered = InProgress(s.match);
        const int64_t now = kestrava_now(s.match);
        int64_t at = int64_t(Draw(uint64_t(now) + 1));
        if (Draw(8) == 0) at = Draw(2) ? now + 1 + int64_t(Draw(100)) : -1 - int64_t(Draw(100));
        const std::string before = Observe(s.match);
        frames_.push_back({s.match, 0});
        kestrava_match* out = reinterpret_cast<kestrava_match*>(&rng_);
        const kestrava_status status = kestrava_match_at(s.match, at, &out);
        const Frame f = frames_.back();
        frames_.pop_back();
        Check(status, nullptr, "match_at " + std::to_string(at) + " of slot " + std::to_string(k), reentered,
              f.failures, true);
        if (status != KESTRAVA_OK) {
            if (out) Broken("match_at: failed and left a match");
            if (slots_[k].match && Observe(s.match) != before) Broken("a refused look back changed the match");
            return;
        }
        if (!slots_[k].match) Broken("a look back lost the match looked at");
        if (Observe(s.match) != before) Broken("a look back changed the match looked at");
        if (kestrava_now(out) != at) Broken("a look back at another moment");
        if (!reentered && frames_.empty() && Draw(3) == 0) CheckReplay(out, s.match, at);
        Keep(out, s.watched);
    }

    void Free(int k) {
        Slot& s = slots_[k];
        if (Draw(20) == 0) {
            kestrava_match_free(nullptr);
            return;
        }
        if (!s.match) return;
        const bool inProgress = InProgress(s.match);
        Note("match_free of slot " + std::to_string(k) + (inProgress ? " (in progress: ignored)" : ""));
        kestrava_match_free(s.match);
        if (inProgress) {
            if (kestrava_now(s.match) < s.lastNow) Broken("a match freed from its own callback is not left alone");
            return;
        }
        s = Slot{};
    }

    // ---- Callbacks set -------------------------------------------------------------------------
    void SetCallback(int k) {
        Slot& s = slots_[k];
        if (!s.match) return;
        const bool reentered = InProgress(s.match);
        auto c = std::make_unique<Callback>();
        c->sequence = this;
        c->owner = k;
        c->act = ::Act(Draw(ActCount));
        const int which = int(Draw(3));
        // A tick hook is called 20 times a second: it acts now and then.
        c->every = which == 1 ? 1 + int(Draw(2000)) : 1 + int(Draw(3));
        const bool remove = Draw(8) == 0;
        void* user = c.get();
        std::string call;
        kestrava_status status = KESTRAVA_OK;
        frames_.push_back({s.match, 0});
        switch (which) {
        case 0:
            call = "set_effect_hook";
            status = kestrava_set_effect_hook(s.match, remove ? nullptr : Effect, user);
            break;
        case 1:
            call = "set_tick_hook";
            status = kestrava_set_tick_hook(s.match, remove ? nullptr : Tick, user);
            break;
        default:
            call = "set_result_provider";
            status = kestrava_set_result_provider(s.match, remove ? nullptr : Provide, user);
            break;
        }
        frames_.pop_back();
        Check(status, s.match,
              call + " of slot " + std::to_string(k) + " act " + std::to_string(int(c->act)) + " every " +
                  std::to_string(c->every) + (remove ? " (none)" : ""),
              reentered, 0, true);
        callbacks_.push_back(std::move(c));  // kept until every match that may call it is gone
    }

    // ---- Driving ---------------------------------------------------------------------------------
    // One call that may run the match (and its callbacks), or change it, on slot k.
    void Drive(int k) {
        Slot& s = slots_[k];
        if (!s.match) return;
        kestrava_match* m = s.match;
        const bool reentered = InProgress(m);
        const int64_t now = kestrava_now(m);
        const int phase = kestrava_phase(m);
        // No end of its own comes in a level cup match's extra time: it is only ever moved on by
        // a little there, and to any time when nothing runs in it any more.
        const bool idle = phase == KESTRAVA_PHASE_WALKED_OFF || phase == KESTRAVA_PHASE_CLOSED || !s.watched;
        const std::string before = Observe(m);
        std::string call;
        bool refusedArgument = false;  // a value out of range: INVALID_ARGUMENT, nothing changes
        int64_t expectNow = -1;        // where an advance that succeeds leaves the time
        int32_t outcome = -1;
        kestrava_result result{};
        frames_.push_back({m, 0});
        kestrava_status status = KESTRAVA_OK;
        switch (Draw(12)) {
        case 0:
        case 1: {
            int64_t to = now + int64_t(Draw(Draw(4) == 0 ? 200'000 : 5'000));
            if (idle && Draw(3) == 0) to = now + int64_t(Draw(uint64_t(KESTRAVA_MAX_TIME_MS - now) + 1));
            if (Draw(12) == 0) {
                to = Draw(2) ? now - 1 - int64_t(Draw(1000)) : KESTRAVA_MAX_TIME_MS + 1 + int64_t(Draw(1000));
                if (Draw(4) == 0) to = Draw(2) ? INT64_MIN : INT64_MAX;
                refusedArgument = true;
            }
            call = "advance_to " + std::to_string(to);
            status = kestrava_advance_to(m, to);
            expectNow = to;
            break;
        }
        case 2:
            call = "step";
            refusedArgument = now > KESTRAVA_MAX_TIME_MS - KESTRAVA_TICK_MS;
            status = kestrava_step(m);
            expectNow = now + KESTRAVA_TICK_MS;
            break;
        case 3: {
            int32_t minute = 1 + int32_t(Draw(130));
            if (idle && Draw(3) == 0) minute = 100000;  // nothing runs there any more: at once
            if (Draw(10) == 0) minute = Draw(2) ? 0 : 100001, refusedArgument = true;
            call = "advance_to_minute " + std::to_string(minute);
            status = kestrava_advance_to_minute(m, minute);
            break;
        }
        case 4:
            call = "run_to_end";
            status = kestrava_run_to_end(m, Draw(2) ? &result : nullptr);
            break;
        case 5: {
            int32_t minute = 1 + int32_t(Draw(130));
            if (Draw(10) == 0) minute = Draw(2) ? -3 : 100001, refusedArgument = true;
            call = "close_at " + std::to_string(minute);
            status = kestrava_close_at(m, minute, Draw(2) ? &result : nullptr);
            break;
        }
        case 6:
        case 7: {
            int32_t row = 1 + int32_t(Draw(11));
            int32_t bench = 1 + int32_t(Draw(4));
            if (Draw(10) == 0) (Draw(2) ? row : bench) = Draw(2) ? 0 : 12, refusedArgument = true;
            call = "substitute " + std::to_string(row) + " " + std::to_string(bench);
            status = kestrava_substitute(m, row, bench, Draw(2) ? &outcome : nullptr);
            break;
        }
        case 8: {
            int32_t tactic = int32_t(Draw(4));
            if (Draw(10) == 0) tactic = Draw(2) ? -1 : 4, refusedArgument = true;
            call = "change_tactic " + std::to_string(tactic);
            status = kestrava_change_tactic(m, tactic, Draw(2) ? &outcome : nullptr);
            break;
        }
        case 9:
            call = "close";
            status = kestrava_close(m, Draw(2) ? &outcome : nullptr);
            break;
        case 10: {
            call = "match_file";
            size_t length = 0;
            const size_t size = Draw(700);
            std::vector<char> buffer(size);
            status = kestrava_match_file(m, size ? buffer.data() : nullptr, size, &length);
            break;
        }
        default: {
            const int32_t width =
                int32_t(Draw(4)) == 0 ? int32_t(Draw(3)) - 1 : KESTRAVA_PITCH_WIDTH + int32_t(Draw(3));
            const int32_t height = int32_t(Draw(4)) == 0 ? int32_t(Draw(3)) - 1 : KESTRAVA_PITCH_HEIGHT;
            const int32_t stride = width + int32_t(Draw(3)) - (Draw(6) == 0 ? 5 : 0);
            const bool bad = width <= 0 || height <= 0 || stride < width;
            std::vector<uint32_t> pixels(bad ? 1 : size_t(stride) * size_t(height), 0xFF007B00u);
            call =
                "draw_entities " + std::to_string(width) + "x" + std::to_string(height) + "/" + std::to_string(stride);
            const bool null = Draw(30) == 0;
            status = kestrava_draw_entities(m, null ? nullptr : pixels.data(), width, height, stride);
            refusedArgument = bad || null;
            break;
        }
        }
        const Frame f = frames_.back();
        frames_.pop_back();
        const bool reads = call.rfind("draw_entities", 0) == 0;
        Check(status, m, call + " on slot " + std::to_string(k), reentered && !reads, f.failures, !reads);
        if (slots_[k].match != m) Broken(call + ": the match went from its slot while in a call");
        if (status == KESTRAVA_REENTERED || status == KESTRAVA_INVALID_ARGUMENT ||
            status == KESTRAVA_BUFFER_TOO_SMALL) {
            if (Observe(m) != before) Broken(call + ": refused, and the match changed");
        }
        if (refusedArgument && status != KESTRAVA_INVALID_ARGUMENT && status != KESTRAVA_REENTERED)
            Broken(call + ": a value out of range taken");
        if (status == KESTRAVA_OK && expectNow >= 0 && kestrava_now(m) != expectNow)
            Broken(call + ": the time stands at " + std::to_string(kestrava_now(m)));
        if (status == KESTRAVA_OK && outcome != -1 &&
            (outcome < KESTRAVA_INPUT_TAKEN || outcome > KESTRAVA_INPUT_NOT_WATCHED))
            Broken(call + ": an outcome that is none");
        if (status == KESTRAVA_OK && (call == "run_to_end" || call.rfind("close", 0) == 0) &&
            kestrava_phase(m) != KESTRAVA_PHASE_CLOSED)
            Broken(call + ": succeeded and left the match open");
        AfterCall(k);
        // Outside every callback, the match is its own file played again.
        const bool moved =
            call.rfind("advance_to ", 0) == 0 || call == "step" || call == "run_to_end" || call.rfind("close", 0) == 0;
        if (frames_.empty() && status == KESTRAVA_OK && moved && Draw(4) == 0) CheckReplay(m, m, kestrava_now(m));
    }

    // `seen` stands where its file's match, played to `at`, stands; `of` is the match whose file
    // it is (itself, or the match it looks back at).
    void CheckReplay(const kestrava_match* seen, const kestrava_match* of, int64_t at) {
        bool seeded = false;
        const std::string file = FileOf(of, &seeded);
        if (!seeded) return;
        kestrava_match* replay = nullptr;
        if (kestrava_match_from_file(file.data(), file.size(), &replay) != KESTRAVA_OK)
            Broken("a match's own file is refused: " + std::string(kestrava_error_message(nullptr)) + "\n" + file);
        ++tally.replays;
        if (kestrava_advance_to(replay, at) != KESTRAVA_OK)
            Broken("a match's own file does not play to " + std::to_string(at) + ": " + kestrava_error_message(replay));
        // The result is the provider's; the replay has the built-in one. Everything else is the same.
        const std::string want = Observe(seen);
        const std::string got = Observe(replay);
        bool again = false;
        const std::string seenFile = FileOf(seen, &again);
        const std::string replayFile = FileOf(replay, &again);
        kestrava_match_free(replay);
        if (got != want) Broken("the file played again differs:\n    " + want + "\n    " + got + "\n" + file);
        if (seenFile != replayFile) Broken("the file played again writes another file:\n" + seenFile + replayFile);
    }

    // Calls that take no match, or only read one.
    void Other() {
        switch (Draw(6)) {
        case 0: {
            size_t length = 0;
            const size_t size = Draw(4) == 0 ? Draw(3000) : 0;
            std::vector<char> buffer(size + 1);
            const kestrava_status s = kestrava_tick_log_header(size ? buffer.data() : nullptr, size, &length);
            Check(s, nullptr, "tick_log_header " + std::to_string(size), false, 0, false);
            break;
        }
        case 1: {
            std::vector<uint32_t> pixels(size_t(KESTRAVA_PITCH_WIDTH) * KESTRAVA_PITCH_HEIGHT);
            const int32_t width = int32_t(Draw(KESTRAVA_PITCH_WIDTH + 2)) - 1;
            const kestrava_status s =
                kestrava_draw_pitch(pixels.data(), width, KESTRAVA_PITCH_HEIGHT, KESTRAVA_PITCH_WIDTH);
            Check(s, nullptr, "draw_pitch " + std::to_string(width), false, 0, false);
            if ((s == KESTRAVA_OK) != (width > 0)) Broken("draw_pitch: a width taken or refused wrongly");
            break;
        }
        case 2:
            if (std::strcmp(kestrava_status_name(int32_t(Draw(12)) - 2), "") == 0 ||
                kestrava_input_outcome_text(int32_t(Draw(6)) - 1)[0] == '\0' ||
                kestrava_event_kind_key(int32_t(Draw(16)) - 1) == nullptr || kestrava_version()[0] == '\0' ||
                kestrava_version_number() <= 0)
                Broken("a static text or number is missing");
            break;
        case 3: {
            const int k = Pick();
            if (!slots_[k].match) break;
            size_t count = 0;
            const size_t capacity = Draw(40);
            std::vector<kestrava_moment> moments(capacity);
            const kestrava_status s =
                kestrava_moments(slots_[k].match, capacity ? moments.data() : nullptr, capacity, &count);
            Check(s, slots_[k].match, "moments " + std::to_string(capacity), false, 0, false);
            if ((s == KESTRAVA_OK) != (count <= capacity)) Broken("moments: the count and the status disagree");
            break;
        }
        case 4: {
            const int k = Pick();
            if (!slots_[k].match) break;
            char banner[8];
            size_t length = 0;
            const size_t size = Draw(9);
            const kestrava_status s = kestrava_banner(slots_[k].match, size ? banner : nullptr, size, &length);
            Check(s, slots_[k].match, "banner " + std::to_string(size), false, 0, false);
            break;
        }
        default:
            // NULL handles: every call refuses or reads 0.
            Check(kestrava_step(nullptr), nullptr, "step NULL", false, 0, false);
            if (kestrava_now(nullptr) != 0 || kestrava_phase(nullptr) != 0 || kestrava_goals(nullptr, 1) != 0)
                Broken("a NULL match reads as something");
            Check(kestrava_match_at(nullptr, 0, nullptr), nullptr, "match_at NULL", false, 0, false);
            break;
        }
    }

    void TopLevelCall() {
        switch (Draw(16)) {
        case 0:
        case 1: New(); break;
        case 2: FromFile(); break;
        case 3: Copy(Pick()); break;
        case 4: LookBack(Pick()); break;
        case 5: Free(Pick()); break;
        case 6:
        case 7: SetCallback(Pick()); break;
        case 8: Other(); break;
        default: Drive(Pick()); break;
        }
        if (!frames_.empty()) Broken("a call left a frame behind");
    }

    const uint64_t seed_;
    const uint64_t index_;
    std::mt19937_64 rng_;
    int step_ = 0;
    std::array<Slot, Slots> slots_{};
    std::vector<std::unique_ptr<Callback>> callbacks_;  // declared after slots_: outlives their matches
    std::vector<Frame> frames_;
    std::deque<std::string> log_;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: c_interface_call_fuzz --seed S --sequences N   (N sequences from seed S)\n"
                 "       c_interface_call_fuzz --seconds T              (from a random seed for T seconds)\n");
    std::exit(2);
}

uint64_t Number(const char* text) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || end == text) Usage();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    uint64_t sequences = 0;
    uint64_t seconds = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seed")
            seed = Number(argv[i + 1]);
        else if (option == "--sequences")
            sequences = Number(argv[i + 1]);
        else if (option == "--seconds")
            seconds = Number(argv[i + 1]);
        else
            Usage();
    }
    if (argc % 2 == 0 || (sequences == 0) == (seconds == 0)) Usage();
    if (seconds > 0)
        seed = std::random_device{}() ^ uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    std::printf("c_interface_call_fuzz: seed %" PRIu64 "\n", seed);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    uint64_t done = 0;
    for (;; ++done) {
        if (sequences > 0 && done == sequences) break;
        if (seconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) break;
        Sequence(seed, done).Run();
        if (seconds > 0 && done % 200 == 199) {
            std::printf("c_interface_call_fuzz: %" PRIu64 " sequences clean\n", done + 1);
            std::fflush(stdout);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("c_interface_call_fuzz: %" PRIu64 " sequences from seed %" PRIu64
                " clean in %.1f s: %ld calls, %ld refused "
                "as reentered, %ld with a callback failing, %ld other failures, %ld matches closed, %ld compared "
                "with their file played again\n",
                done, seed, took, tally.calls, tally.reentered, tally.callbackFailed, tally.refused, tally.closed,
                tally.replays);
    return 0;
}
