// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop whose workspace holds a small particle map made from a few numbers: a
// 32 x 32 pixel mosaic (2 x 2 tiles of 16), two references of two groups, and
// particles given by their pixels, each pixel with a max-fit entry.
#include <utility>
#include <vector>

#include "QtTestEnvironment.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"
#include "particles/ParticleFixture.h"

namespace pelora::test {

struct ParticleMapFixture : DesktopFixture {
  ParticleMapFixture() {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 32;
    ws.Mosaic.ActiveMmin = ws.Mosaic.ActiveNmin = 0;
    ws.Mosaic.ActiveMmax = ws.Mosaic.ActiveNmax = 1;
    for (int r = 0; r < 2; ++r) {
      RefSpecType ref;
      ref.Heading = r == 0 ? "PE" : "Cellulose";
      ref.Group = r == 0 ? "pe" : "cellulose";
      ref.GroupIndex = static_cast<std::uint16_t>(r);
      ref.MP = r == 0;
      ref.Density = 1;
      ref.c = {static_cast<std::uint8_t>(200 * r), 100, 50};
      ws.Library.RefSpec.push_back(ref);
      RefSpecGroupType g;
      g.Group = ref.Group;
      g.c = ref.c;
      g.RefIndex = {static_cast<std::uint32_t>(r)};
      ws.Library.RefSpecGroup.push_back(g);
    }
    ws.Library.RefSpectraCount = 2;
    ws.Library.RefSpecLoaded = true;
    ws.Particles.MaxFitIndex = Map2D<std::int32_t>(32, 32, -1);
  }
  // A particle of reference `RefIndex` over the given pixels; scores 0.9.
  void Add(std::uint32_t RefIndex, const std::vector<std::pair<int, int>>& pixels) {
    AddParticle(ws, RefIndex, pixels, 0.9f);
    std::int32_t running = 0;
    for (aMPtype& p : ws.Particles.MPlist) p.MPnumber = p.MP ? running++ : -1;
    MeasureMP(ws.Mosaic, ws.Library, ws.Particles, MeasureScope::AllParticles);
  }
};

}  // namespace pelora::test
