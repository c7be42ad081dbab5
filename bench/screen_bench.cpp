// What the match screen costs: one frame as the screen draws it (pitch picture, then
// every entity, into the paint box's image), and a whole match through the real program
// flow on the drained timeline, with and without recording it as an animated GIF.
//
// Needs a QApplication, so this program has its own main (offscreen unless told otherwise).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>

#include "cli/session.h"
#include "engine/match.h"
#include "engine/random.h"
#include "engine/restarts.h"
#include "engine/tick.h"
#include "screens/match_screen.h"
#include "screens/startup_window.h"
#include "widgets/timeline.h"

namespace {

using namespace kestrava;

constexpr std::uint64_t kSeed = 7;

// MatchScreen::DrawFrame on the real match screen (created, not shown), players spread over the
// pitch by a few hundred ticks of seeded play.
void BM_MatchScreenDrawFrame(benchmark::State& state) {
    widgets::SetClockMode(widgets::TimelineMode::Drained);
    widgets::ResetTimeline();
    Match m;
    CreateProgramWindows();
    matchScreen->Watch(m, nullptr, {});
    SetRandomSeed(m.Rng, kSeed);
    ResetMatch(m);
    RandomizeVelocities(m);
    m.MatchEvent = mePlay;
    for (int t = 0; t < 200; ++t) SimulateTick(m);
    for (auto _ : state) {
        m.AnimFrame = m.AnimFrame % 6 + 1;
        matchScreen->DrawFrame();
        benchmark::DoNotOptimize(matchScreen->pitchView->Image().constBits());
    }
    state.SetItemsProcessed(state.iterations());
    DestroyProgramWindows();
    widgets::ResetTimeline();
}
BENCHMARK(BM_MatchScreenDrawFrame);

// A whole seeded match: walk-on, 90 minutes with every banner, walk-off, the report, as a
// headless run plays it on the engine alone (no frame is seen, so none is drawn), with every
// frame drawn all the same, and recorded as a GIF into a temporary directory. The window_
// cases play the same match shown in the program's six windows on the drained timeline (the
// screens drawing every frame and showing every caption).
enum class TFrames { Unseen, Drawn, Recorded };

void BM_WholeMatchHeadless(benchmark::State& state, TFrames frames, bool windows = false) {
    QTemporaryDir dir;
    app::SessionOptions options;
    options.seed = kSeed;
    options.headless = true;
    options.drawUnseenFrames = frames == TFrames::Drawn;
    if (frames == TFrames::Recorded) options.recordPath = dir.filePath(QStringLiteral("match.gif"));
    if (windows) options.onWindowsCreated = [] {};  // a probe on the windows makes the session build them
    long ticks = 0;
    for (auto _ : state) {
        app::MatchReport report;
        QString error;
        if (!app::RunMatchSession(options, &report, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        ticks = report.ticks;
    }
    state.counters["ticks"] = double(ticks);
    if (frames == TFrames::Recorded) state.counters["gif_MB"] = double(QFileInfo(options.recordPath).size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_WholeMatchHeadless, no_pixels, TFrames::Unseen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeMatchHeadless, frames_drawn, TFrames::Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeMatchHeadless, recorded, TFrames::Recorded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeMatchHeadless, window_program, TFrames::Unseen, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeMatchHeadless, window_program_recorded, TFrames::Recorded, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
