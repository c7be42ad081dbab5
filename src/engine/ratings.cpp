// What each rating makes of the rules: TraitsOf. Every trait is the rule's own constant when
// the rating is 50, by arithmetic that leaves no doubt: the offset (rating - 50) is then 0,
// and every trait is its constant plus a whole number times that offset, or plus the offset
// times a factor (0 * factor is 0.0, and c + 0.0 is c, bit for bit). The distances are in
// 1/65536 pixel, whole numbers.
#include "players.h"

namespace kestrava {

namespace {

int Offset(const RatingValues& r, Rating kind) { return r[kind] - DefaultRating; }

}  // namespace

PlayerTraits TraitsOf(const RatingValues& r, bool keeper) {
    PlayerTraits t;
    if (keeper) {
        // A keeper moves along his line up to twice as fast (or hardly at all) and reaches up
        // to 2.45 pixels further (or less) for the ball.
        const int goalkeeping = Offset(r, Rating::Goalkeeping);
        t.moveExtra = goalkeeping * 65536 / 50;
        t.takeReach = goalkeeping * 65536 / 20;
    } else {
        t.moveExtra = Offset(r, Rating::Pace) * 65536 / 250;     // +-0.196 at 99 and 1
        t.takeReach = Offset(r, Rating::Tackling) * 65536 / 30;  // +-1.63 pixels at 99 and 1
    }
    t.pressDistance = 20 - Offset(r, Rating::BallControl) / 5;  // 11 .. 29
    const int passing = Offset(r, Rating::Passing);
    t.passRange = 49 + (passing > 0 ? passing : 0);
    // Up to 2.37 times as fast; a pass stays under the 10 pixels a tick that would have
    // friction cut it to a fifth (a steering speed is at most 4).
    t.passPower = passing >= 0 ? 1.0 + passing * 0.028 : 1.0 + passing * 0.01;
    t.shotBeat = Offset(r, Rating::Shooting) * 65536 / 15;
    // The foul's chance at 50 times ((100 - discipline) / 50)^2: (2500 << 30) / 2500 is 2^30
    // exactly, and 99 * 99 << 30 stays below 2^32 * 2500.
    const std::uint64_t lenience = std::uint64_t(100 - r[Rating::Discipline]);
    t.foulBelow = static_cast<std::uint32_t>((lenience * lenience << 30) / 2500);
    return t;
}

}  // namespace kestrava
