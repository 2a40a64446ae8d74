// SPDX-License-Identifier: GPL-3.0-or-later
// The Bruker .dx tile reader against reading the same bytes: a generated tile of 64 x 64
// pixel spectra of 1700 points (about the size of a Nicolet tile), parsed into the cube.
#include <benchmark/benchmark.h>

#include <omp.h>

#include <cstdio>
#include <string>

#include "core/BinaryIO.h"
#include "core/TextFile.h"
#include "import/BrukerReader.h"
#include "import/JcampText.h"
#include "support/TempDir.h"

namespace {

using namespace pelora;

struct GeneratedTile {
  test::TempDir dir;
  std::string path = dir / "bench_0_0.dx";
  DxTileHeader header;
  GeneratedTile() {
    const int edge = 64, points = 1700;
    std::string s =
        "##$MAP_POINTS_IN_X=64\n##$MAP_DELTA_X=10\n##$MAP_DELTA_Y=10\n##YUNITS=ABSORBANCE\n"
        "##FIRSTX=3999.6\n##LASTX=750.1\n##DELTAX=-1.9126\n##NPOINTS=1700\n";
    s.reserve(static_cast<std::size_t>(edge) * edge * points * 10);
    unsigned v = 12345;
    for (int p = 0; p < edge * edge; ++p) {
      s += "##YFACTOR=1.000000E-008\n##XYDATA=(X++(Y..Y))\n";
      for (int q = 0; q < points; ++q) {
        if (q % 8 == 0) s += (q ? "\n" : "") + std::to_string(4000 - q);
        v = v * 1103515245u + 12345u;
        const int y = static_cast<int>(v >> 8) % 200000000 - 50000000;
        s += (y < 0 ? "" : " ") + std::to_string(y);
      }
      s += "\n##END=\n";
    }
    WriteFileAtomic(path, s);
    const std::string text = ReadDxText(path);
    header = ParseDxTileHeader(SplitLineViews(text), path);
  }
};

GeneratedTile& Tile() {
  static GeneratedTile t;
  return t;
}

void BM_ReadBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(Tile().path));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(FileSize(Tile().path)));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_ParseDxTile(benchmark::State& state) {
  SpectralCube cube;
  for (auto _ : state) {
    const std::string text = ReadDxText(Tile().path);
    ParseDxTileSpectra(SplitLineViews(text), Tile().path, Tile().header, cube);
    benchmark::DoNotOptimize(cube.Data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(FileSize(Tile().path)));
}
BENCHMARK(BM_ParseDxTile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one thread, to show what the parallel parse of the blocks gives.
void BM_ParseDxTileOneThread(benchmark::State& state) {
  const int threads = omp_get_max_threads();
  omp_set_num_threads(1);
  BM_ParseDxTile(state);
  omp_set_num_threads(threads);
}
BENCHMARK(BM_ParseDxTileOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
