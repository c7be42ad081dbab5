// Storage of the shown match.
#include "screens/current_match.h"

namespace kestrava {

Match& CurrentMatch() {
    // Never destroyed: windows that outlive static destruction may still let go of it.
    static Match* const match = new Match;
    return *match;
}

}  // namespace kestrava
