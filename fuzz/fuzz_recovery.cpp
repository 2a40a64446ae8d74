// SPDX-License-Identifier: GPL-3.0-or-later
// A spiked samples' recovery file on any bytes, applied to a summary row.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "reports/Recovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  try {
    const RecoveryTable t =
        ParseRecovery(std::string(reinterpret_cast<const char*>(data), size), "r.json");
    for (const RecoveryEntry& e : t.Entries)
      if (!(e.Added > 0) || !(e.Found >= 0) || !std::isfinite(e.Added) || !std::isfinite(e.Found))
        __builtin_trap();
    std::vector<SummaryRow> rows(1);
    rows[0].Polymer = t.Entries.empty() ? "PE" : t.Entries.front().Polymer;
    rows[0].SizeClass = "10-20";
    rows[0].CountFilter = 4;
    rows[0].ConcentrationPerL = 2;
    AddRecovery(rows, t);
    if (rows[0].CountFilterCorrected && !(*rows[0].CountFilterCorrected >= 0)) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
