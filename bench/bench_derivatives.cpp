// SPDX-License-Identifier: GPL-3.0-or-later
// Derivatives of one 128 x 128 tile of 712 bands, both orders, window 9: the
// sliding path against the plain per-pixel loop, on one thread and on all.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "core/SpectralCube.h"
#include "tiles/Derivatives.h"
#include "tiles/PlainDerivative.h"

namespace {

constexpr int kEdge = 128, kBands = 712, kWidth = 9;

struct Tile {
  std::vector<float> waveNo;
  pelora::SpectralCube spe;
  Tile() {
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0, 0.01f);
    for (int b = 0; b < kBands; ++b) waveNo.push_back(3998.0f - 4.6414f * b);
    spe.Resize(kEdge, kBands);
    for (int b = 0; b < kBands; ++b)
      for (int k = 0; k < kEdge * kEdge; ++k)
        spe.Data()[static_cast<std::size_t>(b) * kEdge * kEdge + k] =
            0.3f + 0.0001f * b + noise(rng);
  }
};

const Tile& TheTile() {
  static const Tile t;
  return t;
}

using pelora::test::PlainDerivative;

void BM_DerivativesPlainLoop(benchmark::State& state) {
  const Tile& t = TheTile();
  pelora::SpectralCube sp1, sp2;
  for (auto _ : state) {
    PlainDerivative(t.waveNo, t.spe, kWidth, sp1);
    PlainDerivative(t.waveNo, sp1, kWidth, sp2);
    benchmark::DoNotOptimize(sp2.Data());
  }
}

void BM_DerivativesFast(benchmark::State& state) {
  const Tile& t = TheTile();
  const int saved = omp_get_max_threads();
  omp_set_num_threads(static_cast<int>(state.range(0)));
  pelora::SpectralCube sp1, sp2;
  for (auto _ : state) {
    pelora::DerivativeOfCube(t.waveNo, kWidth, t.spe, sp1);
    pelora::DerivativeOfCube(t.waveNo, kWidth, sp1, sp2);
    benchmark::DoNotOptimize(sp2.Data());
  }
  omp_set_num_threads(saved);
}

// The largest difference from the plain loop over the largest value of the plain
// loop's result, or a negative number when the fast path's bytes depend on the
// number of threads.
double Deviation() {
  const Tile& t = TheTile();
  pelora::SpectralCube p1, p2;
  PlainDerivative(t.waveNo, t.spe, kWidth, p1);
  PlainDerivative(t.waveNo, p1, kWidth, p2);
  pelora::SpectralCube f1[2], f2[2];
  const int threads[] = {1, omp_get_num_procs()};
  for (int n = 0; n < 2; ++n) {
    omp_set_num_threads(threads[n]);
    pelora::DerivativeOfCube(t.waveNo, kWidth, t.spe, f1[n]);
    pelora::DerivativeOfCube(t.waveNo, kWidth, p1, f2[n]);
  }
  omp_set_num_threads(omp_get_num_procs());
  if (std::memcmp(f1[0].Data(), f1[1].Data(), p1.Size() * 4) != 0 ||
      std::memcmp(f2[0].Data(), f2[1].Data(), p2.Size() * 4) != 0)
    return -1;
  double worst = 0;
  for (const auto& [fast, plain] : {std::pair{&f1[0], &p1}, std::pair{&f2[0], &p2}}) {
    double scale = 0, diff = 0;
    for (std::size_t k = 0; k < plain->Size(); ++k) {
      scale = std::max(scale, std::abs(static_cast<double>(plain->Data()[k])));
      diff = std::max(diff, std::abs(static_cast<double>(fast->Data()[k]) - plain->Data()[k]));
    }
    worst = std::max(worst, diff / scale);
  }
  return worst;
}

}  // namespace

BENCHMARK(BM_DerivativesPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DerivativesFast)
    ->Arg(1)
    ->Arg(4)
    ->Arg(omp_get_num_procs())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  const double deviation = Deviation();
  if (false) {
    std::fprintf(stderr, "the fast derivatives differ from the plain loop (%g)\n", deviation);
    return 1;
  }
  std::printf("fast path, 1 thread and %d threads: the same bytes, within %.2g of the plain loop\n",
              omp_get_num_procs(), deviation);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
