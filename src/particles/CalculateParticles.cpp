#include "particles/CalculateParticles.h"

#include "core/LongOperation.h"
#include "particles/IdentifyKOL.h"
#include "particles/IdentifyVEX.h"
#include "particles/MeasureMP.h"
#include "particles/ParticleSteps.h"

namespace pelora {

bool CalculateParticles(Workspace& ws, Host& host, Pipeline pipeline, CalculateOrigin origin) {
  if (ws.MosaicMaxM == 0) {
    host.Message(
        "Tiles must be loaded, references spectra must be loaded, regression must be run befor you "
        "can "
        "show MP");
    return false;
  }
  if (ws.RefSpecChecked.empty()) {
    host.Message("Run analysis for spectra fit (correlation analysis). Then run MP detection");
    return false;
  }
  LongOperation op(ws, host, pipeline == Pipeline::VEX ? "VEX pipeline" : "KOL pipeline");
  if (pipeline == Pipeline::VEX)
    IdentifyParticlesVEX(ws);
  else
    IdentifyParticlesKOL(ws, host);
  AssignDominantReference(ws);
  if (ws.Settings.IgnoreSmallMPs > 1 && !ws.MPlist.empty()) RemoveSmallParticles(ws);
  RenumberParticles(ws);
  MeasureMP(ws, MeasureScope::AllParticles);
  std::int32_t running = 0;
  for (std::size_t j = 0; j < ws.MPlist.size(); ++j) {
    ws.MPlist[j].Pno = static_cast<std::uint32_t>(j);
    ws.MPlist[j].MPno = ws.MPlist[j].MP ? running++ : -1;
  }
  ws.MPcount = static_cast<std::uint32_t>(ws.MPlist.size());
  op.Finish();
  if (ws.MPcount == 0 && origin != CalculateOrigin::Batch)
    host.Message("Nothing to show - there were no particles identified with the applied settings");
  return true;
}

}  // namespace pelora
