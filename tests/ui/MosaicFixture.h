// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A converted mosaic made in the test: 16-pixel tiles of 210 bands whose values
// tell the pixel apart, with the machine data file beside them.
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tiles/TileFixture.h"

namespace pelora::test {

// Tiles (m, n) for m < mCount, n < nCount; value of band b at (i, j) of tile (m, n).
inline float MosaicValue(int m, int n, int b, int i, int j) {
  return 0.05f + 0.01f * m + 0.02f * n + 0.001f * i + 0.0005f * j + 0.0001f * (b % 7);
}

inline std::vector<std::string> WriteMosaic(const TempDir& dir, int mCount, int nCount) {
  std::vector<std::string> files;
  for (int m = 0; m < mCount; ++m)
    for (int n = 0; n < nCount; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "mosaic/s_xy_%04d_%04d.spe", m, n);
      const std::string spe = dir / name;
      WriteTile(spe, 16, 210, [m, n](int b, int i, int j) { return MosaicValue(m, n, b, i, j); });
      files.push_back(spe);
    }
  WriteMachineIni(dir / "mosaic/MachineTypeData.ini", 16);
  return files;
}

}  // namespace pelora::test
