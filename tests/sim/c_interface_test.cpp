// The C interface (include/kestrava/kestrava.h) as a host in another language meets it: the
// same match as the C++ object, statuses with a message on the handle (or per thread for a
// match not made), buffers and lists with their size asked first, callbacks with user data, a
// provider that fails and a callback that calls back in, match files and looking back.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A handle freed at the end of its scope.
struct Handle {
    // Stays null when making the match fails, and the destructor then passes that null on. A
    // Handle must not be copied, since both copies would free the same match.
    kestrava_match* m = nullptr;
    ~Handle() { kestrava_match_free(m); }
};

// The struct holds indeterminate values until the init call, so that call comes before a test sets
// the fields it cares about.
kestrava_host_values Values() {
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    return v;
}

// Reads a text in two calls. The reported length leaves out the terminator, so a text of 5
// characters needs a buffer of 6, and the final resize drops the extra byte. The checks are
// EXPECT, because ASSERT cannot be used in a function that returns a value.
std::string Text(kestrava_status (*get)(const kestrava_match*, char*, size_t, size_t*), const kestrava_match* m) {
    size_t length = 0;
    EXPECT_EQ(get(m, nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
    std::string text(length + 1, '\0');
    EXPECT_EQ(get(m, text.data(), text.size(), &length), KESTRAVA_OK);
    text.resize(length);
    return text;
}

// Counts are in elements, with no terminator to make room for. A capacity of 0 is therefore enough
// for an empty list, which is why the size query may answer OK as well as BUFFER_TOO_SMALL.
std::vector<kestrava_event> Events(const kestrava_match* m) {
    size_t count = 0;
    const kestrava_status first = kestrava_events(m, nullptr, 0, &count);
    EXPECT_TRUE(first == KESTRAVA_OK || first == KESTRAVA_BUFFER_TOO_SMALL);
    std::vector<kestrava_event> events(count);
    EXPECT_EQ(kestrava_events(m, events.data(), events.size(), &count), KESTRAVA_OK);
    return events;
}

// The hook holds this object's address, so it has to outlive the running of the match.
struct Sounds {
    std::vector<std::string> names;
};
// The cast must name the type whose address was given to kestrava_set_effect_hook. The name is
// copied, so nothing depends on the pointer after the call returns.
void Record(void* user, const char* name) { static_cast<Sounds*>(user)->names.push_back(name); }

TEST(CInterface, PlaysTheSameMatchAsTheCppObject) {
    EXPECT_STREQ(kestrava_version(), KESTRAVA_VERSION_STRING);
    EXPECT_EQ(kestrava_version_number(), KESTRAVA_VERSION_NUMBER);

    // The reference run. The values, the seed 12 and the two inputs at minute 40 are repeated
    // below through the C calls in the same order. A change on one side needs the same change on
    // the other, or the results drift apart.
    kestrava::HostValues cpp;
    cpp.competition = kestrava::Competition::Cup;
    cpp.round = 16;
    cpp.team1Id = 4;
    cpp.team2Id = 9;
    cpp.userClub = 9;
    cpp.tactic2 = kestrava::Tactic::Fortress;
    kestrava::MatchEngine reference(cpp, 12);
    reference.AdvanceToMinute(40);
    reference.Apply(kestrava::Input::Substitute(7, 2));
    reference.Apply(kestrava::Input::Play(kestrava::Tactic::Attack));
    const kestrava::MatchResult expected = reference.RunToEnd();

    kestrava_host_values v = Values();
    v.competition = KESTRAVA_CUP;
    v.round = 16;
    v.team1_id = 4;
    v.team2_id = 9;
    v.user_club = 9;
    v.tactic2 = KESTRAVA_FORTRESS;
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 12, &h.m), KESTRAVA_OK);
    Sounds sounds;
    // Set before the first advance, so that the goal count at the end of the test misses none.
    ASSERT_EQ(kestrava_set_effect_hook(h.m, Record, &sounds), KESTRAVA_OK);
    EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_WALK_ON);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 40), KESTRAVA_OK);
    EXPECT_EQ(kestrava_minute(h.m), 40);
    EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_PLAY);
    int32_t outcome = -1;
    ASSERT_EQ(kestrava_substitute(h.m, 7, 2, &outcome), KESTRAVA_OK);
    EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN);
    ASSERT_EQ(kestrava_change_tactic(h.m, KESTRAVA_ATTACK, &outcome), KESTRAVA_OK);
    EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN);
    kestrava_result r;
    ASSERT_EQ(kestrava_run_to_end(h.m, &r), KESTRAVA_OK);
    EXPECT_STREQ(kestrava_error_message(h.m), "");

    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.final_goals1, expected.finalGoals1);
    EXPECT_EQ(r.final_goals2, expected.finalGoals2);
    EXPECT_EQ(r.decided_goals1, expected.decidedGoals1);
    EXPECT_EQ(r.decided_goals2, expected.decidedGoals2);
    EXPECT_EQ(r.winner, expected.winner);
    EXPECT_EQ(r.ended_by, int32_t(expected.endedBy));
    EXPECT_EQ(r.minute, expected.minute);
    EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_CLOSED);
    kestrava_result again;
    ASSERT_EQ(kestrava_result_get(h.m, &again), KESTRAVA_OK);
    // Compares bytes, not fields. Neither struct is initialised here, so any padding must also
    // come out the same from both calls.
    EXPECT_EQ(std::memcmp(&again, &r, sizeof r), 0);

    const std::vector<kestrava_event> events = Events(h.m);
    const std::vector<kestrava::Event> cppEvents = reference.Events();
    ASSERT_EQ(events.size(), cppEvents.size());
    // A set, so the count of a key is 0 or 1 however often its kind occurred.
    std::set<std::string> keys;
    for (std::size_t k = 0; k < events.size(); ++k) {
        EXPECT_EQ(events[k].kind, int32_t(cppEvents[k].kind));
        EXPECT_EQ(events[k].tick, cppEvents[k].tick);
        EXPECT_EQ(events[k].player, cppEvents[k].player);
        keys.insert(kestrava_event_kind_key(events[k].kind));
    }
    // These values, this seed and these inputs must give a match that reaches extra time. Changing
    // them can fail this list although the interface still works.
    for (const char* key : {"kickoff", "free_kick", "substitution", "tactic", "extra_time", "closed"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // A kind out of range gives an empty string, not a null pointer.
    EXPECT_STREQ(kestrava_event_kind_key(99), "");

    kestrava_statistics s;
    ASSERT_EQ(kestrava_statistics_get(h.m, &s), KESTRAVA_OK);
    const kestrava::MatchStatistics cs = reference.Statistics();
    EXPECT_EQ(s.shots[0], cs.shots[0]);
    EXPECT_EQ(s.possession_minutes[1], cs.possessionMinutes[1]);
    EXPECT_EQ(s.minutes, cs.minutes);
    // The statistics arrays index the teams from 0, while kestrava_goals takes 1 or 2.
    EXPECT_EQ(kestrava_goals(h.m, 1) + kestrava_goals(h.m, 2), s.goals[0] + s.goals[1]);
    int goals = 0;
    // Each comparison adds 0 or 1, so the names "Goal", "3", "1", "Goal" would count as 2 goals.
    for (const std::string& name : sounds.names) goals += name == "Goal";
    EXPECT_EQ(goals, s.goals[0] + s.goals[1]);
}

TEST(CInterface, RefusesBadArgumentsWithAStatusAndAMessage) {
    kestrava_host_values v = Values();
    v.tactic1 = 9;
    // Never dereferenced. Starting from null would let a call that forgot to write the pointer
    // pass the check below.
    kestrava_match* m = reinterpret_cast<kestrava_match*>(&v);  // must come back NULL
    EXPECT_EQ(kestrava_match_new(&v, 1, &m), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(std::string(kestrava_error_message(nullptr)).find("tactic1 is 9"), std::string::npos)
        << kestrava_error_message(nullptr);
    v = Values();
    // Cut to eight bits, 256 would turn into 0, so the call must refuse it and not narrow it.
    v.round = 256;
    EXPECT_EQ(kestrava_match_new(&v, 1, &m), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_match_new(nullptr, 1, &m), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_step(nullptr), KESTRAVA_INVALID_ARGUMENT);
    // This call returns a plain number and has no way to report a status, so a null handle reads
    // as 0.
    EXPECT_EQ(kestrava_minute(nullptr), 0);
    EXPECT_STREQ(kestrava_status_name(KESTRAVA_REENTERED), "KESTRAVA_REENTERED");
    EXPECT_STREQ(kestrava_status_name(77), "KESTRAVA_UNKNOWN");

    v = Values();
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to(h.m, 30'000), KESTRAVA_OK);
    // A marker: a refused call must leave the outcome unwritten. The status tells whether the call
    // was valid, the outcome what the match did with a valid input.
    int32_t outcome = -1;
    EXPECT_EQ(kestrava_change_tactic(h.m, 9, &outcome), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(outcome, -1);
    EXPECT_NE(std::string(kestrava_error_message(h.m)).find("tactic 9 is not a tactic"), std::string::npos);
    EXPECT_EQ(kestrava_substitute(h.m, 0, 1, &outcome), KESTRAVA_INVALID_ARGUMENT);
    // One target lies far beyond the match and the next is one millisecond before the present
    // 30,000. Both refusals must leave the time where it was.
    EXPECT_EQ(kestrava_advance_to(h.m, INT64_MAX), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_advance_to(h.m, 29'999), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_now(h.m), 30'000);

    std::vector<uint32_t> pixels(KESTRAVA_PITCH_WIDTH * KESTRAVA_PITCH_HEIGHT, 0);
    // The stride is counted in pixels and may not be smaller than the width, or the rows would
    // overlap.
    EXPECT_EQ(kestrava_draw_entities(h.m, pixels.data(), KESTRAVA_PITCH_WIDTH, KESTRAVA_PITCH_HEIGHT, 0),
              KESTRAVA_INVALID_ARGUMENT);
    EXPECT_NE(std::string(kestrava_error_message(h.m)).find("stride 0"), std::string::npos);
    EXPECT_EQ(kestrava_draw_pitch(pixels.data(), KESTRAVA_PITCH_WIDTH, KESTRAVA_PITCH_HEIGHT, KESTRAVA_PITCH_WIDTH),
              KESTRAVA_OK);
    // The buffer started as zeros, and zero is not among the three colours, so this also shows
    // that the pitch covered every pixel. It has to be checked before the entities are drawn over
    // it.
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_EQ(colours, (std::set<uint32_t>{0xFF000000u, 0xFF007B00u, 0xFFFFFFFFu})) << "black, grass and lines";
    EXPECT_EQ(kestrava_draw_entities(h.m, pixels.data(), KESTRAVA_PITCH_WIDTH, KESTRAVA_PITCH_HEIGHT,
                                     KESTRAVA_PITCH_WIDTH),
              KESTRAVA_OK);
    EXPECT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 3u) << "players on the pitch";
    EXPECT_STREQ(kestrava_error_message(h.m), "") << "a call that succeeds clears the message";

    // A buffer one byte short takes nothing.
    size_t length = 0;
    ASSERT_EQ(kestrava_tick_log_header(nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
    // The length excludes the terminator, so exactly this many bytes is one too few. The filler
    // would reveal a partial write.
    std::string header(length, 'x');
    EXPECT_EQ(kestrava_tick_log_header(header.data(), length, &length), KESTRAVA_BUFFER_TOO_SMALL);
    EXPECT_EQ(header, std::string(length, 'x'));
    header.resize(length + 1);
    EXPECT_EQ(kestrava_tick_log_header(header.data(), header.size(), &length), KESTRAVA_OK);
    // The string still ends in the terminator the call wrote. Going through c_str() stops there,
    // where comparing the whole string would count it as a character.
    EXPECT_EQ(header.c_str(), kestrava::TickLogHeader());

    kestrava_match* unseeded = nullptr;
    ASSERT_EQ(kestrava_match_new_unseeded(&v, &unseeded), KESTRAVA_OK);
    // Reported as a state of the match, not a bad argument: without a seed given by the host, no
    // file is written.
    EXPECT_EQ(kestrava_match_file(unseeded, nullptr, 0, &length), KESTRAVA_WRONG_STATE);
    kestrava_match_free(unseeded);
}

struct Provider {
    int calls = 0;
    int failWith = 0;  // returned while not 0
};
// Writes a score of 0:3 even when it goes on to fail, so the return value alone decides whether
// the answer counts.
int Answer(void* user, int32_t, int32_t, int32_t* g1, int32_t* g2) {
    Provider* p = static_cast<Provider*>(user);
    ++p->calls;
    *g1 = 0;
    *g2 = 3;
    return p->failWith;
}

TEST(CInterface, AFailingProviderUndoesTheCloseAndTheHostClosesAgain) {
    kestrava_host_values v = Values();
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    // No calls so far, and a failure code of 5, which must turn up in the error message.
    Provider provider{0, 5};
    ASSERT_EQ(kestrava_set_result_provider(h.m, Answer, &provider), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 30), KESTRAVA_OK);
    int32_t outcome = -1;
    EXPECT_EQ(kestrava_close(h.m, &outcome), KESTRAVA_CALLBACK_FAILED);
    EXPECT_NE(std::string(kestrava_error_message(h.m)).find("returned 5"), std::string::npos)
        << kestrava_error_message(h.m);
    // The failed close leaves the match in play and not closed, so it can run on from minute 30 to
    // 35 before the second try.
    EXPECT_EQ(kestrava_phase(h.m), KESTRAVA_PHASE_PLAY);
    kestrava_result r;
    ASSERT_EQ(kestrava_result_get(h.m, &r), KESTRAVA_OK);
    EXPECT_EQ(r.closed, 0);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 35), KESTRAVA_OK);
    provider.failWith = 0;
    ASSERT_EQ(kestrava_close(h.m, &outcome), KESTRAVA_OK);
    EXPECT_EQ(outcome, KESTRAVA_INPUT_TAKEN);
    ASSERT_EQ(kestrava_result_get(h.m, &r), KESTRAVA_OK);
    // The result counts one request though the provider was called twice: the failed request was
    // undone together with its close.
    EXPECT_EQ(r.provider_requests, 1);
    EXPECT_EQ(r.minute, 35);
    EXPECT_EQ(r.ended_by, KESTRAVA_END_CLOSED_EARLY);
    EXPECT_EQ(provider.calls, 2);
    // Closing a closed match is a valid call, so the status is OK and only the outcome says that
    // nothing was taken.
    ASSERT_EQ(kestrava_close(h.m, &outcome), KESTRAVA_OK);
    EXPECT_EQ(outcome, KESTRAVA_INPUT_MATCH_CLOSED);
    EXPECT_STREQ(kestrava_input_outcome_text(outcome), "the match is closed: its result has been handed back");
}

struct CallsBack {
    kestrava_match* m = nullptr;
    std::vector<kestrava_status> statuses;
    int minuteRead = -1;
};
// Acts on goals alone. The calls that would drive or copy the running match record their status,
// while the plain read of the minute must still work.
void DriveFromHook(void* user, const char* name) {
    CallsBack* c = static_cast<CallsBack*>(user);
    if (std::strcmp(name, "Goal") != 0) return;
    c->statuses.push_back(kestrava_step(c->m));
    c->statuses.push_back(kestrava_close(c->m, nullptr));
    kestrava_match* copy = nullptr;
    c->statuses.push_back(kestrava_match_copy(c->m, &copy));
    kestrava_match_free(c->m);  // ignored: the match is running
    c->minuteRead = kestrava_minute(c->m);
}

TEST(CInterface, ACallbackThatCallsItsOwnMatchIsRefused) {
    kestrava_host_values v = Values();
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 7, &h.m), KESTRAVA_OK);
    CallsBack c;
    // Filled in once the match exists, so that the hook calls back into the very match that is
    // running it.
    c.m = h.m;
    ASSERT_EQ(kestrava_set_effect_hook(h.m, DriveFromHook, &c), KESTRAVA_OK);
    kestrava_result r;
    ASSERT_EQ(kestrava_run_to_end(h.m, &r), KESTRAVA_OK);
    // The seed must give at least one goal. Without one the hook would do nothing and the loop
    // below would check nothing.
    ASSERT_FALSE(c.statuses.empty());
    for (kestrava_status s : c.statuses) EXPECT_EQ(s, KESTRAVA_REENTERED);
    EXPECT_GT(c.minuteRead, 0);
    // The same seed and default values with no hook. An equal score shows that the refused calls
    // left the match undisturbed.
    kestrava::MatchEngine plain(kestrava::HostValues{}, 7);
    const kestrava::MatchResult p = plain.RunToEnd();
    EXPECT_EQ(r.final_goals1, p.finalGoals1);
    EXPECT_EQ(r.final_goals2, p.finalGoals2);
}

struct Lines {
    std::vector<std::string> lines;
};
void KeepLine(void* user, int64_t tick, const char* line, size_t length) {
    // Holds only if the line is terminated right at its length and has no null character inside.
    EXPECT_EQ(std::strlen(line), length);
    // Each line opens with its tick and a comma. For tick 125 the first 4 characters must be
    // "125,".
    EXPECT_EQ(std::string(line, length).substr(0, std::to_string(tick).size() + 1), std::to_string(tick) + ",");
    static_cast<Lines*>(user)->lines.emplace_back(line, length);
}

TEST(CInterface, MatchFilesCopiesAndLookingBack) {
    kestrava_host_values v = Values();
    v.competition = KESTRAVA_CUP;
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 3, &h.m), KESTRAVA_OK);
    Lines lines;
    // Set before the first advance, because the replay below records from its start and the two
    // lists must match in full.
    ASSERT_EQ(kestrava_set_tick_hook(h.m, KeepLine, &lines), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 20), KESTRAVA_OK);
    ASSERT_EQ(kestrava_substitute(h.m, 2, 4, nullptr), KESTRAVA_OK);
    Handle copy;
    // Taken after the substitution and before the close, so the copy already carries the change
    // and can still play on from minute 20.
    ASSERT_EQ(kestrava_match_copy(h.m, &copy.m), KESTRAVA_OK);
    kestrava_result r;
    ASSERT_EQ(kestrava_close_at(h.m, 100, &r), KESTRAVA_OK);
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.walked_off, 1) << "the substitution decided it in 90 minutes";

    // The file plays the match again, tick for tick.
    const std::string file = Text(kestrava_match_file, h.m);
    Handle replay;
    ASSERT_EQ(kestrava_match_from_file(file.data(), file.size(), &replay.m), KESTRAVA_OK);
    Lines replayed;
    ASSERT_EQ(kestrava_set_tick_hook(replay.m, KeepLine, &replayed), KESTRAVA_OK);
    kestrava_result rr;
    // No input is given by hand here: the substitution has to come from the file.
    ASSERT_EQ(kestrava_run_to_end(replay.m, &rr), KESTRAVA_OK);
    // Must come before the copy plays, since the copy's hook appends to the same list.
    EXPECT_EQ(replayed.lines, lines.lines);
    EXPECT_EQ(std::memcmp(&rr, &r, sizeof r), 0);

    // A file that is not one says why, as the program does.
    const char bad[] = "kestrava-match 1\nseed 3\nwatched maybe\nend\n";
    kestrava_match* none = nullptr;
    EXPECT_EQ(kestrava_match_from_file(bad, sizeof bad - 1, &none), KESTRAVA_BAD_MATCH_FILE);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(std::string(kestrava_error_message(nullptr)).find("line 3"), std::string::npos)
        << kestrava_error_message(nullptr);

    // The copy plays on alone with the same tick hook: the same match to minute 100.
    const std::size_t before = lines.lines.size();
    ASSERT_EQ(kestrava_close_at(copy.m, 100, &rr), KESTRAVA_OK);
    EXPECT_EQ(std::memcmp(&rr, &r, sizeof r), 0);
    EXPECT_GT(lines.lines.size(), before);

    // Looking back: the moments, and the match at the first of them.
    size_t count = 0;
    ASSERT_EQ(kestrava_moments(h.m, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
    std::vector<kestrava_moment> moments(count);
    ASSERT_EQ(kestrava_moments(h.m, moments.data(), moments.size(), &count), KESTRAVA_OK);
    ASSERT_GT(count, 0u);
    Handle at;
    // The match is already closed, yet an earlier time can still be asked for. What comes back is
    // a separate match, which this handle frees.
    ASSERT_EQ(kestrava_match_at(h.m, moments[0].time_ms, &at.m), KESTRAVA_OK);
    EXPECT_EQ(kestrava_now(at.m), moments[0].time_ms);
    EXPECT_EQ(kestrava_minute(at.m), moments[0].minute);
    EXPECT_EQ(kestrava_phase(at.m), KESTRAVA_PHASE_PLAY);
    // Borrowed only as a start value that is not null; the match itself still belongs to the
    // handle above.
    kestrava_match* future = at.m;  // must come back NULL
    // One millisecond past the present is already too late: looking back never plays the match
    // further.
    EXPECT_EQ(kestrava_match_at(h.m, kestrava_now(h.m) + 1, &future), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(future, nullptr);
}

}  // namespace
