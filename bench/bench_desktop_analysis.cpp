// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation analysis of one demo sample through the desktop against the same
// analysis through the command line's path, in one run, and their ratio (the desktop
// must stay within 1.2 times the command line).
//   desktop: the main window's "Analyze for spectra fit" on the offscreen platform, with
//     the window host: progress bar and state label per tile, pending events processed
//     per tile, the heat map of the result drawn and shown at the end;
//   command line: the same core function with the terminal host, as `pelora-cli analyze`.
// Both read the same tiles and write the same probability files; the runs alternate and
// the best of each counts, since the machines are shared.
// Size: PELORA_BENCH_TILES=MxN (4x4), PELORA_BENCH_FPA (128), PELORA_BENCH_BANDS (712),
// PELORA_BENCH_REPEATS (3).
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "DesktopBenchHost.h"
#include "analysis/CorrelationAnalysis.h"
#include "core/CliHost.h"
#include "core/DefaultsFile.h"
#include "core/LongOperation.h"
#include "core/RetiredFiles.h"
#include "demo/DemoSample.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"
#include "support/TempDir.h"
#include "tiles/Mosaic.h"
#include "ui/Desktop.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ProgressPanel.h"
#include "ui/QtHost.h"
#include "ui/ReferenceListPanel.h"

namespace {

using namespace pelora;
using bench::BenchHost;
using bench::EnvInt;
using bench::OpenDemoAsAUserDoes;

double Seconds(const std::function<void()>& run) {
  const double start = NowSeconds();
  run();
  return NowSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // As both programs do: the results a run replaces are freed off its path.
  SetRetiredRemoval(RetiredRemoval::Background);
  DemoSampleOptions options;
  const std::string tiles =
      std::getenv("PELORA_BENCH_TILES") ? std::getenv("PELORA_BENCH_TILES") : "4x4";
  if (std::sscanf(tiles.c_str(), "%dx%d", &options.TilesM, &options.TilesN) != 2) {
    std::fprintf(stderr, "PELORA_BENCH_TILES: '%s' is not MxN\n", tiles.c_str());
    return 2;
  }
  options.FpaSize = EnvInt("PELORA_BENCH_FPA", 128);
  options.Bands = EnvInt("PELORA_BENCH_BANDS", 712);
  const int repeats = std::max(1, EnvInt("PELORA_BENCH_REPEATS", 3));

  test::TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());  // the defaults file of this run
  const DemoSample sample = WriteDemoSample(dir / "demo", options);

  // The desktop, loaded as a user loads it.
  Workspace desktopWs;
  BenchHost host("bench_desktop_analysis");
  ui::Desktop desktop(desktopWs, &host);
  ui::MainWindow& main = *desktop.Main;
  OpenDemoAsAUserDoes(main, host, sample);
  QApplication::processEvents();

  // The command line's workspace, loaded as `pelora-cli analyze` loads it.
  Workspace cliWs;
  CliHost cli;
  cli.Quiet = true;
  ReadDefaultsAtStart(cliWs.User);
  LoadConvertedMosaic(cliWs.User, cliWs.Mosaic, cliWs.Tile, cliWs.Analysis, cliWs.Process, cli,
                      sample.TileFiles);
  ReferenceModesChoice modes;
  modes.RawMode = ReadRefSpecFileMode(sample.LibraryFile);
  cli.ReferenceModesAnswer = modes;
  LoadRefSpectra(cliWs.User.Settings, cliWs.Library, cliWs.Analysis, cli, sample.LibraryFile,
                 RefSpecLoadOrigin::MainWindow);
  AnalysisRequest request;
  request.Origin = AnalysisOrigin::Given;
  request.Checked.assign(cliWs.Library.RefSpec.size(), true);
  request.Weights = DefaultWeightCells(cliWs.User.Settings);
  request.UseWholeRange = true;  // the desktop's first choice of "Ranges for spectral fitting"
  request.SelectedRef = 0;
  request.LoadTile = LoadAnalysisTile;
  if (main.RefList->List()->count() != static_cast<int>(cliWs.Library.RefSpec.size())) {
    std::fprintf(stderr, "the two front ends loaded different libraries\n");
    return 1;
  }

  // What the window host costs per tile by itself: state text, progress and the
  // events (repaints) that let "Abort process" be pressed.
  const int tilesCount = options.TilesM * options.TilesN;
  host.SetProgressMax(tilesCount - 1);
  const double perTile = Seconds([&] {
                           for (int h = 0; h < tilesCount; ++h) {
                             host.SetState("Matching tile " + std::to_string(h));
                             host.SetProgress(h);
                             host.ProcessEvents();
                           }
                         }) /
                         tilesCount;
  host.SetProgress(0);

  // Where the difference goes: the core run with the window host (its event processing
  // and progress per tile) and the drawing of the result.
  double bestDesktop = 1e30, bestCli = 1e30, bestWindowHost = 1e30, bestDraw = 1e30;
  for (int r = 0; r < repeats; ++r) {
    bool cliDone = false, hostDone = false;
    auto runCli = [&] {
      bestCli = std::min(bestCli,
                         Seconds([&] { cliDone = AnalyzeTiles(cliWs, cli, request).Completed; }));
    };
    auto runDesktop = [&] {
      bestDesktop =
          std::min(bestDesktop, Seconds([&] { main.AnalyzeForProbabilityBitBtnClick(); }));
    };
    // Each goes first every other time: the run after another meets its written files
    // still on their way to the disk.
    if (r % 2 == 0) {
      runCli();
      runDesktop();
    } else {
      runDesktop();
      runCli();
    }
    bestDraw = std::min(bestDraw, Seconds([&] { desktop.HeatMap->DrawProbMap(); }));
    bestWindowHost =
        std::min(bestWindowHost,
                 Seconds([&] { hostDone = AnalyzeTiles(desktopWs, host, request).Completed; }));
    if (!cliDone || !hostDone || !desktopWs.Analysis.ProbMapLoaded) {
      std::fprintf(stderr, "an analysis did not complete\n");
      return 1;
    }
  }
  std::printf("desktop analysis of %dx%d tiles of %d px, %d bands, %zu references\n",
              options.TilesM, options.TilesN, options.FpaSize, options.Bands,
              cliWs.Library.RefSpec.size());
  std::printf("  command line path  %8.3f s\n", bestCli);
  std::printf("  desktop (offscreen) %7.3f s\n", bestDesktop);
  std::printf("    the core with the window host %.3f s; drawing the map %.3f s\n", bestWindowHost,
              bestDraw);
  std::printf("    the window host alone: %.2f ms per tile\n", perTile * 1e3);
  std::printf("  ratio desktop / command line  %.2f (goal: at most 1.20)\n", bestDesktop / bestCli);
  std::filesystem::current_path(previous);
  return 0;
}
