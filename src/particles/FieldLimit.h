// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The corner table of the field limit dialog and its OK: corners in µm as text,
// rows lower left, lower right, upper left, upper right; columns x, y.
#include <array>
#include <string>

#include "core/Workspace.h"

namespace pelora {

using FieldCornerTable = std::array<std::array<std::string, 2>, 4>;

// A double click on pixel (x, y) while the dialog is shown: step 1 fills the upper left
// corner's coordinates, step 2 the lower right one's; returns the next step (2, then 1).
int FieldCornerDoubleClick(FieldCornerTable& table, int step, int x, int y, float resolution,
                           char decimalSeparator);

// OK: with a limited field every cell is read (the system's separator) and divided by
// FPAresolution into FieldCornerX/Y, and FieldLimited is set; without it FieldLimited
// is cleared and FieldMask emptied. A cell that is not a number throws ConvertError
// before any corner changes.
void ApplyFieldLimit(const FormatSettings& format, const MosaicState& mosaic,
                     ParticleState& particles, const FieldCornerTable& table, bool limited);

// The corners of the command line (µm, lower left, lower right, upper left, upper right).
void SetFieldCorners(const MosaicState& mosaic, ParticleState& particles,
                     const std::array<double, 8>& microns);

}  // namespace pelora
