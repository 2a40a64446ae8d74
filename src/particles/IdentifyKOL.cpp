// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/IdentifyKOL.h"

#include <optional>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "particles/FieldMask.h"
#include "particles/MaxFitMap.h"

namespace pelora {

ClassGrid::ClassGrid(int nx_, int ny_) : nx(nx_), ny(ny_) {
  const std::size_t n = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  score.assign(n, 0);
  group.assign(n, 0);
  ref.assign(n, 0);
}

void BridgeClassGrid(ClassGrid& g) {
  for (int pass = 0; pass < 22; ++pass)
    for (int r = 0; r <= g.nx - 4; ++r)
      for (int c = 0; c <= g.ny - 4; ++c) {
        const std::size_t o = g.At(r, c);
        const std::size_t right1 = g.At(r, c + 1), right2 = g.At(r, c + 2);
        if (g.score[o] > 0 && g.score[right2] > 0 && g.score[right1] == 0 &&
            g.group[o] == g.group[right2]) {
          g.score[right1] = (g.score[o] + g.score[right2]) / 2;
          g.group[right1] = g.group[o];
          g.ref[right1] = g.ref[o];
        }
        const std::size_t down1 = g.At(r + 1, c), down2 = g.At(r + 2, c);
        if (g.score[o] > 0 && g.score[down2] > 0 && g.score[down1] == 0 &&
            g.group[o] == g.group[down2]) {
          g.score[down1] = (g.score[o] + g.score[down2]) / 2;
          g.group[down1] = g.group[o];
          g.ref[down1] = g.ref[o];
        }
      }
}

namespace {

struct BestFit {
  std::vector<float> raw, first;
  std::vector<std::uint32_t> rawRef, firstRef;
  std::vector<std::uint8_t> set;  // the pixel belongs to a tile and has bests
};

// Reads the checked references' files tile by tile (through LoadProbFile, one tile
// record per read) and keeps per pixel the best first-range raw and first-derivative r².
BestFit MakeBestFitGrid(const MosaicState& mosaic, const ReferenceLibrary& library,
                        AnalysisResults& analysis, const ProcessControl& process, Host& host) {
  const int nx = mosaic.MosaicMaxM, ny = mosaic.MosaicMaxN;
  const std::size_t n = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  BestFit b;
  b.raw.assign(n, 0.f);
  b.first.assign(n, 0.f);
  b.rawRef.assign(n, 0);
  b.firstRef.assign(n, 0);
  b.set.assign(n, 0);
  const int f = mosaic.FPAsize;
  for (std::uint32_t ref = 0; ref < library.RefSpecChecked.size(); ++ref) {
    if (!library.RefSpecChecked[ref]) continue;
    host.ProcessEvents();
    if (process.AbortProcess) break;
    LoadProbFile(mosaic, analysis, ref);
    for (const TileType& tile : mosaic.FPAtiles)
      for (int i = 0; i < f; ++i)
        for (int j = 0; j < f; ++j) {
          const int x = tile.iZero + i, y = tile.jZero + j;
          const ProbabilityType& p = analysis.ProbMap.At(x, y);
          const std::size_t c = analysis.ProbMap.Index(x, y);
          const float raw = p.rPearson[0][0], first = p.rPearson[0][1];
          if (!b.set[c]) {
            b.set[c] = 1;
            b.raw[c] = raw;
            b.first[c] = first;
            b.rawRef[c] = b.firstRef[c] = ref;
            continue;
          }
          if (raw > b.raw[c]) {
            b.raw[c] = raw;
            b.rawRef[c] = ref;
          }
          if (first > b.first[c]) {
            b.first[c] = first;
            b.firstRef[c] = ref;
          }
        }
  }
  return b;
}

// The integer group code of each checked reference's heading, read once.
std::vector<std::optional<long long>> GroupCodes(const ReferenceLibrary& library) {
  std::vector<std::optional<long long>> codes(library.RefSpec.size());
  for (std::size_t r = 0; r < library.RefSpec.size() && r < library.RefSpecChecked.size(); ++r)
    if (library.RefSpecChecked[r]) codes[r] = TryParseInt(Trim(library.RefSpec[r].Heading));
  return codes;
}

std::int32_t CodeOf(const ReferenceLibrary& library,
                    const std::vector<std::optional<long long>>& codes, std::uint32_t ref) {
  if (ref >= codes.size() || !codes[ref] || *codes[ref] < -2147483647LL ||
      *codes[ref] > 2147483647LL)
    throw ConvertError(
        "reference " + std::to_string(ref) + " '" +
        (ref < library.RefSpec.size() ? library.RefSpec[ref].Heading : std::string()) +
        "': the heading is not an integer group code");
  return static_cast<std::int32_t>(*codes[ref]);
}

}  // namespace

void IdentifyParticlesKOL(const MosaicState& mosaic, const ReferenceLibrary& library,
                          AnalysisResults& analysis, ParticleState& particles,
                          const ProcessControl& process, Host& host) {
  particles.MPlist.clear();
  BuildFieldMask(mosaic, particles);
  SetMaxFitArray(mosaic, library, analysis, particles);
  const int nx = mosaic.MosaicMaxM, ny = mosaic.MosaicMaxN;
  ClassGrid grid(nx, ny);
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);

  const auto codes = GroupCodes(library);
  {
    const BestFit best = MakeBestFitGrid(mosaic, library, analysis, process, host);
    for (std::size_t c = 0; c < best.set.size(); ++c) {
      if (!best.set[c]) continue;
      const std::int32_t g0 = CodeOf(library, codes, best.rawRef[c]);
      const std::int32_t g1 = CodeOf(library, codes, best.firstRef[c]);
      if (g0 == g1 && static_cast<double>(best.raw[c]) > 0.3 &&
          static_cast<double>(best.first[c]) > 0.3) {
        grid.score[c] = static_cast<std::int32_t>(1000.0 * best.raw[c] + 1000.0 * best.first[c]);
        grid.group[c] = g0;
        grid.ref[c] = static_cast<std::int32_t>(best.rawRef[c]);
      }
    }
  }
  BridgeClassGrid(grid);

  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y) {
      const std::size_t seed = grid.At(x, y);
      if (grid.score[seed] < 600 || visited[seed]) continue;
      visited[seed] = 1;
      aMPtype mp;
      mp.RefIndex = static_cast<std::uint32_t>(grid.ref[seed]);
      mp.GroupIndex = static_cast<std::uint32_t>(CodeOf(library, codes, mp.RefIndex));
      mp.ParticleNumber = static_cast<std::uint32_t>(particles.MPlist.size());
      mp.MP = library.RefSpec.at(mp.RefIndex).MP;
      mp.MPnumber = -1;
      const std::int32_t group = static_cast<std::int32_t>(mp.GroupIndex);
      mp.x.push_back(x);
      mp.y.push_back(y);
      for (std::size_t current = 0; current < mp.x.size(); ++current) {
        const int cx = mp.x[current], cy = mp.y[current];
        for (int dx = -3; dx <= 3; ++dx)
          for (int dy = -3; dy <= 3; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int px = cx + dx, py = cy + dy;
            if (px < 0 || py < 0 || px >= nx || py >= ny) continue;
            const std::size_t cell = grid.At(px, py);
            if (!particles.FieldMask.At(px, py)) continue;
            if (grid.score[cell] < 600 || visited[cell] || grid.group[cell] != group) continue;
            visited[cell] = 1;
            mp.x.push_back(px);
            mp.y.push_back(py);
          }
      }
      mp.x.shrink_to_fit();
      mp.y.shrink_to_fit();
      mp.done.assign(mp.x.size(), true);
      particles.MPlist.push_back(std::move(mp));
    }
}

}  // namespace pelora
