// SPDX-License-Identifier: GPL-3.0-or-later
// The ENVI header reader on any text: keys, the wavelength list, the wavenumber grid
// with its gap filling and the region position.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/EnviReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto lines = SplitLines(DecodeText(std::string(reinterpret_cast<const char*>(data), size)));
  try {
    EnviHeader h = ParseEnviHeader(lines, "fuzz.hdr");
    if (h.Problem == EnviProblem::None) {
      auto grid = BuildEnviGrid(h.WaveLengths);
      if (grid && grid->Points() > 65535) __builtin_trap();
    }
  } catch (const Error&) {
  }
  try {
    ParseEnviRegionPosition(lines, "fuzz.hdr");
  } catch (const Error&) {
  }
  return 0;
}
