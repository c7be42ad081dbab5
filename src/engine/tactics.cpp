// The tactic keys and the change of a team's tactic.
#include "tactics.h"

namespace kestrava {

// A switch rather than a table of views: a table of pointers would be data the library writes
// at load time, and the simulation keeps no such data.
std::string_view TacticKey(int code) {
    switch (code) {
    case tcStorm: return "storm";
    case tcAttack: return "attack";
    case tcDefence: return "defence";
    case tcFortress: return "fortress";
    default: return {};
    }
}

std::optional<int> TacticFromKey(std::string_view key) {
    for (int code = 0; code < TacticCount; ++code)
        if (TacticKey(code) == key) return code;
    return std::nullopt;
}

std::string TacticKeyList() {
    std::string text;
    for (int code = 0; code < TacticCount; ++code) {
        if (code > 0) text += code + 1 == TacticCount ? " or " : ", ";
        text += TacticKey(code);
    }
    return text;
}

bool SetTactic(Match& m, int team, int tactic) {
    if ((team != 1 && team != 2) || !IsTactic(tactic)) return false;
    (team == 1 ? m.Tactic1 : m.Tactic2) = tactic;
    return true;
}

}  // namespace kestrava
