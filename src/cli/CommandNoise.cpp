// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli noise TILE.spe... [--png SN.png]: the noise analysis of a mosaic (.noi files)
// and, with --png, the signal-to-noise map of the first derivative.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/FiguresModule.h"
#include "cli/JsonOutput.h"
#include "core/Paths.h"
#include "tiles/NoiseAnalysis.h"

namespace pelora {

namespace {

// The whole mosaic, coloured from 0 to the highest value as the heat map's automatic
// range does.
figures::HeatMapFigure SignalToNoiseFigure(const FiguresModule& fig, const Workspace& ws) {
  figures::HeatMapFigure f;
  f.Grid = fig.WholeMapGrid(SignalToNoiseMap(ws.Mosaic), ws.Mosaic.FPAresolution);
  f.Title = "Signal to noise, first derivative";
  f.ScaleLabel = "Signal to noise ratio";
  const figures::ValueRange range = fig.ShownRange(f.Grid, true);
  f.Min = range.Min;
  f.Max = range.Max;
  return f;
}

void AddNoiseCommand(CLI::App& app, CliContext& ctx) {
  struct Options {
    std::string png;
    std::vector<std::string> tiles;
  };
  auto o = std::make_shared<Options>();
  auto* cmd =
      app.add_subcommand("noise", "write the noise analysis (.noi) of a mosaic of FPA size 128");
  cmd->add_option("--png", o->png, "also write the signal-to-noise map as a PNG heat map");
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("tiles", o->tiles, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, o] {
    // Before the .noi files are written: a map that cannot be drawn leaves none of them.
    const FiguresModule* fig = o->png.empty() ? nullptr : &FiguresModule::Load();
    Workspace ws;
    ctx.Prepare(ws.User);
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o->tiles);
    CreateNoiseAnalysisClick(ws.User, ws.Mosaic, ws.Tile, ws.Process, ctx.Host);
    if (fig) fig->WriteHeatMap(o->png, SignalToNoiseFigure(*fig, ws), figures::FigureFormat::Png);
    std::vector<std::string> written;
    for (const auto& t : ws.Mosaic.FPAtiles)
      written.push_back(ChangeExtension(t.FPAfileName, "noi"));
    if (!ctx.Json) {
      for (const auto& f : written) std::printf("%s\n", f.c_str());
      return;
    }
    if (!o->png.empty()) written.push_back(o->png);
    Json j = JsonResult();
    j["written"] = written;
    PrintJson(j);
  });
}

}  // namespace

static const CommandRegistration reg(AddNoiseCommand);

}  // namespace pelora
