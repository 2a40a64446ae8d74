// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small mosaic with probability files written from scores set in the test.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Workspace.h"
#include "particles/MaxFitMap.h"
#include "support/TempDir.h"
#include "support/TestView.h"

namespace pelora::test {

struct ProbFixture {
  TempDir dir;
  Workspace ws;
  TestView view;  // what the MP map window would keep
  // Per reference a full-map array of entries; only the tile pixels reach the files.
  std::vector<Map2D<ProbabilityType>> prob;

  // tilesX x tilesY tiles of edge fpa; groups[r] is the group of reference r.
  ProbFixture(int fpa, int tilesX, int tilesY, const std::vector<int>& groups) {
    SetFPAsize(ws.Mosaic, fpa);
    ws.Mosaic.FPAresolution = 5.5f;
    const int span = std::max(tilesX, tilesY);
    ws.Mosaic.TileSpan = span;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = span * fpa;
    ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 0;
    ws.Mosaic.mTileMax = tilesX - 1;
    ws.Mosaic.nTileMax = tilesY - 1;
    for (int m = 0; m < tilesX; ++m)
      for (int n = 0; n < tilesY; ++n) {
        TileType t;
        t.FPAfileName = dir / ("a_xy_" + std::to_string(m) + "_" + std::to_string(n) + ".spe");
        t.iZero = static_cast<std::uint16_t>(m * fpa);
        t.jZero = static_cast<std::uint16_t>(n * fpa);
        t.mTile = static_cast<std::uint16_t>(m);
        t.nTile = static_cast<std::uint16_t>(n);
        ws.Mosaic.FPAtiles.push_back(t);
      }
    ws.Mosaic.ActiveMmax = static_cast<std::uint16_t>(tilesX - 1);
    ws.Mosaic.ActiveNmax = static_cast<std::uint16_t>(tilesY - 1);
    ws.Analysis.ProbMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
    int groupCount = 0;
    for (int g : groups) groupCount = std::max(groupCount, g + 1);
    ws.Library.RefSpecGroup.resize(static_cast<std::size_t>(groupCount));
    for (int g = 0; g < groupCount; ++g) {
      ws.Library.RefSpecGroup[static_cast<std::size_t>(g)].Group = "G" + std::to_string(g);
      ws.Library.RefSpecGroup[static_cast<std::size_t>(g)].c = {static_cast<std::uint8_t>(40 * g),
                                                                100, 200};
    }
    for (std::size_t r = 0; r < groups.size(); ++r) {
      RefSpecType ref;
      ref.Heading = "Ref" + std::to_string(r);
      ref.GroupIndex = static_cast<std::uint16_t>(groups[r]);
      ref.Group = "G" + std::to_string(groups[r]);
      ref.t = {0.5f, 0.3f, 0.2f};
      ref.MP = true;
      ref.Density = 1.0f;
      ws.Library.RefSpec.push_back(ref);
      ws.Library.RefSpecGroup[static_cast<std::size_t>(groups[r])].RefIndex.push_back(
          static_cast<std::uint32_t>(r));
      ws.Library.RefSpecChecked.push_back(true);
      ws.Analysis.ProbFiles.push_back(ProbFileName(ws.Mosaic, static_cast<std::uint32_t>(r)));
      prob.emplace_back(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
    }
    ws.Library.RefSpectraCount = static_cast<std::uint32_t>(groups.size());
  }

  void Score(int ref, int x, int y, float meanProb) {
    prob[static_cast<std::size_t>(ref)](x, y).meanProb = meanProb;
  }
  // The first-range raw and first-derivative r² that the KOL pipeline reads.
  void Pearson(int ref, int x, int y, float raw, float first) {
    prob[static_cast<std::size_t>(ref)](x, y).rPearson[0][0] = raw;
    prob[static_cast<std::size_t>(ref)](x, y).rPearson[0][1] = first;
  }

  void Write() {
    const int f = ws.Mosaic.FPAsize;
    for (std::size_t r = 0; r < prob.size(); ++r) {
      std::vector<std::uint8_t> bytes;
      for (const TileType& t : ws.Mosaic.FPAtiles) {
        std::vector<ProbabilityType> tile(static_cast<std::size_t>(f) * f);
        for (int i = 0; i < f; ++i)
          for (int j = 0; j < f; ++j)
            tile[static_cast<std::size_t>(i) * f + j] = prob[r](t.iZero + i, t.jZero + j);
        auto rec = EncodeProbTile(tile);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
      }
      WriteFileAtomic(ws.Analysis.ProbFiles[r], bytes);
    }
  }
};

// Appends a particle of reference `ref` over `pixels` to the list, each pixel with a max-fit
// entry of that reference scored `score` that points back at the particle. Returns the
// particle's number; numbering the plastics and measuring stay with the caller.
inline std::uint32_t AddParticle(Workspace& ws, std::uint32_t ref,
                                 const std::vector<std::pair<int, int>>& pixels, float score) {
  aMPtype mp;
  mp.RefIndex = ref;
  mp.GroupIndex = ws.Library.RefSpec[ref].GroupIndex;
  mp.MP = ws.Library.RefSpec[ref].MP;
  mp.ParticleNumber = static_cast<std::uint32_t>(ws.Particles.MPlist.size());
  for (auto [x, y] : pixels) {
    mp.x.push_back(x);
    mp.y.push_back(y);
    MFshortType& e = AddMaxFitEntry(ws.Particles, x, y);
    e.P = {score};
    e.RefIndex = {ref};
    e.ParticleNumber = static_cast<std::int32_t>(mp.ParticleNumber);
  }
  ws.Particles.MPlist.push_back(mp);
  return mp.ParticleNumber;
}

}  // namespace pelora::test
