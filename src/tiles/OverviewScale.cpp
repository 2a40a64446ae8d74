// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/OverviewScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tiles/TileFiles.h"

namespace pelora {

Map2D<float> ReadOverviewValues(const MosaicState& mosaic, int band) {
  Map2D<float> values(mosaic.MosaicMaxM, mosaic.MosaicMaxN,
                      std::numeric_limits<float>::quiet_NaN());
  const int f = mosaic.FPAsize;
  std::vector<float> record;
  for (const TileType& tile : mosaic.FPAtiles) {
    ReadTileBand(mosaic, tile.FPAfileName, band, record);
    for (int i = 0; i < f; ++i)
      for (int j = 0; j < f; ++j)
        if (values.Contains(tile.iZero + i, tile.jZero + j))
          values(tile.iZero + i, tile.jZero + j) = record[static_cast<std::size_t>(i) * f + j];
  }
  return values;
}

OverviewRange PercentileRange(const Map2D<float>& values, double lowPercent, double highPercent) {
  std::vector<float> v;
  v.reserve(static_cast<std::size_t>(values.SizeX()) * static_cast<std::size_t>(values.SizeY()));
  for (int x = 0; x < values.SizeX(); ++x)
    for (int y = 0; y < values.SizeY(); ++y)
      if (std::isfinite(values.At(x, y)) && values.At(x, y) != 0) v.push_back(values.At(x, y));
  if (v.empty()) return {};
  auto rank = [&](double percent) {
    const double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    const auto k = static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return static_cast<double>(v[k]);
  };
  OverviewRange r{rank(lowPercent), rank(highPercent)};
  if (!(r.Max > r.Min)) {
    const double mid = r.Min;
    r = {mid - 0.5, mid + 0.5};
  }
  return r;
}

}  // namespace pelora
