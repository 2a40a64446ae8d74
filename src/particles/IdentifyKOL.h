// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The KOL pipeline: the best raw and best first-derivative correlation of every
// pixel classify it by the integer group code in the references' headings; one-pixel
// gaps are bridged and particles grow over a 7 x 7 neighbourhood.
#include <cstdint>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Plane 0 the score (0 unclassified, else 600 to 2000), plane 1 the group code,
// plane 2 the reference index; [x][y] with y fastest.
struct ClassGrid {
  int nx = 0, ny = 0;
  std::vector<std::int32_t> score, group, ref;
  ClassGrid(int nx_, int ny_);
  std::size_t At(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(y);
  }
};

// 22 passes that fill single unclassified pixels between two classified ones of
// one group, along the second and then the first coordinate.
void BridgeClassGrid(ClassGrid& grid);

// Replaces MPlist. Tests AbortProcess before each reference of the best-fit
// pass (letting the host process events first) and goes on with what it has.
void IdentifyParticlesKOL(const MosaicState& mosaic, const ReferenceLibrary& library,
                          AnalysisResults& analysis, ParticleState& particles,
                          const ProcessControl& process, Host& host);

}  // namespace pelora
