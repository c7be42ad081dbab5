// A match's chances minute by minute (--chances) as a picture: the shares of team 1 winning,
// a draw and team 2 winning stacked over the clock, and each team's goals still to come.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "cli/match_report.h"

namespace kestrava::app {

QImage ChancesChart(const std::vector<TChancesPoint>& points, const QString& title);

// The chart as PNG bytes (empty if it could not be made).
QByteArray ChancesChartPng(const std::vector<TChancesPoint>& points, const QString& title);

}  // namespace kestrava::app
