// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two spectrum charts and their labels show for the selected pixel and
// the highlighted reference: series as plain points (a not-a-number value is a
// gap), the range shading, the wavenumber marker and the label texts.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "core/Settings.h"
#include "core/state/AnalysisResults.h"
#include "core/state/LoadedTile.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"
#include "core/state/SingleSpectrum.h"

namespace pelora {

struct SeriesPoints {
  std::vector<double> x, y;
  bool Empty() const { return x.empty(); }
};

// Smallest and largest value of the series (gaps left out); nullopt when none.
std::optional<double> SeriesMin(const SeriesPoints& s);
std::optional<double> SeriesMax(const SeriesPoints& s);

// The selected pixel's spectrum (upper chart) and its chosen derivative (lower
// chart: first with SpectraOrderToShow 1, second with 2 and Include2ndDerivative,
// otherwise nothing). TileI and TileJ index the tile in memory.
SeriesPoints MapSpectrumPoints(const AnalysisSettings& settings, const MosaicState& mosaic,
                               const LoadedTile& tile, bool lower);
// Reference k on its own grid: value [0] above, [SpectraOrderToShow] below.
SeriesPoints RefSpectrumPoints(const AnalysisSettings& settings, const ReferenceLibrary& library,
                               std::uint32_t k, bool lower);
// Every checked reference one after the other, each followed by a gap at its last
// wavenumber so that two references are not joined.
SeriesPoints CheckedRefPoints(const AnalysisSettings& settings, const ReferenceLibrary& library,
                              const std::vector<bool>& checked, bool lower);
// A single spectrum read from a file (value [0] above, [1] or [2] below).
SeriesPoints SingleSpecPoints(const AnalysisSettings& settings, const SingleSpectrum& single,
                              bool lower);
// Reference `ref` on the single spectrum's grid, over the points it covers.
SeriesPoints SingleSpecRefPoints(const AnalysisSettings& settings, const SingleSpectrum& single,
                                 std::size_t ref, bool lower);

// The shading of the two fitting ranges of the highlighted reference selRefSpec.
struct RangeShade {
  bool active = false;
  double high = 0, low = 0;
};
std::array<RangeShade, 2> RangeShading(const ReferenceLibrary& library, std::uint32_t selRefSpec);

// The wavenumber a chart click picks: (0, 0) becomes 2000, and a value not strictly
// between wLow and wHigh of reference ProbMapRefSpec becomes their mean.
double PickedWaveNo(const ReferenceLibrary& library, const AnalysisResults& analysis, double x,
                    double y);

// "Wavenumber: " + the selected wavenumber without decimals.
std::string WaveNumberText(const FormatSettings& format, double selectedWaveNo);

// The four coordinate labels of map pixel (mapX, mapY). `tileInfo` gives the "Coordinates on map:
// [" form of the heat map's updates, otherwise the "[x,y] coordinates, map: [" form.
struct PixelLabelTexts {
  std::string MapXY, TileXY, MapIJ, TileIJ;
};
PixelLabelTexts PixelLabels(const FormatSettings& format, const MosaicState& mosaic,
                            const LoadedTile& tile, int mapX, int mapY, bool tileInfo);

// The two rows of the range grid for a reference: active ranges as high and low
// bound without decimals, inactive ones empty.
std::array<std::array<std::string, 2>, 2> RangeCellsOf(const RefSpecType& ref);

// The correlation grid for the selected pixel (mapX, mapY) and highlighted reference
// selRefSpec; nullopt
// when the grid is to be left as it is.
std::optional<std::array<std::array<std::string, 6>, 2>> CorrelationCells(
    const FormatSettings& format, const ReferenceLibrary& library, const AnalysisResults& analysis,
    std::uint32_t selRefSpec, int mapX, int mapY, std::size_t listCount);

}  // namespace pelora
