// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "core/Records.h"
#include "core/SpectralCube.h"

namespace pelora {

// The one tile in memory: its spectra and their derivatives, and its noise.
struct LoadedTile {
  std::int32_t TileI = 0, TileJ = 0;  // where in the mosaic it lies
  SpectralCube CubeSPE, CubeSP1, CubeSP2;
  std::string Sp1FileName, Sp2FileName;
  bool DerivFilesFound = false;
  // CubeSP1/CubeSP2 do not belong to CubeSPE yet: the mosaic load leaves the last
  // tile's derivatives to the first caller that asks for them (EnsureDerivatives).
  bool DerivativesPending = false;
  NoiseRecord NoiseData;
  std::string NoiseFileName;
  bool NoiseAvailable = false;
};

}  // namespace pelora
