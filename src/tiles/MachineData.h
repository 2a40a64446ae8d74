#pragma once
// The machine data file "MachineTypeData.ini" beside the tiles of a mosaic.
#include <string>

#include "core/Workspace.h"

namespace pelora {

constexpr const char* kMachineDataFileName = "MachineTypeData.ini";

// Sets MachineType, FPAsize (with its flags), FPAresolution, both FPA modes and
// MaxNtiles; a key that is not found leaves its member unchanged. The measured pixels
// ("MeasuredTilePixels=4 x 4", "MeasuredImagePixels=16 x 13", i by j) describe this mosaic
// only: without them the whole of every tile counts as measured, and ws.Measured.Unknown says
// that the file did not record it.
void LoadMachineData(Workspace& ws, const std::string& path);

enum class MachineDataLines {
  All,               // the six lines
  WithoutMaxNtiles,  // the Bruker converter
  FirstFour,         // the transmission and absorbance conversion of tiles
};
// Only the measured-pixel lines (a project keeps the rest of the machine data itself).
void LoadMeasuredPixels(Workspace& ws, const std::string& path);

// The measured-pixel lines follow the chosen lines: the measured part of the tiles, or
// "MeasuredTilePixels=F x F" for whole tiles; none when ws.Measured.Unknown.
void WriteMachineData(const Workspace& ws, const std::string& path,
                      MachineDataLines lines = MachineDataLines::All);

// How many pixels of a tile, from its corner, hold measured data (at most FPAsize each way).
struct TileExtent {
  int I = 0, J = 0;
};
TileExtent MeasuredExtentOf(const Workspace& ws, const TileType& tile);

}  // namespace pelora
