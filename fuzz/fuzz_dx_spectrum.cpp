// SPDX-License-Identifier: GPL-3.0-or-later
// The single spectrum .dx reader on any text: labels, reals, the data block and its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TextFile.h"
#include "import/SingleSpectrumReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto lines = SplitLines(DecodeText(std::string(reinterpret_cast<const char*>(data), size)));
  try {
    auto d = ParseSingleSpectrumDx(lines, "fuzz.dx");
    if (d.WaveNo.size() != d.Values.size() || d.WaveNo.empty()) __builtin_trap();
    for (std::size_t i = 1; i < d.WaveNo.size(); ++i)
      if (!(d.WaveNo[i] > d.WaveNo[i - 1])) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
