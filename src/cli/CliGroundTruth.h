#pragma once
// The demo sample's ground truth against the particles found: how many placed
// particles of at least 3 pixels were found with the right material group, and
// how many reported particles match no placed particle.
#include <string>
#include <utility>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

struct TruthParticle {
  std::string Group;
  std::vector<std::pair<int, int>> Pixels;
};

// "particle,material,group,category,pixels,centre_x,centre_y,pixel_list" with the
// pixels as "x:y" separated by blanks. IoError / ConvertError naming the file and line.
std::vector<TruthParticle> ReadGroundTruth(const std::string& path);

struct TruthFigures {
  int Placed = 0;     // placed particles of at least 3 pixels
  int Found = 0;      // of those, overlapped by a reported particle of the same group
  int Reported = 0;   // reported particles
  int Unmatched = 0;  // reported particles overlapping no placed particle of their group
};
// Groups are compared without regard to case.
TruthFigures CompareWithTruth(const Workspace& ws, const std::vector<TruthParticle>& truth);

std::string TruthText(const TruthFigures& f);
std::string TruthJson(const TruthFigures& f);

}  // namespace pelora
