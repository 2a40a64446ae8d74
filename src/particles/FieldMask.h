// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysed field: all of the map, or the quadrilateral of the four corners
// FieldCornerX/Y (pixel units; 0 lower left, 1 lower right, 2 upper left, 3 upper right).
#include "core/Workspace.h"

namespace pelora {

// Whether pixel (i, j) passes the four edge tests of the limited field.
bool InsideField(const ParticleState& particles, int i, int j);

// FieldMask := [MosaicMaxM][MosaicMaxN], all true, or by InsideField when FieldLimited.
void BuildFieldMask(const MosaicState& mosaic, ParticleState& particles);

}  // namespace pelora
