// The pitch picture, pixel by pixel.
#include "pitch.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/match.h"

namespace kestrava {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The rules' goal lines (engine/steering.h). Halves cannot occur for whole rows, so plain
// rounding gives the same column as the rules' round-half-to-even.
int LeftGoalLineX(int y) { return static_cast<int>(std::lround(54.0 - (y - 5.0) * 49.0 / 135.0)); }
int RightGoalLineX(int y) { return static_cast<int>(std::lround(411.0 + (y - 5.0) * 49.0 / 135.0)); }

struct Pixel {
    int x;
    int y;
};

struct Point {
    double x;
    double y;
};

class Canvas {
public:
    explicit Canvas(const PixelBuffer& target) : t_(target) {}

    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < t_.width && y < t_.height && x < PitchPictureWidth && y < PitchPictureHeight)
            t_.pixels[std::size_t(y) * std::size_t(t_.stride) + std::size_t(x)] = c;
    }

    // Bresenham: a one-pixel, 8-connected line including both ends.
    void Line(int x0, int y0, int x1, int y1, std::uint32_t c = PitchWhite) {
        for (const Pixel& p : LinePixels(x0, y0, x1, y1)) Set(p.x, p.y, c);
    }
    void Row(int y, int x0, int x1, std::uint32_t c = PitchWhite) {
        for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    void Column(int x, int y0, int y1, std::uint32_t c = PitchWhite) {
        for (int y = y0; y <= y1; ++y) Set(x, y, c);
    }

    // A smooth curve given as a function of t in [t0, t1]: sampled finely, rounded to pixels,
    // then thinned so the chain is 8-connected with no corner pixels doubled (a plain
    // rounded sampling leaves L-shaped steps that read as a thicker line).
    void Curve(const std::function<Point(double)>& f, double t0, double t1, std::uint32_t c = PitchWhite) {
        constexpr int kSteps = 4000;
        std::vector<Pixel> chain;
        for (int i = 0; i <= kSteps; ++i) {
            const Point q = f(t0 + (t1 - t0) * i / kSteps);
            const Pixel p{static_cast<int>(std::floor(q.x + 0.5)), static_cast<int>(std::floor(q.y + 0.5))};
            if (!chain.empty() && chain.back().x == p.x && chain.back().y == p.y) continue;
            while (chain.size() >= 2 && Touch(chain[chain.size() - 2], p)) chain.pop_back();
            chain.push_back(p);
        }
        for (const Pixel& p : chain) Set(p.x, p.y, c);
    }

    static std::vector<Pixel> LinePixels(int x0, int y0, int x1, int y1) {
        std::vector<Pixel> out;
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            out.push_back({x0, y0});
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
        return out;
    }

private:
    static bool Touch(const Pixel& a, const Pixel& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

    PixelBuffer t_;
};

// Column of a steep Bresenham line at each row it covers (one pixel per row when the line
// moves fewer columns than rows, as both side edges of the trapezoid do).
std::vector<int> EdgeColumns(int x0, int y0, int x1, int y1) {
    std::vector<int> col(PitchPictureHeight, -1);
    for (const Pixel& p : Canvas::LinePixels(x0, y0, x1, y1)) col[std::size_t(p.y)] = p.x;
    return col;
}

// One goal in perspective, drawn for the left side; `mirror` maps a column to the right side.
// The posts stand on the goal line, the far one at row 55 and the near one at row 79, and rise
// 18 rows (a player's sprite is 13 rows tall). The net falls from the crossbar straight to a
// ground bar 17 columns further out, so the whole goal lies between rows 37 and 79 and its
// base along row 79 reaches column 10. A box-shaped net with a back wall was tried: at this
// slant its parallel bars fall two columns apart and merge into a white blot.
void DrawGoal(Canvas& c, const std::function<int(int)>& mirror) {
    constexpr int kFarRow = 55, kNearRow = 79, kPostHeight = 18, kDepth = 17;
    const int farX = LeftGoalLineX(kFarRow), nearX = LeftGoalLineX(kNearRow);
    const int farTop = kFarRow - kPostHeight, nearTop = kNearRow - kPostHeight;
    const int farBackX = farX - kDepth, nearBackX = nearX - kDepth;
    auto line = [&](int x0, int y0, int x1, int y1) { c.Line(mirror(x0), y0, mirror(x1), y1); };

    // Frame: posts, crossbar, the stays down to the back, and the three ground bars.
    line(farX, kFarRow, farX, farTop);
    line(nearX, kNearRow, nearX, nearTop);
    line(farX, farTop, nearX, nearTop);
    line(farX, farTop, farBackX, kFarRow);
    line(nearX, nearTop, nearBackX, kNearRow);
    line(farBackX, kFarRow, nearBackX, kNearRow);
    line(farX, kFarRow, farBackX, kFarRow);
    line(nearX, kNearRow, nearBackX, kNearRow);

    // Net: two strands parallel to the crossbar and two running down the slope, plus one
    // upright in the near side net.
    for (int k = 1; k <= 2; ++k) {
        const int dx = -kDepth * k / 3, dy = kPostHeight * k / 3;
        line(farX + dx, farTop + dy, nearX + dx, nearTop + dy);
        const int tx = farX + (nearX - farX) * k / 3, ty = farTop + (nearTop - farTop) * k / 3;
        line(tx, ty, tx - kDepth, ty + kPostHeight);
    }
    const int sideX = nearX - kDepth / 2;
    line(sideX, kNearRow, sideX, kNearRow - kPostHeight / 2);
}

}  // namespace

void DrawPitch(const PixelBuffer& target) {
    Canvas c(target);
    for (int y = 0; y < PitchPictureHeight; ++y) c.Row(y, 0, PitchPictureWidth - 1, PitchBlack);

    // Green trapezoid with its white border; one border pixel per row on each side.
    const std::vector<int> left = EdgeColumns(50, 0, 0, 144);
    const std::vector<int> right = EdgeColumns(415, 0, 464, 144);
    for (int y = 0; y < PitchPictureHeight; ++y) {
        c.Row(y, left[std::size_t(y)] + 1, right[std::size_t(y)] - 1, PitchGrass);
        c.Set(left[std::size_t(y)], y, PitchWhite);
        c.Set(right[std::size_t(y)], y, PitchWhite);
    }
    c.Row(0, 50, 415);
    c.Row(144, 0, 464);

    // Touchlines, goal lines (the rules' columns exactly from row 4 down; row 3 is the corner
    // on the touchline) and the halfway line, which starts a row above the far touchline and
    // stops a row short of the near one.
    c.Row(3, 54, 411);
    c.Row(140, 5, 460);
    c.Set(54, 3, PitchWhite);
    c.Set(411, 3, PitchWhite);
    for (int y = 4; y <= 140; ++y) {
        c.Set(LeftGoalLineX(y), y, PitchWhite);
        c.Set(RightGoalLineX(y), y, PitchWhite);
    }
    c.Column(232, 2, 139);

    // Centre circle: columns 202..261 and rows 52..81, so centred between pixels.
    c.Curve([](double t) { return Point{231.5 + 29.5 * std::cos(t), 66.5 + 14.5 * std::sin(t)}; }, 0.0, 2.0 * Pi);

    // Penalty areas: rows 37 and 97 from the goal line to the slanted front edge.
    c.Row(37, LeftGoalLineX(37), 70);
    c.Row(97, LeftGoalLineX(97), 51);
    c.Line(70, 37, 51, 97);
    c.Row(37, 395, RightGoalLineX(37));
    c.Row(97, 414, RightGoalLineX(97));
    c.Line(395, 37, 414, 97);

    // Penalty arcs: half-ellipses on the front edges, rows 59..74. The vertical half-axis
    // leans with the front edge (19 columns over 60 rows) so both ends sit on it; the bulge
    // reaches column 72 on the left and 393 on the right.
    constexpr double kLean = 19.0 / 60.0, kArcRow = 66.5, kArcHalfRows = 7.5;
    const double leftBase = 70.0 - (kArcRow - 37.0) * kLean;
    const double rightBase = 395.0 + (kArcRow - 37.0) * kLean;
    // The lean widens the bulge to sqrt(reach^2 + (7.5 * lean)^2): 72.0 exactly with this reach.
    const double reach = 72.0 - leftBase - 0.25;
    c.Curve(
        [&](double t) {
            const double dy = kArcHalfRows * std::sin(t);
            return Point{leftBase + reach * std::cos(t) - dy * kLean, kArcRow + dy};
        },
        -Pi / 2, Pi / 2);
    c.Curve(
        [&](double t) {
            const double dy = kArcHalfRows * std::sin(t);
            return Point{rightBase - reach * std::cos(t) + dy * kLean, kArcRow + dy};
        },
        -Pi / 2, Pi / 2);

    // Goals: the goal lines are mirror images about x = 232.5, so the right goal is the left
    // one mirrored.
    DrawGoal(c, [](int x) { return x; });
    DrawGoal(c, [](int x) { return PitchPictureWidth - x; });
}

}  // namespace kestrava
