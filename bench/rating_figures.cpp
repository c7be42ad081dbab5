// What the ratings do: plays a team of uniform strength 30, 40, 60 and 70 against a team of
// 50s, and each rating varied alone (every player of the team at 30, or at 70, in that one
// rating, every other rating 50), over the same seeds, on the engine alone (the flow a
// headless match runs, no window), once with the varied team as team 1 and once as team 2.
// The first row is a squad of 50s against no squad, which must play every seed's match as
// two teams without squads do (each is also played so, and compared).
// Prints the varied team's win, draw and loss shares and its goals for and against per match
// as a Markdown table (docs/hosts.md "Ratings"), or with --csv as CSV. With --grid every kind is
// played at 1, 10, 20, ..., 90, 99 instead (--values 20,80 picks others, --only KEY one kind),
// and --plot FILE draws the varied team's win and loss shares against the value as a PNG (the
// plot in docs/hosts.md). Not a timing benchmark; it lives here with the other programs that
// measure whole matches. The seeds are shared out over the machine's cores.
//
//   build/bench/rating_figures [first seed, default 1] [matches per row and side, default 10000]
//       [--grid | --values LIST] [--only KEY] [--csv] [--plot FILE]
//
//   QT_QPA_PLATFORM=offscreen build/bench/rating_figures 1 10000 --grid --plot docs/ratings.png
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/players.h"
#include "engine/squads.h"

namespace {

using namespace kestrava;

// A squad of eleven and a bench of four, every player with these ratings.
TeamSquad SquadOf(const RatingValues& ratings) {
    TeamSquad s = DefaultSquad();
    for (SquadPlayer& p : s.pitch) p.ratings = ratings;
    for (SquadPlayer& p : s.bench) p.ratings = ratings;
    return s;
}

class TCloser : public FlowObserver {
public:
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
};

struct TResult {
    int goals1 = 0, goals2 = 0;
    bool ended = false;
};

// One match as a headless run plays it, the squads given where the host values go in.
TResult Play(std::uint64_t seed, const TeamSquad* squad1, const TeamSquad* squad2) {
    Match m;
    SetRandomSeed(m.Rng, seed);
    CreateFlow(m);
    DeclareMatch(m, HostValues{});
    if (squad1) SetSquad(m, 1, *squad1);
    if (squad2) SetSquad(m, 2, *squad2);
    TCloser o;
    ShowMatch(m, o);
    RunUntilIdle(m, o);
    return {m.ShownGoals1, m.ShownGoals2, m.MatchEvent == meEnded && m.MatchMinute == 90};
}

// Wins, draws and losses of the varied team, its goals for and against.
struct TTally {
    long wins = 0, draws = 0, losses = 0, goalsFor = 0, goalsAgainst = 0, notEnded = 0, unlikePlain = 0;
    double squaredDifferences = 0;  // of the goal difference, for its standard error
    long Matches() const { return wins + draws + losses; }
    void Add(const TTally& t) {
        wins += t.wins, draws += t.draws, losses += t.losses;
        goalsFor += t.goalsFor, goalsAgainst += t.goalsAgainst, notEnded += t.notEnded;
        unlikePlain += t.unlikePlain;
        squaredDifferences += t.squaredDifferences;
    }
    double Difference() const { return double(goalsFor - goalsAgainst) / double(Matches()); }
    double DifferenceSe() const {
        const double n = double(Matches()), mean = Difference();
        return std::sqrt((squaredDifferences / n - mean * mean) / (n - 1));
    }
};

// The varied team (`ratings`) against 50s, as team `side`, over seeds first..first+count-1.
TTally PlaySide(const RatingValues& ratings, int side, std::uint64_t first, long count) {
    const TeamSquad varied = SquadOf(ratings);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<TTally> part(threads);
    std::atomic<long> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            for (long k; (k = next.fetch_add(1)) < count;) {
                const TResult r =
                    Play(first + std::uint64_t(k), side == 1 ? &varied : nullptr, side == 2 ? &varied : nullptr);
                // A team of 50s plays exactly the match of a team without a squad.
                if (ratings == RatingValues{}) {
                    const TResult plain = Play(first + std::uint64_t(k), nullptr, nullptr);
                    part[w].unlikePlain += plain.goals1 != r.goals1 || plain.goals2 != r.goals2;
                }
                const int own = side == 1 ? r.goals1 : r.goals2;
                const int other = side == 1 ? r.goals2 : r.goals1;
                TTally& t = part[w];
                t.wins += own > other, t.draws += own == other, t.losses += own < other;
                t.goalsFor += own, t.goalsAgainst += other, t.notEnded += !r.ended;
                t.squaredDifferences += double(own - other) * double(own - other);
            }
        });
    for (std::thread& t : workers) t.join();
    TTally sum;
    for (const TTally& t : part) sum.Add(t);
    return sum;
}

struct TRow {
    std::string what;  // "uniform", or a rating's key
    int value = 50;
    TTally side[2];  // as team 1, as team 2
};

double Share(long n, long of) { return of > 0 ? 100.0 * double(n) / double(of) : 0.0; }

// The varied team's win share (left) and loss share (right) against the value, one line per
// kind, the 50s' row at 50 on every line. Drawn with QPainter on a white picture.
bool Plot(const std::vector<TRow>& rows, long count, const char* file) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rating_figures";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    constexpr int W = 1000, H = 470, Top = 60, Bottom = 400, Left[2] = {70, 540}, Width = 380;
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);

    const char* kinds[] = {"uniform",  "pace",     "ball_control", "passing",
                           "shooting", "tackling", "discipline",   "goalkeeping"};
    const QColor colours[] = {Qt::black,
                              QColor(0xd6, 0x27, 0x28),
                              QColor(0x1f, 0x77, 0xb4),
                              QColor(0x2c, 0xa0, 0x2c),
                              QColor(0xff, 0x7f, 0x0e),
                              QColor(0x94, 0x67, 0xbd),
                              QColor(0x8c, 0x56, 0x4b),
                              QColor(0x17, 0xbe, 0xcf)};
    const auto x = [&](int panel, double value) { return Left[panel] + (value - 1) / 98.0 * Width; };
    const auto y = [&](double share) { return Bottom - share / 100.0 * (Bottom - Top); };

    QString seeds = QString::number(count);  // 10,000
    for (int at = int(seeds.size()) - 3; at > 0; at -= 3) seeds.insert(at, QLatin1Char(','));
    p.drawText(
        QRect(0, 8, W, 22), Qt::AlignCenter,
        QStringLiteral("A team varied in one rating (all of them: uniform) against a team of 50s, %1 seeds a side")
            .arg(seeds));
    for (int panel = 0; panel < 2; ++panel) {
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
        for (int share = 0; share <= 100; share += 20)
            p.drawLine(QPointF(x(panel, 1), y(share)), QPointF(x(panel, 99), y(share)));
        for (int v = 10; v <= 90; v += 20) p.drawLine(QPointF(x(panel, v), y(0)), QPointF(x(panel, v), y(100)));
        p.setPen(Qt::black);
        p.drawRect(QRectF(x(panel, 1), y(100), Width, Bottom - Top));
        for (int share = 0; share <= 100; share += 20)
            p.drawText(QRectF(x(panel, 1) - 40, y(share) - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(share));
        for (int v : {1, 10, 30, 50, 70, 90, 99})
            p.drawText(QRectF(x(panel, v) - 20, Bottom + 4, 40, 16), Qt::AlignCenter, QString::number(v));
        p.drawText(QRectF(x(panel, 1), Bottom + 22, Width, 18), Qt::AlignCenter, QStringLiteral("rating"));
        p.drawText(QRectF(x(panel, 1), Top - 22, Width, 18), Qt::AlignCenter,
                   panel == 0 ? QStringLiteral("wins, % of matches") : QStringLiteral("losses, % of matches"));
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            std::vector<std::pair<int, double>> points;
            for (const TRow& row : rows) {
                if (row.what != kinds[k] && !(row.what == "uniform" && row.value == 50)) continue;
                TTally both = row.side[0];
                both.Add(row.side[1]);
                points.push_back({row.value, Share(panel == 0 ? both.wins : both.losses, both.Matches())});
            }
            std::sort(points.begin(), points.end());
            if (points.size() < 2) continue;
            p.setPen(QPen(colours[k], k == 0 ? 3.0 : 1.8));
            for (std::size_t i = 1; i < points.size(); ++i)
                p.drawLine(QPointF(x(panel, points[i - 1].first), y(points[i - 1].second)),
                           QPointF(x(panel, points[i].first), y(points[i].second)));
        }
    }
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const double lx = 40 + double(k) * 120, ly = H - 22;
        p.setPen(QPen(colours[k], k == 0 ? 3.0 : 2.0));
        p.drawLine(QPointF(lx, ly), QPointF(lx + 22, ly));
        p.setPen(Qt::black);
        p.drawText(QRectF(lx + 27, ly - 9, 90, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kinds[k]));
    }
    p.end();
    if (!image.save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", file);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool csv = false;
    bool grid = false;        // --grid: every kind at 1, 10, 20, ..., 90, 99 (for the plot)
    std::vector<int> chosen;  // --values 70,80,90: every kind at these values
    std::string only;         // --only KEY: the rows of one rating (or "uniform") and the 50s' row
    const char* plot = nullptr;
    std::vector<const char*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0)
            csv = true;
        else if (std::strcmp(argv[i], "--grid") == 0)
            grid = true;
        else if (std::strcmp(argv[i], "--plot") == 0 && i + 1 < argc)
            plot = argv[++i];
        else if (std::strcmp(argv[i], "--values") == 0 && i + 1 < argc)
            for (const char* v = argv[++i]; *v; v += *v == ',')
                chosen.push_back(int(std::strtol(v, const_cast<char**>(&v), 10)));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            numbers.push_back(argv[i]);
    }
    const std::uint64_t first = numbers.size() > 0 ? std::strtoull(numbers[0], nullptr, 10) : 1;
    const long count = numbers.size() > 1 ? std::strtol(numbers[1], nullptr, 10) : 10000;

    std::vector<TRow> rows;
    rows.push_back({"uniform", 50, {}});
    std::vector<int> values = {30, 40, 60, 70};
    if (grid) values = {1, 10, 20, 30, 40, 60, 70, 80, 90, 99};
    if (!chosen.empty()) values = chosen;
    for (int v : values) rows.push_back({"uniform", v, {}});
    if (!grid && chosen.empty()) values = {30, 70};
    for (int k = 0; k < RatingCount; ++k)
        for (int v : values) rows.push_back({std::string(RatingKey(k)), v, {}});
    if (!only.empty())
        rows.erase(std::remove_if(rows.begin() + 1, rows.end(), [&](const TRow& r) { return r.what != only; }),
                   rows.end());

    long notEnded = 0, unlikePlain = 0;
    for (TRow& row : rows) {
        RatingValues ratings;
        if (row.what == "uniform")
            ratings = RatingValues::Uniform(row.value);
        else
            ratings.Set(*RatingFromKey(row.what), row.value);
        for (int side = 1; side <= 2; ++side) {
            row.side[side - 1] = PlaySide(ratings, side, first, count);
            notEnded += row.side[side - 1].notEnded;
            unlikePlain += row.side[side - 1].unlikePlain;
        }
    }

    if (plot && !Plot(rows, count, plot)) return EXIT_FAILURE;
    if (csv) {
        std::printf("what,value,side,matches,wins,draws,losses,goals_for,goals_against\n");
        for (const TRow& row : rows)
            for (int side = 1; side <= 2; ++side) {
                const TTally& t = row.side[side - 1];
                std::printf("%s,%d,%d,%ld,%ld,%ld,%ld,%ld,%ld\n", row.what.c_str(), row.value, side, t.Matches(),
                            t.wins, t.draws, t.losses, t.goalsFor, t.goalsAgainst);
            }
        return notEnded || unlikePlain ? EXIT_FAILURE : EXIT_SUCCESS;
    }

    std::printf("Seeds %llu..%llu (%ld matches per row and side); the varied team against a team of 50s\n\n",
                (unsigned long long)first, (unsigned long long)(first + std::uint64_t(count) - 1), count);
    std::printf(
        "| Varied | Value | As team 1: win / draw / loss %% | goals for : against | As team 2: win / draw / "
        "loss %% | goals for : against | Both: win / draw / loss %% | goal difference a match |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const TRow& row : rows) {
        std::printf("| %s | %d |", row.what.c_str(), row.value);
        for (const TTally& t : row.side)
            std::printf(" %.1f / %.1f / %.1f | %.2f : %.2f |", Share(t.wins, t.Matches()), Share(t.draws, t.Matches()),
                        Share(t.losses, t.Matches()), double(t.goalsFor) / double(t.Matches()),
                        double(t.goalsAgainst) / double(t.Matches()));
        TTally both = row.side[0];
        both.Add(row.side[1]);
        std::printf(" %.1f / %.1f / %.1f | %+.2f ± %.2f |\n", Share(both.wins, both.Matches()),
                    Share(both.draws, both.Matches()), Share(both.losses, both.Matches()), both.Difference(),
                    both.DifferenceSe());
    }
    std::printf("\nMatches not ended at minute 90: %ld\n", notEnded);
    std::printf("Matches of a team of 50s whose score differs from the same seed without squads: %ld\n", unlikePlain);
    return notEnded || unlikePlain ? EXIT_FAILURE : EXIT_SUCCESS;
}
