#include "tiles/TileChooser.h"

namespace pelora {

TileCell TileCellOfPoint(const Workspace& ws, int pointIndex) {
  const int rows = ws.Mosaic.nTileMaxRel + 1;
  return {pointIndex / rows, pointIndex % rows};
}

void CycleActiveTile(Workspace& ws, int pointIndex) {
  TileCell cell = TileCellOfPoint(ws, pointIndex);
  std::uint16_t& v = ws.Mosaic.ActiveTiles.At(cell.m, cell.n);
  v = static_cast<std::uint16_t>((v + 1) % 3);
}

void SelectActiveTileRange(Workspace& ws, int xLow, int xHigh, int yLow, int yHigh) {
  for (int m = 0; m < ws.Mosaic.ActiveTiles.SizeX(); ++m)
    for (int n = 0; n < ws.Mosaic.ActiveTiles.SizeY(); ++n) {
      std::uint16_t& v = ws.Mosaic.ActiveTiles.At(m, n);
      if (m >= xLow && m <= xHigh && n >= yLow && n <= yHigh)
        v = 1;
      else if (v == 1)
        v = 0;
    }
}

void SetAllActiveTiles(Workspace& ws, std::uint16_t value) {
  ws.Mosaic.ActiveTiles.Fill(value);
}

}  // namespace pelora
