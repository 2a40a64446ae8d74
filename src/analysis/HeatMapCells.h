// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the heat map window draws: one value per map pixel of a rectangle, the
// pixel under a chart position, the cross-hair, and the edits of the overview
// the window makes (masking). Positions on the chart are in micrometres.
#include <optional>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "core/state/AnalysisResults.h"
#include "core/state/LoadedTile.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// Values of the pixels x0 .. x0+nx-1, y0 .. y0+ny-1, value of (x, y) at
// (x - x0) * ny + (y - y0). Cell (x, y) is drawn at x * cellSize, y * cellSize.
struct HeatMapGrid {
  int x0 = 0, y0 = 0, nx = 0, ny = 0;
  double cellSize = 1;
  std::vector<float> values;
  float At(int x, int y) const {
    return values.at(static_cast<std::size_t>(x - x0) * ny + (y - y0));
  }
};

// The pixel rectangle of the active tiles, clipped to the map.
struct PixelRect {
  int x0 = 0, y0 = 0, nx = 0, ny = 0;
};
PixelRect ActivePixelRect(const MosaicState& mosaic);

// "Show heatmap": the overview over the active tiles.
HeatMapGrid OverviewCells(const MosaicState& mosaic);
// The overview of the whole mosaic (drawn after masking).
HeatMapGrid WholeOverviewCells(const MosaicState& mosaic);
// "Filter absorbance above": the overview over the active tiles, a value not above t drawn as 0.
HeatMapGrid FilteredOverviewCells(const MosaicState& mosaic, double t);
// The probability score (meanProb) of ProbMap over the active tiles.
HeatMapGrid ProbMapCells(const MosaicState& mosaic, const AnalysisResults& analysis);

// The map pixel under a chart position (h, v) in micrometres: trunc(h / r), trunc(v / r).
struct MapPixel {
  int x = 0, y = 0;
};
MapPixel PixelAtPosition(const MosaicState& mosaic, double h, double v);
// The pixel of a click on a map drawn over pixels x0..x1 by y0..y1 (inclusive): a click
// on the map's edges, up to `slack` µm (a screen pixel) beyond them, is in the first or
// last column or row; a click beside the map, on the margin the chart's aspect leaves,
// is on no pixel.
std::optional<MapPixel> PixelOnMap(const MosaicState& mosaic, double h, double v, int x0, int x1,
                                   int y0, int y1, double slack);

// Two lines through the selected pixel (mapX, mapY); mapOffset shifts them within the pixel.
struct CrossHairLines {
  double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;  // vertical line
  double hx1 = 0, hy1 = 0, hx2 = 0, hy2 = 0;  // horizontal line
};
// Over the active tiles (clicks and keys on the heat map).
CrossHairLines HeatMapCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset);
// Over the whole mosaic (the pixel typed in the main window).
CrossHairLines MosaicCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset);

// "Do masking": every pixel of the mosaic farther than R from (x, y) (all in
// micrometres, rounded to whole pixels half to even) gets overview value 0, so the
// next analysis skips it. ConvertError-free: the caller has parsed the numbers.
void MaskOutsideCircle(MosaicState& mosaic, double x, double y, double radius);

// The signal-to-noise text of the selected pixel, when a noise analysis exists and
// the pixel's first-derivative noise is above 0.
std::optional<std::string> SignalToNoiseText(const FormatSettings& format, const LoadedTile& tile);

// What the heat map shows, for its title: "Overview, band 200 (2260 cm⁻¹)" or
// "Probability: PS" (the reference of ProbMap).
std::string OverviewTitle(const MosaicState& mosaic);
std::string ProbMapTitle(const ReferenceLibrary& library, const AnalysisResults& analysis);

// The score label: meanProb of the selected pixel (mapX, mapY) with four decimals.
std::string ProbScoreText(const FormatSettings& format, const AnalysisResults& analysis, int mapX,
                          int mapY);

}  // namespace pelora
