#include "particles/CalculateParticles.h"

#include "core/Errors.h"
#include "core/LongOperation.h"
#include "particles/IdentifyKOL.h"
#include "particles/IdentifyVEX.h"
#include "particles/MeasureMP.h"
#include "particles/ParticleSteps.h"

namespace pelora {

bool CalculateParticles(Workspace& ws, Host& host, Pipeline pipeline, CalculateOrigin origin) {
  if (ws.MosaicMaxM == 0)
    throw RefusedError(
        "Tiles must be loaded, references spectra must be loaded, regression must be run befor you "
        "can "
        "show MP");
  if (ws.RefSpecChecked.empty())
    throw RefusedError(
        "Run analysis for spectra fit (correlation analysis). Then run MP detection");
  // An abort between the steps gives the particles back as they were: a half-made
  // list (grown but not measured or numbered) must never be shown or saved.
  struct Snapshot {
    std::vector<aMPtype> list;
    std::uint32_t count;
    std::vector<MFshortType> maxFit;
    std::int32_t maxFitCount;
    Map2D<std::int32_t> index;
    Map2D<std::uint8_t> mask;
  } before{ws.MPlist, ws.MPcount, ws.MaxFit, ws.MaxFitCount, ws.MaxFitIndex, ws.FieldMask};
  LongOperation op(ws, host, pipeline == Pipeline::VEX ? "VEX pipeline" : "KOL pipeline");
  op.ProgressMax(4);
  auto aborted = [&](int step) {
    // The KOL pipeline answers the abort itself, with what it has found so far.
    if (!op.Step(step) || pipeline == Pipeline::KOL) return false;
    ws.MPlist = std::move(before.list);
    ws.MPcount = before.count;
    ws.MaxFit = std::move(before.maxFit);
    ws.MaxFitCount = before.maxFitCount;
    ws.MaxFitIndex = std::move(before.index);
    ws.FieldMask = std::move(before.mask);
    host.SetState("Aborted");
    return true;
  };
  if (pipeline == Pipeline::VEX)
    IdentifyParticlesVEX(ws);
  else
    IdentifyParticlesKOL(ws, host);
  if (aborted(1)) return false;
  op.State("Assigning references and sizes");
  AssignDominantReference(ws);
  RemoveDuplicateParticles(ws);
  if (ws.Settings.IgnoreSmallMPs > 1 && !ws.MPlist.empty()) RemoveSmallParticles(ws);
  RenumberParticles(ws);
  if (aborted(2)) return false;
  op.State("Measuring particles");
  MeasureMP(ws, MeasureScope::AllParticles);
  std::int32_t running = 0;
  for (std::size_t j = 0; j < ws.MPlist.size(); ++j) {
    ws.MPlist[j].ParticleNumber = static_cast<std::uint32_t>(j);
    ws.MPlist[j].MPnumber = ws.MPlist[j].MP ? running++ : -1;
  }
  ws.MPcount = static_cast<std::uint32_t>(ws.MPlist.size());
  op.Step(4);
  op.Finish();
  if (ws.MPcount == 0 && origin != CalculateOrigin::Batch)
    host.Message("Nothing to show - there were no particles identified with the applied settings");
  return true;
}

}  // namespace pelora
