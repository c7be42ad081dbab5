// The tick log: one CSV line per tick, taken after the tick's movement and before its event
// is handled, with the pending event, the phase, the designated player, the clock's minute and
// every entity's position, velocity and last touch. The program's --trace writes it to a file
// and a host gets it line by line from the library, so every face of the engine gives the
// same log for the same match. Standard library only.
#pragma once

#include <cstdint>
#include <string>

#include "kestrava/events.h"  // TickLogHeader(): the first line (the column names), without the line end
#include "match.h"

namespace kestrava {

// Appends the line of tick `tick` (counted from 1) as `m` stands now, without the line end.
// Numbers are written in the C locale whatever the process's locale is, doubles as the
// shortest text that reads back to the same bits.
void AppendTickLogLine(std::string& line, const Match& m, std::int64_t tick);

// Appends `value` as the shortest text that reads back to the same bits (std::to_chars's
// form). Its own file (tick_log_number.cpp), so a build whose C++ library lacks the
// floating-point to_chars (WebAssembly) puts its own in place of just this.
void AppendShortestDouble(std::string& line, double value);

}  // namespace kestrava
