// The C interface's text input under libFuzzer: kestrava_match_from_file, whatever the bytes,
// answers with a match or with KESTRAVA_BAD_MATCH_FILE and one line saying what is wrong; a
// match it makes writes its match file back, which reads again as the same file; and it plays
// (its first inputs performed as they come, a look back to the middle) without a fault. Built
// with clang over the engine's sources (tests/CMakeLists.txt), with AddressSanitizer and
// UndefinedBehaviorSanitizer; it uses nothing but the C interface, as a host would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestrava/kestrava.h"

namespace {

std::string FileOf(const kestrava_match* match) {
    size_t length = 0;
    if (kestrava_match_file(match, nullptr, 0, &length) != KESTRAVA_BUFFER_TOO_SMALL) std::abort();
    std::string text(length + 1, '\0');
    if (kestrava_match_file(match, text.data(), text.size(), &length) != KESTRAVA_OK || length + 1 != text.size())
        std::abort();
    text.resize(length);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrava_match* match = nullptr;
    const kestrava_status status = kestrava_match_from_file(reinterpret_cast<const char*>(data), size, &match);
    if (status != KESTRAVA_OK) {
        const char* message = kestrava_error_message(nullptr);
        if (status != KESTRAVA_BAD_MATCH_FILE || match != nullptr || message == nullptr || message[0] == '\0' ||
            std::strchr(message, '\n') != nullptr)
            std::abort();
        return 0;
    }
    if (match == nullptr) std::abort();

    // The file the match writes reads back as a match that writes the same file.
    const std::string file = FileOf(match);
    kestrava_match* again = nullptr;
    if (kestrava_match_from_file(file.data(), file.size(), &again) != KESTRAVA_OK || FileOf(again) != file)
        std::abort();
    kestrava_match_free(again);

    // The first minute or so: the walk-on and whatever inputs come in it.
    if (kestrava_advance_to(match, 40000) != KESTRAVA_OK && kestrava_now(match) > 40000) std::abort();
    size_t count = 0;
    if (kestrava_events(match, nullptr, 0, &count) != KESTRAVA_OK && count == 0) std::abort();
    kestrava_match* back = nullptr;
    if (kestrava_match_at(match, kestrava_now(match) / 2, &back) != KESTRAVA_OK) std::abort();
    if (kestrava_now(back) != kestrava_now(match) / 2) std::abort();
    kestrava_match_free(back);
    kestrava_match_free(match);
    return 0;
}
