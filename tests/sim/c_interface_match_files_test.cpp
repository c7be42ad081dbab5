// Match files through the C interface where a host meets their edges: a file's close whose
// provider fails once and is tried again, a match that is not watched closed whenever its host
// likes (its own file plays it again, and it stands idle however far its time is moved), and
// each of several substitutions given at once made in turn and played again from the file.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>

#include <cstdint>
#include <cstring>
#include <map>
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

std::string FileOf(const kestrava_match* m) {
    size_t length = 0;
    EXPECT_EQ(kestrava_match_file(m, nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
    std::string text(length + 1, '\0');
    EXPECT_EQ(kestrava_match_file(m, text.data(), text.size(), &length), KESTRAVA_OK);
    text.resize(length);
    return text;
}

kestrava_result ResultOf(const kestrava_match* m) {
    kestrava_result r{};
    EXPECT_EQ(kestrava_result_get(m, &r), KESTRAVA_OK);
    return r;
}

bool SameResult(const kestrava_result& a, const kestrava_result& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The tick log by tick number: a tick run again after a failure replaces its first line.
struct TickLines {
    std::map<int64_t, std::string> lines;
    int calls = 0;
    int failAfter = -1;  // throw once this many lines have come (-1: never)
};
void KeepTick(void* user, int64_t tick, const char* line, size_t length) {
    TickLines* t = static_cast<TickLines*>(user);
    t->lines[tick].assign(line, length);
    if (++t->calls == t->failAfter) throw std::runtime_error("too many ticks for a match in which nothing moves");
}

struct Provider {
    int failWith = 0;
    int calls = 0;
};
int Answer(void* user, int32_t, int32_t, int32_t* g1, int32_t* g2) {
    Provider* p = static_cast<Provider*>(user);
    ++p->calls;
    *g1 = 1;
    *g2 = 2;
    return p->failWith;
}

std::vector<kestrava_event> Substitutions(const kestrava_match* m) {
    size_t count = 0;
    kestrava_events(m, nullptr, 0, &count);
    std::vector<kestrava_event> events(count);
    EXPECT_EQ(kestrava_events(m, events.data(), events.size(), &count), KESTRAVA_OK);
    std::vector<kestrava_event> subs;
    for (const kestrava_event& e : events)
        if (e.kind == KESTRAVA_EVENT_SUBSTITUTION) subs.push_back(e);
    return subs;
}

// Plays `file` to its end with a working provider: its tick log and result, as the host
// that wrote it saw them.
struct Played {
    TickLines ticks;
    kestrava_result result{};
    std::string file;
};
Played PlayToEnd(const std::string& file) {
    Played p;
    Handle h;
    EXPECT_EQ(kestrava_match_from_file(file.data(), file.size(), &h.m), KESTRAVA_OK) << kestrava_error_message(nullptr);
    if (!h.m) return p;
    Provider provider;
    kestrava_set_result_provider(h.m, Answer, &provider);
    kestrava_set_tick_hook(h.m, KeepTick, &p.ticks);
    EXPECT_EQ(kestrava_run_to_end(h.m, &p.result), KESTRAVA_OK) << kestrava_error_message(h.m);
    p.file = FileOf(h.m);
    return p;
}

TEST(CInterfaceMatchFiles, AFilesCloseWhoseProviderFailedIsTriedAgain) {
    // The user's close at 30 s (between two ticks), and the program's stop from outside during
    // the tick at 30 s (after its movement, where a headless run looks for a stop signal).
    Handle original;
    kestrava_host_values v = Values();
    ASSERT_EQ(kestrava_match_new(&v, 7, &original.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(original.m, 30'000), KESTRAVA_OK);
    ASSERT_EQ(kestrava_close(original.m, nullptr), KESTRAVA_OK);
    const std::string closedFile = FileOf(original.m);
    const std::size_t close = closedFile.find("\nclose 30000 ");
    ASSERT_NE(close, std::string::npos) << closedFile;
    std::string stoppedFile = closedFile;
    stoppedFile.replace(close, closedFile.find('\n', close + 1) - close, "\nstop 30000 1");

    for (const std::string& file : {closedFile, stoppedFile}) {
        SCOPED_TRACE(file.substr(close + 1));
        const Played expected = PlayToEnd(file);
        ASSERT_EQ(expected.result.closed, 1);

        Handle h;
        ASSERT_EQ(kestrava_match_from_file(file.data(), file.size(), &h.m), KESTRAVA_OK);
        Provider provider{5, 0};
        TickLines ticks;
        ASSERT_EQ(kestrava_set_result_provider(h.m, Answer, &provider), KESTRAVA_OK);
        ASSERT_EQ(kestrava_set_tick_hook(h.m, KeepTick, &ticks), KESTRAVA_OK);
        EXPECT_EQ(kestrava_advance_to(h.m, 40'000), KESTRAVA_CALLBACK_FAILED);
        EXPECT_LE(kestrava_now(h.m), 30'000);
        EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_PLAY);
        EXPECT_EQ(provider.calls, 1);
        // Asked again, it fails again; mended, the file's close comes where the file says.
        EXPECT_EQ(kestrava_advance_to(h.m, 40'000), KESTRAVA_CALLBACK_FAILED);
        provider.failWith = 0;
        ASSERT_EQ(kestrava_advance_to(h.m, 60'000), KESTRAVA_OK) << kestrava_error_message(h.m);
        EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_CLOSED);
        EXPECT_TRUE(SameResult(ResultOf(h.m), expected.result));
        EXPECT_EQ(FileOf(h.m), file);
        EXPECT_TRUE(ticks.lines == expected.ticks.lines) << "the tick logs differ";
    }
}

TEST(CInterfaceMatchFiles, AMatchNotWatchedClosedByItsHostPlaysAgainFromItsFile) {
    enum class Closing { Close, RunToEnd, CloseAt };
    const struct {
        const char* name;
        int64_t advanceTo;
        Closing closing;
    } cases[] = {
        {"closed at once", 0, Closing::RunToEnd},
        {"closed after 11.6 s", 11'600, Closing::Close},
        {"run to its end after 11.6 s", 11'600, Closing::RunToEnd},
        {"closed at a minute after 3 s", 3'000, Closing::CloseAt},
        {"closed within its second tick", 75, Closing::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kestrava_host_values v = Values();
        v.watched = 0;
        Handle h;
        ASSERT_EQ(kestrava_match_new(&v, 11, &h.m), KESTRAVA_OK);
        Provider provider;
        TickLines ticks;
        ASSERT_EQ(kestrava_set_result_provider(h.m, Answer, &provider), KESTRAVA_OK);
        ASSERT_EQ(kestrava_set_tick_hook(h.m, KeepTick, &ticks), KESTRAVA_OK);
        if (c.advanceTo > 0) {
            ASSERT_EQ(kestrava_advance_to(h.m, c.advanceTo), KESTRAVA_OK);
        }
        switch (c.closing) {
        case Closing::Close: ASSERT_EQ(kestrava_close(h.m, nullptr), KESTRAVA_OK); break;
        case Closing::RunToEnd: ASSERT_EQ(kestrava_run_to_end(h.m, nullptr), KESTRAVA_OK); break;
        case Closing::CloseAt: ASSERT_EQ(kestrava_close_at(h.m, 45, nullptr), KESTRAVA_OK); break;
        }
        const kestrava_result result = ResultOf(h.m);
        EXPECT_EQ(result.closed, 1);
        EXPECT_EQ(result.final_goals2, 2) << "closed early: the provider's answer";
        const std::string file = FileOf(h.m);

        const Played again = PlayToEnd(file);
        EXPECT_TRUE(SameResult(again.result, result));
        EXPECT_TRUE(again.ticks.lines == ticks.lines) << "the tick logs differ";
        EXPECT_EQ(again.file, file);
    }
}

TEST(CInterfaceMatchFiles, AMatchNotWatchedStandsIdleHoweverFarItsTimeGoes) {
    kestrava_host_values v = Values();
    v.watched = 0;
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 5, &h.m), KESTRAVA_OK);
    Handle early;
    ASSERT_EQ(kestrava_match_copy(h.m, &early.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(early.m, 1'000), KESTRAVA_OK);
    // The tick log stops when nothing is left to happen, as after a walk-off: a tick hook
    // that is called on and on gives up, and the match stops with it.
    TickLines ticks;
    ticks.failAfter = 100;
    ASSERT_EQ(kestrava_set_tick_hook(h.m, KeepTick, &ticks), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(h.m, KESTRAVA_MAX_TIME_MS), KESTRAVA_OK) << kestrava_error_message(h.m);
    EXPECT_EQ(kestrava_now(h.m), KESTRAVA_MAX_TIME_MS);
    EXPECT_EQ(ticks.lines.size(), 2u) << "the players go into the tunnel, the frame shows the ball alone";
    EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_PLAY);
    EXPECT_EQ(kestrava_minute(h.m), 90);
    // What a host reads is what it read after the first second.
    for (int team : {1, 2}) EXPECT_EQ(kestrava_goals(h.m, team), kestrava_goals(early.m, team));
    kestrava_statistics a{}, b{};
    ASSERT_EQ(kestrava_statistics_get(h.m, &a), KESTRAVA_OK);
    ASSERT_EQ(kestrava_statistics_get(early.m, &b), KESTRAVA_OK);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    ASSERT_EQ(kestrava_close(h.m, nullptr), KESTRAVA_OK);
    const std::string file = FileOf(h.m);
    EXPECT_NE(file.find("\nclose 1000000000000 "), std::string::npos) << file;
    const Played again = PlayToEnd(file);
    EXPECT_TRUE(again.ticks.lines == ticks.lines) << "the tick logs differ";
    EXPECT_EQ(again.file, file);
}

// A close after the walk-off, with nothing due after it: played again to a later moment (from
// the file, or in a look back) it comes where it came, not at the moment played to.
TEST(CInterfaceMatchFiles, AnInputPlayedAgainComesAtItsOwnMomentHoweverFarTheMatchIsMoved) {
    kestrava_host_values v = Values();
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 100), KESTRAVA_OK);
    ASSERT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_WALKED_OFF);
    const int64_t walkedOff = kestrava_now(h.m);
    ASSERT_EQ(kestrava_close(h.m, nullptr), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(h.m, walkedOff + 5'000), KESTRAVA_OK);
    const std::string file = FileOf(h.m);

    Handle replay;
    ASSERT_EQ(kestrava_match_from_file(file.data(), file.size(), &replay.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(replay.m, walkedOff + 5'000), KESTRAVA_OK);
    EXPECT_EQ(FileOf(replay.m), file);
    Handle back;
    ASSERT_EQ(kestrava_match_at(h.m, walkedOff + 4'000, &back.m), KESTRAVA_OK);
    for (const kestrava_match* m : {replay.m, back.m}) {
        size_t count = 0;
        kestrava_events(m, nullptr, 0, &count);
        std::vector<kestrava_event> events(count);
        ASSERT_EQ(kestrava_events(m, events.data(), events.size(), &count), KESTRAVA_OK);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, KESTRAVA_EVENT_CLOSED);
        EXPECT_EQ(events.back().time_ms, walkedOff);
    }
}

TEST(CInterfaceMatchFiles, SubstitutionsGivenAtOnceAreEachMadeInTurn) {
    const struct {
        const char* name;
        int32_t minute;  // 0: during the walk-on
        std::vector<std::pair<int32_t, int32_t>> rows;
    } cases[] = {
        {"four during the walk-on", 0, {{2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"three at minute 30", 30, {{6, 1}, {7, 2}, {8, 3}}},
        {"the same player twice, off and on again", 50, {{9, 1}, {9, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kestrava_host_values v = Values();
        Handle h;
        ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
        TickLines ticks;
        ASSERT_EQ(kestrava_set_tick_hook(h.m, KeepTick, &ticks), KESTRAVA_OK);
        if (c.minute > 0) {
            ASSERT_EQ(kestrava_advance_to_minute(h.m, c.minute), KESTRAVA_OK);
        }
        for (const auto& [pitch, bench] : c.rows) {
            int32_t outcome = -1;
            ASSERT_EQ(kestrava_substitute(h.m, pitch, bench, &outcome), KESTRAVA_OK);
            EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN);
        }
        kestrava_result result{};
        ASSERT_EQ(kestrava_run_to_end(h.m, &result), KESTRAVA_OK);
        const std::vector<kestrava_event> made = Substitutions(h.m);
        ASSERT_EQ(made.size(), c.rows.size()) << "every substitution taken is made";
        // In the order given; the lists swap with each, so the second of a pair brings back
        // the player the first took off.
        std::vector<int> pitch(12), benchList(5);
        for (int k = 1; k <= 11; ++k) pitch[k] = k;
        for (int k = 1; k <= 4; ++k) benchList[k] = 11 + k;
        for (std::size_t k = 0; k < made.size(); ++k) {
            const auto [row, bench] = c.rows[k];
            EXPECT_EQ(made[k].off, pitch[row]) << k;
            EXPECT_EQ(made[k].on, benchList[bench]) << k;
            std::swap(pitch[row], benchList[bench]);
            if (k > 0) {
                EXPECT_GT(made[k].time_ms, made[k - 1].time_ms + 2'000) << "after the one before is done";
            }
        }
        EXPECT_EQ(result.minute, 90);
        // The file holds them all and plays them again the same.
        const Played again = PlayToEnd(FileOf(h.m));
        EXPECT_TRUE(again.ticks.lines == ticks.lines) << "the tick logs differ";
        EXPECT_TRUE(SameResult(again.result, result));
    }
}

TEST(CInterfaceMatchFiles, TheLastTickAndANullPlaceForTheMatchAreBadArguments) {
    Handle h;
    kestrava_host_values v = Values();
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 100), KESTRAVA_OK);  // walked off: nothing more runs
    ASSERT_EQ(kestrava_advance_to(h.m, KESTRAVA_MAX_TIME_MS - KESTRAVA_TICK_MS - 10), KESTRAVA_OK);
    EXPECT_EQ(kestrava_step(h.m), KESTRAVA_OK);
    // A step is advance_to(now + 50), which now goes beyond the largest time.
    EXPECT_EQ(kestrava_advance_to(h.m, kestrava_now(h.m) + KESTRAVA_TICK_MS), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_step(h.m), KESTRAVA_INVALID_ARGUMENT) << kestrava_error_message(h.m);
    EXPECT_EQ(kestrava_now(h.m), KESTRAVA_MAX_TIME_MS - 10);
    ASSERT_EQ(kestrava_advance_to(h.m, KESTRAVA_MAX_TIME_MS), KESTRAVA_OK);
    EXPECT_EQ(kestrava_step(h.m), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_now(h.m), KESTRAVA_MAX_TIME_MS);

    // No place for the match: the same answer whichever call makes it.
    const std::string file = FileOf(h.m);
    EXPECT_EQ(kestrava_match_new(&v, 7, nullptr), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_match_from_file(file.data(), file.size(), nullptr), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_NE(std::string(kestrava_error_message(nullptr)).find("NULL"), std::string::npos);
    EXPECT_EQ(kestrava_match_copy(h.m, nullptr), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_match_at(h.m, 0, nullptr), KESTRAVA_INVALID_ARGUMENT);
}

}  // namespace
