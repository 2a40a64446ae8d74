// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small converted mosaics made in the test: tiles whose values follow a formula,
// their wavenumbers and the machine data file beside them.
#include <functional>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "support/TempDir.h"

namespace pelora::test {

// value(b, i, j) for every band record; wavenumbers 1000 + 2b.
inline void WriteTile(const std::string& spe, int edge, int bands,
                      const std::function<float(int, int, int)>& value, bool withWno = true) {
  std::vector<float> v;
  v.reserve(static_cast<std::size_t>(edge) * edge * bands);
  for (int b = 0; b < bands; ++b)
    for (int i = 0; i < edge; ++i)
      for (int j = 0; j < edge; ++j) v.push_back(value(b, i, j));
  WriteFloats(spe, v);
  if (withWno) {
    std::vector<float> w;
    for (int b = 0; b < bands; ++b) w.push_back(1000.0f + 2.0f * b);
    WriteFloats(ChangeExtension(spe, "wno"), w);
  }
}

inline void WriteMachineIni(const std::string& path, int fpa, const std::string& maxNtiles = "") {
  std::string s =
      "Machine=Agilent\r\nFPAsize=" + std::to_string(fpa) +
      "\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=A\r\nSpectroscopyConvDataMode=A\r\n";
  if (!maxNtiles.empty()) s += "MaxNtiles=" + maxNtiles + "\r\n";
  WriteBytes(path, s);
}

}  // namespace pelora::test
