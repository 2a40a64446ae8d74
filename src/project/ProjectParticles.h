// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project loaded with its particles, for a report made outside the particle windows (a
// sample's blank, the command line's samples): read from a particle file, or found anew
// by a pipeline as a batch run finds them.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"
#include "particles/CalculateParticles.h"
#include "particles/ParticleChoice.h"

namespace pelora {

// ws is prepared (its defaults read). IoError when the project cannot be loaded, Error
// when no particle could be found in it.
void LoadProjectWithParticles(Workspace& ws, Host& host, const std::string& project,
                              const std::string& pmp, ParticleChoice choice, Pipeline pipeline);

}  // namespace pelora
