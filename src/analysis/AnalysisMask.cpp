// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisMask.h"

#include "core/NumberFormat.h"
#include "tiles/MachineData.h"

namespace pelora {

AnalysisMaskCount CountAnalysisMask(const MosaicState& mosaic) {
  AnalysisMaskCount c;
  for (const TileType& t : mosaic.FPAtiles) {
    // The empty cells of a tile smaller than its FPA size are no part of the sample.
    const TileExtent measured = MeasuredExtentOf(mosaic, t);
    for (int i = 0; i < measured.I; ++i)
      for (int j = 0; j < measured.J; ++j) {
        const int x = t.iZero + i, y = t.jZero + j;
        if (!mosaic.OverviewMap.Contains(x, y)) continue;
        ++c.Covered;
        // The rule of the analysis itself: a pixel takes part when its value is above 0.
        if (!(mosaic.OverviewMap(x, y) > 0)) ++c.Skipped;
      }
  }
  return c;
}

std::string OverviewBandText(const MosaicState& mosaic) {
  if (mosaic.OverviewBand < 0) return "the overview band";
  std::string t = "band " + std::to_string(mosaic.OverviewBand);
  if (static_cast<std::size_t>(mosaic.OverviewBand) < mosaic.WaveNo.size())
    t += " at " +
         FormatFixed(mosaic.WaveNo[static_cast<std::size_t>(mosaic.OverviewBand)], 0, '.') +
         " cm\u207b\u00b9";
  return t;
}

std::string AnalysisMaskText(const MosaicState& mosaic, const AnalysisMaskCount& c) {
  return "analysed " + std::to_string(c.Analysed()) + " of " + std::to_string(c.Covered) +
         " covered pixels; the overview mask (" + OverviewBandText(mosaic) + ") skipped " +
         std::to_string(c.Skipped);
}

std::optional<std::string> AnalysisMaskWarning(const MosaicState& mosaic,
                                               const AnalysisMaskCount& c) {
  if (c.Covered == 0 || 2 * c.Skipped <= c.Covered) return std::nullopt;
  return "the overview mask (" + OverviewBandText(mosaic) + ") leaves " +
         std::to_string(c.Skipped) + " of " + std::to_string(c.Covered) +
         " covered pixels out of the analysis, since their value in that band is not above 0";
}

}  // namespace pelora
