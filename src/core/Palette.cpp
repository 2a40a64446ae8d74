// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Palette.h"

#include <cmath>

namespace pelora {

Rgb HeatMapColour(double v, double lo, double hi) {
  double f = 0;
  if (hi > lo && !std::isnan(v)) f = (v - lo) / (hi - lo);
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  int step = static_cast<int>(f * kHeatMapSteps);
  if (step >= kHeatMapSteps) step = kHeatMapSteps - 1;
  double t = (step + 0.5) / kHeatMapSteps;  // centre of the step
  const double red[3] = {255, 0, 0}, mid[3] = {255, 255, 128}, blue[3] = {0, 0, 255};
  const double* a = t < 0.5 ? red : mid;
  const double* b = t < 0.5 ? mid : blue;
  double u = t < 0.5 ? t / 0.5 : (t - 0.5) / 0.5;
  Rgb c;
  for (int k = 0; k < 3; ++k)
    c[k] = static_cast<std::uint8_t>(std::lround(a[k] + (b[k] - a[k]) * u));
  return c;
}

}  // namespace pelora
