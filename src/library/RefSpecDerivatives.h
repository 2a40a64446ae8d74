// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// First and second derivative of reference spectra against their own wavenumbers,
// with the same window rule as the map spectra.
#include <cstddef>
#include <vector>

#include "core/Records.h"
#include "core/Workspace.h"

namespace pelora {

// wR[·][1] of reference `index` from wR[·][0]; with include2nd also wR[·][2] of
// every reference from its wR[·][1]. A reference with fewer points than the
// window keeps derivatives of 0. RangeError for a width that is even or outside 3..99.
void MakeRefSpecDerivatives(std::vector<RefSpecType>& refs, std::size_t index, int width,
                            bool include2nd);
// The same on the workspace's library with its derivative settings.
void MakeRefSpecDerivatives(const AnalysisSettings& settings, ReferenceLibrary& library,
                            std::size_t index);

}  // namespace pelora
