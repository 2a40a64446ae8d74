// SPDX-License-Identifier: GPL-3.0-or-later
// The common clicks of the desktop, through the real windows on the offscreen platform,
// each timed from the click until the events it posted (the last paint) are handled:
//   row      a particle table row click: the map zooms onto the particle, the cross-hair,
//            the pixel's spectrum and the reference at the pixel;
//   ref      a reference list click: the reference's probability map in the heat map;
//   heatmap  "Show heatmap": the overview of the active tiles;
//   mpmap    "Run MP detection": the MP map window opened;
//   vex      the VEX pipeline's "Calculate" in the MP map window, with its map.
// Two samples: the demo as `make demo` writes it (2 x 2 tiles) and one of 10 x 10 tiles
// as `pelora-cli demo-data --tiles 10x10` writes it (both the command's defaults of
// 64 pixels and 400 bands), loaded, analysed and detected as an analyst does.
// The machine is shared, so each click is repeated and the median counts.
// PELORA_BENCH_REPEATS (15), PELORA_BENCH_SAMPLES ("2x2,10x10"), PELORA_BENCH_FPA (64),
// PELORA_BENCH_BANDS (400). To profile the clicks alone, PELORA_BENCH_PERF_CTL names the
// control fifo of `perf record --delay=-1 --control=fifo:FIFO`: recording runs from the
// first timed click to the end.
#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopBenchHost.h"
#include "core/LongOperation.h"
#include "core/RetiredFiles.h"
#include "demo/DemoSample.h"
#include "support/TempDir.h"
#include "ui/AlignedStringGrid.h"
#include "ui/Desktop.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/ProgressPanel.h"
#include "ui/QtHost.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"

namespace {

using namespace pelora;
using bench::BenchHost;
using bench::EnvInt;
using bench::OpenDemoAsAUserDoes;

// Tells a `perf record` started with a control fifo to record or not.
void PerfControl(const char* command) {
  const char* fifo = std::getenv("PELORA_BENCH_PERF_CTL");
  if (!fifo || !*fifo) return;
  if (std::FILE* f = std::fopen(fifo, "w")) {
    std::fprintf(f, "%s\n", command);
    std::fclose(f);
  }
}

// The click, then every event it posted: the repaints of the windows it changed.
double Milliseconds(const std::function<void()>& click) {
  const double start = NowSeconds();
  click();
  QApplication::processEvents();
  return (NowSeconds() - start) * 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Timing {
  std::string Name;
  double Goal;  // ms, 0 when the click has none
  std::vector<double> Ms;
};

void Report(const std::string& sample, const std::vector<Timing>& timings) {
  for (const Timing& t : timings) {
    if (t.Ms.empty()) continue;
    const double median = Median(t.Ms);
    std::printf("  %-8s %-8s median %8.1f ms  min %8.1f  max %8.1f  (%zu runs)", sample.c_str(),
                t.Name.c_str(), median, *std::min_element(t.Ms.begin(), t.Ms.end()),
                *std::max_element(t.Ms.begin(), t.Ms.end()), t.Ms.size());
    if (t.Goal > 0) std::printf("  goal <= %.0f ms%s", t.Goal, median <= t.Goal ? "" : "  MISSED");
    std::printf("\n          each:");
    for (double ms : t.Ms) std::printf(" %.1f", ms);
    std::printf("\n");
  }
  std::fflush(stdout);
}

// One sample from writing to the timed clicks; false when a step failed.
bool RunSample(const test::TempDir& dir, int tilesM, int tilesN, int repeats) {
  const std::string name = std::to_string(tilesM) + "x" + std::to_string(tilesN);
  DemoSampleOptions options;  // the defaults of `pelora-cli demo-data`
  options.TilesM = tilesM;
  options.TilesN = tilesN;
  options.FpaSize = EnvInt("PELORA_BENCH_FPA", options.FpaSize);
  options.Bands = EnvInt("PELORA_BENCH_BANDS", options.Bands);
  const DemoSample sample = WriteDemoSample(dir / ("demo" + name), options);

  Workspace ws;
  BenchHost host("bench_desktop_clicks");
  ui::Desktop desktop(ws, &host);
  ui::MainWindow& main = *desktop.Main;
  OpenDemoAsAUserDoes(main, host, sample);
  const double analysis = Milliseconds([&] { main.AnalyzeForProbabilityBitBtnClick(); });
  if (!ws.Analysis.ProbMapLoaded || host.Messages > 0) {
    std::fprintf(stderr, "the analysis of %s did not complete\n", name.c_str());
    return false;
  }
  std::printf("%s: %d x %d tiles of %d px, %d bands, %zu references; analysis %.0f ms\n",
              name.c_str(), tilesM, tilesN, options.FpaSize, options.Bands,
              ws.Library.RefSpec.size(), analysis);

  std::vector<Timing> t = {{"heatmap", tilesM * tilesN >= 100 ? 300.0 : 0.0, {}},
                           {"ref", 100, {}},
                           {"mpmap", tilesM * tilesN >= 100 ? 500.0 : 0.0, {}},
                           {"vex", 0, {}},
                           {"row", 100, {}}};
  PerfControl("enable");
  QListWidget& refs = *main.RefList->List();
  ui::MPmapWindow& mpmap = *desktop.MPmap;
  for (int r = 0; r < repeats; ++r) {
    t[0].Ms.push_back(Milliseconds([&] { main.ShowHeatmapBitBtnClick(); }));
    // Alternate references, so each click draws another map.
    t[1].Ms.push_back(Milliseconds([&] { refs.setCurrentRow(r % 2 ? 0 : 1); }));
  }
  for (int r = 0; r < repeats; ++r) {
    mpmap.hide();
    QApplication::processEvents();
    t[2].Ms.push_back(Milliseconds([&] { main.AutoDetectBitBtnClick(); }));
  }
  mpmap.WhatToFindRadioGroup->Item(1)->click();  // all particles
  for (int r = 0; r < std::max(3, repeats / 3); ++r)
    t[3].Ms.push_back(Milliseconds([&] { mpmap.VEXpipelineCalculateBitBtnClick(); }));
  if (ws.Particles.MPlist.size() < 2) {
    std::fprintf(stderr, "the detection on %s found %zu particles\n", name.c_str(),
                 ws.Particles.MPlist.size());
    return false;
  }
  ui::ParticleTableWindow& table = *desktop.ParticleTable;
  mpmap.ShowMPtableBitBtnClick();
  table.AllOrMPRadioGroup->Item(1)->click();
  QApplication::processEvents();
  // The table's first showing is drawn before its first click is timed.
  const double settle = NowSeconds();
  while (NowSeconds() - settle < 0.5) QApplication::processEvents();
  const int rows = table.MPfoundStringGrid->rowCount();
  for (int r = 0; r < repeats; ++r) {
    const int row = r % 2 ? rows - 1 : 1;
    t[4].Ms.push_back(Milliseconds([&] { table.MPfoundStringGrid->setCurrentCell(row, 0); }));
  }
  PerfControl("disable");
  std::printf("  %zu particles in the table\n", ws.Particles.MPlist.size());
  Report(name, t);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetRetiredRemoval(RetiredRemoval::Background);
  const int repeats = std::max(1, EnvInt("PELORA_BENCH_REPEATS", 15));
  const char* given = std::getenv("PELORA_BENCH_SAMPLES");
  std::stringstream samples(given && *given ? given : "2x2,10x10");
  test::TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());  // the defaults file of this run
  int failed = 0;
  for (std::string s; std::getline(samples, s, ',');) {
    int m = 0, n = 0;
    if (std::sscanf(s.c_str(), "%dx%d", &m, &n) != 2 || m < 1 || n < 1) {
      std::fprintf(stderr, "PELORA_BENCH_SAMPLES: '%s' is not MxN\n", s.c_str());
      return 2;
    }
    if (!RunSample(dir, m, n, repeats)) ++failed;
  }
  std::filesystem::current_path(previous);
  return failed ? 1 : 0;
}
