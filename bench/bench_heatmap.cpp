// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map window on the offscreen platform: drawing a 1280 x 1280 pixel map
// (the cells, the colour range and a replot), moving the cross-hair, and a click
// that selects a pixel and shows its spectra, within the tile in memory and on
// another tile (which loads that tile first).
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <memory>

#include "analysis/HeatMapCells.h"
#include "demo/DemoSample.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtTestEnvironment.h"

namespace pelora {
namespace {

HeatMapGrid BigGrid() {
  HeatMapGrid g;
  g.nx = g.ny = 1280;
  g.cellSize = 5.5;
  g.values.resize(static_cast<std::size_t>(g.nx) * g.ny);
  for (std::size_t k = 0; k < g.values.size(); ++k)
    g.values[k] = static_cast<float>((k * 2654435761u) % 1000) / 1000.0f;
  return g;
}

// A demo mosaic of 2 x 2 tiles of 128 pixels loaded through the main window.
struct LoadedDesktop {
  test::DesktopFixture f;
  LoadedDesktop() {
    DemoSampleOptions options;
    options.FpaSize = 128;
    options.TilesM = 2;
    options.TilesN = 2;
    DemoSample sample = WriteDemoSample(f.dir / "demo", options);
    f.host.OpenAnswers.push_back(sample.TileFiles);
    f.desktop->Main->LoadConvertedMosaicBitBtnClick();
    f.desktop->Main->ShowHeatmapBitBtnClick();
    f.desktop->HeatMap->resize(820, 900);
  }
};

LoadedDesktop& Desktop() {
  static auto* d = new LoadedDesktop();
  return *d;
}

void BM_DrawMap1280(benchmark::State& state) {
  ui::HeatMapWindow& h = *Desktop().f.desktop->HeatMap;
  const HeatMapGrid grid = BigGrid();
  for (auto _ : state) h.DrawGrid(grid, true);
}
BENCHMARK(BM_DrawMap1280)->Unit(benchmark::kMillisecond);

void BM_CrossHairOn1280(benchmark::State& state) {
  ui::HeatMapWindow& h = *Desktop().f.desktop->HeatMap;
  h.DrawGrid(BigGrid(), true);
  double x = 10;
  for (auto _ : state) {
    x = x > 7000 ? 10 : x + 5.5;
    h.DrawCrossHair(CrossHairLines{x, 0, x, 7040, 0, x, 7040, x});
  }
}
BENCHMARK(BM_CrossHairOn1280)->Unit(benchmark::kMillisecond);

// A click on the tile in memory (argument 0), or on the other tile, which is read from
// its file first (argument 1).
void BM_Click(benchmark::State& state) {
  LoadedDesktop& d = Desktop();
  d.f.desktop->Main->ShowHeatmapBitBtnClick();
  const bool otherTile = state.range(0) == 1;
  int k = 0;
  for (auto _ : state) {
    ++k;
    const double h = otherTile ? (k % 2 ? 100.0 : 800.0) : 100.0 + (k % 50) * 5.5;
    d.f.desktop->HeatMap->HeatMapChartClick(h, 200.0);
  }
}
BENCHMARK(BM_Click)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelora

BENCHMARK_MAIN();
