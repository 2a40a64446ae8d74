// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small mosaic made in the test: tiles whose cubes come from a function, a
// library whose references are given point by point, and a request that runs the
// analysis on them without any tile file.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/CorrelationAnalysis.h"
#include "core/Workspace.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora::test {

// Value of tile h, order d (0 raw, 1 first, 2 second), band k, pixel (i, j).
using PixelFunction = std::function<float(std::size_t h, int d, int k, int i, int j)>;

inline std::vector<float> Grid(float first, float step, int count) {
  std::vector<float> g(count);
  for (int k = 0; k < count; ++k) g[k] = first + step * k;
  return g;
}

struct MosaicFixture {
  Workspace ws;
  TestHost host;
  TempDir dir;
  PixelFunction Pixel = [](std::size_t, int, int, int, int) { return 0.f; };
  int LoadCalls = 0;

  // tiles: (m, n) relative tile numbers; all pixels take part (OverviewMap 1).
  void Mosaic(int fpa, const std::vector<std::pair<int, int>>& tiles,
              const std::vector<float>& waveNo) {
    SetFPAsize(ws.Mosaic, fpa);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.WaveNo = waveNo;
    ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(waveNo.size());
    int mMax = 0, nMax = 0;
    for (auto [m, n] : tiles) {
      TileType t;
      char name[64];
      std::snprintf(name, sizeof name, "a_xy_%04d_%04d.spe", m, n);
      t.FPAfileName = dir / name;
      t.mTile = static_cast<std::uint16_t>(m);
      t.nTile = static_cast<std::uint16_t>(n);
      t.iZero = static_cast<std::uint16_t>(m * fpa);
      t.jZero = static_cast<std::uint16_t>(n * fpa);
      ws.Mosaic.FPAtiles.push_back(t);
      mMax = std::max(mMax, m);
      nMax = std::max(nMax, n);
    }
    ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 0;
    ws.Mosaic.mTileMax = mMax;
    ws.Mosaic.nTileMax = nMax;
    ws.Mosaic.TileSpan = std::max(mMax, nMax) + 1;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = ws.Mosaic.TileSpan * fpa;
    ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, 1.f);
    ws.Mosaic.ActiveTiles.Resize(mMax + 1, nMax + 1, 1);
  }

  // A reference on its own grid; value(k, l) gives point k of order l.
  RefSpecType& AddReference(const std::string& heading, const std::vector<float>& waveNoR,
                            const std::function<float(int k, int l)>& value) {
    RefSpecType ref;
    ref.Heading = heading;
    ref.WaveNoR = waveNoR;
    ref.WaveNoCount = static_cast<std::uint16_t>(waveNoR.size());
    for (int k = 0; k < ref.WaveNoCount; ++k)
      ref.wR.push_back({value(k, 0), value(k, 1), value(k, 2)});
    ws.Library.RefSpec.push_back(ref);
    ws.Library.RefSpectraCount = static_cast<std::uint32_t>(ws.Library.RefSpec.size());
    return ws.Library.RefSpec.back();
  }

  static void SetRange(RefSpecType& ref, int m, float high, float low) {
    ref.r[m] = {high, low};
    ref.ra[m] = high > 0 && low > 0 && high > low;
  }

  TileLoader Loader() {
    return [this](Workspace& w, Host&, std::size_t h) {
      ++LoadCalls;
      const int f = w.Mosaic.FPAsize;
      const int bands = static_cast<int>(w.Mosaic.WaveNo.size());
      SpectralCube* cubes[3] = {&w.Tile.CubeSPE, &w.Tile.CubeSP1, &w.Tile.CubeSP2};
      const int orders = w.User.Settings.Include2ndDerivative ? 3 : 2;
      for (int d = 0; d < 3; ++d) {
        if (d >= orders) {
          cubes[d]->Clear();
          continue;
        }
        cubes[d]->Resize(f, bands);
        for (int k = 0; k < bands; ++k)
          for (int i = 0; i < f; ++i)
            for (int j = 0; j < f; ++j) cubes[d]->At(k, i, j) = Pixel(h, d, k, i, j);
      }
      return true;
    };
  }

  AnalysisRequest Request(std::vector<bool> checked,
                          WeightsGrid weights = {{{"0", "1", "1"}, {"0", "1", "1"}}}) {
    AnalysisRequest r;
    r.Origin = AnalysisOrigin::Given;
    r.Weights = weights;
    r.Checked = std::move(checked);
    r.LoadTile = Loader();
    return r;
  }
};

}  // namespace pelora::test
