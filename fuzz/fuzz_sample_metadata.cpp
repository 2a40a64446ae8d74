// SPDX-License-Identifier: GPL-3.0-or-later
// A sample's metadata sidecar (<project>.sample.json) on any bytes, and the quantities
// the summary takes from it over a mosaic of two tiles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "reports/SampleMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  try {
    const SampleMetadata m = ParseSampleMetadata(
        std::string(reinterpret_cast<const char*>(data), size), "p.sample.json");
    Workspace ws;
    ws.Mosaic.FPAsize = 16;
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.FPAtiles = {TileType{"a", 0, 0, 0, 0}, TileType{"b", 16, 0, 1, 0}};
    ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 0;
    ws.Mosaic.ActiveTiles.Resize(2, 1, 1);
    const SampleQuantities q = QuantitiesOf(m, ws.Mosaic, "p");
    if (q.Fraction && !(*q.Fraction > 0 && *q.Fraction <= 1)) __builtin_trap();
    if (q.VolumeL && !(*q.VolumeL > 0)) __builtin_trap();
    BlankProjectPath(m);
  } catch (const Error&) {
  }
  return 0;
}
