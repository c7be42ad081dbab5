// A match's chances minute by minute (--chances) as a picture: the shares of team 1 winning,
// a draw and team 2 winning stacked over the clock, and each team's goals still to come.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "report/match_report.h"

namespace kestrava::app {

// The chart as PNG bytes (empty if it could not be made). Drawn with Qt's painter, so only the
// desktop program draws it (chances_chart.cpp); the command line program has no picture
// library and refuses --chances-chart (chances_chart_none.cpp).
QByteArray ChancesChartPng(const std::vector<ChancesPoint>& points, const QString& title);

}  // namespace kestrava::app
