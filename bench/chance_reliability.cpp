// How honest the futures' chances are: plays many seeded league matches as a host plays them
// (kestrava::MatchEngine), asks each for its chances at minutes 0 (the match as it is shown,
// before the walk-on), 30, 60 and 80, plays it on to its end and compares. The tactics cycle
// through the sixteen pairings (match i: team 1 plays i / 4 % 4, team 2 i % 4), so the
// forecasts differ between matches even at minute 0. Not a timing benchmark.
//
// Printed as Markdown: per minute the Brier score of the three-way forecast (team 1 wins,
// draw, team 2 wins: the sum over the three of (forecast - happened)^2, 0 perfect, 2 worst),
// the Brier score of the sample's own base rates at that minute (the best forecast that knows
// nothing of the match), the skill (1 - Brier / base rate's), the calibration's z (the Brier
// score against what it would be if every forecast were the truth, in standard errors), the
// goals still to come forecast and scored; then the reliability table: the three forecasts
// of every match in ten bins of the forecast, each bin's mean forecast against how often it
// happened. --plot draws the table as a PNG (Qt's QImage).
//
//   build/bench/chance_reliability [--matches 10000] [--futures 100] [--first-seed 1]
//                                  [--threads 0] [--plot FILE.png]
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <kestrava/match.h>

namespace {

using namespace kestrava;

constexpr std::array<int, 4> kMinutes = {0, 30, 60, 80};
constexpr int kBins = 10;
// A bin with fewer forecasts than this is left out of the plot (its error bar would span it).
constexpr long kFewestPlotted = 20;

struct TForecast {
    double p[3] = {0, 0, 0};  // team 1 wins, draw, team 2 wins
    double goals = 0.0;       // goals still to come, both teams
};

struct TMatch {
    std::array<TForecast, kMinutes.size()> at;
    std::array<int, kMinutes.size()> goalsAt{};  // goals of both teams at that minute
    int outcome = 0;                             // 0 team 1 won, 1 draw, 2 team 2 won
    int goals = 0;
};

TMatch PlayOne(std::uint64_t seed, int index, int futures) {
    HostValues v;
    v.tactic1 = Tactic(index / 4 % 4);
    v.tactic2 = Tactic(index % 4);
    MatchEngine match(v, seed);
    TMatch r;
    for (std::size_t k = 0; k < kMinutes.size(); ++k) {
        if (kMinutes[k] > 0) match.AdvanceToMinute(kMinutes[k]);
        const FutureChances c = match.Chances(futures, 1);
        r.at[k].p[0] = c.team1Wins;
        r.at[k].p[1] = c.draw;
        r.at[k].p[2] = c.team2Wins;
        r.at[k].goals = c.expectedGoals1 + c.expectedGoals2;
        r.goalsAt[k] = c.goals1 + c.goals2;
    }
    const MatchResult result = match.RunToEnd();
    r.outcome = result.finalGoals1 > result.finalGoals2 ? 0 : result.finalGoals1 == result.finalGoals2 ? 1 : 2;
    r.goals = result.finalGoals1 + result.finalGoals2;
    return r;
}

struct TBin {
    long n = 0;
    double forecast = 0.0;  // summed
    long happened = 0;
};

struct TMinuteFigures {
    int minute = 0;
    double brier = 0.0, brierSd = 0.0, baseBrier = 0.0, skill = 0.0, z = 0.0;
    double goalsForecast = 0.0, goalsScored = 0.0;
    std::array<TBin, kBins> bins{};
};

// Three-way Brier score and its z against calibration. If the true chances were p, a match's
// score B = sum_c (o_c - p_c)^2 = 1 + sum_c p_c^2 - 2 p_o has mean 1 - sum p_c^2 and variance
// 4 (sum p_c^3 - (sum p_c^2)^2). A forecast from N futures is p's estimate: (N + 1) / (N - 1)
// times 1 - sum p_c^2 is what the score comes to on average then.
TMinuteFigures Figures(const std::vector<TMatch>& matches, std::size_t k, int futures) {
    TMinuteFigures f;
    f.minute = kMinutes[k];
    double base[3] = {0, 0, 0};
    for (const TMatch& m : matches) ++base[m.outcome];
    const double n = double(matches.size());
    double expected = 0.0, variance = 0.0;
    const double inflate = futures > 1 ? double(futures + 1) / double(futures - 1) : 1.0;
    for (const TMatch& m : matches) {
        const TForecast& fc = m.at[k];
        double b = 0.0, s2 = 0.0, s3 = 0.0, t2 = 0.0, t3 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double o = m.outcome == c ? 1.0 : 0.0;
            b += (o - fc.p[c]) * (o - fc.p[c]);
            s2 += fc.p[c] * fc.p[c];
            s3 += fc.p[c] * fc.p[c] * fc.p[c];
            // Kept off 0 and 1, so that a forecast of certainty still has some spread.
            const double q = (fc.p[c] * futures + 0.5) / (futures + 1.5);
            t2 += q * q;
            t3 += q * q * q;
            const int bin = std::min(kBins - 1, int(fc.p[c] * kBins));
            f.bins[bin].n += 1;
            f.bins[bin].forecast += fc.p[c];
            f.bins[bin].happened += m.outcome == c ? 1 : 0;
        }
        f.brier += b;
        f.brierSd += b * b;
        expected += inflate * (1.0 - s2);
        variance += 4.0 * (t3 - t2 * t2);
        f.goalsForecast += fc.goals;
        f.goalsScored += m.goals - m.goalsAt[k];
    }
    for (int c = 0; c < 3; ++c) f.baseBrier += base[c] / n * (1.0 - base[c] / n);
    f.z = variance > 0 ? (f.brier - expected) / std::sqrt(variance) : 0.0;
    f.brier /= n;
    f.brierSd = n > 1 ? std::sqrt(std::max(0.0, (f.brierSd - n * f.brier * f.brier) / (n - 1))) : 0.0;
    f.skill = 1.0 - f.brier / f.baseBrier;
    f.goalsForecast /= n;
    f.goalsScored /= n;
    return f;
}

QFont PlotFont(int pixelSize, bool bold) {
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QFont f(id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Four panels, one per minute: the diagonal of perfect calibration, each bin's mean forecast
// against how often it happened with two standard errors, and under it how many forecasts
// fell in each bin.
bool Plot(const std::vector<TMinuteFigures>& figures, long matches, int futures, const char* path) {
    constexpr int panel = 380, margin = 72, gap = 24, top = 64;
    const int width = 2 * (panel + margin) + gap + 16;
    const int height = top + 2 * (panel + margin + 70) + gap;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 20, 20));
    p.setFont(PlotFont(18, true));
    p.drawText(QRect(0, 8, width, 28), Qt::AlignCenter,
               QString("Chances from %1 futures against what happened, %2 matches").arg(futures).arg(matches));
    p.setFont(PlotFont(13, false));
    p.drawText(
        QRect(0, 34, width, 22), Qt::AlignCenter,
        QString("team 1 wins, draw and team 2 wins pooled; two standard errors; bars: forecasts per bin (bins of "
                "fewer than %1 not plotted)")
            .arg(kFewestPlotted));
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const TMinuteFigures& f = figures[k];
        const int x0 = margin + int(k % 2) * (panel + margin + gap);
        const int y0 = top + int(k / 2) * (panel + margin + 70 + gap) + 24;
        const auto X = [&](double v) { return x0 + v * panel; };
        const auto Y = [&](double v) { return y0 + (1.0 - v) * panel; };
        p.setPen(QPen(QColor(200, 200, 200), 1));
        for (int t = 0; t <= 10; ++t) {
            p.drawLine(QPointF(X(t / 10.0), Y(0)), QPointF(X(t / 10.0), Y(1)));
            p.drawLine(QPointF(X(0), Y(t / 10.0)), QPointF(X(1), Y(t / 10.0)));
        }
        p.setPen(QPen(QColor(120, 120, 120), 1.5, Qt::DashLine));
        p.drawLine(QPointF(X(0), Y(0)), QPointF(X(1), Y(1)));
        // Forecasts per bin, as a share of the largest bin, in the strip under the panel.
        long most = 1;
        for (const TBin& b : f.bins) most = std::max(most, b.n);
        const double stripTop = y0 + panel + 30, strip = 40;
        for (int b = 0; b < kBins; ++b) {
            const double h = strip * double(f.bins[b].n) / double(most);
            p.fillRect(QRectF(X(b / 10.0) + 2, stripTop + strip - h, panel / 10.0 - 4, h), QColor(150, 180, 220));
        }
        p.setPen(QColor(20, 20, 20));
        p.setFont(PlotFont(12, false));
        for (int t = 0; t <= 10; t += 2) {
            p.drawText(QRectF(X(t / 10.0) - 20, Y(0) + 4, 40, 16), Qt::AlignCenter, QString::number(t / 10.0, 'f', 1));
            p.drawText(QRectF(X(0) - 42, Y(t / 10.0) - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(t / 10.0, 'f', 1));
        }
        p.drawText(QRectF(X(0), stripTop + strip + 2, panel, 16), Qt::AlignCenter, QStringLiteral("forecast"));
        p.save();
        p.translate(X(0) - 46, Y(0.5));
        p.rotate(-90);
        p.drawText(QRectF(-60, -16, 120, 16), Qt::AlignCenter, QStringLiteral("happened"));
        p.restore();
        p.setFont(PlotFont(14, true));
        p.drawText(QRectF(X(0), y0 - 24, panel, 20), Qt::AlignCenter,
                   QString("minute %1: Brier %2 (base rate %3)")
                       .arg(f.minute)
                       .arg(f.brier, 0, 'f', 3)
                       .arg(f.baseBrier, 0, 'f', 3));
        p.setPen(QPen(QColor(200, 60, 40), 1.5));
        p.setBrush(QColor(200, 60, 40));
        for (const TBin& b : f.bins) {
            if (b.n < kFewestPlotted) continue;
            const double fc = b.forecast / double(b.n), o = double(b.happened) / double(b.n);
            const double se = std::sqrt(std::max(o * (1 - o), 0.25 / double(b.n)) / double(b.n));
            p.drawLine(QPointF(X(fc), Y(std::max(0.0, o - 2 * se))), QPointF(X(fc), Y(std::min(1.0, o + 2 * se))));
            p.drawEllipse(QPointF(X(fc), Y(o)), 4, 4);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.drawRect(QRectF(X(0), Y(1), panel, panel));
    }
    p.end();
    return image.save(QString::fromLocal8Bit(path), "PNG");
}

long Number(const char* s, long low, long high, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < low || v > high) {
        std::fprintf(stderr, "chance_reliability: %s is %ld..%ld, not '%s'\n", what, low, high, s);
        std::exit(2);
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    long matches = 10000, firstSeed = 1;
    int futures = 100, threads = 0;
    const char* plot = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (value && !std::strcmp(argv[i], "--matches"))
            matches = Number(argv[++i], 1, 10000000, "--matches");
        else if (value && !std::strcmp(argv[i], "--futures"))
            futures = int(Number(argv[++i], 2, MatchEngine::MaxFutures, "--futures"));
        else if (value && !std::strcmp(argv[i], "--first-seed"))
            firstSeed = Number(argv[++i], 0, 1L << 62, "--first-seed");
        else if (value && !std::strcmp(argv[i], "--threads"))
            threads = int(Number(argv[++i], 0, MatchEngine::MaxFutureThreads, "--threads"));
        else if (value && !std::strcmp(argv[i], "--plot"))
            plot = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: chance_reliability [--matches N] [--futures N] [--first-seed S] [--threads T] "
                         "[--plot FILE.png]\n");
            return 2;
        }
    }
    if (threads == 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));

    // The matches on threads, each match's futures on its own thread: every figure depends on
    // the seeds alone.
    const auto started = std::chrono::steady_clock::now();
    std::vector<TMatch> played(static_cast<std::size_t>(matches));
    std::atomic<long> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (long i = next++; i < matches; i = next++)
                played[std::size_t(i)] = PlayOne(std::uint64_t(firstSeed + i), int(i), futures);
        });
    for (std::thread& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::vector<TMinuteFigures> figures;
    for (std::size_t k = 0; k < kMinutes.size(); ++k) figures.push_back(Figures(played, k, futures));

    std::printf(
        "%ld matches (seeds %ld..%ld, the sixteen pairings of tactics in turn), %d futures each at every "
        "minute; %.0f s on %d threads\n\n",
        matches, firstSeed, firstSeed + matches - 1, futures, seconds, threads);
    long results[3] = {0, 0, 0};
    for (const TMatch& m : played) ++results[m.outcome];
    std::printf("Results: team 1 won %.1f %%, draw %.1f %%, team 2 won %.1f %%\n\n",
                100.0 * double(results[0]) / double(matches), 100.0 * double(results[1]) / double(matches),
                100.0 * double(results[2]) / double(matches));
    std::printf(
        "| Minute | Brier | sd of a match's | Base rate's Brier | Skill | Calibration z | Goals to come, "
        "forecast | Goals to come, scored |\n|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const TMinuteFigures& f : figures)
        std::printf("| %d | %.4f | %.3f | %.4f | %.1f %% | %+.2f | %.3f | %.3f |\n", f.minute, f.brier, f.brierSd,
                    f.baseBrier, 100.0 * f.skill, f.z, f.goalsForecast, f.goalsScored);
    std::printf(
        "\nReliability (the three forecasts of every match; happened: how often it came, with its standard "
        "error):\n\n| Forecast |");
    for (const TMinuteFigures& f : figures) std::printf(" Minute %d: forecasts | mean | happened |", f.minute);
    std::printf("\n|---|");
    for (std::size_t k = 0; k < figures.size(); ++k) std::printf("---:|---:|---:|");
    std::printf("\n");
    for (int b = 0; b < kBins; ++b) {
        std::printf("| %.1f-%.1f |", b / 10.0, (b + 1) / 10.0);
        for (const TMinuteFigures& f : figures) {
            const TBin& bin = f.bins[std::size_t(b)];
            if (bin.n == 0) {
                std::printf(" 0 | - | - |");
                continue;
            }
            const double o = double(bin.happened) / double(bin.n);
            std::printf(" %ld | %.3f | %.3f ± %.3f |", bin.n, bin.forecast / double(bin.n), o,
                        std::sqrt(o * (1 - o) / double(bin.n)));
        }
        std::printf("\n");
    }

    if (plot) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        if (!Plot(figures, matches, futures, plot)) {
            std::fprintf(stderr, "chance_reliability: could not write %s\n", plot);
            return 1;
        }
        std::fprintf(stderr, "chance_reliability: wrote %s\n", plot);
    }
    return 0;
}
