// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Export best spectra": for every 8-connected area of absorbing pixels (overview
// value above a threshold) the raw spectrum of its pixel with the best signal to
// noise of the first derivative, one tab-separated line per area.
//   i-pixel  j-pixel  Pixel count  SN-ratio  Wavenumber:  1000.00  1002.00 ...
//   17       40       12           35.20     Raw spectrum  1.23400000000000E-0002 ...
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Map2D.h"
#include "core/Workspace.h"

namespace pelora {

struct MapPixelIndex {
  int i = 0, j = 0;
};

// The areas in scan order (i outer, j inner); each area lists its pixels in the
// order the fill reached them, its seed first. Two pixels touching at a corner
// belong to one area.
std::vector<std::vector<MapPixelIndex>> AbsorbingAreas(const Map2D<float>& overview, double t);

// The winner of one area: the greatest ratio, the earlier pixel on ties.
struct BestSpectrum {
  MapPixelIndex Pixel;
  int PixelCount = 0;
  float Ratio = 0;
};

// The signal-to-noise ratio of the selected pixel (TileI, TileJ) of the tile in
// memory: largest first derivative over its noise; 0 where the noise is not above 0,
// so that a dead pixel never wins.
float SelectedSignalToNoise(const LoadedTile& tile);

// The whole file. Needs the noise analysis of the mosaic (NoiseAvailable, FPA size
// 128): RangeError otherwise. Tiles are brought into memory through FindTheTile;
// the cursor of the map is not moved.
std::string BestSpectraText(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                            Host& host, double t);
// Writes the file whole under `path`; returns the number of areas.
int WriteBestSpectra(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile, Host& host,
                     double t, const std::string& path);

// The heat map's button: the save dialog ("Best fit spectra (*.txt)|*.TXT"), the
// question "Overwrite existing file?" for an existing file, then the file. Returns
// the written file, nullopt when cancelled.
// The dialog proposes "<project>-best-spectra.txt" beside the project.
std::optional<std::string> ChooseAndWriteBestSpectra(const UserSettings& user, MosaicState& mosaic,
                                                     LoadedTile& tile, const ProjectState& project,
                                                     Host& host, double t);

}  // namespace pelora
