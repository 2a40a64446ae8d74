// SPDX-License-Identifier: GPL-3.0-or-later
// The .csv single spectrum reader on any text, with either decimal separator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TextFile.h"
#include "import/SingleSpectrumReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  if (size == 0) return 0;
  const char sep = data[0] & 1 ? ',' : '.';
  const auto lines =
      SplitLines(DecodeText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1)));
  try {
    auto d = ParseSingleSpectrumCsv(lines, sep, "fuzz.csv");
    if (d.WaveNo.size() != d.Values.size() || d.WaveNo.empty()) __builtin_trap();
    for (std::size_t i = 1; i < d.WaveNo.size(); ++i)
      if (!(d.WaveNo[i] > d.WaveNo[i - 1])) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
