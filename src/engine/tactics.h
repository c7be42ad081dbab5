// A team's tactic: the four codes by their English keys (as the command line and the JSON
// result name them), and the one way to change a team's tactic while its match runs.
// Standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "match.h"

namespace kestrava {

// The codes run from tcStorm (0) to tcFortress (3).
constexpr int TacticCount = 4;
constexpr bool IsTactic(int code) { return code >= tcStorm && code <= tcFortress; }

// "storm", "attack", "defence", "fortress" for codes 0..3; an empty view for any other code.
std::string_view TacticKey(int code);
// The code of a key as TacticKey spells it (exact, lower case), nullopt for anything else.
std::optional<int> TacticFromKey(std::string_view key);
// The keys as a message lists them: "storm, attack, defence or fortress".
std::string TacticKeyList();

// Gives team 1 or 2 the tactic `tactic`. The rules read it in every player step, so it
// counts from the next tick on; nothing else of the match changes. A team other than 1 or 2
// or a code outside 0..3 is refused: false, and the match is left as it was.
bool SetTactic(Match& m, int team, int tactic);

}  // namespace kestrava
