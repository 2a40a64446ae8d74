// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/CalculateParticles.h"

#include "core/Errors.h"
#include "core/LongOperation.h"
#include "particles/IdentifyKOL.h"
#include "particles/IdentifyVEX.h"
#include "particles/MeasureMP.h"
#include "particles/ParticleSteps.h"

namespace pelora {

bool CalculateParticles(Workspace& ws, Host& host, Pipeline pipeline, CalculateOrigin origin) {
  if (ws.Mosaic.MosaicMaxM == 0)
    throw RefusedError(
        "Tiles must be loaded, references spectra must be loaded, regression must be run befor you "
        "can "
        "show MP");
  if (ws.Library.RefSpecChecked.empty())
    throw RefusedError(
        "Run analysis for spectra fit (correlation analysis). Then run MP detection");
  // An abort between the steps gives the particles back as they were: a half-made
  // list (grown but not measured or numbered) must never be shown or saved.
  struct Snapshot {
    std::vector<aMPtype> list;
    std::vector<MFshortType> maxFit;
    Map2D<std::int32_t> index;
    Map2D<std::uint8_t> mask;
  } before{ws.Particles.MPlist, ws.Particles.MaxFit, ws.Particles.MaxFitIndex,
           ws.Particles.FieldMask};
  LongOperation op(ws.User.Format, ws.Process, host,
                   pipeline == Pipeline::VEX ? "VEX pipeline" : "KOL pipeline");
  op.ProgressMax(4);
  auto aborted = [&](int step) {
    // The KOL pipeline answers the abort itself, with what it has found so far.
    if (!op.Step(step) || pipeline == Pipeline::KOL) return false;
    ws.Particles.MPlist = std::move(before.list);
    ws.Particles.MaxFit = std::move(before.maxFit);
    ws.Particles.MaxFitIndex = std::move(before.index);
    ws.Particles.FieldMask = std::move(before.mask);
    host.SetState("Aborted");
    return true;
  };
  if (pipeline == Pipeline::VEX)
    IdentifyParticlesVEX(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles);
  else
    IdentifyParticlesKOL(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Process, host);
  if (aborted(1)) return false;
  op.State("Assigning references and sizes");
  AssignDominantReference(ws.Library, ws.Particles);
  RemoveDuplicateParticles(ws.Particles);
  if (ws.User.Settings.IgnoreSmallMPs > 1 && !ws.Particles.MPlist.empty())
    RemoveSmallParticles(ws.User.Settings, ws.Particles);
  RenumberParticles(ws.Particles);
  if (aborted(2)) return false;
  op.State("Measuring particles");
  MeasureMP(ws.Mosaic, ws.Library, ws.Particles, MeasureScope::AllParticles);
  std::int32_t running = 0;
  for (std::size_t j = 0; j < ws.Particles.MPlist.size(); ++j) {
    ws.Particles.MPlist[j].ParticleNumber = static_cast<std::uint32_t>(j);
    ws.Particles.MPlist[j].MPnumber = ws.Particles.MPlist[j].MP ? running++ : -1;
  }
  op.Step(4);
  op.Finish();
  if (ws.Particles.MPlist.empty() && origin != CalculateOrigin::Batch)
    host.Message("Nothing to show - there were no particles identified with the applied settings");
  return true;
}

}  // namespace pelora
