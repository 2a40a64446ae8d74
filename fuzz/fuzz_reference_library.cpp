// SPDX-License-Identifier: GPL-3.0-or-later
// The reference library reader on any text, in each of the modes a file can be read in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "library/RefSpecFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  if (size == 0) return 0;
  static const char* const kModes[] = {"A", "T", "%T"};
  RefSpecReadOptions o;
  o.RawMode = kModes[data[0] % 3];
  o.ConvMode = kModes[(data[0] / 3) % 3];
  o.Include2ndDerivative = (data[0] & 0x10) != 0;
  o.ColourSeed = 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  ReadRefSpecRawMode(SplitLines(DecodeText(bytes)));
  try {
    RefSpecLibrary lib = ReadRefSpecText(bytes, "fuzz.txt", o);
    if (lib.RefSpec.empty()) __builtin_trap();
    for (const RefSpecType& r : lib.RefSpec) {
      if (r.WaveNoR.size() != r.wR.size() || r.WaveNoR.empty() || r.WaveNoR.size() > 65535)
        __builtin_trap();
      for (std::size_t i = 1; i < r.WaveNoR.size(); ++i)
        if (!(r.WaveNoR[i] > r.WaveNoR[i - 1])) __builtin_trap();
    }
  } catch (const Error&) {
  }
  return 0;
}
