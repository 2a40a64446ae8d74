// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a mosaic of 16 tiles of 128 x 128 pixels and 400 bands (some 420 MB),
// against reading the same bytes with cat. The files are made once in a temporary
// folder; every run reads them from the page cache, like cat does.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/Host.h"
#include "core/Workspace.h"
#include "support/TestHost.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace {

constexpr int kEdge = 128, kBands = 400;

struct MosaicFiles {
  std::filesystem::path dir;
  std::vector<std::string> tiles;
  std::string catCommand;
  MosaicFiles() {
    dir = std::filesystem::temp_directory_path() /
          ("pelora-bench-mosaic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    pelora::Workspace ws;
    ws.Mosaic.MachineType = "Agilent";
    pelora::SetFPAsize(ws.Mosaic, kEdge);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.SpecFPArawMode = ws.Mosaic.SpecFPAConvMode = "A";
    pelora::WriteMachineData(ws.User.Format, ws.Mosaic, (dir / "MachineTypeData.ini").string());
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    pelora::SpectralCube cube;
    cube.Resize(kEdge, kBands);
    std::vector<float> waveNo;
    for (int b = 0; b < kBands; ++b) waveNo.push_back(750.0f + 8.0f * b);
    catCommand = "cat";
    for (int m = 0; m < 4; ++m)
      for (int n = 0; n < 4; ++n) {
        for (std::size_t k = 0; k < cube.Size(); ++k) cube.Data()[k] = u(rng);
        std::string spe = pelora::TileFileName((dir / "bench").string(), m, n, "spe");
        pelora::WriteBandRecords(spe, cube, kBands);
        pelora::WriteWaveNumbers(pelora::TileFileName((dir / "bench").string(), m, n, "wno"),
                                 waveNo, kBands);
        tiles.push_back(spe);
        catCommand += " '" + spe + "'";
      }
    catCommand += " > /dev/null";
  }
  ~MosaicFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

MosaicFiles& Files() {
  static MosaicFiles f;
  return f;
}

class QuietHost : public pelora::TestHost {
 public:
  void SetState(const std::string&) override {}
  void SetTimeUsed(const std::string&) override {}
};

void Prepare(pelora::Workspace& ws) {
  ws.Mosaic.MachineDataFile = (Files().dir / "MachineTypeData.ini").string();
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 9;
}

// The whole mosaic load: the overview from band 200 of every tile, the last tile
// whole with both derivatives.
void BM_LoadCM(benchmark::State& state) {
  auto& f = Files();
  QuietHost host;
  for (auto _ : state) {
    pelora::Workspace ws;
    Prepare(ws);
    pelora::LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, f.tiles);
    benchmark::DoNotOptimize(ws.Mosaic.OverviewMap.Data());
  }
}

// Every tile read whole into the cube, record by record: what a pass over the
// mosaic (analysis, derivative files) costs in reading.
void BM_ReadEveryTileWhole(benchmark::State& state) {
  auto& f = Files();
  QuietHost host;
  pelora::Workspace ws;
  Prepare(ws);
  pelora::SetFPAsize(ws.Mosaic, kEdge);
  for (auto _ : state) {
    for (const auto& t : f.tiles) pelora::LoadConvertedTile(ws.Mosaic, ws.Tile, host, t);
    benchmark::DoNotOptimize(ws.Tile.CubeSPE.Data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16 * kEdge * kEdge *
                          kBands * 4);
}

void BM_CatToDevNull(benchmark::State& state) {
  auto& f = Files();
  for (auto _ : state)
    if (std::system(f.catCommand.c_str()) != 0) state.SkipWithError("cat failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16 * kEdge * kEdge *
                          kBands * 4);
}

}  // namespace

BENCHMARK(BM_CatToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadEveryTileWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCM)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
