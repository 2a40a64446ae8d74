#include "analysis/SpectrumView.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"

namespace pelora {

namespace {
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

int LowerOrder(const Workspace& ws) {
  if (ws.User.Settings.SpectraOrderToShow == 1) return 1;
  if (ws.User.Settings.SpectraOrderToShow == 2 && ws.User.Settings.Include2ndDerivative) return 2;
  return 0;  // nothing below
}

void AddReference(const RefSpecType& ref, int value, SeriesPoints& s) {
  const std::size_t n = std::min(ref.WaveNoR.size(), ref.wR.size());
  for (std::size_t p = 0; p < n; ++p) {
    s.x.push_back(ref.WaveNoR[p]);
    s.y.push_back(ref.wR[p][value]);
  }
}
}  // namespace

std::optional<double> SeriesMin(const SeriesPoints& s) {
  std::optional<double> m;
  for (double v : s.y)
    if (!std::isnan(v) && (!m || v < *m)) m = v;
  return m;
}

std::optional<double> SeriesMax(const SeriesPoints& s) {
  std::optional<double> m;
  for (double v : s.y)
    if (!std::isnan(v) && (!m || v > *m)) m = v;
  return m;
}

SeriesPoints MapSpectrumPoints(const Workspace& ws, bool lower) {
  SeriesPoints s;
  const SpectralCube* cube = &ws.Tile.CubeSPE;
  if (lower) {
    int order = LowerOrder(ws);
    if (order == 0) return s;
    // Derivatives still to be computed for the spectra in memory (EnsureDerivatives)
    // are those of another tile, or none: nothing is shown rather than them.
    if (ws.Tile.DerivativesPending) return s;
    cube = order == 1 ? &ws.Tile.CubeSP1 : &ws.Tile.CubeSP2;
  }
  if (cube->Empty() || ws.Tile.TileI < 0 || ws.Tile.TileJ < 0 || ws.Tile.TileI >= cube->Edge() ||
      ws.Tile.TileJ >= cube->Edge())
    return s;
  const int bands = std::min<int>(cube->Bands(), static_cast<int>(ws.Mosaic.WaveNo.size()));
  for (int b = 0; b < bands; ++b) {
    s.x.push_back(ws.Mosaic.WaveNo[b]);
    s.y.push_back(cube->At(b, ws.Tile.TileI, ws.Tile.TileJ));
  }
  return s;
}

SeriesPoints RefSpectrumPoints(const Workspace& ws, std::uint32_t k, bool lower) {
  SeriesPoints s;
  if (k >= ws.Library.RefSpec.size()) return s;
  int value = lower ? ws.User.Settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  AddReference(ws.Library.RefSpec[k], value, s);
  return s;
}

SeriesPoints CheckedRefPoints(const Workspace& ws, const std::vector<bool>& checked, bool lower) {
  SeriesPoints s;
  int value = lower ? ws.User.Settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  for (std::size_t k = 0; k < ws.Library.RefSpec.size() && k < checked.size(); ++k) {
    if (!checked[k] || ws.Library.RefSpec[k].WaveNoR.empty()) continue;
    AddReference(ws.Library.RefSpec[k], value, s);
    s.x.push_back(ws.Library.RefSpec[k].WaveNoR.back());
    s.y.push_back(kGap);
  }
  return s;
}

SeriesPoints SingleSpecPoints(const Workspace& ws, bool lower) {
  SeriesPoints s;
  int value = 0;
  if (lower) {
    value = LowerOrder(ws);
    if (value == 0) return s;
  }
  const std::size_t n = std::min(ws.Single.SingleSpec.size(), ws.Single.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    s.x.push_back(ws.Single.SingleSpecWaveNo[b]);
    s.y.push_back(ws.Single.SingleSpec[b][value]);
  }
  return s;
}

SeriesPoints SingleSpecRefPoints(const Workspace& ws, std::size_t ref, bool lower) {
  SeriesPoints s;
  if (ref >= ws.Single.SingleSpecRefs.size()) return s;
  int value = 0;
  if (lower) {
    value = LowerOrder(ws);
    if (value == 0) return s;
  }
  const RefOnGridType& r = ws.Single.SingleSpecRefs[ref];
  // Only where the reference has points: the baseline outside them is no measurement.
  const std::size_t n = std::min(r.w.size(), ws.Single.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    const float x = ws.Single.SingleSpecWaveNo[b];
    if (x < r.wLow || x > r.wHigh) continue;
    s.x.push_back(x);
    s.y.push_back(r.w[b][value]);
  }
  return s;
}

std::array<RangeShade, 2> RangeShading(const Workspace& ws) {
  std::array<RangeShade, 2> shade{};
  if (ws.Library.UseAllSpectraRange || ws.View.SelRefSpec >= ws.Library.RefSpec.size())
    return shade;
  const RefSpecType& ref = ws.Library.RefSpec[ws.View.SelRefSpec];
  for (int i = 0; i < 2; ++i)
    if (ref.ra[i]) shade[i] = {true, ref.r[i][0], ref.r[i][1]};
  return shade;
}

double PickedWaveNo(const Workspace& ws, double x, double y) {
  double w = (x == 0 && y == 0) ? 2000 : x;
  if (ws.Analysis.ProbMapRefSpec < ws.Library.RefSpec.size()) {
    const RefSpecType& ref = ws.Library.RefSpec[ws.Analysis.ProbMapRefSpec];
    if (!(w > ref.wLow && w < ref.wHigh)) w = (ref.wLow + ref.wHigh) / 2.0;
  }
  return w;
}

std::string WaveNumberText(const Workspace& ws) {
  return "Wavenumber: " + FormatFixed(ws.View.SelectedWaveNo, 0, ws.User.Format.DecimalSeparator);
}

PixelLabelTexts PixelLabels(const Workspace& ws, bool tileInfo) {
  const char sep = ws.User.Format.DecimalSeparator;
  const double r = ws.Mosaic.FPAresolution;
  auto um = [&](int a, int b) {
    return FormatFixed(a * r, 1, sep) + "," + FormatFixed(b * r, 1, sep) + "]";
  };
  PixelLabelTexts t;
  t.MapXY = (tileInfo ? "Coordinates on map: [" : "[x,y] coordinates, map: [") +
            um(ws.View.MapX, ws.View.MapY);
  t.TileXY = (tileInfo ? "Coordinates on tile: [" : "[x,y] coordinates, tile: [") +
             um(ws.Tile.TileI, ws.Tile.TileJ);
  t.MapIJ = "[i,i] coordinates, map: [" + std::to_string(ws.View.MapX) + "," +
            std::to_string(ws.View.MapY) + "]";
  t.TileIJ = "[i,j] coordinates, tile: [" + std::to_string(ws.Tile.TileI) + "," +
             std::to_string(ws.Tile.TileJ) + "]";
  return t;
}

std::array<std::array<std::string, 2>, 2> RangeCellsOf(const RefSpecType& ref) {
  std::array<std::array<std::string, 2>, 2> cells;
  for (int i = 0; i < 2; ++i)
    if (ref.ra[i]) {
      cells[i][0] = FormatFixed(ref.r[i][0], 0, '.');
      cells[i][1] = FormatFixed(ref.r[i][1], 0, '.');
    }
  return cells;
}

std::optional<std::array<std::array<std::string, 6>, 2>> CorrelationCells(const Workspace& ws,
                                                                          std::size_t listCount) {
  // A probability map kept from the mosaic before a load or a conversion is not this one's.
  if (listCount == 0 || !ws.Analysis.ProbMapLoaded || ws.Library.RefSpecChecked.empty() ||
      ws.Analysis.ProbMap.Empty())
    return std::nullopt;
  if (ws.View.SelRefSpec >= ws.Library.RefSpecChecked.size() ||
      !ws.Library.RefSpecChecked[ws.View.SelRefSpec])
    return std::nullopt;
  if (ws.View.SelRefSpec >= ws.Library.RefSpec.size() ||
      !ws.Analysis.ProbMap.Contains(ws.View.MapX, ws.View.MapY))
    return std::nullopt;
  const RefSpecType& ref = ws.Library.RefSpec[ws.View.SelRefSpec];
  const ProbabilityType& p = ws.Analysis.ProbMap.At(ws.View.MapX, ws.View.MapY);
  const char sep = ws.User.Format.DecimalSeparator;
  std::array<std::array<std::string, 6>, 2> cells;
  for (int q = 0; q < 2; ++q) {
    if (!ref.ra[q]) continue;
    for (int d = 0; d < 3; ++d) {
      cells[q][2 * d] = FormatFixed(p.rPearson[q][d], 3, sep);
      cells[q][2 * d + 1] = FormatFixed(p.Slope[q][d], 3, sep);
    }
  }
  return cells;
}

}  // namespace pelora
