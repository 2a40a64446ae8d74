// SPDX-License-Identifier: GPL-3.0-or-later
// The .dmd tile reader on any bytes: the header and its size checks, the band
// record transposition, the tile numbers of a name and the .hdr wavenumber lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/AgilentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  try {
    DmdHeader h = ParseDmdHeader(data, size, size, "fuzz.dmd");
    constexpr int kEdge = 128;
    if (h.CountI <= kEdge && h.CountJ <= kEdge) {
      const std::size_t values =
          static_cast<std::size_t>(h.CountI) * static_cast<std::size_t>(h.CountJ);
      std::vector<float> record(values);
      std::memcpy(record.data(), data + kDmdHeaderBytes,
                  values * 4);  // the header check guarantees one band
      std::vector<float> band(static_cast<std::size_t>(kEdge) * kEdge);
      DmdBandToCube(record.data(), h, kEdge, "T", "A", band.data());
    }
  } catch (const Error&) {
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    ParseDmdTileNumbers(text.substr(0, 256));
  } catch (const Error&) {
  }
  try {
    ParseAgilentHeaderWaveNumbers(SplitLines(DecodeText(text)), "fuzz.hdr");
  } catch (const Error&) {
  }
  return 0;
}
