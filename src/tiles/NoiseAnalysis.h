// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The noise analysis of a mosaic: per pixel the residual standard deviation of a
// straight-line fit in a flat wavenumber window (spectrum, first and second
// derivative) and the largest value of each in the peak search range outside the
// CO2 band, stored per tile in a .noi file. Defined for FPA size 128 only.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Map2D.h"
#include "core/Workspace.h"

namespace pelora {

// Bands s ... s + n - 1 of the noise window and the statistics of their wavenumbers.
struct NoiseWindow {
  int s = 0;
  int n = 0;
  std::vector<float> X;
  float MeanX = 0;
  double Sxx = 0;
};
// s: the first band from 1 upwards at or above the lower bound; e: the first band
// from 1 upwards above the upper bound. RangeError when no band reaches either
// bound or the window holds fewer than three bands.
NoiseWindow ComputeNoiseWindow(const std::vector<float>& waveNo,
                               const std::array<float, 2>& bounds);

// The six planes of the tile in memory (CubeSPE, CubeSP1 and, with
// Include2ndDerivative, CubeSP2). RangeError for an FPA size other than 128.
NoiseRecord NoisePlanes(const AnalysisSettings& settings, const MosaicState& mosaic,
                        const LoadedTile& tile, const NoiseWindow& window);

// "Create noise analysis": every tile of FPAtiles is loaded with its derivatives and
// its .noi written, a long operation with one step per tile that "Abort process" stops
// between tiles. The FPA size is checked before any file is written. Returns false when
// aborted: the files written so far are whole, but the analysis is not available until
// a run has written every tile's.
bool CreateNoiseAnalysisClick(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                              ProcessControl& process, Host& host);

// One point of the signal-to-noise map: X and Z in micrometres, the value
// (largest first derivative / its noise)^0.5, 0 where the noise is 0.
struct NoiseMapPoint {
  float X = 0, Z = 0, Value = 0;
};
struct NoiseMapData {
  std::vector<NoiseMapPoint> Points;
  bool Complete = true;  // false after "Please first create the noise analysis"
};
// "Show noise analysis (power transformed #^0.5)": the points of every tile in list
// order; stops with the message at the first tile without its .noi file. The caller shows
// it as the heat map whenever a mosaic is loaded.
NoiseMapData CollectNoiseMap(const MosaicState& mosaic, const LoadedTile& tile, Host& host);
// The same values as a map [x][y] of MosaicMaxM x MosaicMaxN (0 where no tile lies).
Map2D<float> SignalToNoiseMap(const MosaicState& mosaic);

}  // namespace pelora
