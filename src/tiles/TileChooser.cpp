// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileChooser.h"

namespace pelora {

TileCell TileCellOfPoint(const MosaicState& mosaic, int pointIndex) {
  const int rows = mosaic.nTileMaxRel + 1;
  return {pointIndex / rows, pointIndex % rows};
}

void CycleActiveTile(MosaicState& mosaic, int pointIndex) {
  TileCell cell = TileCellOfPoint(mosaic, pointIndex);
  std::uint16_t& v = mosaic.ActiveTiles.At(cell.m, cell.n);
  v = static_cast<std::uint16_t>((v + 1) % 3);
}

void SelectActiveTileRange(MosaicState& mosaic, int xLow, int xHigh, int yLow, int yHigh) {
  for (int m = 0; m < mosaic.ActiveTiles.SizeX(); ++m)
    for (int n = 0; n < mosaic.ActiveTiles.SizeY(); ++n) {
      std::uint16_t& v = mosaic.ActiveTiles.At(m, n);
      if (m >= xLow && m <= xHigh && n >= yLow && n <= yHigh)
        v = 1;
      else if (v == 1)
        v = 0;
    }
}

void SetAllActiveTiles(MosaicState& mosaic, std::uint16_t value) {
  mosaic.ActiveTiles.Fill(value);
}

}  // namespace pelora
