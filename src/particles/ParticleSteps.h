// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps that follow either pipeline: dominant reference, size limit, numbering.
// A particle pixel without a max-fit entry (a bridged KOL pixel, a pixel that no
// reference admitted) is skipped by all of them.
#include "core/Workspace.h"

namespace pelora {

void AssignDominantReference(const ReferenceLibrary& library, ParticleState& particles);
// Drops a particle all of whose pixels belong to one earlier particle of the same group.
// A pixel may seed a second particle for another group's reference; when the dominant
// reference then puts that particle into the first one's group over the same pixels,
// it is the same particle counted twice.
void RemoveDuplicateParticles(ParticleState& particles);
// Drops particles whose pixel count less one is below IgnoreSmallMPs (pixel count at most the
// limit).
void RemoveSmallParticles(const AnalysisSettings& settings, ParticleState& particles);
// ParticleNumber := list index on every particle and its pixels' entries; MPnumber for microplastic
// particles 0, 1, 2, … in list order, -1 for natural material.
void RenumberParticles(ParticleState& particles);

}  // namespace pelora
