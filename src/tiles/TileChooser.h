// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edits of the tile chooser on ActiveTiles: a cell cycles 0 -> 1 -> 2 -> 0,
// a rectangle can be chosen, or all cells set at once. Only cells of value 1 are
// shown in the overviews; 2 is a third mark that counts as hidden.
#include <cstdint>

#include "core/Workspace.h"

namespace pelora {

// The chooser plots one point per cell in m-major order; point k is the cell
// (k div (nTileMaxRel + 1), k mod (nTileMaxRel + 1)).
struct TileCell {
  int m = 0;
  int n = 0;
};
TileCell TileCellOfPoint(const MosaicState& mosaic, int pointIndex);

// A click on point k: the cell's value cycles 0 -> 1 -> 2 -> 0.
void CycleActiveTile(MosaicState& mosaic, int pointIndex);
// "Select range": inside the rectangle every cell becomes 1; outside a 1 becomes 0
// and a 2 stays 2.
void SelectActiveTileRange(MosaicState& mosaic, int xLow, int xHigh, int yLow, int yHigh);
// "Clear all" (0) and "Select all" (1).
void SetAllActiveTiles(MosaicState& mosaic, std::uint16_t value);

}  // namespace pelora
