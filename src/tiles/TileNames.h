// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tile numbers from tile file names: "<prefix>_xy_<m>_<n>.<ext>", or the older
// naming without "_xy_" whose second axis is flipped against MaxNtiles.
#include <string>

namespace pelora {

struct TileNumbers {
  int m = 0;
  int n = 0;           // as stored in the tile (flipped in the older naming)
  int nUnflipped = 0;  // as written in the name; the extents use this one
  bool xyNaming = true;
};

// Parses the file name only, never the folders above it. ConvertError naming the
// file when the numbers cannot be found or are not numbers.
TileNumbers ParseTileNumbers(const std::string& path, int maxNtiles);
// "<prefix>_xy_0003_0012.<ext>": numbers padded with zeros to at least four digits.
std::string TileFileName(const std::string& prefix, int m, int n, const std::string& ext);

}  // namespace pelora
