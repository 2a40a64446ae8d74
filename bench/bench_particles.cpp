// SPDX-License-Identifier: GPL-3.0-or-later
// Max-fit map, identification and measurement on a generated mosaic of 10 x 10
// tiles of 128 pixels (1280 x 1280) with 20 checked references, against reading
// the same probability files' bytes alone.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/WaitPolicy.h"
#include "particles/CalculateParticles.h"
#include "particles/IdentifyVEX.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

constexpr int kRefs = 20;

struct Blob {
  int x, y, r, ref;
};

// One generated mosaic with its probability files, made once per edge.
struct Mosaic {
  test::TempDir dir;
  Workspace ws;
  explicit Mosaic(int tiles) {
    SetFPAsize(ws.Mosaic, 128);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.TileSpan = tiles;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = tiles * 128;
    for (int m = 0; m < tiles; ++m)
      for (int n = 0; n < tiles; ++n) {
        TileType t;
        t.FPAfileName = dir / ("b_" + std::to_string(m) + "_" + std::to_string(n) + ".spe");
        t.iZero = static_cast<std::uint16_t>(m * 128);
        t.jZero = static_cast<std::uint16_t>(n * 128);
        ws.Mosaic.FPAtiles.push_back(t);
      }
    ws.Analysis.ProbMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
    ws.Library.RefSpecGroup.resize(5);
    for (int r = 0; r < kRefs; ++r) {
      RefSpecType ref;
      ref.Heading = std::to_string(r % 5 + 1);
      ref.GroupIndex = static_cast<std::uint16_t>(r % 5);
      ref.t = {0.6f, 0.4f, 0.3f};
      ref.MP = r % 5 != 4;
      ref.Density = 1.0f;
      ws.Library.RefSpec.push_back(ref);
      ws.Library.RefSpecChecked.push_back(true);
      ws.Analysis.ProbFiles.push_back(ProbFileName(ws.Mosaic, static_cast<std::uint32_t>(r)));
    }
    ws.Library.RefSpectraCount = kRefs;
    // Particles of 1 to 12 pixels radius, about one per 40 x 40 pixels.
    std::mt19937 rng(42);
    std::vector<Blob> blobs;
    const int count = ws.Mosaic.MosaicMaxM * ws.Mosaic.MosaicMaxN / 1600;
    for (int k = 0; k < count; ++k)
      blobs.push_back({static_cast<int>(rng() % static_cast<unsigned>(ws.Mosaic.MosaicMaxM)),
                       static_cast<int>(rng() % static_cast<unsigned>(ws.Mosaic.MosaicMaxN)),
                       1 + static_cast<int>(rng() % 12), static_cast<int>(rng() % kRefs)});
    std::vector<std::vector<float>> score(
        kRefs,
        std::vector<float>(static_cast<std::size_t>(ws.Mosaic.MosaicMaxM) * ws.Mosaic.MosaicMaxN));
    std::uniform_real_distribution<float> noise(0.f, 0.35f);
    for (auto& s : score)
      for (float& v : s) v = noise(rng);
    for (const Blob& b : blobs)
      for (int x = b.x - b.r; x <= b.x + b.r; ++x)
        for (int y = b.y - b.r; y <= b.y + b.r; ++y) {
          if (x < 0 || y < 0 || x >= ws.Mosaic.MosaicMaxM || y >= ws.Mosaic.MosaicMaxN) continue;
          const double d = std::hypot(x - b.x, y - b.y);
          if (d > b.r) continue;
          score[static_cast<std::size_t>(b.ref)]
               [static_cast<std::size_t>(x) * ws.Mosaic.MosaicMaxN + y] =
                   static_cast<float>(0.95 - 0.4 * d / (b.r + 1));
          // A neighbour of the same group scores a little lower.
          const int other = (b.ref + 5) % kRefs;
          score[static_cast<std::size_t>(other)]
               [static_cast<std::size_t>(x) * ws.Mosaic.MosaicMaxN + y] =
                   static_cast<float>(0.85 - 0.4 * d / (b.r + 1));
        }
    std::vector<ProbabilityType> tile(128 * 128);
    for (int r = 0; r < kRefs; ++r) {
      std::ofstream out(ws.Analysis.ProbFiles[static_cast<std::size_t>(r)], std::ios::binary);
      for (const TileType& t : ws.Mosaic.FPAtiles) {
        for (int i = 0; i < 128; ++i)
          for (int j = 0; j < 128; ++j) {
            ProbabilityType p;
            p.meanProb =
                score[static_cast<std::size_t>(r)]
                     [static_cast<std::size_t>(t.iZero + i) * ws.Mosaic.MosaicMaxN + t.jZero + j];
            p.rPearson[0][0] = p.rPearson[0][1] = p.meanProb;
            tile[static_cast<std::size_t>(i) * 128 + j] = p;
          }
        const auto bytes = EncodeProbTile(tile);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
      }
    }
  }
  std::size_t FileBytes() const {
    std::size_t n = 0;
    for (const auto& f : ws.Analysis.ProbFiles) n += FileSize(f);
    return n;
  }
};

Mosaic& Generated(int tiles) {
  static std::unique_ptr<Mosaic> m[11];
  if (!m[tiles]) m[tiles] = std::make_unique<Mosaic>(tiles);
  return *m[tiles];
}

// Reading the same bytes in large blocks into a buffer that starts on a page, as `cat`
// would (into one a few bytes past a page the kernel copies several times slower).
void BM_ReadProbFilesOnly(benchmark::State& state) {
  Mosaic& m = Generated(static_cast<int>(state.range(0)));
  constexpr std::size_t kBlock = 1 << 20, kPage = 4096;
  std::vector<char> storage(kBlock + kPage);
  char* const buffer =
      storage.data() + (kPage - reinterpret_cast<std::uintptr_t>(storage.data()) % kPage) % kPage;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& f : m.ws.Analysis.ProbFiles) {
      std::ifstream in(f, std::ios::binary);
      while (in.read(buffer, static_cast<std::streamsize>(kBlock)) || in.gcount() > 0)
        total += static_cast<std::size_t>(in.gcount());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.FileBytes()));
}

// LoadProbFile for every checked reference, nothing else.
void BM_LoadProbFiles(benchmark::State& state) {
  Mosaic& m = Generated(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (std::uint32_t r = 0; r < kRefs; ++r) LoadProbFile(m.ws.Mosaic, m.ws.Analysis, r);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.FileBytes()));
}

// The second argument is the number of OpenMP threads, and so of file readers (0: all).
void BM_SetMaxFitArray(benchmark::State& state) {
  Mosaic& m = Generated(static_cast<int>(state.range(0)));
  const int before = omp_get_max_threads();
  if (state.range(1) > 0) omp_set_num_threads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    m.ws.Particles.MPlist.clear();
    SetMaxFitArray(m.ws.Mosaic, m.ws.Library, m.ws.Analysis, m.ws.Particles);
    benchmark::DoNotOptimize(static_cast<std::int32_t>(m.ws.Particles.MaxFit.size()));
  }
  omp_set_num_threads(before);
  state.counters["entries"] = static_cast<std::int32_t>(m.ws.Particles.MaxFit.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.FileBytes()));
}

void BM_CalculateParticlesVEX(benchmark::State& state) {
  Mosaic& m = Generated(static_cast<int>(state.range(0)));
  TestHost host;
  for (auto _ : state) CalculateParticles(m.ws, host, Pipeline::VEX, CalculateOrigin::Batch);
  state.counters["particles"] = m.ws.Particles.MPlist.size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.FileBytes()));
}

void BM_CalculateParticlesKOL(benchmark::State& state) {
  Mosaic& m = Generated(static_cast<int>(state.range(0)));
  for (auto& ref : m.ws.Library.RefSpec) ref.Heading = std::to_string(ref.GroupIndex + 1);
  TestHost host;
  for (auto _ : state) CalculateParticles(m.ws, host, Pipeline::KOL, CalculateOrigin::Batch);
  state.counters["particles"] = m.ws.Particles.MPlist.size();
}

// The four longest chords of a filled disc: the pruned search against every pair.
std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>> Disc(int r) {
  std::vector<std::int32_t> x, y;
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j)
      if (i * i + j * j <= r * r) {
        x.push_back(i + r);
        y.push_back(j + r);
      }
  return {x, y};
}

void BM_LongestChords(benchmark::State& state) {
  const auto [x, y] = Disc(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LongestChords(x, y));
  state.counters["pixels"] = static_cast<double>(x.size());
}

void BM_LongestChordsAllPairs(benchmark::State& state) {
  const auto [x, y] = Disc(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LongestChordsAllPairs(x, y));
  state.counters["pixels"] = static_cast<double>(x.size());
}

BENCHMARK(BM_ReadProbFilesOnly)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProbFiles)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetMaxFitArray)
    ->Args({5, 0})
    ->Args({10, 1})
    ->Args({10, 4})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateParticlesVEX)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateParticlesKOL)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestChords)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongestChordsAllPairs)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelora

// As in the programs, idle OpenMP workers sleep: spinning ones would take the cores of
// the probability file readers between the insertion pass's parallel loops.
int main(int argc, char** argv) {
  pelora::PreferPassiveWaiting(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
