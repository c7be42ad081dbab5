// What a host hands in is checked by one rule whichever face it comes through: its values (the
// library's match object and the C interface refuse the same values in the same words; the
// command line's session in tactic_host_test), and its provider's answers (one out of range is
// the provider's failure: the close is undone and the host told, in the same words).
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/closing_rule.h"
#include "engine/host_values.h"

namespace kestrava::testing {
namespace {

TEST(HostInputChecks, EveryFaceRefusesTheSameValuesInTheSameWords) {
    struct Case {
        const char* name;
        std::function<void(kestrava_host_values&)> spoil;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"good values", [](kestrava_host_values&) {}, {}},
        {"a negative club id",
         [](kestrava_host_values& v) { v.team2_id = -3; },
         {"host value team2_id is -3, not 0..2147483647"}},
        {"round 256", [](kestrava_host_values& v) { v.round = 256; }, {"host value round is 256, not 0..255"}},
        {"user club -1", [](kestrava_host_values& v) { v.user_club = -1; }, {"host value user_club is -1, not 0..255"}},
        {"competition 5",
         [](kestrava_host_values& v) { v.competition = 5; },
         {"host value competition is 5, not 0..1"}},
        {"watched 2", [](kestrava_host_values& v) { v.watched = 2; }, {"host value watched is 2, not 0..1"}},
        {"two tactics and a club id, each said (the library's faces say the first)",
         [](kestrava_host_values& v) { v.team1_id = -1, v.tactic1 = 4, v.tactic2 = INT32_MIN; },
         {"host value tactic1 is 4, not 0..3", "host value tactic2 is -2147483648, not 0..3",
          "host value team1_id is -1, not 0..2147483647"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrava_host_values v;
        kestrava_host_values_init(&v);
        c.spoil(v);
        const HostNumbers numbers{v.team1_id,    v.team2_id, v.round,   v.user_club,
                                  v.competition, v.watched,  v.tactic1, v.tactic2};
        EXPECT_EQ(HostValuesProblems(numbers), c.problems);
        const std::string words = c.problems.empty() ? std::string() : c.problems.front();

        kestrava_match* m = nullptr;
        const kestrava_status status = kestrava_match_new(&v, 1, &m);
        kestrava_match_free(m);
        EXPECT_EQ(status, c.problems.empty() ? KESTRAVA_OK : KESTRAVA_INVALID_ARGUMENT);
        if (!c.problems.empty()) {
            EXPECT_EQ(kestrava_error_message(nullptr), "kestrava_match_new: " + words);
        }

        // HostValues holds the round and the user's club in a byte and watched in a bool: those
        // cannot be wrong there.
        if (numbers.round != std::uint8_t(numbers.round) || numbers.userClub != std::uint8_t(numbers.userClub) ||
            (numbers.watched != 0 && numbers.watched != 1))
            continue;
        try {
            MatchEngine match(ValuesOf(numbers), 1);
            EXPECT_TRUE(c.problems.empty()) << "taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), "kestrava::MatchEngine::MatchEngine: " + words);
        }
    }
}

int AnswerOutOfRange(void*, int32_t, int32_t, int32_t* goals1, int32_t* goals2) {
    *goals1 = 100;
    *goals2 = 0;
    return 0;
}

TEST(HostInputChecks, AProvidersAnswerOutOfRangeIsItsFailureThroughTheLibraryAndTheCInterface) {
    const std::string words = ProviderAnswerProblem(100, 0);
    EXPECT_EQ(words, "the result provider answered 100:0, goals are 0..99");

    MatchEngine match(HostValues{}, 7);
    match.SetResultProvider([](int, int, int& g1, int& g2) { g1 = 100, g2 = 0; });
    match.AdvanceToMinute(30);
    try {
        match.Apply(Input::Close());
        ADD_FAILURE() << "the close took the answer";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), words);
    }
    EXPECT_FALSE(match.Closed());
    EXPECT_EQ(match.Minute(), 30);

    kestrava_host_values v;
    kestrava_host_values_init(&v);
    kestrava_match* m = nullptr;
    ASSERT_EQ(kestrava_match_new(&v, 7, &m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_set_result_provider(m, AnswerOutOfRange, nullptr), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(m, 30), KESTRAVA_OK);
    EXPECT_EQ(kestrava_close(m, nullptr), KESTRAVA_CALLBACK_FAILED);
    EXPECT_EQ(std::string(kestrava_error_message(m)),
              "kestrava_close: " + words + "; the match is as it was before the close");
    EXPECT_EQ(kestrava_phase(m), KESTRAVA_PHASE_PLAY);
    kestrava_match_free(m);
}

}  // namespace
}  // namespace kestrava::testing
