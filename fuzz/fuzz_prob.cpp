// SPDX-License-Identifier: GPL-3.0-or-later
// The probability files (.prp) on any bytes, read into the map of a mosaic of two
// tiles of 16 x 16 pixels: a file of two records loads unless a value is out of range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "analysis/ProbabilityFile.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string folder = fuzz::FreshFolder();
  Workspace ws;
  ws.User.DefaultsFileName = folder + kDefaultsFileName;
  SetFPAsize(ws.Mosaic, 16);
  for (int t = 0; t < 2; ++t) {
    TileType tile;
    tile.FPAfileName = folder + "p_xy_0000_000" + std::to_string(t) + ".spe";
    tile.jZero = static_cast<std::uint16_t>(16 * t);
    tile.nTile = static_cast<std::uint16_t>(t);
    ws.Mosaic.FPAtiles.push_back(tile);
  }
  ws.Mosaic.MosaicMaxM = 16;
  ws.Mosaic.MosaicMaxN = 32;
  ws.Analysis.ProbMap.Resize(16, 32);
  ws.Analysis.ProbFiles = {ProbFileName(ws.Mosaic, 0)};
  fuzz::WriteBytes(ws.Analysis.ProbFiles[0],
                   std::string(reinterpret_cast<const char*>(data), size));
  try {
    LoadProbFile(ws.Mosaic, ws.Analysis, 0);
    if (size < 2 * ProbRecordBytes(16)) __builtin_trap();
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 32; ++y)
        if (!(ws.Analysis.ProbMap(x, y).meanProb >= 0.f &&
              ws.Analysis.ProbMap(x, y).meanProb <= 1.001f))
          __builtin_trap();
  } catch (const RangeError&) {
    // A value that no analysis writes (a score outside 0 to 1, an infinite slope) is
    // refused whatever the size of the file.
  } catch (const Error&) {
    if (size >= 2 * ProbRecordBytes(16)) __builtin_trap();
  }
  return 0;
}
