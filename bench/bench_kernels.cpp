// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic floor of the correlation: one block of a tile's pixels, already in the
// caches, through the analysis' own code for a block (the derivatives computed in the
// block, the band sums, the cross sums with every reference, slope, r^2 and the mean
// probability), as many times as a tile has blocks. Nothing is read, written or
// allocated while it is timed, so what is left is the arithmetic and the block's
// buffers in the first- and second-level caches.
//   Floor/set:S/threads:1: one thread, instruction set S (0 baseline, 1 AVX2, 2 AVX-512,
//     3 the widest the processor runs); threads:0 is every core, each thread with its
//     own copy of the block, as the analysis' threads each take blocks of their own;
//     2, 4 and 8 threads show how the cores' arithmetic itself scales.
// Counters: flops_per_pixel (counted from the kernels' loops), s_per_tile (seconds of
// one tile's arithmetic: the time of an iteration over the tiles all threads did in it),
// GFLOPS.
// The sample: PELORA_BENCH_SAMPLE (a folder of converted tiles, as bench/run-scale.sh
// writes) and PELORA_BENCH_LIBRARY (the reference library to correlate with); without
// them a demo tile of 128 x 128 pixels and 712 bands and the demo library.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "analysis/CorrelationEngine.h"
#include "analysis/MatchSpectra.h"
#include "core/Workspace.h"
#include "demo/DemoSample.h"
#include "library/RefSpecLoader.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"

namespace {

using namespace pelora;

struct Sample {
  Workspace ws;
  TestHost host;
  AnalysisPlan plan;
  std::vector<float> block;  // the first block of the first tile, band after band
  int blocksPerTile = 0;

  Sample() {
    std::string folder, library;
    if (const char* given = std::getenv("PELORA_BENCH_SAMPLE")) folder = given;
    if (const char* given = std::getenv("PELORA_BENCH_LIBRARY")) library = given;
    std::vector<std::string> tiles;
    std::filesystem::path temp;  // the demo's folder, removed once its block is in memory
    if (folder.empty()) {
      temp = std::filesystem::temp_directory_path() /
             ("pelora-bench-kernels-" + std::to_string(::getpid()));
      DemoSampleOptions options;
      options.TilesM = options.TilesN = 1;
      options.FpaSize = 128;
      options.Bands = 712;
      const DemoSample demo = WriteDemoSample(temp.string(), options);
      tiles = {demo.TileFiles.front()};
      if (library.empty()) library = demo.LibraryFile;
    } else {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".spe") tiles.push_back(entry.path().string());
      std::sort(tiles.begin(), tiles.end());
      tiles.resize(std::min<std::size_t>(tiles.size(), 1));
    }
    if (tiles.empty()) throw Error(folder + " holds no tiles");
    if (!LoadConvertedMosaic(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, tiles,
                             MosaicLoadNeeds::OverviewOnly))
      throw Error("the tiles were not loaded");
    ReferenceModesChoice modes;
    modes.RawMode = ReadRefSpecFileMode(library);
    modes.ConvMode = "A";
    host.ReferenceModesAnswers.push_back(modes);
    if (!LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, library))
      throw Error(library + " was not loaded");
    ws.Library.RefSpecChecked.assign(ws.Library.RefSpec.size(), true);
    ws.Library.ProbWeights = {{{1, 1, 1}, {1, 1, 1}}};
    MatchTilesAndRefSpectra(ws.User.Format, ws.Mosaic, ws.Library);
    plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
    if (!LoadConvertedTile(ws.Mosaic, ws.Tile, host, tiles.front()))
      throw Error(tiles.front() + " was not read");
    const SpectralCube& cube = ws.Tile.CubeSPE;
    const std::size_t pixels = cube.BandSize();
    block.resize(static_cast<std::size_t>(cube.Bands()) * kCorrelationBlockPixels);
    for (int b = 0; b < cube.Bands(); ++b)
      std::memcpy(block.data() + static_cast<std::size_t>(b) * kCorrelationBlockPixels,
                  cube.Data() + static_cast<std::size_t>(b) * pixels,
                  kCorrelationBlockPixels * sizeof(float));
    blocksPerTile =
        static_cast<int>((pixels + kCorrelationBlockPixels - 1) / kCorrelationBlockPixels);
    if (!temp.empty()) std::filesystem::remove_all(temp);
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

void Floor(benchmark::State& state) {
  Sample& s = TheSample();
  const auto kernel = state.range(0) == 0   ? CorrelationKernel::Baseline
                      : state.range(0) == 1 ? CorrelationKernel::Avx2
                      : state.range(0) == 2 ? CorrelationKernel::Avx512
                                            : CorrelationKernel::Best;
  if (!CorrelationKernelSupported(kernel)) {
    state.SkipWithError("this processor does not run the instruction set");
    return;
  }
  const int threads = state.range(1) > 0 ? static_cast<int>(state.range(1)) : omp_get_num_procs();
  const ResidentCorrelation engine(s.ws.User.Settings, s.ws.Mosaic, s.ws.Library, s.plan, kernel);
  // Each thread's own block and results, made and faulted in before the clock runs.
  std::vector<std::vector<float>> blocks(static_cast<std::size_t>(threads), s.block);
  std::vector<TileScores> outs(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
  {
    const auto t = static_cast<std::size_t>(omp_get_thread_num());
    engine.Run(blocks[t], 1, outs[t]);
  }
  for (auto _ : state) {
#pragma omp parallel num_threads(threads)
    {
      const auto t = static_cast<std::size_t>(omp_get_thread_num());
      engine.Run(blocks[t], s.blocksPerTile, outs[t]);
      benchmark::DoNotOptimize(outs[t].data());
    }
  }
  const double pixels = static_cast<double>(s.blocksPerTile) * kCorrelationBlockPixels;
  state.counters["threads"] = threads;
  state.counters["flops_per_pixel"] = engine.FlopsPerPixel();
  // Seconds an iteration over the tiles its threads did in it.
  state.counters["s_per_tile"] = benchmark::Counter(
      threads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["GFLOPS"] = benchmark::Counter(threads * pixels * engine.FlopsPerPixel() * 1e-9,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Floor)
    ->ArgNames({"set", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({3, 4})
    ->Args({3, 8})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
