// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"

namespace pelora {

// A spectrum matched on its own keeps its grid and the references resampled onto it
// apart from the mosaic's axis and the references' own, which belong to the loaded mosaic.
struct SingleSpectrum {
  std::vector<float> SingleSpecWaveNo;
  std::vector<std::array<float, 3>> SingleSpec;
  std::vector<RefOnGridType> SingleSpecRefs;  // one per library reference, on SingleSpecWaveNo
  std::string SingleSpecRawMode;              // the mode a .dx file states, else empty
  std::vector<SingleSpecCorrResultType> SingleSpecCorrResult;
  std::vector<std::uint16_t> SingleSpecRank;
};

}  // namespace pelora
