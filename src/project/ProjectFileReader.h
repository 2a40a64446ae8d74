// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the project file. Each section is found by searching the lines from the
// top for its marker (letter case ignored, nothing else), so sections may stand in
// any order; the value lines follow the marker directly. The whole file is read and
// checked before anything of the workspace changes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/Settings.h"

namespace pelora {

struct ProjectData {
  std::string MachineType;
  float FPAresolution = 0;
  int FPAsize = 0;
  std::string SpecFPArawMode, SpecFPAConvMode, SpecRefRawMode, SpecRefConvMode;
  // The settings given to the reader with the file's values over them: an optional
  // section or value that is not in the file keeps the value it had.
  AnalysisSettings Settings;
  std::vector<TileType> FPAtiles;
  std::int32_t mTileMin = 0, nTileMin = 0;
  std::int32_t MosaicMaxM = 0, MosaicMaxN = 0;
  std::uint32_t RefSpectraCount = 0;
  std::string RefSpecFile;
  // Every line after the library path: the check flags are as many of them as the
  // library that is loaded holds references.
  std::vector<std::string> LinesAfterRefSpecFile;
  std::array<std::array<float, 3>, 2> ProbWeights{};
  std::vector<std::string> ProbFiles;  // RefSpectraCount entries
  bool UseAllSpectraRange = false;
};

// Throws IoError naming the file and the section when a required section is
// missing or the file ends inside it, ConvertError / RangeError naming the line
// for a value that is not a number or does not fit its member.
ProjectData ParseProjectFile(const std::string& fileName, const std::vector<std::string>& lines,
                             const AnalysisSettings& current, char decimalSeparator);
ProjectData ReadProjectFile(const std::string& path, const AnalysisSettings& current,
                            char decimalSeparator);

// The pixel size line: the text after the first "=" (the whole line without one), at
// most six characters, either decimal separator.
float ParsePixelSize(const std::string& line, char decimalSeparator, const std::string& what);

}  // namespace pelora
