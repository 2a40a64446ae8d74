#pragma once
// Loading a converted mosaic, the overview map, the extents and the lookup of the
// tile that holds a map pixel.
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
bool LoadConvertedMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files,
                         MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// Loads the tiles named by `files`; MachineDataFile is set by the caller.
void LoadCM(Workspace& ws, Host& host, const std::vector<std::string>& files,
            MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// iZero/jZero of every tile, TileSpan and MosaicMaxM/N from the current extents.
void PlaceTiles(Workspace& ws);
// Builds OverviewMap from every tile; with LastTile it leaves the last tile in memory,
// its derivatives computed when first asked for (EnsureDerivatives).
void LoadTilesFromFile(Workspace& ws, Host& host,
                       MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);
// The four extents, the relative maxima, MaxNtiles and ActiveTiles (all 1) with its box.
void RecomputeExtents(Workspace& ws);
// The bounding box of the cells of ActiveTiles that are 1 (all 0 when none is).
void ComputeActiveBox(Workspace& ws);
// Rebuilds OverviewMap from band k of every tile (derivatives not recomputed).
void ReloadAllTiles(Workspace& ws, Host& host, int k);
// The overview cell value: clipped to the heat map bounds, not-a-number to the lower bound.
float ClipToHeatMapBounds(const Workspace& ws, float v);
// Brings the tile that holds (MapX, MapY) into memory; sets TileI, TileJ, nFPAtile,
// TileNotFound. Returns false after "The tile is not in the list of tile-files loaded";
// the tile in memory and its pixel (TileI, TileJ) stay then, so that what redraws the
// pixel later draws the one shown, not a pixel nobody chose.
bool FindTheTile(Workspace& ws, Host& host);
// MapX, MapY := the map position of the pixel (TileI, TileJ) of the tile in memory.
void SelectPixelInMemory(Workspace& ws);
// Sets Sp1FileName, Sp2FileName and DerivFilesFound for tile nFPAtile, then reads
// the derivative files or computes the derivatives.
void LoadTileDerivatives(Workspace& ws);
// The same without computing: true when the tile's derivative files were read.
bool ReadTileDerivativeFiles(Workspace& ws);

}  // namespace pelora
