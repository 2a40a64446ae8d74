// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CorrelationAnalysis.h"
#include "tiles/Derivatives.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileReadAhead.h"

namespace pelora {

bool LoadAnalysisTile(Workspace& ws, Host& host, std::size_t h) {
  if (!LoadConvertedTile(ws.Mosaic, ws.Tile, host, ws.Mosaic.FPAtiles.at(h).FPAfileName))
    return false;
  ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(h);
  // The next tile is read while this one's derivatives and correlations are computed.
  if (h + 1 < ws.Mosaic.FPAtiles.size())
    ReadTileAhead(ws.Mosaic.FPAtiles[h + 1].FPAfileName, ws.Mosaic.FPAsize);
  // Without derivative files the correlation computes the derivatives a block of pixels
  // at a time (CorrelateTile); they stay pending for anything that asks for the cubes.
  if (!ReadTileDerivativeFiles(ws.User.Settings, ws.Mosaic, ws.Tile))
    CheckDerivativeInputs(ws.User.Settings, ws.Mosaic, ws.Tile);
  return true;
}

}  // namespace pelora
