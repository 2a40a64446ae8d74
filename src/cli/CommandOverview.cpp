// pelora-cli overview --out FILE.png [--band K] TILE.spe...: the overview map as a heat map image.
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/Palette.h"
#include "core/PngWriter.h"
#include "tiles/Mosaic.h"

namespace pelora {

namespace {

// One image pixel per map cell, x to the right and y upwards as in the heat map chart.
RgbImage OverviewImage(const Workspace& ws) {
  const int nx = ws.OverviewMap.SizeX(), ny = ws.OverviewMap.SizeY();
  RgbImage img(nx, ny);
  const double lo = ws.Settings.HeatMapBoundaryMinScore, hi = ws.Settings.HeatMapBoundaryMaxScore;
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      img.Set(x, ny - 1 - y, HeatMapColour(ws.OverviewMap.At(x, y), lo, hi));
  return img;
}

void AddOverviewCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("overview", "write the overview map of a mosaic as a PNG heat map");
  struct Options {
    std::string out;
    int band = kOverviewBand;
    std::vector<std::string> files;
  };
  auto o = std::make_shared<Options>();
  cmd->add_option("--out", o->out, "the PNG file to write")->required();
  cmd->add_option("--band", o->band, "the band shown (default 200)")->check(CLI::NonNegativeNumber);
  cmd->add_option("tiles", o->files, "the converted tiles (.spe) of the mosaic")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    Workspace ws;
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, o->files);
    if (o->band != kOverviewBand) ReloadAllTiles(ws, ctx.Host, o->band);
    WritePng(o->out, OverviewImage(ws));
    if (!ctx.Json) return;
    Json j = JsonResult();
    j["band"] = o->band;
    j["width"] = ws.OverviewMap.SizeX();
    j["height"] = ws.OverviewMap.SizeY();
    j["written"] = {o->out};
    PrintJson(j);
  });
}

}  // namespace

static const CommandRegistration reg(AddOverviewCommand);

}  // namespace pelora
