// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation analysis of a generated mosaic: 4 tiles of 128 x 128 pixels, 400
// bands, 20 checked references with both ranges active, second derivative on.
//   FastPath/threads:1 and /threads:0 (all cores) against PlainLoop (one thread):
//     the correlation of the tiles in memory.
//   EndToEnd: the whole analysis from tile, derivative and wavenumber files on disk to
//     the probability files, against ReadAndWriteBytes: reading the same files and
//     writing the same number of bytes, which is what the analysis cannot go below.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "analysis/CorrelationAnalysis.h"
#include "analysis/CorrelationEngine.h"
#include "analysis/MatchSpectra.h"
#include "analysis/PlainCorrelation.h"  // the oracle of the tests
#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "support/TestHost.h"
#include "tiles/TileFiles.h"

namespace {

using namespace pelora;

constexpr int kEdge = 128, kBands = 400, kRefs = 20, kTiles = 4;

float Peak(double w, double centre, double width) {
  return static_cast<float>(std::exp(-std::pow((w - centre) / width, 2)));
}

// Reference r: a few bands at places of its own, on a 2 cm-1 grid from 600 to 4000.
float RefAt(int r, int l, double w) {
  const double c1 = 2850 + 9 * r, c2 = 1100 + 37 * r, c3 = 1700 - 11 * r;
  const double v = Peak(w, c1, 25) + 0.6 * Peak(w, c2, 18) + 0.4 * Peak(w, c3, 30);
  return static_cast<float>(l == 0 ? v : l == 1 ? v * std::sin(w / 40.0) : v * std::cos(w / 23.0));
}

struct Sample {
  Workspace ws;
  TestHost host;
  std::filesystem::path folder;
  Sample() {
    SetFPAsize(ws.Mosaic, kEdge);
    for (int b = 0; b < kBands; ++b) ws.Mosaic.WaveNo.push_back(700.f + 8.0f * b);  // 700 ... 3892
    ws.Mosaic.nWaveNo = kBands;
    for (int r = 0; r < kRefs; ++r) {
      RefSpecType ref;
      ref.Heading = "Ref" + std::to_string(r);
      for (double w = 600; w <= 4000; w += 2) {
        ref.WaveNoR.push_back(static_cast<float>(w));
        ref.wR.push_back({RefAt(r, 0, w), RefAt(r, 1, w), RefAt(r, 2, w)});
      }
      ref.WaveNoCount = static_cast<std::uint16_t>(ref.WaveNoR.size());
      ref.r = {{{3100.f, 2700.f},
                {1800.f + 50.f * r, 1000.f}}};  // many second ranges cross the CO2 band
      ref.ra = {true, true};
      ws.Library.RefSpec.push_back(ref);
    }
    ws.Library.RefSpectraCount = kRefs;
    ws.Library.RefSpecChecked.assign(kRefs, true);
    ws.Library.UseAllSpectraRange = false;
    ws.Library.ProbWeights = {{{0, 1, 1}, {0, 1, 1}}};
    MatchTilesAndRefSpectra(ws.User.Format, ws.Mosaic, ws.Library);

    folder = std::filesystem::temp_directory_path() /
             ("pelora-bench-analysis-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ws.Mosaic.TileSpan = 2;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 2 * kEdge;
    ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, 1.f);
    ws.Mosaic.ActiveTiles.Resize(2, 2, 1);
    for (int t = 0; t < kTiles; ++t) {
      TileType tile;
      tile.mTile = static_cast<std::uint16_t>(t % 2);
      tile.nTile = static_cast<std::uint16_t>(t / 2);
      tile.iZero = static_cast<std::uint16_t>(tile.mTile * kEdge);
      tile.jZero = static_cast<std::uint16_t>(tile.nTile * kEdge);
      char name[64];
      std::snprintf(name, sizeof name, "b_xy_%04d_%04d.spe", tile.mTile, tile.nTile);
      tile.FPAfileName = (folder / name).string();
      ws.Mosaic.FPAtiles.push_back(tile);
    }
    // Every pixel a noisy multiple of one reference with an offset; each order its own cube.
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0, 0.02f);
    SpectralCube* cubes[3] = {&ws.Tile.CubeSPE, &ws.Tile.CubeSP1, &ws.Tile.CubeSP2};
    for (int d = 0; d < 3; ++d) {
      cubes[d]->Resize(kEdge, kBands);
      for (int b = 0; b < kBands; ++b)
        for (int p = 0; p < kEdge * kEdge; ++p)
          cubes[d]->Band(b)[p] = (0.5f + (p % 7) * 0.2f) * ws.Library.RefSpec[p % kRefs].w[b][d] +
                                 noise(rng) + (d == 0 ? 0.1f + 0.0001f * b : 0.f);
    }
    for (const TileType& tile : ws.Mosaic.FPAtiles) {
      WriteBandRecords(tile.FPAfileName, ws.Tile.CubeSPE, kBands);
      WriteBandRecords(ChangeExtension(tile.FPAfileName, "sp1"), ws.Tile.CubeSP1, kBands);
      WriteBandRecords(ChangeExtension(tile.FPAfileName, "sp2"), ws.Tile.CubeSP2, kBands);
      WriteWaveNumbers(ChangeExtension(tile.FPAfileName, "wno"), ws.Mosaic.WaveNo, kBands);
    }
  }
  ~Sample() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Sample& TheSample() {
  static Sample s;
  return s;
}

void FastPath(benchmark::State& state) {
  Sample& s = TheSample();
  const int before = omp_get_max_threads();
  if (state.range(0) > 0) omp_set_num_threads(static_cast<int>(state.range(0)));
  const AnalysisPlan plan = PlanAnalysis(s.ws.User.Settings, s.ws.Mosaic, s.ws.Library);
  TileScores out;
  for (auto _ : state)
    for (const TileType& tile : s.ws.Mosaic.FPAtiles) {
      CorrelateTile(s.ws.User.Settings, s.ws.Mosaic, s.ws.Tile, s.ws.Library, tile, plan, out);
      benchmark::DoNotOptimize(out.data());
    }
  omp_set_num_threads(before);
  state.counters["threads"] = state.range(0) > 0 ? static_cast<double>(state.range(0)) : before;
  state.counters["tiles/s"] =
      benchmark::Counter(kTiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FastPath)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PlainLoop(benchmark::State& state) {
  Sample& s = TheSample();
  for (auto _ : state)
    for (const TileType& tile : s.ws.Mosaic.FPAtiles) {
      auto out =
          test::PlainCorrelateTile(s.ws.User.Settings, s.ws.Mosaic, s.ws.Tile, s.ws.Library, tile);
      benchmark::DoNotOptimize(out.data());
    }
  state.counters["tiles/s"] =
      benchmark::Counter(kTiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void EndToEnd(benchmark::State& state) {
  Sample& s = TheSample();
  Workspace ws = s.ws;
  TestHost host;
  AnalysisRequest request;
  request.Origin = AnalysisOrigin::Given;
  request.Weights = {{{"0", "1", "1"}, {"0", "1", "1"}}};
  request.Checked.assign(kRefs, true);
  request.LoadTile = LoadAnalysisTile;
  for (auto _ : state)
    if (!AnalyzeTiles(ws, host, request).Completed)
      state.SkipWithError("analysis did not complete");
  state.counters["tiles/s"] =
      benchmark::Counter(kTiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(EndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of EndToEnd: the same tile files read whole and the same probability bytes written.
void ReadAndWriteBytes(benchmark::State& state) {
  Sample& s = TheSample();
  const std::vector<std::uint8_t> record(
      static_cast<std::size_t>(kEdge) * kEdge * kProbabilityRecordSize, 1);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (std::size_t h = 0; h < s.ws.Mosaic.FPAtiles.size(); ++h) {
      const std::string& spe = s.ws.Mosaic.FPAtiles[h].FPAfileName;
      for (const char* ext : {"spe", "wno", "sp1", "sp2"})
        bytes += ReadWholeFile(ChangeExtension(spe, ext)).size();
      for (int r = 0; r < kRefs; ++r) {
        std::ofstream out((s.folder / ("Copy" + std::to_string(r) + ".prp")).string(),
                          std::ios::binary | (h == 0 ? std::ios::trunc : std::ios::app));
        out.write(reinterpret_cast<const char*>(record.data()),
                  static_cast<std::streamsize>(record.size()));
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["tiles/s"] =
      benchmark::Counter(kTiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ReadAndWriteBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
