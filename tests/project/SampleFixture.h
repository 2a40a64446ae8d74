// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small converted samples made in the test: 16-pixel tiles of 40 bands (wavenumbers
// 1000 + 2b) beside their machine data file, and a library of two references, "PE"
// with a peak at 1020 and "PP" with a peak at 1060. In every tile the pixel block
// (2..5, 2..5) is 2 x PE + 0.3, the block (9..12, 9..12) is 2 x PP + 0.3, and the
// other pixels are small noise on 0.3, so an analysis finds one particle of each.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tiles/TileFixture.h"

namespace pelora::test {

inline float Peak(float wn, float centre) {
  return std::exp(-(wn - centre) * (wn - centre) / 50.f);
}
inline float PE(int b) {
  return Peak(1000.f + 2.f * b, 1020.f);
}
inline float PP(int b) {
  return Peak(1000.f + 2.f * b, 1060.f);
}

inline float SamplePixel(int b, int i, int j) {
  if (i >= 2 && i <= 5 && j >= 2 && j <= 5) return 2.f * PE(b) + 0.3f;
  if (i >= 9 && i <= 12 && j >= 9 && j <= 12) return 2.f * PP(b) + 0.3f;
  unsigned h = static_cast<unsigned>(b * 7919 + i * 104729 + j * 1299709) * 2654435761u;
  return 0.3f + 0.01f * static_cast<float>(h % 1000) / 1000.f;
}

// The tiles (m, n) of one sample in `folder`; returns the .spe paths in that order.
inline std::vector<std::string> WriteSample(const TempDir& dir, const std::string& folder,
                                            const std::vector<std::pair<int, int>>& tiles) {
  std::vector<std::string> files;
  WriteMachineIni(dir / (folder + "/MachineTypeData.ini"), 16);
  for (auto [m, n] : tiles) {
    char name[64];
    std::snprintf(name, sizeof name, "/s_xy_%04d_%04d.spe", m, n);
    files.push_back(dir / (folder + name));
    WriteTile(files.back(), 16, 40, SamplePixel);
  }
  return files;
}

inline std::string WriteLibrary(const std::string& path) {
  std::string s =
      "SpectroscopyMode=A\t\t\r\n"
      "MaterialGroup\tpe\tpp\r\n"
      "1.RangeHigh\t1076\t1076\r\n"
      "1.RangeLow\t1002\t1002\r\n"
      "2.RangeHigh\t0\t0\r\n"
      "2.RangeLow\t0\t0\r\n"
      "1.ProbThreshold\t0.7\t0.7\r\n"
      "2.ProbThreshold\t0.5\t0.5\r\n"
      "3.ProbThreshold\t0.3\t0.3\r\n"
      "ParticleCategory\tMP\tMP\r\n"
      "MaterialDensity\t0.92\t0.91\r\n"
      "RGB-red\t230\t40\r\n"
      "RGB-green\t60\t160\r\n"
      "RGB-blue\t60\t220\r\n"
      "Wavenumber\tPE\tPP\r\n";
  for (int b = 0; b < 40; ++b) {
    char row[96];
    std::snprintf(row, sizeof row, "%.1f\t%.6f\t%.6f\r\n", 1000.0 + 2.0 * b, PE(b), PP(b));
    s += row;
  }
  WriteBytes(path, s);
  return path;
}

}  // namespace pelora::test
