// The C interface's commentary: the C++ object's lines and texts for the same match, in UTF-8,
// from any line on and while the match runs; and bad calls refused with a status and a message.
#include <gtest/gtest.h>

#include <kestrava/kestrava.h>
#include <kestrava/match.h>

#include <string>
#include <vector>

namespace {

// Follows a running match's commentary through the C functions and holds it against a
// kestrava::MatchEngine advanced to the same minutes. Lines and Text each call twice, first
// without a buffer to learn the size, then with one that fits. The first test uses the number of
// lines already shown as the index to continue from, so each round fetches only the new ones. The
// second makes faulty calls and checks status and message together.
struct Handle {
    kestrava_match* m = nullptr;
    ~Handle() { kestrava_match_free(m); }
};

// With nothing to fetch, the size query already answers OK; otherwise it reports a buffer too
// small and still sets count.
std::vector<kestrava_commentary_line> Lines(const kestrava_match* m, std::size_t from) {
    std::size_t count = 0;
    const kestrava_status asked = kestrava_commentary(m, from, nullptr, 0, &count);
    EXPECT_EQ(asked, count == 0 ? KESTRAVA_OK : KESTRAVA_BUFFER_TOO_SMALL);
    std::vector<kestrava_commentary_line> lines(count);
    EXPECT_EQ(kestrava_commentary(m, from, lines.data(), lines.size(), &count), KESTRAVA_OK);
    return lines;
}

// The length leaves out the closing zero byte, so the buffer gets one more and the resize cuts it
// off again.
std::string Text(const kestrava_match* m, std::size_t line) {
    std::size_t length = 0;
    EXPECT_EQ(kestrava_commentary_text(m, line, nullptr, 0, &length), KESTRAVA_BUFFER_TOO_SMALL);
    std::string text(length + 1, '\0');
    EXPECT_EQ(kestrava_commentary_text(m, line, text.data(), text.size(), &length), KESTRAVA_OK);
    text.resize(length);
    return text;
}

TEST(CCommentary, IsTheCppObjectsLinesFromAnyLineOnWhileTheMatchRuns) {
    for (const bool cup : {false, true}) {
        kestrava_host_values v;
        kestrava_host_values_init(&v);
        kestrava::HostValues cpp;
        if (cup) v.competition = KESTRAVA_CUP, cpp.competition = kestrava::Competition::Cup;
        Handle h;
        ASSERT_EQ(kestrava_match_new(&v, 12, &h.m), KESTRAVA_OK);
        kestrava::MatchEngine reference(cpp, 12);
        std::vector<std::string> shown;  // appended from the last line shown, minute by minute
        for (int minute = 10; minute <= 120; minute += 10) {
            ASSERT_EQ(kestrava_advance_to_minute(h.m, minute), KESTRAVA_OK);
            reference.AdvanceToMinute(minute);
            const std::vector<kestrava_commentary_line> fresh = Lines(h.m, shown.size());
            const std::vector<kestrava::CommentaryLine> expected = reference.Commentary(shown.size());
            // An ASSERT, since the loop uses one index for both lists.
            ASSERT_EQ(fresh.size(), expected.size()) << "minute " << minute;
            for (std::size_t k = 0; k < fresh.size(); ++k) {
                const kestrava::CommentaryLine& e = expected[k];
                EXPECT_EQ(fresh[k].minute, e.minute);
                EXPECT_EQ(fresh[k].milestone, e.milestone ? 1 : 0);
                EXPECT_EQ(fresh[k].event, int(e.event));
                EXPECT_EQ(fresh[k].kind, e.milestone ? -1 : int(e.kind));
                EXPECT_EQ(Text(h.m, shown.size()), e.text);
                shown.push_back(e.text);
            }
        }
        // The pieces gathered every ten minutes must add up to the full list, with no line lost,
        // repeated or changed later.
        std::vector<std::string> whole;
        for (const kestrava::CommentaryLine& l : reference.Commentary()) whole.push_back(l.text);
        EXPECT_EQ(shown, whole);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(Text(h.m, 0), "Стартовый свисток, матч начался.");  // UTF-8 as it stands
        // Starting past the end gives an empty list and OK, whereas asking for the text of such a
        // line is refused.
        EXPECT_TRUE(Lines(h.m, shown.size() + 5).empty());
    }
}

TEST(CCommentary, BadCallsAreRefusedWithAStatusAndAMessage) {
    kestrava_host_values v;
    kestrava_host_values_init(&v);
    Handle h;
    ASSERT_EQ(kestrava_match_new(&v, 3, &h.m), KESTRAVA_OK);
    ASSERT_EQ(kestrava_advance_to_minute(h.m, 10), KESTRAVA_OK);
    std::size_t count = 0, length = 0;
    ASSERT_EQ(kestrava_commentary(h.m, 0, nullptr, 0, &count), KESTRAVA_BUFFER_TOO_SMALL);
    ASSERT_GT(count, 0u);
    kestrava_commentary_line one{};
    char small[4];
    const std::string past = "not line " + std::to_string(count);
    // Each call, what it answers and what its message says (the match's, or the thread's for
    // a NULL match).
    const auto expect = [&](kestrava_status status, kestrava_status expected, const kestrava_match* of,
                            const std::string& says) {
        EXPECT_EQ(status, expected) << says;
        const std::string message = kestrava_error_message(of);
        EXPECT_NE(message.find(says), std::string::npos) << message;
    };
    expect(kestrava_commentary(nullptr, 0, &one, 1, &count), KESTRAVA_INVALID_ARGUMENT, nullptr,
           "kestrava_commentary: the match is NULL");
    expect(kestrava_commentary(h.m, 0, &one, 1, nullptr), KESTRAVA_INVALID_ARGUMENT, h.m, "count is NULL");
    // NULL is accepted only with a capacity of 0, as the size query above; with room for 5 claimed
    // it is an error.
    expect(kestrava_commentary(h.m, 0, nullptr, 5, &count), KESTRAVA_INVALID_ARGUMENT, h.m, "the array is NULL");
    // Called in its own statement because the message below uses length, and the order in which
    // arguments are evaluated is not fixed.
    const kestrava_status tooSmall = kestrava_commentary_text(h.m, 0, small, sizeof small, &length);
    expect(tooSmall, KESTRAVA_BUFFER_TOO_SMALL, h.m, "the text needs " + std::to_string(length + 1) + " bytes");
    expect(kestrava_commentary_text(h.m, 0, nullptr, 8, &length), KESTRAVA_INVALID_ARGUMENT, h.m, "the buffer is NULL");
    expect(kestrava_commentary_text(h.m, count, small, sizeof small, &length), KESTRAVA_INVALID_ARGUMENT, h.m,
           "kestrava_commentary_text: the commentary has " + std::to_string(count) + " lines (0-based), " + past);
}

}  // namespace
