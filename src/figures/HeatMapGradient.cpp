// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/HeatMapGradient.h"

#include "core/Palette.h"

namespace pelora::figures {

QCPColorGradient HeatMapGradient() {
  QCPColorGradient g;
  g.clearColorStops();
  for (int k = 0; k <= 20; ++k) {
    const double t = k / 20.0;
    const Rgb c = HeatMapColour(t, 0, 1);
    g.setColorStopAt(t, QColor(c[0], c[1], c[2]));
  }
  g.setLevelCount(kHeatMapSteps);
  g.setColorInterpolation(QCPColorGradient::ciRGB);
  return g;
}

}  // namespace pelora::figures
