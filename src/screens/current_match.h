// The one match the program's windows show, owned by the start-up and session code. The
// screens reach it only through CurrentMatch(); everything below the window layer takes the
// match it works on as a parameter instead.
#pragma once

#include "engine/match.h"

namespace kestrava {

Match& CurrentMatch();

}  // namespace kestrava
