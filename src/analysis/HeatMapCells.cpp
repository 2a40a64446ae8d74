#include "analysis/HeatMapCells.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"

namespace pelora {

namespace {

PixelRect Clip(const Workspace& ws, int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, ws.Mosaic.OverviewMap.SizeX() - 1);
  y1 = std::min(y1, ws.Mosaic.OverviewMap.SizeY() - 1);
  PixelRect r;
  r.x0 = x0;
  r.y0 = y0;
  r.nx = std::max(0, x1 - x0 + 1);
  r.ny = std::max(0, y1 - y0 + 1);
  return r;
}

template <typename F>
HeatMapGrid Cells(const Workspace& ws, const PixelRect& r, F value) {
  HeatMapGrid g;
  g.x0 = r.x0;
  g.y0 = r.y0;
  g.nx = r.nx;
  g.ny = r.ny;
  g.cellSize = ws.Mosaic.FPAresolution > 0 ? ws.Mosaic.FPAresolution : 1;
  g.values.resize(static_cast<std::size_t>(r.nx) * r.ny);
  for (int x = 0; x < r.nx; ++x)
    for (int y = 0; y < r.ny; ++y)
      g.values[static_cast<std::size_t>(x) * r.ny + y] = value(r.x0 + x, r.y0 + y);
  return g;
}

}  // namespace

PixelRect ActivePixelRect(const Workspace& ws) {
  const int f = ws.Mosaic.FPAsize;
  return Clip(ws, ws.Mosaic.ActiveMmin * f, (ws.Mosaic.ActiveMmax + 1) * f - 1,
              ws.Mosaic.ActiveNmin * f, (ws.Mosaic.ActiveNmax + 1) * f - 1);
}

HeatMapGrid OverviewCells(const Workspace& ws) {
  return Cells(ws, ActivePixelRect(ws),
               [&](int x, int y) { return ws.Mosaic.OverviewMap.At(x, y); });
}

HeatMapGrid WholeOverviewCells(const Workspace& ws) {
  PixelRect r =
      Clip(ws, 0, ws.Mosaic.OverviewMap.SizeX() - 1, 0, ws.Mosaic.OverviewMap.SizeY() - 1);
  return Cells(ws, r, [&](int x, int y) { return ws.Mosaic.OverviewMap.At(x, y); });
}

HeatMapGrid FilteredOverviewCells(const Workspace& ws, double t) {
  return Cells(ws, ActivePixelRect(ws), [&](int x, int y) {
    float v = ws.Mosaic.OverviewMap.At(x, y);
    return v > t ? v : 0.f;
  });
}

HeatMapGrid ProbMapCells(const Workspace& ws) {
  PixelRect r = ActivePixelRect(ws);
  // ProbMap is sized with the overview; a smaller one (never filled) shows zeros.
  return Cells(ws, r, [&](int x, int y) {
    return ws.Analysis.ProbMap.Contains(x, y) ? ws.Analysis.ProbMap.At(x, y).meanProb : 0.f;
  });
}

MapPixel PixelAtPosition(const Workspace& ws, double h, double v) {
  const double r = ws.Mosaic.FPAresolution > 0 ? ws.Mosaic.FPAresolution : 1;
  return {static_cast<int>(std::trunc(h / r)), static_cast<int>(std::trunc(v / r))};
}

std::optional<MapPixel> PixelOnMap(const Workspace& ws, double h, double v, int x0, int x1, int y0,
                                   int y1, double slack) {
  const double r = ws.Mosaic.FPAresolution > 0 ? ws.Mosaic.FPAresolution : 1;
  if (x1 < x0 || y1 < y0) return std::nullopt;
  if (h < x0 * r - slack || h > (x1 + 1) * r + slack || v < y0 * r - slack ||
      v > (y1 + 1) * r + slack)
    return std::nullopt;
  return MapPixel{std::clamp(static_cast<int>(std::floor(h / r)), x0, x1),
                  std::clamp(static_cast<int>(std::floor(v / r)), y0, y1)};
}

CrossHairLines HeatMapCrossHair(const Workspace& ws) {
  const double r = ws.Mosaic.FPAresolution, f = ws.Mosaic.FPAsize, o = ws.View.MapOffset;
  CrossHairLines c;
  c.vx1 = c.vx2 = ws.View.MapX * r + o;
  // The vertical line spans the active rows (n), the horizontal one the active columns (m).
  c.vy1 = ws.Mosaic.ActiveNmin * f * r;
  c.vy2 = (ws.Mosaic.ActiveNmax + 1) * f * r + o;
  c.hy1 = c.hy2 = ws.View.MapY * r + o;
  c.hx1 = ws.Mosaic.ActiveMmin * f * r;
  c.hx2 = (ws.Mosaic.ActiveMmax + 1) * f * r + o;
  return c;
}

CrossHairLines MosaicCrossHair(const Workspace& ws) {
  const double r = ws.Mosaic.FPAresolution, o = ws.View.MapOffset;
  CrossHairLines c;
  c.vx1 = c.vx2 = ws.View.MapX * r + o;
  c.vy1 = 0;
  c.vy2 = ws.Mosaic.MosaicMaxN * r + o;
  c.hy1 = c.hy2 = ws.View.MapY * r + o;
  c.hx1 = 0;
  c.hx2 = ws.Mosaic.MosaicMaxM * r + o;
  return c;
}

void MaskOutsideCircle(Workspace& ws, double x, double y, double radius) {
  const double r = ws.Mosaic.FPAresolution > 0 ? ws.Mosaic.FPAresolution : 1;
  // Rounded half to even, as the window's rounding does.
  const double x0 = std::nearbyint(x / r), y0 = std::nearbyint(y / r),
               r0 = std::nearbyint(radius / r);
  for (int i = 0; i < ws.Mosaic.OverviewMap.SizeX(); ++i)
    for (int j = 0; j < ws.Mosaic.OverviewMap.SizeY(); ++j)
      if (std::sqrt((i - x0) * (i - x0) + (j - y0) * (j - y0)) > r0)
        ws.Mosaic.OverviewMap.At(i, j) = 0;
}

std::optional<std::string> SignalToNoiseText(const Workspace& ws) {
  if (!ws.Tile.NoiseAvailable || ws.Tile.NoiseData.planes.size() != 6 * NoiseRecord::kPlane)
    return std::nullopt;
  if (ws.Tile.TileI < 0 || ws.Tile.TileJ < 0 || ws.Tile.TileI >= NoiseRecord::kEdge ||
      ws.Tile.TileJ >= NoiseRecord::kEdge)
    return std::nullopt;
  const float n = ws.Tile.NoiseData.At(1, ws.Tile.TileI, ws.Tile.TileJ);
  const float s = ws.Tile.NoiseData.At(4, ws.Tile.TileI, ws.Tile.TileJ);
  if (!(n > 0)) return std::nullopt;
  const char sep = ws.User.Format.DecimalSeparator;
  return "dwNoice " + FormatExponent(n, 4, sep) + "   dwMaxSignal " + FormatExponent(s, 4, sep) +
         "   Signal to Noise: " + FormatFixed(s / n, 2, sep);
}

std::string ProbScoreText(const Workspace& ws) {
  float v = ws.Analysis.ProbMap.Contains(ws.View.MapX, ws.View.MapY)
                ? ws.Analysis.ProbMap.At(ws.View.MapX, ws.View.MapY).meanProb
                : 0.f;
  return FormatFixed(v, 4, ws.User.Format.DecimalSeparator);
}

std::string OverviewTitle(const Workspace& ws) {
  if (ws.Mosaic.OverviewBand < 0) return "Overview";
  std::string t = "Overview, band " + std::to_string(ws.Mosaic.OverviewBand);
  if (static_cast<std::size_t>(ws.Mosaic.OverviewBand) < ws.Mosaic.WaveNo.size())
    t += " (" +
         FormatFixed(ws.Mosaic.WaveNo[static_cast<std::size_t>(ws.Mosaic.OverviewBand)], 0, '.') +
         " cm\u207b\u00b9)";
  return t;
}

std::string ProbMapTitle(const Workspace& ws) {
  if (ws.Analysis.ProbMapRefSpec >= ws.Library.RefSpec.size()) return "Probability";
  return "Probability: " + ws.Library.RefSpec[ws.Analysis.ProbMapRefSpec].Heading;
}

}  // namespace pelora
