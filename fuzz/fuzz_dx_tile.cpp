// SPDX-License-Identifier: GPL-3.0-or-later
// The Bruker tile reader on any text: the header, then the pixel blocks of a tile of
// one pixel a side (the block search and data lines are the same at every size).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/BrukerReader.h"
#include "import/JcampText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string text = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  const auto lines = SplitLineViews(text);
  try {
    DxTileHeader h = ParseDxTileHeader(lines, "fuzz_0_0.dx");
    if (DxTileWaveNumbers(h).size() != static_cast<std::size_t>(h.nPoints)) __builtin_trap();
  } catch (const Error&) {
  }
  try {
    DxTileHeader h;
    h.FPAsize = 1;
    h.nPoints = 3;
    h.FirstX = 1000;
    h.LastX = data != nullptr && size > 0 && (data[0] & 1) ? 900 : 1100;
    SpectralCube cube;
    ParseDxTileSpectra(lines, "fuzz_0_0.dx", h, cube);
    if (cube.Bands() != 3 || cube.Edge() != 1) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
