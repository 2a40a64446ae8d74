#include "analysis/SpectrumView.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"

namespace pelora {

namespace {
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

int LowerOrder(const Workspace& ws) {
  if (ws.Settings.SpectraOrderToShow == 1) return 1;
  if (ws.Settings.SpectraOrderToShow == 2 && ws.Settings.Include2ndDerivative) return 2;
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
  const SpectralCube* cube = &ws.CubeSPE;
  if (lower) {
    int order = LowerOrder(ws);
    if (order == 0) return s;
    // Derivatives still to be computed for the spectra in memory (EnsureDerivatives)
    // are those of another tile, or none: nothing is shown rather than them.
    if (ws.DerivativesPending) return s;
    cube = order == 1 ? &ws.CubeSP1 : &ws.CubeSP2;
  }
  if (cube->Empty() || ws.TileI < 0 || ws.TileJ < 0 || ws.TileI >= cube->Edge() ||
      ws.TileJ >= cube->Edge())
    return s;
  const int bands = std::min<int>(cube->Bands(), static_cast<int>(ws.WaveNo.size()));
  for (int b = 0; b < bands; ++b) {
    s.x.push_back(ws.WaveNo[b]);
    s.y.push_back(cube->At(b, ws.TileI, ws.TileJ));
  }
  return s;
}

SeriesPoints RefSpectrumPoints(const Workspace& ws, std::uint32_t k, bool lower) {
  SeriesPoints s;
  if (k >= ws.RefSpec.size()) return s;
  int value = lower ? ws.Settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  AddReference(ws.RefSpec[k], value, s);
  return s;
}

SeriesPoints CheckedRefPoints(const Workspace& ws, const std::vector<bool>& checked, bool lower) {
  SeriesPoints s;
  int value = lower ? ws.Settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  for (std::size_t k = 0; k < ws.RefSpec.size() && k < checked.size(); ++k) {
    if (!checked[k] || ws.RefSpec[k].WaveNoR.empty()) continue;
    AddReference(ws.RefSpec[k], value, s);
    s.x.push_back(ws.RefSpec[k].WaveNoR.back());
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
  const std::size_t n = std::min(ws.SingleSpec.size(), ws.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    s.x.push_back(ws.SingleSpecWaveNo[b]);
    s.y.push_back(ws.SingleSpec[b][value]);
  }
  return s;
}

SeriesPoints SingleSpecRefPoints(const Workspace& ws, std::size_t ref, bool lower) {
  SeriesPoints s;
  if (ref >= ws.SingleSpecRefs.size()) return s;
  int value = 0;
  if (lower) {
    value = LowerOrder(ws);
    if (value == 0) return s;
  }
  const RefOnGridType& r = ws.SingleSpecRefs[ref];
  // Only where the reference has points: the baseline outside them is no measurement.
  const std::size_t n = std::min(r.w.size(), ws.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    const float x = ws.SingleSpecWaveNo[b];
    if (x < r.wLow || x > r.wHigh) continue;
    s.x.push_back(x);
    s.y.push_back(r.w[b][value]);
  }
  return s;
}

std::array<RangeShade, 2> RangeShading(const Workspace& ws) {
  std::array<RangeShade, 2> shade{};
  if (ws.UseAllSpectraRange || ws.SelRefSpec >= ws.RefSpec.size()) return shade;
  const RefSpecType& ref = ws.RefSpec[ws.SelRefSpec];
  for (int i = 0; i < 2; ++i)
    if (ref.ra[i]) shade[i] = {true, ref.r[i][0], ref.r[i][1]};
  return shade;
}

double PickedWaveNo(const Workspace& ws, double x, double y) {
  double w = (x == 0 && y == 0) ? 2000 : x;
  if (ws.ProbMapRefSpec < ws.RefSpec.size()) {
    const RefSpecType& ref = ws.RefSpec[ws.ProbMapRefSpec];
    if (!(w > ref.wLow && w < ref.wHigh)) w = (ref.wLow + ref.wHigh) / 2.0;
  }
  return w;
}

std::string WaveNumberText(const Workspace& ws) {
  return "Wavenumber: " + FormatFixed(ws.SelectedWaveNo, 0, ws.Format.DecimalSeparator);
}

PixelLabelTexts PixelLabels(const Workspace& ws, bool tileInfo) {
  const char sep = ws.Format.DecimalSeparator;
  const double r = ws.FPAresolution;
  auto um = [&](int a, int b) {
    return FormatFixed(a * r, 1, sep) + "," + FormatFixed(b * r, 1, sep) + "]";
  };
  PixelLabelTexts t;
  t.MapXY =
      (tileInfo ? "Coordinates on map: [" : "[x,y] coordinates, map: [") + um(ws.MapX, ws.MapY);
  t.TileXY =
      (tileInfo ? "Coordinates on tile: [" : "[x,y] coordinates, tile: [") + um(ws.TileI, ws.TileJ);
  t.MapIJ =
      "[i,i] coordinates, map: [" + std::to_string(ws.MapX) + "," + std::to_string(ws.MapY) + "]";
  t.TileIJ = "[i,j] coordinates, tile: [" + std::to_string(ws.TileI) + "," +
             std::to_string(ws.TileJ) + "]";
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
  if (listCount == 0 || !ws.ProbMapLoaded || ws.RefSpecChecked.empty() || ws.ProbMap.Empty())
    return std::nullopt;
  if (ws.SelRefSpec >= ws.RefSpecChecked.size() || !ws.RefSpecChecked[ws.SelRefSpec])
    return std::nullopt;
  if (ws.SelRefSpec >= ws.RefSpec.size() || !ws.ProbMap.Contains(ws.MapX, ws.MapY))
    return std::nullopt;
  const RefSpecType& ref = ws.RefSpec[ws.SelRefSpec];
  const ProbabilityType& p = ws.ProbMap.At(ws.MapX, ws.MapY);
  const char sep = ws.Format.DecimalSeparator;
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
