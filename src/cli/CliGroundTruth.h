// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo sample's ground truth against the particles found: how many placed
// particles of at least 3 pixels were found with the right material group, and
// how many reported particles match no placed particle.
#include <string>
#include <utility>
#include <vector>

#include "cli/JsonOutput.h"
#include "core/Workspace.h"
#include "demo/DemoSample.h"

namespace pelora {

// The demo sample's ground truth (import/DemoScore reads and scores it).
std::vector<DemoParticle> ReadGroundTruth(const std::string& path);

struct TruthFigures {
  int Placed = 0;     // placed particles of at least 3 pixels
  int Found = 0;      // of those, overlapped by a reported particle of the same group
  int Reported = 0;   // reported particles
  int Unmatched = 0;  // reported particles overlapping no placed particle of their group
};
// Groups are compared without regard to case.
TruthFigures CompareWithTruth(const ReferenceLibrary& library, const ParticleState& particles,
                              const std::vector<DemoParticle>& truth);

std::string TruthText(const TruthFigures& f);
Json TruthJson(const TruthFigures& f);

}  // namespace pelora
