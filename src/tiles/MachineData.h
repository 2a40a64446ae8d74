// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine data file "MachineTypeData.ini" beside the tiles of a mosaic.
#include <string>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

constexpr const char* kMachineDataFileName = "MachineTypeData.ini";

// Sets MachineType, FPAsize (with its flags), FPAresolution, both FPA modes and
// MaxNtiles; a key that is not found leaves its member unchanged. The measured pixels
// ("MeasuredTilePixels=4 x 4", "MeasuredImagePixels=16 x 13", i by j) describe this mosaic
// only: without them the whole of every tile counts as measured, and mosaic.Measured.Unknown says
// that the file did not record it.
void LoadMachineData(MosaicState& mosaic, const std::string& path);

enum class MachineDataLines {
  All,               // the six lines
  WithoutMaxNtiles,  // the Bruker converter
  FirstFour,         // the transmission and absorbance conversion of tiles
};
// Only the measured-pixel lines (a project keeps the rest of the machine data itself).
void LoadMeasuredPixels(MosaicState& mosaic, const std::string& path);

// The measured-pixel lines follow the chosen lines: the measured part of the tiles, or
// "MeasuredTilePixels=F x F" for whole tiles; none when mosaic.Measured.Unknown. "MosaicName=" and
// "Bands=" (whose tiles the file describes) close it when they are known.
void WriteMachineData(const FormatSettings& format, const MosaicState& mosaic,
                      const std::string& path, MachineDataLines lines = MachineDataLines::All);
// The file's text as WriteMachineData writes it (code page and line ends included).
std::string MachineDataText(const FormatSettings& format, const MosaicState& mosaic,
                            MachineDataLines lines = MachineDataLines::All);

// IoError naming the tile and the machine data file when the measured pixels it records leave
// the tile (numbered already) nothing, or are larger than the FPA size.
void CheckTileInMeasuredPixels(const MosaicState& mosaic, const TileType& tile);
// A converted tile's file name (no folder) of the mosaic: it begins with the name and "_".
bool IsTileOfMosaic(const std::string& tileName, const std::string& mosaicName);
// The tile files in the machine data file's folder that it describes: those whose name begins
// with its MosaicName, or, in a file written before that line, every tile (.spe) there.
std::vector<std::string> TilesOfMachineData(const std::string& machineDataFile);

// IoError naming the tile and the machine data file when the tile is not one the
// machine data describes: another mosaic's name, more band records than Bands=, a tile
// beyond the measured image. Its FPA size against the tile's .spe and .wno sizes too.
void CheckTileFitsMachineData(const MosaicState& mosaic, const std::string& speFile);

// How many pixels of a tile, from its corner, hold measured data (at most FPAsize each way).
struct TileExtent {
  int I = 0, J = 0;
};
TileExtent MeasuredExtentOf(const MosaicState& mosaic, const TileType& tile);

}  // namespace pelora
