// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resampling of every reference (spectrum and both derivatives) onto the map's
// wavenumber grid, with a neutral baseline where the reference has no points.
#include <cstdint>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// A reference that cannot be put on the map grid: it has fewer than two points or
// does not reach into the grid at all. Its w is all baseline; wLow and wHigh stay as they were.
struct UnmatchedReference {
  std::uint32_t Index = 0;
  std::string Reason;  // "has a single point", "does not overlap the map wavenumbers 700 to 3900"
};

// Raw value used where a reference has no points, by the library's converted mode.
float RawBaseline(const std::string& convMode);

// Fills w, wLow and wHigh of every reference from WaveNo; does nothing when the
// library or WaveNo is empty. Returns the references that could not be matched.
std::vector<UnmatchedReference> MatchTilesAndRefSpectra(const FormatSettings& format,
                                                        const MosaicState& mosaic,
                                                        ReferenceLibrary& library);

// The same onto another grid (a single spectrum's): out gets one record per reference;
// the library does not change.
std::vector<UnmatchedReference> MatchRefSpectraToGrid(const FormatSettings& format,
                                                      const ReferenceLibrary& library,
                                                      const std::vector<float>& waveNo,
                                                      std::vector<RefOnGridType>& out);

// "Reference spectrum 3 'PE' has a single point and is left out of the analysis".
std::string UnmatchedMessage(const ReferenceLibrary& library, const UnmatchedReference& u);

}  // namespace pelora
