// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heat map palette as a QCustomPlot gradient: red (lowest) through light yellow to
// blue (highest) in the program's 30 steps. The heat map window and the map figures
// colour with it, so a map on the screen and in a file read alike.
#include <qcustomplot.h>

namespace pelora::figures {

QCPColorGradient HeatMapGradient();

}  // namespace pelora::figures
