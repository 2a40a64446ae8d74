// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleSteps.h"

#include <algorithm>

#include "particles/MaxFitMap.h"

namespace pelora {

void AssignDominantReference(const ReferenceLibrary& library, ParticleState& particles) {
  for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
    aMPtype& mp = particles.MPlist[j];
    float best = 0;
    const std::size_t n = std::min(mp.x.size(), mp.y.size());
    for (std::size_t p = 0; p < n; ++p) {
      float score;
      std::uint32_t ref;
      if (!FirstScore(MaxFitEntryAt(particles, mp.x[p], mp.y[p]), score, ref)) continue;
      if (score > best && score > library.RefSpec.at(ref).t[0]) {
        mp.RefIndex = ref;
        best = score;
      }
    }
    for (std::size_t p = 0; p < n; ++p)
      if (MFshortType* e = MaxFitEntryAt(particles, mp.x[p], mp.y[p]))
        e->ParticleNumber = static_cast<std::int32_t>(j);
    const RefSpecType& ref = library.RefSpec.at(mp.RefIndex);
    mp.GroupIndex = ref.GroupIndex;
    mp.MP = ref.MP;
  }
}

void RemoveSmallParticles(const AnalysisSettings& settings, ParticleState& particles) {
  const int limit = settings.IgnoreSmallMPs;
  std::erase_if(particles.MPlist, [limit](const aMPtype& mp) {
    return static_cast<long long>(mp.x.size()) - 1 < limit;
  });
}

void RenumberParticles(ParticleState& particles) {
  for (MFshortType& e : particles.MaxFit) e.ParticleNumber = -1;
  std::int32_t running = 0;
  for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
    aMPtype& mp = particles.MPlist[j];
    mp.ParticleNumber = static_cast<std::uint32_t>(j);
    const std::size_t n = std::min(mp.x.size(), mp.y.size());
    for (std::size_t p = 0; p < n; ++p)
      if (MFshortType* e = MaxFitEntryAt(particles, mp.x[p], mp.y[p]))
        e->ParticleNumber = static_cast<std::int32_t>(j);
    mp.MPnumber = mp.MP ? running++ : -1;
  }
}

void RemoveDuplicateParticles(ParticleState& particles) {
  auto pixelsOf = [](const aMPtype& mp) {
    std::vector<std::pair<std::int32_t, std::int32_t>> p;
    for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
      p.emplace_back(mp.x[k], mp.y[k]);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
  };
  std::vector<aMPtype> kept;
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> keptPixels;
  for (aMPtype& mp : particles.MPlist) {
    auto pixels = pixelsOf(mp);
    bool duplicate = false;
    for (std::size_t j = 0; j < kept.size() && !duplicate; ++j)
      duplicate =
          kept[j].GroupIndex == mp.GroupIndex && !pixels.empty() &&
          std::includes(keptPixels[j].begin(), keptPixels[j].end(), pixels.begin(), pixels.end());
    if (duplicate) continue;
    kept.push_back(std::move(mp));
    keptPixels.push_back(std::move(pixels));
  }
  particles.MPlist = std::move(kept);
}

}  // namespace pelora
