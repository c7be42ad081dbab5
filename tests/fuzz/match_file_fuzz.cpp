// The match-file reader under libFuzzer: whatever the bytes, it ends, it answers with a
// file or with one line saying what is wrong, and a file it accepts holds only values the
// engine takes and writes and reads back as itself. Built with clang on its own (the reader
// is standard library only), with AddressSanitizer and UndefinedBehaviorSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/match_file.h"

using namespace kestrava;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MatchFile file;
    std::string error;
    if (!ReadMatchFile(text, file, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (!error.empty() || file.seed > MatchFileMaxSeed || file.roundCode > 255 || file.userClubId > 255 ||
        file.team1Id < 0 || file.team2Id < 0 || file.tactic1 < 0 || file.tactic1 > 3 || file.tactic2 < 0 ||
        file.tactic2 > 3 || file.actions.size() > MatchFileMaxActions)
        std::abort();
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        const UserAction& a = file.actions[i];
        if (a.at.time < 0 || a.at.time > MatchFileMaxTime || a.at.order < 0 || a.at.order > MatchFileMaxOrder)
            std::abort();
        if (i > 0 && a.at < file.actions[i - 1].at) std::abort();
        if (a.kind == ActionKind::Substitution &&
            (a.pitchRow < 1 || a.pitchRow > 11 || a.benchRow < 1 || a.benchRow > 4))
            std::abort();
        if (a.kind == ActionKind::Tactic && (a.team < 1 || a.team > 2 || a.tactic < 0 || a.tactic > 3)) std::abort();
        // Substitutions and tactic changes may come anywhere; a close or a stop ends the match,
        // so only the last action may be one.
        const bool ends = a.kind == ActionKind::Close || a.kind == ActionKind::Stop;
        if (ends && i + 1 != file.actions.size()) std::abort();
    }
    MatchFile again;
    if (!ReadMatchFile(WriteMatchFile(file), again, error) || !(again == file)) std::abort();
    return 0;
}
