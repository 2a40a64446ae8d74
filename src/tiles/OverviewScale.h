// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value range an overview is coloured over. The overview map itself is clipped to the
// heat map bounds ([0, 1] in absorbance), so a transmittance or a weak sample would be one
// flat colour; a range of its own, given or stretched from the values, shows it.
#include "core/Map2D.h"
#include "core/Workspace.h"

namespace pelora {

struct OverviewRange {
  double Min = 0, Max = 1;
};

// Band `band` of every loaded tile as read, not clipped; cells outside every tile are NaN.
Map2D<float> ReadOverviewValues(const MosaicState& mosaic, int band);

// The lowPercent-th and highPercent-th percentiles of the finite values (nearest rank), so a
// few dead or saturated pixels do not set the range. Values of exactly 0 are left out: they
// are the empty cells of tiles smaller than their FPA size (4 x 4 pixels in a 64 x 64 tile
// would otherwise be less than 1 % of the values). A range of one value, or of no values, is
// widened to one unit around it, so that there is still a range to colour over.
OverviewRange PercentileRange(const Map2D<float>& values, double lowPercent = 1,
                              double highPercent = 99);

}  // namespace pelora
