// SPDX-License-Identifier: GPL-3.0-or-later
// The MP map window on the offscreen platform, over a 1280 x 1280 pixel map (10 x 10
// tiles of 128 pixels) holding 2,000 particles: "Show all map", one include or
// exclude with its redraw, and a particle table row click that zooms the map.
#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include "particles/MapCells.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/QtTestEnvironment.h"
#include "ui/RadioGroup.h"

namespace pelora {
namespace {

constexpr int kMap = 1280, kParticles = 2000;

// Particles of 3 x 3 pixels on a regular grid, each with a max-fit entry per pixel.
void FillWorkspace(Workspace& ws) {
  SetFPAsize(ws.Mosaic, 128);
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = kMap;
  ws.Mosaic.ActiveMmin = ws.Mosaic.ActiveNmin = 0;
  ws.Mosaic.ActiveMmax = ws.Mosaic.ActiveNmax = kMap / 128 - 1;
  for (int r = 0; r < 8; ++r) {
    RefSpecType ref;
    ref.Heading = "Reference " + std::to_string(r);
    ref.Group = "Group " + std::to_string(r % 4);
    ref.GroupIndex = static_cast<std::uint16_t>(r % 4);
    ref.MP = r != 7;
    ref.Density = 1.0f;
    ref.c = {static_cast<std::uint8_t>(30 * r), 120, static_cast<std::uint8_t>(250 - 30 * r)};
    ws.Library.RefSpec.push_back(ref);
  }
  for (int g = 0; g < 4; ++g) {
    RefSpecGroupType group;
    group.Group = "Group " + std::to_string(g);
    group.c = {static_cast<std::uint8_t>(60 * g), 200, 100};
    ws.Library.RefSpecGroup.push_back(group);
  }
  ws.Library.RefSpectraCount = static_cast<std::uint32_t>(ws.Library.RefSpec.size());
  ws.Library.RefSpecLoaded = true;
  ws.Particles.MaxFitIndex = Map2D<std::int32_t>(kMap, kMap, -1);
  // 2,000 particles on a 45 x 45 grid of 28-pixel steps (the last row partly filled).
  for (int k = 0; k < kParticles; ++k) {
    aMPtype mp;
    mp.RefIndex = static_cast<std::uint32_t>(k % 8);
    mp.GroupIndex = ws.Library.RefSpec[mp.RefIndex].GroupIndex;
    mp.MP = ws.Library.RefSpec[mp.RefIndex].MP;
    mp.ParticleNumber = static_cast<std::uint32_t>(k);
    const int x0 = 10 + (k % 45) * 28, y0 = 10 + (k / 45) * 28;
    for (int dx = 0; dx < 3; ++dx)
      for (int dy = 0; dy < 3; ++dy) {
        mp.x.push_back(x0 + dx);
        mp.y.push_back(y0 + dy);
        MFshortType& e = AddMaxFitEntry(ws.Particles, x0 + dx, y0 + dy);
        e.P = {0.9f};
        e.RefIndex = {mp.RefIndex};
        e.ParticleNumber = k;
      }
    ws.Particles.MPlist.push_back(mp);
  }
  std::int32_t running = 0;
  for (aMPtype& mp : ws.Particles.MPlist) mp.MPnumber = mp.MP ? running++ : -1;
  MeasureMP(ws.Mosaic, ws.Library, ws.Particles, MeasureScope::AllParticles);
}

struct MapDesktop {
  test::DesktopFixture f;
  MapDesktop() {
    FillWorkspace(f.ws);
    f.desktop->MPmap->resize(1180, 860);
    f.desktop->MPmap->show();
    f.desktop->MPmap->WhatToFindRadioGroup->SetItemIndex(1);
    f.desktop->MPmap->ShowMapBitBtnClick();
  }
};

MapDesktop& Desktop() {
  static auto* d = new MapDesktop();
  return *d;
}

void BM_ShowAllMap(benchmark::State& state) {
  ui::MPmapWindow& m = *Desktop().f.desktop->MPmap;
  for (auto _ : state) m.ShowMapBitBtnClick();
}
BENCHMARK(BM_ShowAllMap)->Unit(benchmark::kMillisecond);

// The core's part of "Show all map" alone: the cells it hands to the window.
void BM_ShowAllMapCellsOnly(benchmark::State& state) {
  MapDesktop& d = Desktop();
  for (auto _ : state)
    benchmark::DoNotOptimize(ShowAllMap(
        d.f.ws.User.Settings, d.f.ws.Mosaic, d.f.ws.Particles, ParticleChoice::AllParticles,
        {d.f.desktop->View.MPmapShown, d.f.desktop->View.MPmapShownChoice,
         d.f.desktop->View.CrossHairBox, d.f.desktop->View.CrossHairOverview}));
}
BENCHMARK(BM_ShowAllMapCellsOnly)->Unit(benchmark::kMillisecond);

// One replot of the whole map after a cell changed: the chart colours every cell again.
void BM_ReplotAfterOneCell(benchmark::State& state) {
  ui::MPmapWindow& m = *Desktop().f.desktop->MPmap;
  m.ShowMapBitBtnClick();
  int v = 0;
  for (auto _ : state) {
    m.AutoMPmapSeries->data()->setCell(5, 5, v = 1 - v);
    m.autoMPChart->replot();
  }
}
BENCHMARK(BM_ReplotAfterOneCell)->Unit(benchmark::kMillisecond);

// Pixel (x0 + 3, y0 + 1) of particle 0 touches it: exclude it, then include it again,
// each with its redraw (one iteration is one edit).
void BM_IncludeExcludePixel(benchmark::State& state) {
  MapDesktop& d = Desktop();
  ui::MPmapWindow& m = *d.f.desktop->MPmap;
  d.f.desktop->View.MapX = 13;
  d.f.desktop->View.MapY = 11;
  static bool include = true;  // the pixel's state carries over between the runs
  for (auto _ : state) {
    if (include)
      m.IncludePixelSpeedButtonClick();
    else
      m.ExcludePixelSpeedButtonClick();
    include = !include;
  }
  if (!d.f.host.Messages.empty()) state.SkipWithError(d.f.host.Messages.front().c_str());
}
BENCHMARK(BM_IncludeExcludePixel)->Unit(benchmark::kMillisecond);

// A row click of the particle table (shown with every particle), alternating rows.
void BM_SelectTableRow(benchmark::State& state) {
  MapDesktop& d = Desktop();
  ui::ParticleTableWindow& t = *d.f.desktop->ParticleTable;
  t.AllOrMPRadioGroup->SetItemIndex(1);
  t.AllOrMPRadioGroupClick();
  t.show();
  int row = 1;
  for (auto _ : state) {
    row = row == 1 ? 1000 : 1;
    t.MPfoundStringGridSelectCell(row);
  }
}
BENCHMARK(BM_SelectTableRow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelora

BENCHMARK_MAIN();
