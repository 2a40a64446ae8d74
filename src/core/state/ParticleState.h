// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/Map2D.h"
#include "core/Records.h"

namespace pelora {

// The identified particles: the max-fit map they were grown from, the analysed field,
// and the particles of an external pipeline.
struct ParticleState {
  std::vector<MFshortType> MaxFit;
  Map2D<std::int32_t> MaxFitIndex;
  Map2D<std::uint8_t>
      FieldMask;  // 1 = inside the analysed field (a bool map cannot hand out references)
  bool FieldLimited = false;
  std::array<float, 4> FieldCornerX{}, FieldCornerY{};
  std::vector<aMPtype> MPlist;
  std::int32_t CurrentMP = 0;
  // "Show all sizes" on and no single class, as the filter dialog starts: the first
  // filtered map shows every particle even when the dialog is cancelled.
  std::array<bool, 9> ShowSizeClass{true, false, false, false, false, false, false, false, false};
  std::vector<BRNpipelineType> BRNpipeline;
};

}  // namespace pelora
