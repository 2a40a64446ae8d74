// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ParticleConfidence.h"

#include "particles/MaxFitMap.h"

namespace pelora {

std::optional<ParticleConfidence> ConfidenceOfEntry(const ReferenceLibrary& library,
                                                    const MFshortType& e) {
  const std::size_t n = std::min(e.P.size(), e.RefIndex.size());
  if (n == 0 || e.RefIndex[0] >= library.RefSpec.size()) return std::nullopt;
  const RefSpecType& best = library.RefSpec[e.RefIndex[0]];
  ParticleConfidence c;
  c.BestScore = e.P[0];
  c.BestReference = best.Heading;
  c.AboveThreshold = c.BestScore - best.t[0];
  c.Margin = c.BestScore;
  for (std::size_t k = 1; k < n; ++k) {
    if (e.RefIndex[k] >= library.RefSpec.size()) continue;
    const RefSpecType& other = library.RefSpec[e.RefIndex[k]];
    if (other.GroupIndex == best.GroupIndex) continue;
    c.SecondReference = other.Heading;
    c.SecondScore = e.P[k];
    c.Margin = c.BestScore - e.P[k];
    break;
  }
  return c;
}

std::optional<ParticleConfidence> ConfidenceOf(const ReferenceLibrary& library,
                                               const ParticleState& particles, const aMPtype& mp) {
  const MFshortType* e = MaxFitEntryAt(particles, mp.maxX, mp.maxY);
  if (e == nullptr) return std::nullopt;
  return ConfidenceOfEntry(library, *e);
}

void AddConfidenceJson(nlohmann::ordered_json& o, const std::optional<ParticleConfidence>& c) {
  using ojson = nlohmann::ordered_json;
  o["best_reference"] = c ? ojson(c->BestReference) : ojson(nullptr);
  o["best_score"] = c ? ojson(c->BestScore) : ojson(nullptr);
  o["second_reference"] = c && c->SecondReference ? ojson(*c->SecondReference) : ojson(nullptr);
  o["second_score"] = c && c->SecondScore ? ojson(*c->SecondScore) : ojson(nullptr);
  o["margin"] = c ? ojson(c->Margin) : ojson(nullptr);
  o["above_threshold"] = c ? ojson(c->AboveThreshold) : ojson(nullptr);
}

}  // namespace pelora
