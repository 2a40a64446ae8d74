// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a converter read from its instrument's files, handed to the one tile writer: the
// mosaic's name and machine, the axis, the FPA tiles with the .spe each becomes, the measured
// size, and a way to read each tile's converted spectra. Reading a tile only when the writer
// asks for it keeps one tile in memory, however large the image.
//
// The machine facts the files state (FPA size, pixel size, raw mode, with their sources) go
// into the mosaic before the machine data window shows, since the window asks about them;
// what the window leaves is what the writer records.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Records.h"
#include "core/SpectralCube.h"
#include "core/Workspace.h"
#include "tiles/MachineData.h"

namespace pelora {

class ConversionFiles;

struct InstrumentImage {
  std::string MosaicName;
  std::string MachineType;  // the "Machine=" value
  MachineDataLines Lines = MachineDataLines::All;
  std::vector<float> WaveNo;    // every tile's axis, band 0 first
  std::vector<TileType> Tiles;  // placed, each named after the .spe it is written as
  // The pixels of one image cut into the tiles; the last row and column of tiles may hold fewer
  // than the FPA size. 0 x 0: the tiles are whole.
  int ImageI = 0, ImageJ = 0;
  // Tiles of their own instrument files: the reader placed them on the map, set its extents
  // and sized the overview map. Otherwise the extents come from the tiles written.
  bool Placed = false;
  // What the writer puts into the overview map from every written tile: nothing (the tiles
  // are loaded afterwards, which builds it), the values clipped to the heat map bounds, or the
  // values as read.
  enum class OverviewValues { None, Clipped, AsRead };
  OverviewValues Overview = OverviewValues::None;
  // Tile t's converted spectra into `cube` (the FPA size by WaveNo), every value of it, 0 where
  // no pixel was measured; false, with the cube as it was, when no measured pixel lies in the
  // tile, which then gets no files and leaves the tile list.
  std::function<bool(std::size_t t, SpectralCube& cube)> ReadTile;
};

// The FPA tiles of edge `edge` that cover an image of width x height pixels, row by row, tile
// (col, row) at pixel (col * edge, row * edge), named prefix + "_xy_<col>_<row>.spe".
std::vector<TileType> TileGrid(const std::string& prefix, int width, int height, int edge);

// Writes every tile of the image, its wavenumbers and then the machine data file through `out`,
// leaving the mosaic as if the converted tiles had been loaded. Returns false when "Abort
// process" came between two tiles: nothing is committed.
bool WriteInstrumentImage(Workspace& ws, Host& host, const InstrumentImage& image,
                          ConversionFiles& out);

}  // namespace pelora
