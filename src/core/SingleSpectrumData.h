// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One spectrum as a reader returns it and the single spectrum match takes it: the reader
// (a file format's) and the match (the library's) meet only in this value.
#include <optional>
#include <string>
#include <vector>

namespace pelora {

struct SingleSpectrumData {
  std::vector<float> WaveNo;           // ascending
  std::vector<float> Values;           // as read, one per wavenumber
  std::optional<std::string> RawMode;  // the .dx file's mode: "A" for ##YUNITS with "ABS", else "T"
};

}  // namespace pelora
