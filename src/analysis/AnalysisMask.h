// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pixels the analysis leaves out: those whose overview value is not above 0. The
// overview is one band; on real samples that band can lie where every pixel absorbs
// nothing (the CO2 band of the air), and the mask then hides most of the sample.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Workspace.h"

namespace pelora {

struct AnalysisMaskCount {
  std::int64_t Covered = 0;  // measured pixels of the loaded tiles (not a tile's padding)
  std::int64_t Skipped = 0;  // of those, left out by the mask
  std::int64_t Analysed() const { return Covered - Skipped; }
};
AnalysisMaskCount CountAnalysisMask(const MosaicState& mosaic);

// "band 200 (2260 cm⁻¹)" of the overview, or "the overview band" when it is not known.
std::string OverviewBandText(const MosaicState& mosaic);

// "analysed N of M covered pixels; the overview mask (band …) skipped S".
std::string AnalysisMaskText(const MosaicState& mosaic, const AnalysisMaskCount& count);
// A warning when the mask skips more than half the covered pixels; nullopt otherwise.
std::optional<std::string> AnalysisMaskWarning(const MosaicState& mosaic,
                                               const AnalysisMaskCount& count);

}  // namespace pelora
