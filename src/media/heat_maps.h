// The match's heat maps (--heatmap FILE): where every player stood, sampled once a tick while
// the ball is in play or a set piece or substitution is under way (the walk-on and walk-off
// are left out), and one PNG sheet of them: each team's map at full size over its column, and
// under it a half-size map of every player who stood on the pitch, in squad order, captioned
// with his shirt number and name. Each map is scaled to its own hottest place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/match.h"
#include "engine/players.h"
#include "media/recorded_frame.h"
#include "render/heat_map.h"

namespace kestrava::app {

class HeatMaps {
public:
    // Counts where each player on the pitch stands now (nothing in the walk-on and walk-off).
    void Sample(const Match& m);
    // A member's map (team 1 or 2, member 0-based as the squad numbers them); a team's map is
    // its members' summed.
    const HeatGrid& Player(int team, int member) const;
    HeatGrid Team(int team) const;
    // The sheet, with the squads' names and numbers as the match has them.
    RgbImage Sheet(const Match& m) const;

private:
    std::array<std::array<HeatGrid, MaxSquadPlayers>, 2> grids_;
};

// Layout of the sheet, in pixels.
constexpr int kHeatMargin = 10;
constexpr int kHeatCaption = 22;
constexpr int kHeatThumbWidth = (PitchPictureWidth + 1) / 2;
constexpr int kHeatThumbHeight = (PitchPictureHeight + 1) / 2;
constexpr std::uint32_t kHeatBackground = 0xFF202020u;

}  // namespace kestrava::app
