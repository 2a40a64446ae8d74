// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How sure a particle's identification is, read from the max-fit entry of its best pixel
// (the pixel whose score gave the particle its score): the best reference and its score, the
// best reference of another material group and its score, the margin between the two, and
// how far the best score lies above the reference's identification threshold (t[0]).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

struct ParticleConfidence {
  double BestScore = 0;
  std::string BestReference;
  std::optional<std::string> SecondReference;  // none when no other group was admitted
  std::optional<double> SecondScore;
  double Margin = 0;          // BestScore − SecondScore, BestScore without a second
  double AboveThreshold = 0;  // BestScore − the best reference's t[0]
};

// From a max-fit entry (best first): nullopt for an empty entry or one naming no reference
// of the library.
std::optional<ParticleConfidence> ConfidenceOfEntry(const ReferenceLibrary& library,
                                                    const MFshortType& entry);

// The particle's confidence at its best pixel; nullopt when the max-fit map holds no entry
// there (a particle file read without its map).
std::optional<ParticleConfidence> ConfidenceOf(const ReferenceLibrary& library,
                                               const ParticleState& particles, const aMPtype& mp);

// best_reference, best_score, second_reference, second_score, margin, above_threshold
// added to a JSON object (null where unknown), as the particle table's columns.
void AddConfidenceJson(nlohmann::ordered_json& object, const std::optional<ParticleConfidence>& c);

// Margins below this are listed on the report page for a second look.
constexpr double kReviewMargin = 0.05;

}  // namespace pelora
