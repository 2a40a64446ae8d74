// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The VEX pipeline: seeds from the max-fit map above t[0], growth over the eight
// neighbours above t[1] within the material group of the seed.
#include "core/Workspace.h"

namespace pelora {

// Replaces MPlist; builds FieldMask and the max-fit map first.
void IdentifyParticlesVEX(const MosaicState& mosaic, const ReferenceLibrary& library,
                          AnalysisResults& analysis, ParticleState& particles);

}  // namespace pelora
