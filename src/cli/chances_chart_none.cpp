// The command line program's stand-in for the chances chart: it has no picture library, and its
// option table refuses --chances-chart before a match is played, so this is never asked.
#include "cli/chances_chart.h"

namespace kestrava::app {

QByteArray ChancesChartPng(const std::vector<ChancesPoint>&, const QString&) { return {}; }

}  // namespace kestrava::app
