// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectParticles.h"

#include "core/Errors.h"
#include "particles/ParticleFile.h"
#include "project/ProjectLoad.h"

namespace pelora {

void LoadProjectWithParticles(Workspace& ws, Host& host, const std::string& project,
                              const std::string& pmp, ParticleChoice choice, Pipeline pipeline) {
  // A report reads the probability files and the particles, never a tile's spectra: one
  // band of every tile for the overview is all of the mosaic it needs.
  if (!LoadProject(ws, host, project, MosaicLoadNeeds::OverviewOnly).Loaded)
    throw IoError("'" + project + "': the project could not be loaded");
  if (!pmp.empty()) {
    // No window shows the MP map of a report's project: what the load says it drew is dropped.
    bool mapShown = false;
    std::int32_t shownChoice = 0;
    LoadParticleFile(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, pmp, choice, mapShown,
                     shownChoice);
    return;
  }
  const std::string failed = "'" + project + "': no particle detection was possible";
  try {
    if (!CalculateParticles(ws, host, pipeline, CalculateOrigin::Batch)) throw Error(failed);
  } catch (const RefusedError& e) {
    // The project is what the user named: the refusal says what it lacks.
    throw RefusedError(failed + ": " + e.what());
  }
}

}  // namespace pelora
