// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a converted mosaic, the overview map, the extents and the lookup of the
// tile that holds a map pixel.
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

constexpr int kOverviewBand = 200;

// What a mosaic load keeps beside the overview. The desktop shows the last tile's
// spectra at once; a command that only maps, analyses or reports reads one band of
// every tile and the last tile's wavenumbers, and leaves no tile in memory
// (nFPAtile is then FPAtiles.size(), so FindTheTile reads the tile it is asked for).
enum class MosaicLoadNeeds { LastTile, OverviewOnly };

// "Load converted Mosaic" after its dialog: the checks of the chosen files and the
// machine data file beside the first (IoError when it is missing), then LoadCM. Returns
// false when no file was given.
bool LoadConvertedMosaic(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                         AnalysisResults& analysis, ProcessControl& process, Host& host,
                         const std::vector<std::string>& files,
                         MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// Loads the tiles named by `files`; MachineDataFile is set by the caller. The probability
// map goes with the previous mosaic; a window that shows a single spectrum shows the map.
void LoadCM(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
            AnalysisResults& analysis, ProcessControl& process, Host& host,
            const std::vector<std::string>& files,
            MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// iZero/jZero of every tile, TileSpan and MosaicMaxM/N from the current extents.
void PlaceTiles(MosaicState& mosaic);
// Builds OverviewMap from every tile; with LastTile it leaves the last tile in memory,
// its derivatives computed when first asked for (EnsureDerivatives).
void LoadTilesFromFile(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                       const ProcessControl& process, Host& host,
                       MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// The four extents, the relative maxima, MaxNtiles and ActiveTiles (all 1) with its box.
void RecomputeExtents(MosaicState& mosaic);
// The bounding box of the cells of ActiveTiles that are 1 (all 0 when none is).
void ComputeActiveBox(MosaicState& mosaic);
// Rebuilds OverviewMap from band k of every tile (derivatives not recomputed).
void ReloadAllTiles(const AnalysisSettings& settings, MosaicState& mosaic, const LoadedTile& tile,
                    ProcessControl& process, Host& host, int k);
// The overview cell value: clipped to the heat map bounds, not-a-number to the lower bound.
float ClipToHeatMapBounds(const AnalysisSettings& settings, float v);
// Brings the tile that holds the map pixel (mapX, mapY) into memory; sets TileI, TileJ, nFPAtile,
// TileNotFound. Returns false after "The tile is not in the list of tile-files loaded";
// the tile in memory and its pixel (TileI, TileJ) stay then, so that what redraws the
// pixel later draws the one shown, not a pixel nobody chose.
bool FindTheTile(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                 Host& host, int mapX, int mapY);
// A pixel of the map, counted from its corner.
struct MapPosition {
  std::int32_t X = 0, Y = 0;
};
// The map position of the pixel (TileI, TileJ) of the tile in memory; none without one.
std::optional<MapPosition> PixelInMemory(const MosaicState& mosaic, const LoadedTile& tile);
// Sets Sp1FileName, Sp2FileName and DerivFilesFound for tile nFPAtile, then reads
// the derivative files or computes the derivatives.
void LoadTileDerivatives(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile);
// The same without computing: true when the tile's derivative files were read.
bool ReadTileDerivativeFiles(const AnalysisSettings& settings, MosaicState& mosaic,
                             LoadedTile& tile);

}  // namespace pelora
