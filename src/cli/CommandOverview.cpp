// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli overview --out FILE.png [--band K] [--min V --max V | --auto] TILE.spe...: the
// overview map as a heat map figure (an SVG when the file name ends in .svg).
#include <cstdio>
#include <memory>

#include "analysis/AnalysisMask.h"
#include "analysis/HeatMapCells.h"
#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/FiguresModule.h"
#include "cli/JsonOutput.h"
#include "core/NumberFormat.h"
#include "tiles/Mosaic.h"
#include "tiles/OverviewScale.h"

namespace pelora {

namespace {

// The whole map, titled as the heat map window titles it, coloured over the range.
figures::HeatMapFigure OverviewFigure(const FiguresModule& fig, const Workspace& ws,
                                      const Map2D<float>& values, const OverviewRange& range) {
  return {fig.WholeMapGrid(values, ws.Mosaic.FPAresolution), OverviewTitle(ws.Mosaic),
          ws.Mosaic.SpecFPAConvMode, range.Min, range.Max};
}

void AddOverviewCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("overview", "write the overview map of a mosaic as a heat map figure");
  struct Options {
    std::string out;
    int band = kOverviewBand;
    std::optional<double> min, max;
    bool autoRange = false;
    std::vector<std::string> files;
  };
  auto o = std::make_shared<Options>();
  cmd->add_option("--out", o->out, "the figure to write (.png, or .svg)")->required();
  cmd->add_option("--band", o->band,
                  "the band shown, counted from 0 (default 200, or the last of shorter spectra)")
      ->check(CLI::NonNegativeNumber);
  auto* min = cmd->add_option("--min", o->min,
                              "the value of the lowest colour (default: the "
                              "heat map's lower bound)");
  auto* max = cmd->add_option("--max", o->max,
                              "the value of the highest colour (default: the "
                              "heat map's upper bound)");
  cmd->add_flag("--auto", o->autoRange,
                "colour from the 1st to the 99th percentile of the band's values")
      ->excludes(min)
      ->excludes(max);
  cmd->add_option("tiles", o->files, "the converted tiles (.spe) of the mosaic")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    const FiguresModule& fig = FiguresModule::Load();
    Workspace ws;
    ctx.Prepare(ws.User);
    OverviewRange range{ws.User.Settings.HeatMapBoundaryMinScore,
                        ws.User.Settings.HeatMapBoundaryMaxScore};
    if (o->min) range.Min = *o->min;
    if (o->max) range.Max = *o->max;
    if (!(range.Max > range.Min))
      throw CLI::ValidationError("--min/--max",
                                 "the lowest colour's value must lie below the "
                                 "highest's (" +
                                     FormatFixed(range.Min, 3, '.') + " and " +
                                     FormatFixed(range.Max, 3, '.') + ")");
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o->files);
    if (o->band != kOverviewBand)
      ReloadAllTiles(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Process, ctx.Host, o->band);
    // The overview map is clipped to the heat map bounds; another range needs the values.
    const bool ownRange = o->autoRange || o->min || o->max;
    const Map2D<float> values =
        ownRange ? ReadOverviewValues(ws.Mosaic, ws.Mosaic.OverviewBand) : ws.Mosaic.OverviewMap;
    if (o->autoRange) range = PercentileRange(values);
    fig.WriteHeatMap(o->out, OverviewFigure(fig, ws, values, range), fig.FigureFormatOf(o->out));
    if (!ctx.Quiet)
      std::fprintf(stderr, "pelora-cli: overview of %s, coloured from %s to %s\n",
                   OverviewBandText(ws.Mosaic).c_str(), FormatFixed(range.Min, 4, '.').c_str(),
                   FormatFixed(range.Max, 4, '.').c_str());
    if (!ctx.Json) return;
    Json j = JsonResult();
    j["band"] = ws.Mosaic.OverviewBand;
    j["wavenumber"] = ws.Mosaic.WaveNo.at(static_cast<std::size_t>(ws.Mosaic.OverviewBand));
    j["min"] = range.Min;
    j["max"] = range.Max;
    j["width"] = ws.Mosaic.OverviewMap.SizeX();
    j["height"] = ws.Mosaic.OverviewMap.SizeY();
    j["written"] = {o->out};
    PrintJson(j);
  });
}

}  // namespace

static const CommandRegistration reg(AddOverviewCommand);

}  // namespace pelora
