// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a finished analysis may have found nothing, said after it instead of maps of zeros:
// spectra too short for the derivative window, and references no pixel scored against.
#include <string>
#include <vector>

#include "analysis/CorrelationAnalysis.h"
#include "core/Workspace.h"

namespace pelora {

// A warning when the tiles hold no more bands than the derivative window and a derivative
// has weight: the window then fits at most once, every derivative is one value repeated, and
// its correlations are 0.
std::vector<std::string> DerivativeWindowWarnings(const AnalysisSettings& settings,
                                                  const MosaicState& mosaic,
                                                  const ReferenceLibrary& library);
// The derivative window's warning, then one per analysed reference whose every score is 0.
std::vector<std::string> AnalysisWarnings(const AnalysisSettings& settings,
                                          const MosaicState& mosaic,
                                          const ReferenceLibrary& library,
                                          const AnalysisResult& result);

}  // namespace pelora
