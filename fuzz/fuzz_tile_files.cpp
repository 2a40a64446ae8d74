// SPDX-License-Identifier: GPL-3.0-or-later
// The converted tile files on any bytes: the size checks of a mosaic load and of a
// tile load over the .spe, .wno, .sp1, .sp2 and .noi files of a mosaic of up to two
// tiles. Parts: MachineTypeData.ini, then tile 0's .spe, .wno, .sp1, .sp2, .noi,
// then tile 1's .spe and .wno; an empty part is a missing file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "support/TestHost.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto parts = fuzz::SplitParts(data, size, 8);
  const std::string folder = fuzz::FreshFolder();
  const std::string tile0 = folder + "t_xy_0000_0000.", tile1 = folder + "t_xy_0000_0001.";
  const std::string names[] = {folder + kMachineDataFileName,
                               tile0 + "spe",
                               tile0 + "wno",
                               tile0 + "sp1",
                               tile0 + "sp2",
                               tile0 + "noi",
                               tile1 + "spe",
                               tile1 + "wno"};
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (!parts[k].empty()) fuzz::WriteBytes(names[k], parts[k]);
  std::vector<std::string> tiles = {tile0 + "spe"};
  if (!parts[6].empty()) tiles.push_back(tile1 + "spe");

  TestHost host;
  try {
    Workspace ws;
    ws.User.DefaultsFileName = folder + kDefaultsFileName;
    if (LoadConvertedMosaic(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, tiles)) {
      int mapX = 0, mapY = 0;
      FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, host, mapX, mapY);
      if (ws.Tile.CubeSPE.Bands() > 65535) __builtin_trap();
    }
  } catch (const Error&) {
  }
  // The single tile commands with the machine data's FPA size, the noise file included.
  try {
    Workspace ws;
    ws.User.DefaultsFileName = folder + kDefaultsFileName;
    LoadMachineData(ws.Mosaic, names[0]);
    ws.Tile.NoiseAvailable = true;
    const int bands = CountBandRecords(ws.Mosaic, tiles[0]);
    std::vector<float> band;
    ReadTileBand(ws.Mosaic, tiles[0], bands - 1, band);
    CheckTileCompanions(ws.Mosaic, ws.Tile, host, tiles[0], bands);
    if (LoadConvertedTile(ws.Mosaic, ws.Tile, host, tiles[0])) {
      if (ws.Mosaic.WaveNo.size() != static_cast<std::size_t>(bands)) __builtin_trap();
      ws.Tile.Sp1FileName = tile0 + "sp1";
      ws.Tile.Sp2FileName = tile0 + "sp2";
      ReadSP1andSP2(ws.User.Settings, ws.Mosaic, ws.Tile);
    }
  } catch (const Error&) {
  }
  return 0;
}
