// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identification confidence as columns of the desktop's particle table, and the order
// that puts the closest calls first.
#include <array>
#include <string>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

inline const std::array<std::string, 3> kConfidenceHeader = {"Next material", "Margin",
                                                             "Above threshold"};

// The cells of each table row (rowParticle as ParticleTable::RowParticle, -1 for an empty
// row): the best reference of another group with its score, the margin, the distance above
// the threshold; empty where the max-fit map tells nothing.
std::vector<std::array<std::string, 3>> ConfidenceCells(const ReferenceLibrary& library,
                                                        const ParticleState& particles,
                                                        const std::vector<int>& rowParticle,
                                                        char decimalSeparator);

// The table's rows by margin, smallest first; rows without a margin (empty rows, no max-fit
// entry) after them, each group in table order. Returns the table row shown at each place.
std::vector<int> RowsByMargin(const ReferenceLibrary& library, const ParticleState& particles,
                              const std::vector<int>& rowParticle);

}  // namespace pelora
