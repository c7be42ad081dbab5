// What each rating makes of the rules: TraitsOf. Every trait is the rule's own constant when
// the rating is 50, by arithmetic that leaves no doubt: an offset (rating - 50) that is 0,
// added as a whole number or multiplied into a factor 1 + 0 * gain = 1.0 exactly.
#include "players.h"

namespace kestrava {

namespace {

int Offset(const TRatings& r, Rating kind) { return r[kind] - DefaultRating; }

}  // namespace

TPlayerTraits TraitsOf(const TRatings& r, bool keeper) {
    TPlayerTraits t;
    t.pace = 1.0 + Offset(r, Rating::Pace) * 0.01;
    t.pressDistance = 20 - Offset(r, Rating::BallControl) / 5;
    t.passRange = 49 + Offset(r, Rating::Passing);
    t.shotSpread = 50 - Offset(r, Rating::Shooting);
    t.takeBonus = keeper ? Offset(r, Rating::Goalkeeping) / 10 : Offset(r, Rating::Tackling) / 10;
    // (100 - rating) / 50 of the chance at 50: (50 << 30) / 50 is 2^30 exactly.
    t.foulBelow = static_cast<std::uint32_t>((std::uint64_t(100 - r[Rating::Discipline]) << 30) / 50);
    if (keeper) t.keeperTrack = 1.25 + Offset(r, Rating::Goalkeeping) * 0.02;
    return t;
}

}  // namespace kestrava
