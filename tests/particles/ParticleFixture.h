#pragma once
// A small mosaic with probability files written from scores set in the test.
#include <string>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Workspace.h"
#include "support/TempDir.h"

namespace pelora::test {

struct ProbFixture {
  TempDir dir;
  Workspace ws;
  // Per reference a full-map array of entries; only the tile pixels reach the files.
  std::vector<Map2D<ProbabilityType>> prob;

  // tilesX x tilesY tiles of edge fpa; groups[r] is the group of reference r.
  ProbFixture(int fpa, int tilesX, int tilesY, const std::vector<int>& groups) {
    SetFPAsize(ws, fpa);
    ws.FPAresolution = 5.5f;
    const int span = std::max(tilesX, tilesY);
    ws.TileSpan = span;
    ws.MosaicMaxM = ws.MosaicMaxN = span * fpa;
    ws.mTileMin = ws.nTileMin = 0;
    ws.mTileMax = tilesX - 1;
    ws.nTileMax = tilesY - 1;
    for (int m = 0; m < tilesX; ++m)
      for (int n = 0; n < tilesY; ++n) {
        TileType t;
        t.FPAfileName = dir / ("a_xy_" + std::to_string(m) + "_" + std::to_string(n) + ".spe");
        t.iZero = static_cast<std::uint16_t>(m * fpa);
        t.jZero = static_cast<std::uint16_t>(n * fpa);
        t.mTile = static_cast<std::uint16_t>(m);
        t.nTile = static_cast<std::uint16_t>(n);
        ws.FPAtiles.push_back(t);
      }
    ws.ActiveMmax = static_cast<std::uint16_t>(tilesX - 1);
    ws.ActiveNmax = static_cast<std::uint16_t>(tilesY - 1);
    ws.ProbMap.Resize(ws.MosaicMaxM, ws.MosaicMaxN);
    int groupCount = 0;
    for (int g : groups) groupCount = std::max(groupCount, g + 1);
    ws.RefSpecGroup.resize(static_cast<std::size_t>(groupCount));
    for (int g = 0; g < groupCount; ++g) {
      ws.RefSpecGroup[static_cast<std::size_t>(g)].Group = "G" + std::to_string(g);
      ws.RefSpecGroup[static_cast<std::size_t>(g)].c = {static_cast<std::uint8_t>(40 * g), 100,
                                                        200};
    }
    ws.RefSpecGroupCount = static_cast<std::uint16_t>(groupCount);
    for (std::size_t r = 0; r < groups.size(); ++r) {
      RefSpecType ref;
      ref.Heading = "Ref" + std::to_string(r);
      ref.GroupIndex = static_cast<std::uint16_t>(groups[r]);
      ref.Group = "G" + std::to_string(groups[r]);
      ref.t = {0.5f, 0.3f, 0.2f};
      ref.MP = true;
      ref.Density = 1.0f;
      ws.RefSpec.push_back(ref);
      ws.RefSpecGroup[static_cast<std::size_t>(groups[r])].RefIndex.push_back(
          static_cast<std::uint32_t>(r));
      ws.RefSpecChecked.push_back(true);
      ws.ProbFiles.push_back(ProbFileName(ws, static_cast<std::uint32_t>(r)));
      prob.emplace_back(ws.MosaicMaxM, ws.MosaicMaxN);
    }
    ws.RefSpectraCount = static_cast<std::uint32_t>(groups.size());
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
    const int f = ws.FPAsize;
    for (std::size_t r = 0; r < prob.size(); ++r) {
      std::vector<std::uint8_t> bytes;
      for (const TileType& t : ws.FPAtiles) {
        std::vector<ProbabilityType> tile(static_cast<std::size_t>(f) * f);
        for (int i = 0; i < f; ++i)
          for (int j = 0; j < f; ++j)
            tile[static_cast<std::size_t>(i) * f + j] = prob[r](t.iZero + i, t.jZero + j);
        auto rec = EncodeProbTile(tile);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
      }
      WriteFileAtomic(ws.ProbFiles[r], bytes);
    }
  }
};

}  // namespace pelora::test
