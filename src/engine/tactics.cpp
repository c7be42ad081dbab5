// The tactic keys and the change of a team's tactic.
#include "tactics.h"

namespace kestrava {

std::string_view TacticKey(int code) {
    return IsTactic(code) ? TacticKeys[static_cast<std::size_t>(code)] : std::string_view();
}

std::optional<int> TacticFromKey(std::string_view key) {
    for (std::size_t code = 0; code < TacticKeys.size(); ++code)
        if (TacticKeys[code] == key) return static_cast<int>(code);
    return std::nullopt;
}

bool SetTactic(Match& m, int team, int tactic) {
    if ((team != 1 && team != 2) || !IsTactic(tactic)) return false;
    (team == 1 ? m.Tactic1 : m.Tactic2) = tactic;
    return true;
}

}  // namespace kestrava
