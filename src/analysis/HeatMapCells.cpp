// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/HeatMapCells.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"

namespace pelora {

namespace {

PixelRect Clip(const MosaicState& mosaic, int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, mosaic.OverviewMap.SizeX() - 1);
  y1 = std::min(y1, mosaic.OverviewMap.SizeY() - 1);
  PixelRect r;
  r.x0 = x0;
  r.y0 = y0;
  r.nx = std::max(0, x1 - x0 + 1);
  r.ny = std::max(0, y1 - y0 + 1);
  return r;
}

template <typename F>
HeatMapGrid Cells(const MosaicState& mosaic, const PixelRect& r, F value) {
  HeatMapGrid g;
  g.x0 = r.x0;
  g.y0 = r.y0;
  g.nx = r.nx;
  g.ny = r.ny;
  g.cellSize = mosaic.FPAresolution > 0 ? mosaic.FPAresolution : 1;
  g.values.resize(static_cast<std::size_t>(r.nx) * r.ny);
  for (int x = 0; x < r.nx; ++x)
    for (int y = 0; y < r.ny; ++y)
      g.values[static_cast<std::size_t>(x) * r.ny + y] = value(r.x0 + x, r.y0 + y);
  return g;
}

}  // namespace

PixelRect ActivePixelRect(const MosaicState& mosaic) {
  const int f = mosaic.FPAsize;
  return Clip(mosaic, mosaic.ActiveMmin * f, (mosaic.ActiveMmax + 1) * f - 1, mosaic.ActiveNmin * f,
              (mosaic.ActiveNmax + 1) * f - 1);
}

HeatMapGrid OverviewCells(const MosaicState& mosaic) {
  return Cells(mosaic, ActivePixelRect(mosaic),
               [&](int x, int y) { return mosaic.OverviewMap.At(x, y); });
}

HeatMapGrid WholeOverviewCells(const MosaicState& mosaic) {
  PixelRect r = Clip(mosaic, 0, mosaic.OverviewMap.SizeX() - 1, 0, mosaic.OverviewMap.SizeY() - 1);
  return Cells(mosaic, r, [&](int x, int y) { return mosaic.OverviewMap.At(x, y); });
}

HeatMapGrid FilteredOverviewCells(const MosaicState& mosaic, double t) {
  return Cells(mosaic, ActivePixelRect(mosaic), [&](int x, int y) {
    float v = mosaic.OverviewMap.At(x, y);
    return v > t ? v : 0.f;
  });
}

HeatMapGrid ProbMapCells(const MosaicState& mosaic, const AnalysisResults& analysis) {
  PixelRect r = ActivePixelRect(mosaic);
  // ProbMap is sized with the overview; a smaller one (never filled) shows zeros.
  return Cells(mosaic, r, [&](int x, int y) {
    return analysis.ProbMap.Contains(x, y) ? analysis.ProbMap.At(x, y).meanProb : 0.f;
  });
}

MapPixel PixelAtPosition(const MosaicState& mosaic, double h, double v) {
  const double r = mosaic.FPAresolution > 0 ? mosaic.FPAresolution : 1;
  return {static_cast<int>(std::trunc(h / r)), static_cast<int>(std::trunc(v / r))};
}

std::optional<MapPixel> PixelOnMap(const MosaicState& mosaic, double h, double v, int x0, int x1,
                                   int y0, int y1, double slack) {
  const double r = mosaic.FPAresolution > 0 ? mosaic.FPAresolution : 1;
  if (x1 < x0 || y1 < y0) return std::nullopt;
  if (h < x0 * r - slack || h > (x1 + 1) * r + slack || v < y0 * r - slack ||
      v > (y1 + 1) * r + slack)
    return std::nullopt;
  return MapPixel{std::clamp(static_cast<int>(std::floor(h / r)), x0, x1),
                  std::clamp(static_cast<int>(std::floor(v / r)), y0, y1)};
}

CrossHairLines HeatMapCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset) {
  const double r = mosaic.FPAresolution, f = mosaic.FPAsize, o = mapOffset;
  CrossHairLines c;
  c.vx1 = c.vx2 = mapX * r + o;
  // The vertical line spans the active rows (n), the horizontal one the active columns (m).
  c.vy1 = mosaic.ActiveNmin * f * r;
  c.vy2 = (mosaic.ActiveNmax + 1) * f * r + o;
  c.hy1 = c.hy2 = mapY * r + o;
  c.hx1 = mosaic.ActiveMmin * f * r;
  c.hx2 = (mosaic.ActiveMmax + 1) * f * r + o;
  return c;
}

CrossHairLines MosaicCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset) {
  const double r = mosaic.FPAresolution, o = mapOffset;
  CrossHairLines c;
  c.vx1 = c.vx2 = mapX * r + o;
  c.vy1 = 0;
  c.vy2 = mosaic.MosaicMaxN * r + o;
  c.hy1 = c.hy2 = mapY * r + o;
  c.hx1 = 0;
  c.hx2 = mosaic.MosaicMaxM * r + o;
  return c;
}

void MaskOutsideCircle(MosaicState& mosaic, double x, double y, double radius) {
  const double r = mosaic.FPAresolution > 0 ? mosaic.FPAresolution : 1;
  // Rounded half to even, as the window's rounding does.
  const double x0 = std::nearbyint(x / r), y0 = std::nearbyint(y / r),
               r0 = std::nearbyint(radius / r);
  for (int i = 0; i < mosaic.OverviewMap.SizeX(); ++i)
    for (int j = 0; j < mosaic.OverviewMap.SizeY(); ++j)
      if (std::sqrt((i - x0) * (i - x0) + (j - y0) * (j - y0)) > r0)
        mosaic.OverviewMap.At(i, j) = 0;
}

std::optional<std::string> SignalToNoiseText(const FormatSettings& format, const LoadedTile& tile) {
  if (!tile.NoiseAvailable || tile.NoiseData.planes.size() != 6 * NoiseRecord::kPlane)
    return std::nullopt;
  if (tile.TileI < 0 || tile.TileJ < 0 || tile.TileI >= NoiseRecord::kEdge ||
      tile.TileJ >= NoiseRecord::kEdge)
    return std::nullopt;
  const float n = tile.NoiseData.At(1, tile.TileI, tile.TileJ);
  const float s = tile.NoiseData.At(4, tile.TileI, tile.TileJ);
  if (!(n > 0)) return std::nullopt;
  const char sep = format.DecimalSeparator;
  return "dwNoice " + FormatExponent(n, 4, sep) + "   dwMaxSignal " + FormatExponent(s, 4, sep) +
         "   Signal to Noise: " + FormatFixed(s / n, 2, sep);
}

std::string ProbScoreText(const FormatSettings& format, const AnalysisResults& analysis, int mapX,
                          int mapY) {
  float v = analysis.ProbMap.Contains(mapX, mapY) ? analysis.ProbMap.At(mapX, mapY).meanProb : 0.f;
  return FormatFixed(v, 4, format.DecimalSeparator);
}

std::string OverviewTitle(const MosaicState& mosaic) {
  if (mosaic.OverviewBand < 0) return "Overview";
  std::string t = "Overview, band " + std::to_string(mosaic.OverviewBand);
  if (static_cast<std::size_t>(mosaic.OverviewBand) < mosaic.WaveNo.size())
    t += " (" + FormatFixed(mosaic.WaveNo[static_cast<std::size_t>(mosaic.OverviewBand)], 0, '.') +
         " cm\u207b\u00b9)";
  return t;
}

std::string ProbMapTitle(const ReferenceLibrary& library, const AnalysisResults& analysis) {
  if (analysis.ProbMapRefSpec >= library.RefSpec.size()) return "Probability";
  return "Probability: " + library.RefSpec[analysis.ProbMapRefSpec].Heading;
}

}  // namespace pelora
