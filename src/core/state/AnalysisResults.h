// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Map2D.h"
#include "core/Records.h"

namespace pelora {

// What an analysis made: one probability file per reference, and the map of one of them.
struct AnalysisResults {
  std::vector<std::string> ProbFiles;
  // New contents of probability files, complete under temporary names, that the next
  // project save puts in place together with the project (one per reference; empty
  // where nothing waits). Their maker removes what no save took.
  std::vector<std::string> StagedProbFiles;
  Map2D<ProbabilityType> ProbMap;
  std::vector<ProbabilityType> ProbTile;  // FPAsize x FPAsize, [i][j] j fastest
  std::uint32_t ProbMapRefSpec = 0;
  std::int32_t AnalysedRefCount = 0;
  bool ProbMapLoaded = false;
};

}  // namespace pelora
