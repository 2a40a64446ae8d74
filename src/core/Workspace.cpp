// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Workspace.h"

#include "core/DefaultsFile.h"

namespace pelora {

void SetFPAsize(MosaicState& mosaic, int size) {
  if (size < 0 || size > 255)
    throw RangeError("FPA size " + std::to_string(size) + " is outside 0 to 255");
  mosaic.FPAsize = static_cast<std::uint8_t>(size);
}

int SmallestFPAsizeHolding(int ni, int nj) {
  for (int size : {16, 32, 64, 128})
    if (ni <= size && nj <= size) return size;
  return 0;
}

bool FPAsizeValid(const MosaicState& mosaic) {
  const int size = mosaic.FPAsize;
  return size == 16 || size == 32 || size == 64 || size == 128;
}

void ClearTileCubes(LoadedTile& tile) {
  tile.CubeSPE.Clear();
}

void ClearDerivativeCubes(LoadedTile& tile) {
  tile.CubeSP1.Clear();
  tile.CubeSP2.Clear();
}

void SetBoundaries(UserSettings& user, const MosaicState& mosaic) {
  auto& s = user.Settings;
  const std::string& mode = mosaic.SpecFPAConvMode;
  if (mode == "A" || mode == "T") {
    s.HeatMapBoundaryMaxScore = 1;
    s.HeatMapBoundaryMinScore = 0;
  } else if (mode == "%T") {
    s.HeatMapBoundaryMaxScore = 100;
    s.HeatMapBoundaryMinScore = 0;
  }
  if (s.HeatMapBoundaryMaxScore == 0 && s.HeatMapBoundaryMinScore == 0) {
    s.HeatMapBoundaryMaxScore = 1;
    s.HeatMapBoundaryMinScore = 0;
  }
  KeepDefaultsFile(user);
}

}  // namespace pelora
