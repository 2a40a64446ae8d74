// SPDX-License-Identifier: GPL-3.0-or-later
// The Nicolet map description reader and its geometry on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/NicoletRegroup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto lines = SplitLines(DecodeText(std::string(reinterpret_cast<const char*>(data), size)));
  try {
    MapDescription d = ParseMapDescription(lines, "fuzz.txt");
    if (d.TilePrefix.find('/') != std::string::npos) __builtin_trap();
    NicoletGeometry g = NicoletMapGeometry(d, "fuzz.txt");
    if (g.nx < 0 || g.ny < 0 || g.nx > 65535 || g.ny > 65535) __builtin_trap();
    if (g.Cols * 64 <= g.nx || g.Rows * 64 <= g.ny) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
