// A team's tactic: the four codes by their English keys (the command line, JSON and match
// files name them so), and the one way to change a team's tactic while its match runs.
// Standard library only.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "match.h"

namespace kestrava {

constexpr bool IsTactic(int code) { return code >= tcStorm && code <= tcFortress; }

// Indexed by tactic code.
constexpr std::array<std::string_view, 4> TacticKeys = {"storm", "attack", "defence", "fortress"};

// "storm" for tcStorm ..., an empty view for a code that is no tactic.
std::string_view TacticKey(int code);
// The code of a key as TacticKeys spell it (exact, lower case), nullopt for anything else.
std::optional<int> TacticFromKey(std::string_view key);

// Gives team 1 or 2 the tactic `tactic`. The rules read it in every player step, so it
// counts from the next tick on; nothing else of the match changes. A team other than 1 or 2
// or a code outside 0..3 is refused: false, and the match is left as it was.
bool SetTactic(Match& m, int team, int tactic);

}  // namespace kestrava
