// SPDX-License-Identifier: GPL-3.0-or-later
// The PerkinElmer .fsm header reader on any bytes, with its check of the announced
// spectra against the file's length.
#include <cstddef>
#include <cstdint>

#include "core/Errors.h"
#include "import/PerkinElmerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  try {
    FsmHeader h = ParseFsmHeader(data, size, size, "fuzz.fsm");
    if (h.DataOffset +
            static_cast<std::uintmax_t>(h.nx) * static_cast<std::uintmax_t>(h.ny) * h.BlockBytes() >
        size)
      __builtin_trap();
    FsmWaveNumbers(h);
  } catch (const Error&) {
  }
  return 0;
}
