// The tick log of one seeded league match, played as a headless run of the program plays it,
// written in the program's --trace format:
//   trace_seed SEED FILE
// A check of the cross compiler that needs nothing but the engine: its output, built for
// Windows and run under wine, equals `kestrava --headless --seed SEED --trace FILE`. The file
// is written in binary mode: lines end in a bare newline on Windows too.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/random.h"
#include "host/host_values.h"

namespace {

template <class T>
void Append(std::string& line, T value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, result.ptr);
}

constexpr int CloseByRule = 1;

class TraceObserver : public kestrava::FlowObserver {
public:
    explicit TraceObserver(std::FILE* out) : out_(out) {}
    void TickMoved(kestrava::Match& m) override {
        std::string line;
        Append(line, ++ticks_);
        for (long v : {long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute)})
            Append(line += ',', v);
        for (int i = 1; i <= kestrava::EntityCount; ++i) {
            const kestrava::TEntity& e = m.Entities[i];
            Append(line += ',', long(e.X));
            Append(line += ',', long(e.Y));
            Append(line += ',', e.VX);
            Append(line += ',', e.VY);
            Append(line += ',', long(e.HasBall ? 1 : 0));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out_);
        if (!closing_ && kestrava::CloseDue(m, 0)) {
            closing_ = true;
            m.Time.RunAt(m.Time.Now(), CloseByRule);
        }
    }
    void DriverAction(kestrava::Match& m, int id) override {
        if (id != CloseByRule || m.Flow.closed) return;
        if (m.Flow.bannerUp) {
            m.Time.RunAt(m.Time.Now() + kestrava::TickMs, CloseByRule);
            return;
        }
        kestrava::ClickClose(m, *this, {});
    }
    void Idle(kestrava::Match& m) override { kestrava::ClickClose(m, *this, {}); }

private:
    std::FILE* out_;
    long ticks_ = 0;
    bool closing_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: trace_seed SEED FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "trace_seed: cannot write %s\n", argv[2]);
        return 1;
    }
    static kestrava::Match m;  // large: not on the stack
    kestrava::SetRandomSeed(m.Rng, std::strtoull(argv[1], nullptr, 10));
    kestrava::CreateFlow(m);
    kestrava::DeclareMatch(m, kestrava::THostValues{});
    TraceObserver o(out);
    std::string header = "tick,MatchEvent,PlayPhase,BallHolder,MatchMinute";
    for (int i = 1; i <= kestrava::EntityCount; ++i) {
        const std::string n = std::to_string(i);
        header += ",X" + n + ",Y" + n + ",VX" + n + ",VY" + n + ",HasBall" + n;
    }
    std::fprintf(out, "%s\n", header.c_str());
    kestrava::ShowMatch(m, o);
    kestrava::RunUntilIdle(m, o);
    return std::fclose(out) == 0 ? 0 : 1;
}
