// What a match looks like: plays a range of seeded headless matches through the whole
// program flow and prints, per team, the mean, standard deviation, minimum and maximum of
// every figure the statistics screen shows, as a Markdown table (README "What a match looks
// like"). Not a timing benchmark; it lives here so that it is built with the other
// programs that measure whole matches.
//
//   build/bench/match_figures [first seed, default 1] [number of matches, default 1000]
#include <QApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "cli/session.h"

namespace {

// Running sums of one figure of one team (Welford: stable over a thousand matches).
struct TSummary {
    long n = 0;
    double mean = 0.0;
    double m2 = 0.0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void Add(double v) {
        ++n;
        const double d = v - mean;
        mean += d / double(n);
        m2 += d * (v - mean);
        min = std::min(min, v);
        max = std::max(max, v);
    }
    double Sd() const { return n > 1 ? std::sqrt(m2 / double(n - 1)) : 0.0; }
};

// The report's figures in the order RunMatchSession fills them.
const char* const kFigureNames[] = {"Goals",      "Penalties", "Penalty goals", "Shots",
                                    "Free kicks", "Corners",   "Possession %"};
constexpr int kFigures = 7;

std::string Cell(const TSummary& s) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f | %.2f | %g..%g", s.mean, s.Sd(), s.min, s.max);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const unsigned long first = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1;
    const unsigned long count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;

    TSummary team[2][kFigures];
    TSummary total[3];  // goals, shots and ticks per match, both teams together
    long notEnded = 0, badClock = 0, badScore = 0;
    const auto start = std::chrono::steady_clock::now();
    for (unsigned long seed = first; seed < first + count; ++seed) {
        kestrava::app::SessionOptions options;
        options.seed = seed;
        options.headless = true;
        kestrava::app::MatchReport report;
        QString error;
        if (!kestrava::app::RunMatchSession(options, &report, &error)) {
            std::fprintf(stderr, "seed %lu: %s\n", seed, qPrintable(error));
            return EXIT_FAILURE;
        }
        if (report.numbers.size() != kFigures) {
            std::fprintf(stderr, "seed %lu: %zu figures, expected %d\n", seed, report.numbers.size(), kFigures);
            return EXIT_FAILURE;
        }
        notEnded += !report.result.walkedOff;
        badClock += report.time != "90:00";
        badScore += report.result.finalGoals1 != int(report.numbers[0].second.first) ||
                    report.result.finalGoals2 != int(report.numbers[0].second.second);
        for (int f = 0; f < kFigures; ++f) {
            team[0][f].Add(report.numbers[f].second.first);
            team[1][f].Add(report.numbers[f].second.second);
        }
        total[0].Add(report.numbers[0].second.first + report.numbers[0].second.second);
        total[1].Add(report.numbers[3].second.first + report.numbers[3].second.second);
        total[2].Add(double(report.ticks));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("Seeds %lu..%lu (%lu matches), %.1f s\n\n", first, first + count - 1, count, seconds);
    std::printf("| Figure | Team 1 mean | sd | min..max | Team 2 mean | sd | min..max |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (int f = 0; f < kFigures; ++f)
        std::printf("| %s | %s | %s |\n", kFigureNames[f], Cell(team[0][f]).c_str(), Cell(team[1][f]).c_str());
    std::printf("\nPer match, both teams: goals %s; shots %s; ticks %s\n", Cell(total[0]).c_str(),
                Cell(total[1]).c_str(), Cell(total[2]).c_str());
    std::printf("Matches not ended: %ld; clock not at 90:00: %ld; score not equal to goals: %ld\n", notEnded, badClock,
                badScore);
    return notEnded || badClock || badScore ? EXIT_FAILURE : EXIT_SUCCESS;
}
