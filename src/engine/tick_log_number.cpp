// The tick log's doubles: the shortest text that reads back to the same bits, so the log keeps
// full precision, in the C locale whatever the process's locale is.
#include <charconv>

#include "tick_log.h"

namespace kestrava {

void AppendShortestDouble(std::string& line, double value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, result.ptr);
}

}  // namespace kestrava
