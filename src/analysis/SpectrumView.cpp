// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumView.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"

namespace pelora {

namespace {
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

int LowerOrder(const AnalysisSettings& settings) {
  if (settings.SpectraOrderToShow == 1) return 1;
  if (settings.SpectraOrderToShow == 2 && settings.Include2ndDerivative) return 2;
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

SeriesPoints MapSpectrumPoints(const AnalysisSettings& settings, const MosaicState& mosaic,
                               const LoadedTile& tile, bool lower) {
  SeriesPoints s;
  const SpectralCube* cube = &tile.CubeSPE;
  if (lower) {
    int order = LowerOrder(settings);
    if (order == 0) return s;
    // Derivatives still to be computed for the spectra in memory (EnsureDerivatives)
    // are those of another tile, or none: nothing is shown rather than them.
    if (tile.DerivativesPending) return s;
    cube = order == 1 ? &tile.CubeSP1 : &tile.CubeSP2;
  }
  if (cube->Empty() || tile.TileI < 0 || tile.TileJ < 0 || tile.TileI >= cube->Edge() ||
      tile.TileJ >= cube->Edge())
    return s;
  const int bands = std::min<int>(cube->Bands(), static_cast<int>(mosaic.WaveNo.size()));
  for (int b = 0; b < bands; ++b) {
    s.x.push_back(mosaic.WaveNo[b]);
    s.y.push_back(cube->At(b, tile.TileI, tile.TileJ));
  }
  return s;
}

SeriesPoints RefSpectrumPoints(const AnalysisSettings& settings, const ReferenceLibrary& library,
                               std::uint32_t k, bool lower) {
  SeriesPoints s;
  if (k >= library.RefSpec.size()) return s;
  int value = lower ? settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  AddReference(library.RefSpec[k], value, s);
  return s;
}

SeriesPoints CheckedRefPoints(const AnalysisSettings& settings, const ReferenceLibrary& library,
                              const std::vector<bool>& checked, bool lower) {
  SeriesPoints s;
  int value = lower ? settings.SpectraOrderToShow : 0;
  if (value < 0 || value > 2) return s;
  for (std::size_t k = 0; k < library.RefSpec.size() && k < checked.size(); ++k) {
    if (!checked[k] || library.RefSpec[k].WaveNoR.empty()) continue;
    AddReference(library.RefSpec[k], value, s);
    s.x.push_back(library.RefSpec[k].WaveNoR.back());
    s.y.push_back(kGap);
  }
  return s;
}

SeriesPoints SingleSpecPoints(const AnalysisSettings& settings, const SingleSpectrum& single,
                              bool lower) {
  SeriesPoints s;
  int value = 0;
  if (lower) {
    value = LowerOrder(settings);
    if (value == 0) return s;
  }
  const std::size_t n = std::min(single.SingleSpec.size(), single.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    s.x.push_back(single.SingleSpecWaveNo[b]);
    s.y.push_back(single.SingleSpec[b][value]);
  }
  return s;
}

SeriesPoints SingleSpecRefPoints(const AnalysisSettings& settings, const SingleSpectrum& single,
                                 std::size_t ref, bool lower) {
  SeriesPoints s;
  if (ref >= single.SingleSpecRefs.size()) return s;
  int value = 0;
  if (lower) {
    value = LowerOrder(settings);
    if (value == 0) return s;
  }
  const RefOnGridType& r = single.SingleSpecRefs[ref];
  // Only where the reference has points: the baseline outside them is no measurement.
  const std::size_t n = std::min(r.w.size(), single.SingleSpecWaveNo.size());
  for (std::size_t b = 0; b < n; ++b) {
    const float x = single.SingleSpecWaveNo[b];
    if (x < r.wLow || x > r.wHigh) continue;
    s.x.push_back(x);
    s.y.push_back(r.w[b][value]);
  }
  return s;
}

std::array<RangeShade, 2> RangeShading(const ReferenceLibrary& library, std::uint32_t selRefSpec) {
  std::array<RangeShade, 2> shade{};
  if (library.UseAllSpectraRange || selRefSpec >= library.RefSpec.size()) return shade;
  const RefSpecType& ref = library.RefSpec[selRefSpec];
  for (int i = 0; i < 2; ++i)
    if (ref.ra[i]) shade[i] = {true, ref.r[i][0], ref.r[i][1]};
  return shade;
}

double PickedWaveNo(const ReferenceLibrary& library, const AnalysisResults& analysis, double x,
                    double y) {
  double w = (x == 0 && y == 0) ? 2000 : x;
  if (analysis.ProbMapRefSpec < library.RefSpec.size()) {
    const RefSpecType& ref = library.RefSpec[analysis.ProbMapRefSpec];
    if (!(w > ref.wLow && w < ref.wHigh)) w = (ref.wLow + ref.wHigh) / 2.0;
  }
  return w;
}

std::string WaveNumberText(const FormatSettings& format, double selectedWaveNo) {
  return "Wavenumber: " + FormatFixed(selectedWaveNo, 0, format.DecimalSeparator);
}

PixelLabelTexts PixelLabels(const FormatSettings& format, const MosaicState& mosaic,
                            const LoadedTile& tile, int mapX, int mapY, bool tileInfo) {
  const char sep = format.DecimalSeparator;
  const double r = mosaic.FPAresolution;
  auto um = [&](int a, int b) {
    return FormatFixed(a * r, 1, sep) + "," + FormatFixed(b * r, 1, sep) + "]";
  };
  PixelLabelTexts t;
  t.MapXY = (tileInfo ? "Coordinates on map: [" : "[x,y] coordinates, map: [") + um(mapX, mapY);
  t.TileXY = (tileInfo ? "Coordinates on tile: [" : "[x,y] coordinates, tile: [") +
             um(tile.TileI, tile.TileJ);
  t.MapIJ = "[i,i] coordinates, map: [" + std::to_string(mapX) + "," + std::to_string(mapY) + "]";
  t.TileIJ = "[i,j] coordinates, tile: [" + std::to_string(tile.TileI) + "," +
             std::to_string(tile.TileJ) + "]";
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

std::optional<std::array<std::array<std::string, 6>, 2>> CorrelationCells(
    const FormatSettings& format, const ReferenceLibrary& library, const AnalysisResults& analysis,
    std::uint32_t selRefSpec, int mapX, int mapY, std::size_t listCount) {
  // A probability map kept from the mosaic before a load or a conversion is not this one's.
  if (listCount == 0 || !analysis.ProbMapLoaded || library.RefSpecChecked.empty() ||
      analysis.ProbMap.Empty())
    return std::nullopt;
  if (selRefSpec >= library.RefSpecChecked.size() || !library.RefSpecChecked[selRefSpec])
    return std::nullopt;
  if (selRefSpec >= library.RefSpec.size() || !analysis.ProbMap.Contains(mapX, mapY))
    return std::nullopt;
  const RefSpecType& ref = library.RefSpec[selRefSpec];
  const ProbabilityType& p = analysis.ProbMap.At(mapX, mapY);
  const char sep = format.DecimalSeparator;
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
