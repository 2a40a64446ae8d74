// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/IdentifyVEX.h"

#include <vector>

#include "particles/FieldMask.h"
#include "particles/MaxFitMap.h"

namespace pelora {

namespace {

std::uint32_t GroupOf(const ReferenceLibrary& library, std::uint32_t RefIndex) {
  return library.RefSpec.at(RefIndex).GroupIndex;
}

// Whether an entry already owned by a particle of the same group takes the flag back.
bool OwnedBySameGroup(const ReferenceLibrary& library, const ParticleState& particles,
                      const MFshortType& e, std::uint32_t RefIndex) {
  return e.ParticleNumber != -1 &&
         particles.MPlist.at(static_cast<std::size_t>(e.ParticleNumber)).GroupIndex ==
             GroupOf(library, RefIndex);
}

// The seed test: the position of the seeding entry, or -1.
int SeedPosition(const ReferenceLibrary& library, const ParticleState& particles,
                 const MFshortType& e) {
  bool flag = false;
  int position = -1;
  for (std::size_t k = 0; k < e.P.size(); ++k) {
    if (!flag && e.P[k] >= library.RefSpec.at(e.RefIndex[k]).t[0]) {
      flag = true;
      position = static_cast<int>(k);
    }
    if (flag && OwnedBySameGroup(library, particles, e, e.RefIndex[k])) {
      flag = false;
      position = -1;
    }
  }
  return flag ? position : -1;
}

bool JoinsParticle(const ReferenceLibrary& library, const ParticleState& particles,
                   const MFshortType& e, std::uint32_t group) {
  bool flag = false;
  for (std::size_t k = 0; k < e.P.size(); ++k) {
    const RefSpecType& ref = library.RefSpec.at(e.RefIndex[k]);
    if (!flag && e.P[k] >= ref.t[1] && ref.GroupIndex == group) flag = true;
    if (flag && OwnedBySameGroup(library, particles, e, e.RefIndex[k])) flag = false;
  }
  return flag;
}

}  // namespace

void IdentifyParticlesVEX(const MosaicState& mosaic, const ReferenceLibrary& library,
                          AnalysisResults& analysis, ParticleState& particles) {
  particles.MPlist.clear();
  BuildFieldMask(mosaic, particles);
  SetMaxFitArray(mosaic, library, analysis, particles);
  const int nx = mosaic.MosaicMaxM, ny = mosaic.MosaicMaxN;
  // Which particle last took a pixel into its list (index + 1), so that "already
  // in the list" is one look-up instead of a search.
  std::vector<std::uint32_t> inList(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
  const std::int32_t* index = particles.MaxFitIndex.Data();

  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y) {
      const std::int32_t seedEntry = index[particles.MaxFitIndex.Index(x, y)];
      if (seedEntry == -1) continue;
      const int position =
          SeedPosition(library, particles, particles.MaxFit[static_cast<std::size_t>(seedEntry)]);
      if (position < 0) continue;

      aMPtype mp;
      mp.ParticleNumber = static_cast<std::uint32_t>(particles.MPlist.size());
      mp.RefIndex = particles.MaxFit[static_cast<std::size_t>(seedEntry)]
                        .RefIndex[static_cast<std::size_t>(position)];
      mp.GroupIndex = GroupOf(library, mp.RefIndex);
      mp.MP = library.RefSpec.at(mp.RefIndex).MP;
      mp.MPnumber = -1;
      const auto stamp = static_cast<std::uint32_t>(particles.MPlist.size()) + 1;
      mp.x.push_back(x);
      mp.y.push_back(y);
      inList[particles.MaxFitIndex.Index(x, y)] = stamp;

      // Pixels are expanded in list order, so the first one not done is the next one.
      for (std::size_t current = 0; current < mp.x.size(); ++current) {
        const int cx = mp.x[current], cy = mp.y[current];
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int px = cx + dx, py = cy + dy;
            if (px < 0 || py < 0 || px >= nx || py >= ny) continue;
            const std::size_t cell = particles.MaxFitIndex.Index(px, py);
            const std::int32_t k = index[cell];
            if (k == -1) continue;
            if (!JoinsParticle(library, particles, particles.MaxFit[static_cast<std::size_t>(k)],
                               mp.GroupIndex))
              continue;
            if (inList[cell] == stamp) continue;
            inList[cell] = stamp;
            mp.x.push_back(px);
            mp.y.push_back(py);
          }
      }
      mp.x.shrink_to_fit();
      mp.y.shrink_to_fit();
      mp.done.clear();
      for (std::size_t p = 0; p < mp.x.size(); ++p)
        particles
            .MaxFit[static_cast<std::size_t>(index[particles.MaxFitIndex.Index(mp.x[p], mp.y[p])])]
            .ParticleNumber = static_cast<std::int32_t>(particles.MPlist.size());
      particles.MPlist.push_back(std::move(mp));
    }
}

}  // namespace pelora
