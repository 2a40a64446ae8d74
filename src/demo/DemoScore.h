// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well an identification found the particles of the demo sample.
#include <string>
#include <vector>

#include "core/Records.h"
#include "demo/DemoSample.h"

namespace pelora {

// Reads the ground truth written with the demo sample; ConvertError naming the line when a row is
// bad.
std::vector<DemoParticle> ReadDemoGroundTruth(const std::string& path);

struct DemoScore {
  int TruthCounted = 0;   // ground-truth particles of at least the minimum size
  int TruthFound = 0;     // ... overlapped by a reported particle of the same group
  int Reported = 0;       // reported particles
  int ReportedFalse = 0;  // reported particles that overlap no ground-truth particle of their group
};

// reportedGroups[k] is the material group of reported particle k.
DemoScore ScoreDemoDetection(const std::vector<DemoParticle>& truth,
                             const std::vector<aMPtype>& reported,
                             const std::vector<std::string>& reportedGroups, int minPixels);

}  // namespace pelora
