// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Particle identification from the probability files: the chosen pipeline, then
// the dominant reference, the size limit, numbering and measurement.
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

enum class Pipeline { VEX, KOL };

// Who starts the identification: the MP map window's buttons or batch processing
// (which shows no "Nothing to show" message).
enum class CalculateOrigin { MPmapWindow, Batch };

// Throws Error with one of its two refusals before any change; returns false when
// "Abort process" was pressed during a VEX run (the particles are then as before).
bool CalculateParticles(Workspace& ws, Host& host, Pipeline pipeline,
                        CalculateOrigin origin = CalculateOrigin::MPmapWindow);

}  // namespace pelora
