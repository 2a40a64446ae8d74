// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Map2D.h"
#include "core/Records.h"

namespace pelora {

// The pixels of the tiles that hold measured data, as the converter recorded them in the machine
// data file. A tile smaller than its FPA size is padded with empty cells, which are no part of
// the sample. 0 means no limit: the whole tile was measured.
struct MeasuredPixels {
  int TileI = 0, TileJ = 0;    // of every tile, from its corner (Agilent tiles of 4 x 4 pixels)
  int ImageI = 0, ImageJ = 0;  // of one image cut into tiles, from the corner of tile 0, 0
  // The machine data file says nothing of what was measured (tiles converted before it was
  // recorded): the whole tiles count, though they may hold padding.
  bool Unknown = false;
};

// The converted mosaic: the instrument that measured it, its tiles and their grid, the
// spectral axis every tile shares, and the overview image.
struct MosaicState {
  std::string MachineType;
  std::uint8_t FPAsize = 0;
  float FPAresolution = 0;
  std::uint16_t MaxNtiles = 0;
  std::string SpecFPArawMode, SpecFPAConvMode;
  MeasuredPixels Measured;
  // Whose machine data it is: the name every tile file of the mosaic begins with and the
  // tiles' band count, as the converter recorded them (empty and 0 in files written before).
  std::string MosaicName;
  int MosaicBands = 0;
  std::string MachineDataFile;

  std::vector<TileType> FPAtiles;
  std::uint32_t nFPAtile = 0;
  std::int32_t mTileMin = 9999, mTileMax = 0, nTileMin = 9999, nTileMax = 0;
  std::uint16_t mTileMaxRel = 0, nTileMaxRel = 0;
  std::int32_t TileSpan = 0;
  std::int32_t MosaicMaxM = 0, MosaicMaxN = 0;
  Map2D<std::uint16_t> ActiveTiles;  // [relative m][relative n]
  std::uint16_t ActiveMmin = 0, ActiveMmax = 0, ActiveNmin = 0, ActiveNmax = 0;
  Map2D<float> OverviewMap;
  std::int32_t OverviewBand = -1;  // the band the overview shows, -1 before a load
  std::uint16_t nTilesToLoad = 0;
  bool TileNotFound = false;
  std::uint16_t MissingTileIndex = 0;
  std::string NewTileDirectory;

  std::vector<float> WaveNo;
  std::uint16_t nWaveNo = 0;
  double WaveNoStep = 0;
  double WaveNoFirst = 0;
};

}  // namespace pelora
