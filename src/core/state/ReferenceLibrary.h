// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"

namespace pelora {

// The reference spectra, their groups and parameters, which of them take part in an
// analysis, and the weights of the three correlations.
struct ReferenceLibrary {
  std::string RefSpecFile;
  std::string SpecRefRawMode, SpecRefConvMode;
  std::vector<RefSpecType> RefSpec;
  std::vector<RefSpecGroupType> RefSpecGroup;
  std::uint32_t RefSpectraCount = 0;
  std::vector<std::string> RefSpecColumnNames;
  float ThicknessFractionOfMinorAxis = 0.6f;
  std::vector<bool> RefSpecChecked;
  bool UseAllSpectraRange = false;
  std::array<std::array<float, 3>, 2> ProbWeights{};  // [row][raw, first, second]
  bool RefSpecLoaded = false;
};

}  // namespace pelora
