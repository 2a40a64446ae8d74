#include "analysis/CorrelationAnalysis.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"

namespace pelora {

bool LoadAnalysisTile(Workspace& ws, Host& host, std::size_t h) {
  if (!LoadConvertedTile(ws, host, ws.FPAtiles.at(h).FPAfileName)) return false;
  ws.nFPAtile = static_cast<std::uint32_t>(h);
  LoadTileDerivatives(ws);
  return true;
}

}  // namespace pelora
