// The chances chart: one column per minute, team 1's share at the bottom, the draw in the
// middle, team 2's at the top; under it a strip with each team's goals still to come.
#include "cli/chances_chart.h"

#include <QImage>

#include <QBuffer>
#include <QPainter>
#include <algorithm>

namespace kestrava::app {

namespace {
// Shared by the bands, the goal lines and the legend, so a colour changed here stays consistent
// across all three.
const QColor kTeam1(40, 90, 200), kDraw(170, 170, 170), kTeam2(200, 50, 40);
}

// Works from fixed pixel sizes (900 by 564 in all) and maps minutes, shares and goals onto them
// through three small functions. The points are expected in rising minute order; with none, the
// frames, axes and legend are still drawn.
QImage ChancesChart(const std::vector<ChancesPoint>& points, const QString& title) {
    constexpr int width = 900, left = 56, right = 24, top = 48, plot = 300, gap = 40, strip = 120, bottom = 56;
    const int height = top + plot + gap + strip + bottom;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    // A size in pixels keeps the text within the fixed 16-pixel label boxes whatever the screen's
    // resolution.
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 8, width, 24), Qt::AlignCenter, title);

    // Both scales start from a floor: a short match still gets a 90-minute axis, and goalsTop, a
    // divisor in G, cannot be zero.
    int lastMinute = 90;
    double goalsTop = 1.0;
    for (const ChancesPoint& c : points) {
        lastMinute = std::max(lastMinute, c.minute);
        goalsTop = std::max({goalsTop, c.expectedGoals1, c.expectedGoals2});
    }
    const double plotWidth = width - left - right;
    const auto X = [&](double minute) { return left + plotWidth * minute / lastMinute; };
    // Pixel rows grow downwards, so the share is inverted: 0.25 gives 48 + 300 * 0.75 = 273, and
    // 1.0 gives the top edge, 48.
    const auto Y = [&](double share) { return top + plot * (1.0 - share); };
    const int stripTop = top + plot + gap;
    const auto G = [&](double goals) { return stripTop + strip * (1.0 - goals / goalsTop); };

    // The stacked shares: each point holds until the next minute's.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChancesPoint& c = points[i];
        const double x0 = X(c.minute);
        // The last point has no successor and runs to the end of the axis; if it already lies
        // there, its width is zero and it is skipped below.
        const double x1 = i + 1 < points.size() ? X(points[i + 1].minute) : X(lastMinute);
        if (x1 <= x0) continue;
        // Running totals: shares 0.5 and 0.3 give cuts 0, 0.5, 0.8, 1. The closing 1.0 is fixed,
        // so team 2 takes the remainder and rounding leaves no gap at the top.
        const double cuts[] = {0.0, c.team1, c.team1 + c.draw, 1.0};
        const QColor colours[] = {kTeam1, kDraw, kTeam2};
        for (int band = 0; band < 3; ++band)
            p.fillRect(QRectF(x0, Y(cuts[band + 1]), x1 - x0, Y(cuts[band]) - Y(cuts[band + 1])), colours[band]);
    }
    // Drawn after the bands, which would otherwise cover the inner edge of the frame.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, top, plotWidth, plot));
    p.drawRect(QRectF(left, stripTop, plotWidth, strip));
    for (int share = 0; share <= 100; share += 25)
        p.drawText(QRectF(0, Y(share / 100.0) - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1%").arg(share));
    for (int minute = 0; minute <= lastMinute; minute += 15) {
        p.drawLine(QPointF(X(minute), stripTop + strip), QPointF(X(minute), stripTop + strip + 4));
        p.drawText(QRectF(X(minute) - 20, stripTop + strip + 6, 40, 16), Qt::AlignCenter, QString::number(minute));
    }
    p.drawText(QRectF(left, stripTop + strip + 22, plotWidth, 16), Qt::AlignCenter, QStringLiteral("minute"));
    p.drawText(QRectF(0, G(goalsTop) - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(goalsTop, 'f', 1));
    p.drawText(QRectF(0, G(0) - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    // Goals still to come, one line per team.
    for (int team = 0; team < 2; ++team) {
        p.setPen(QPen(team == 0 ? kTeam1 : kTeam2, 2));
        // Written as i + 1 < size because size - 1 would wrap around for an empty list; a single
        // point draws no line.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const double a = team == 0 ? points[i].expectedGoals1 : points[i].expectedGoals2;
            const double b = team == 0 ? points[i + 1].expectedGoals1 : points[i + 1].expectedGoals2;
            p.drawLine(QPointF(X(points[i].minute), G(a)), QPointF(X(points[i + 1].minute), G(b)));
        }
    }
    // The legend.
    const struct {
        QColor colour;
        const char* text;
    } legend[] = {{kTeam1, "team 1 wins"}, {kDraw, "draw"}, {kTeam2, "team 2 wins"}};
    double x = left;
    for (const auto& item : legend) {
        p.fillRect(QRectF(x, top + plot + 10, 14, 14), item.colour);
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 20, top + plot + 9, 120, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(item.text));
        // Three steps of 140 from 56 leave x at 476, where the note on the lines starts.
        x += 140;
    }
    p.drawText(QRectF(x, top + plot + 9, 360, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("lines below: each team's expected goals still to come"));
    return image;
}

QByteArray ChancesChartPng(const std::vector<ChancesPoint>& points, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding returns an empty array, not whatever part had reached the buffer.
    if (!ChancesChart(points, title).save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace kestrava::app
