// The C interface's chances and what-ifs: the C++ object's figures field for field, the
// match only read, and bad values refused with a status and a message.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Plays one match through the C functions and the same match as a kestrava::MatchEngine, then
// compares what both answer at the same minute. ExpectSame carries the comparison, both for plain
// chances and for the pairs with and without a move. The questions come while the match is
// running; afterwards both matches are run to the end and must finish alike, and a closed match is
// asked once more. The other test passes numbers just outside the accepted ranges and NULL
// pointers. Handle frees the C match when its scope ends, also when a failed ASSERT leaves the
// test early.
struct Handle {
    kestrava_match* m = nullptr;
    ~Handle() { kestrava_match_free(m); }
};

// Figures are compared exactly, without a tolerance, so both sides have to come from the same
// calculation. The ASSERT below returns from this helper only; the calling test goes on with its
// next check.
void ExpectSame(const kestrava::FutureChances& e, const kestrava_chances& c, const std::string& what) {
    EXPECT_EQ(c.futures, e.futures) << what;
    EXPECT_EQ(c.minute, e.minute) << what;
    EXPECT_EQ(c.time_ms, e.timeMs) << what;
    EXPECT_EQ(c.goals1, e.goals1) << what;
    EXPECT_EQ(c.goals2, e.goals2) << what;
    EXPECT_EQ(c.cup, e.cup ? 1 : 0) << what;
    EXPECT_EQ(c.team1_wins, e.team1Wins) << what;
    EXPECT_EQ(c.draw, e.draw) << what;
    EXPECT_EQ(c.team2_wins, e.team2Wins) << what;
    EXPECT_EQ(c.team1_through, e.team1Through) << what;
    EXPECT_EQ(c.team2_through, e.team2Through) << what;
    EXPECT_EQ(c.decided_on_closing, e.decidedOnClosing) << what;
    EXPECT_EQ(c.extra_time, e.extraTime) << what;
    EXPECT_EQ(c.expected_goals1, e.expectedGoals1) << what;
    EXPECT_EQ(c.expected_goals2, e.expectedGoals2) << what;
    // The C struct has a fixed number of score slots while the C++ list may be longer, so the
    // shorter of the two is expected. This has to be an ASSERT: the loop indexes e.scores up to
    // score_count, and a count that is too large would read past the vector.
    ASSERT_EQ(c.score_count, std::min<int>(KESTRAVA_CHANCES_SCORES, int(e.scores.size()))) << what;
    for (int k = 0; k < KESTRAVA_CHANCES_SCORES; ++k) {
        const kestrava_score_chance& s = c.scores[k];
        // Slots from score_count on must hold zeros, not leftovers, so the loop covers the full
        // array.
        if (k >= c.score_count) {
            EXPECT_EQ(s.goals1 + s.goals2 + s.futures, 0) << what << " score " << k;
            EXPECT_EQ(s.share, 0.0) << what << " score " << k;
            continue;
        }
        EXPECT_EQ(s.goals1, e.scores[k].goals1) << what << " score " << k;
        EXPECT_EQ(s.goals2, e.scores[k].goals2) << what << " score " << k;
        EXPECT_EQ(s.futures, e.scores[k].futures) << what << " score " << k;
        EXPECT_EQ(s.share, e.scores[k].share) << what << " score " << k;
    }
}

TEST(CChances, AreTheCppObjectsFiguresAndLeaveTheMatchAsItWas) {
    const struct {
        bool cup;
        int minute;
    } cases[] = {{false, 1}, {false, 60}, {true, 85}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.cup ? "cup" : "league") + " minute " + std::to_string(c.minute);
        kestrava::HostValues cpp;
        // The league cases set nothing on either side and so rely on both sets of default values
        // describing the same match.
        if (c.cup) cpp.competition = kestrava::Competition::Cup;
        kestrava::MatchEngine reference(cpp, 21);
        reference.AdvanceToMinute(c.minute);

        kestrava_host_values v;
        kestrava_host_values_init(&v);
        if (c.cup) v.competition = KESTRAVA_CUP;
        Handle h;
        ASSERT_EQ(kestrava_match_new(&v, 21, &h.m), KESTRAVA_OK);
        ASSERT_EQ(kestrava_advance_to_minute(h.m, c.minute), KESTRAVA_OK);
        // Taken before the first question, so that the later comparison shows the match clock did
        // not move.
        const int64_t now = kestrava_now(h.m);

        // Both structs start uninitialised and are later compared as raw bytes, so the call has to
        // fill them completely, unused score slots included.
        kestrava_chances one, four;
        ASSERT_EQ(kestrava_chances_get(h.m, 300, 1, &one), KESTRAVA_OK) << kestrava_error_message(h.m);
        ASSERT_EQ(kestrava_chances_get(h.m, 300, 4, &four), KESTRAVA_OK);
        ExpectSame(reference.Chances(300, 2), one, what);
        EXPECT_EQ(std::memcmp(&one, &four, sizeof one), 0) << what << ": the same on every thread count";

        // The C constant is cast straight to kestrava::Tactic, so the two enumerations must keep
        // the same numbers.
        for (int32_t tactic : {KESTRAVA_STORM, KESTRAVA_FORTRESS}) {
            kestrava_chances without, with;
            int32_t outcome = -1;
            ASSERT_EQ(kestrava_what_if_tactic(h.m, tactic, 200, 0, &outcome, &without, &with), KESTRAVA_OK);
            const kestrava::WhatIfChances w = reference.WhatIf(kestrava::Input::Play(kestrava::Tactic(tactic)), 200);
            EXPECT_EQ(outcome, int32_t(w.outcome)) << what;
            ExpectSame(w.without, without, what + " without");
            ExpectSame(w.with, with, what + " with tactic " + std::to_string(tactic));
        }
        kestrava_chances without, with;
        // The outcome pointer is NULL here: it is optional, and the call must still succeed and
        // fill both structs.
        ASSERT_EQ(kestrava_what_if_substitution(h.m, 9, 3, 200, 0, nullptr, &without, &with), KESTRAVA_OK);
        const kestrava::WhatIfChances w = reference.WhatIf(kestrava::Input::Substitute(9, 3), 200);
        ExpectSame(w.with, with, what + " with a substitution");

        // Only read: the match plays on as the one nobody asked.
        EXPECT_EQ(kestrava_now(h.m), now);
        kestrava_result r;
        ASSERT_EQ(kestrava_run_to_end(h.m, &r), KESTRAVA_OK);
        const kestrava::MatchResult expected = reference.RunToEnd();
        EXPECT_EQ(r.final_goals1, expected.finalGoals1) << what;
        EXPECT_EQ(r.final_goals2, expected.finalGoals2) << what;
        EXPECT_EQ(kestrava_now(h.m), reference.Now()) << what;

        // A closed match's moves are not taken: with equals without.
        kestrava_chances closedWithout, closedWith;
        int32_t outcome = -1;
        ASSERT_EQ(kestrava_what_if_tactic(h.m, KESTRAVA_STORM, 20, 0, &outcome, &closedWithout, &closedWith),
                  KESTRAVA_OK);
        EXPECT_EQ(outcome, KESTRAVA_INPUT_MATCH_CLOSED) << what;
        // Compares whole structs byte for byte, so a refused move may not leave a difference even
        // in the unused score slots.
        EXPECT_EQ(std::memcmp(&closedWithout, &closedWith, sizeof closedWith), 0) << what;
    }
}

TEST(CChances, BadValuesAreRefusedWithAStatusAndAMessage) {
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 3, &h.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 10), KESTRAVA_OK);
    kestrava_match* m = h.m;
    // Static so that the lambdas below can use them without a capture; only lambdas without
    // captures convert to the plain function pointer in the table.
    static kestrava_chances a, b;
    // Most number cases sit at the edge of a range: 0 and 1000001 futures, -1 and 257 threads. A
    // thread count of 0 is itself valid, as the other calls here use it.
    const struct {
        const char* call;
        kestrava_status (*run)(kestrava_match*);
        const char* says;  // besides the call's name
    } cases[] = {
        {"kestrava_chances_get", [](kestrava_match* x) { return kestrava_chances_get(x, 0, 0, &a); }, "0"},
        {"kestrava_chances_get", [](kestrava_match* x) { return kestrava_chances_get(x, 1000001, 0, &a); }, "1000001"},
        {"kestrava_chances_get", [](kestrava_match* x) { return kestrava_chances_get(x, 10, -1, &a); }, "-1"},
        {"kestrava_chances_get", [](kestrava_match* x) { return kestrava_chances_get(x, 10, 257, &a); }, "257"},
        {"kestrava_chances_get", [](kestrava_match* x) { return kestrava_chances_get(x, 10, 0, nullptr); }, "NULL"},
        {"kestrava_what_if_tactic",
         [](kestrava_match* x) { return kestrava_what_if_tactic(x, 4, 10, 0, nullptr, &a, &b); }, "4"},
        {"kestrava_what_if_tactic",
         [](kestrava_match* x) { return kestrava_what_if_tactic(x, KESTRAVA_STORM, 0, 0, nullptr, &a, &b); }, "0"},
        {"kestrava_what_if_tactic",
         [](kestrava_match* x) { return kestrava_what_if_tactic(x, KESTRAVA_STORM, 10, 0, nullptr, &a, nullptr); },
         "NULL"},
        {"kestrava_what_if_substitution",
         [](kestrava_match* x) { return kestrava_what_if_substitution(x, 0, 1, 10, 0, nullptr, &a, &b); }, "0"},
        {"kestrava_what_if_substitution",
         [](kestrava_match* x) { return kestrava_what_if_substitution(x, 1, 5, 10, 0, nullptr, &a, &b); }, "5"},
        {"kestrava_what_if_substitution",
         [](kestrava_match* x) { return kestrava_what_if_substitution(x, 1, 1, 10, 0, nullptr, nullptr, &b); }, "NULL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(m), KESTRAVA_INVALID_ARGUMENT) << c.call << " " << c.says;
        // Copied at once, because the message belongs to the latest call on this match and the
        // next call replaces it.
        const std::string message = kestrava_error_message(m);
        EXPECT_NE(message.find(c.call), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(kestrava_chances_get(nullptr, 10, 0, &a), KESTRAVA_INVALID_ARGUMENT);
    EXPECT_EQ(kestrava_what_if_tactic(nullptr, KESTRAVA_STORM, 10, 0, nullptr, &a, &b), KESTRAVA_INVALID_ARGUMENT);
    // After the faults the match still answers, where it was.
    EXPECT_EQ(kestrava_chances_get(m, 10, 0, &a), KESTRAVA_OK);
    // A successful call clears the message left by the last refused one.
    EXPECT_STREQ(kestrava_error_message(m), "");
    // The two tens are unrelated: this one is the minute the match was advanced to, the next is
    // the number of futures asked for.
    EXPECT_EQ(a.minute, 10);
    EXPECT_EQ(a.futures, 10);
}

}  // namespace
