#pragma once
// A desktop whose workspace holds a small particle map made from a few numbers: a
// 32 x 32 pixel mosaic (2 x 2 tiles of 16), two references of two groups, and
// particles given by their pixels, each pixel with a max-fit entry.
#include <utility>
#include <vector>

#include "QtTestEnvironment.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"

namespace pelora::test {

struct ParticleMapFixture : DesktopFixture {
  ParticleMapFixture() {
    SetFPAsize(ws, 16);
    ws.FPAresolution = 5.5f;
    ws.MosaicMaxM = ws.MosaicMaxN = 32;
    ws.ActiveMmin = ws.ActiveNmin = 0;
    ws.ActiveMmax = ws.ActiveNmax = 1;
    for (int r = 0; r < 2; ++r) {
      RefSpecType ref;
      ref.Heading = r == 0 ? "PE" : "Cellulose";
      ref.Group = r == 0 ? "pe" : "cellulose";
      ref.GroupIndex = static_cast<std::uint16_t>(r);
      ref.MP = r == 0;
      ref.Density = 1;
      ref.c = {static_cast<std::uint8_t>(200 * r), 100, 50};
      ws.RefSpec.push_back(ref);
      RefSpecGroupType g;
      g.Group = ref.Group;
      g.c = ref.c;
      g.RefIndex = {static_cast<std::uint32_t>(r)};
      ws.RefSpecGroup.push_back(g);
    }
    ws.RefSpectraCount = 2;
    ws.RefSpecLoaded = true;
    ws.MaxFitIndex = Map2D<std::int32_t>(32, 32, -1);
  }
  // A particle of reference `RefIndex` over the given pixels; scores 0.9.
  void Add(std::uint32_t RefIndex, const std::vector<std::pair<int, int>>& pixels) {
    aMPtype mp;
    mp.RefIndex = RefIndex;
    mp.GroupIndex = ws.RefSpec[RefIndex].GroupIndex;
    mp.MP = ws.RefSpec[RefIndex].MP;
    mp.ParticleNumber = static_cast<std::uint32_t>(ws.MPlist.size());
    for (auto [x, y] : pixels) {
      mp.x.push_back(x);
      mp.y.push_back(y);
      MFshortType& e = AddMaxFitEntry(ws, x, y);
      e.P = {0.9f};
      e.RefIndex = {RefIndex};
      e.ParticleNumber = static_cast<std::int32_t>(mp.ParticleNumber);
    }
    mp.nPixel = static_cast<std::int32_t>(pixels.size()) - 1;
    ws.MPlist.push_back(mp);
    ws.MPcount = static_cast<std::uint32_t>(ws.MPlist.size());
    std::int32_t running = 0;
    for (aMPtype& p : ws.MPlist) p.MPnumber = p.MP ? running++ : -1;
    MeasureMP(ws, MeasureScope::AllParticles);
  }
};

}  // namespace pelora::test
