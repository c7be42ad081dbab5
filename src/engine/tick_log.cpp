// The tick log's lines.
#include "tick_log.h"

#include <charconv>

namespace kestrava {

namespace {

// std::to_chars: the C locale whatever the process locale is (a Qt program sets the user's,
// where printf would write "0,5").
void Append(std::string& line, long value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, result.ptr);
}

void Append(std::string& line, double value) { AppendShortestDouble(line, value); }

}  // namespace

std::string TickLogHeader() {
    std::string header = "tick,MatchEvent,PlayPhase,BallHolder,MatchMinute";
    for (int i = 1; i <= EntityCount; ++i) {
        const std::string n = std::to_string(i);
        header += ",X" + n + ",Y" + n + ",VX" + n + ",VY" + n + ",HasBall" + n;
    }
    return header;
}

void AppendTickLogLine(std::string& line, const Match& m, std::int64_t tick) {
    Append(line, long(tick));
    for (long v : {long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute)})
        Append(line += ',', v);
    for (int i = 1; i <= EntityCount; ++i) {
        const Entity& e = m.Entities[i];
        Append(line += ',', long(e.X));
        Append(line += ',', long(e.Y));
        Append(line += ',', e.VX);
        Append(line += ',', e.VY);
        Append(line += ',', long(e.HasBall ? 1 : 0));
    }
}

}  // namespace kestrava
