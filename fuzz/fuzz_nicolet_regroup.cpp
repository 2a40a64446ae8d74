// SPDX-License-Identifier: GPL-3.0-or-later
// The Nicolet regrouping on any text: the map description, the index of the point
// files of its folder and the tile files made of their blocks, read back as the
// Bruker converter reads a tile. Parts: the description, then up to four point files
// (point1.jdx ...). A map of at most four points fills one tile of 64 x 64 blocks,
// so each point file is kept short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "core/Workspace.h"
#include "import/BrukerReader.h"
#include "import/JcampText.h"
#include "import/NicoletRegroup.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  constexpr std::size_t kPoints = 4, kPointBytes = 2048;
  const auto parts = fuzz::SplitParts(data, size, 1 + kPoints);
  for (std::size_t k = 1; k < parts.size(); ++k)
    if (parts[k].size() > kPointBytes) return 0;
  const std::string folder = fuzz::FreshFolder();
  const std::string description = folder + "map.txt";
  fuzz::WriteBytes(description, parts[0]);
  for (std::size_t k = 1; k < parts.size(); ++k)
    if (!parts[k].empty())
      fuzz::WriteBytes(folder + "point" + std::to_string(k) + ".jdx", parts[k]);
  Workspace ws;
  TestHost host;
  try {
    const auto tiles =
        ConvertNicoletDXfiles(ws.User.Format.DecimalSeparator, ws.Mosaic, host, description);
    if (tiles.empty() || tiles.size() != ws.Mosaic.FPAtiles.size()) __builtin_trap();
    const std::string text = ReadDxText(tiles.front());
    const auto lines = SplitLineViews(text);
    DxTileHeader h = ParseDxTileHeader(lines, tiles.front());
    if (h.FPAsize == 64 && h.nPoints > 0 && h.nPoints <= 64) {
      SpectralCube cube;
      ParseDxTileSpectra(lines, tiles.front(), h, cube);
    }
  } catch (const Error&) {
  }
  return 0;
}
