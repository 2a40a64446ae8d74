// pelora-cli noise TILE.spe... [--png SN.png]: the noise analysis of a mosaic (.noi files)
// and, with --png, the signal-to-noise map of the first derivative.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/Palette.h"
#include "core/Paths.h"
#include "core/PngWriter.h"
#include "tiles/NoiseAnalysis.h"

namespace pelora {

namespace {

// x to the right and y upwards as in the heat map chart; the colour range spans the
// values, as the heat map's automatic range does.
RgbImage SignalToNoiseImage(const Map2D<float>& map) {
  const int nx = map.SizeX(), ny = map.SizeY();
  float lo = 0, hi = 0;
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y) hi = std::max(hi, map.At(x, y));
  if (hi <= lo) hi = lo + 1;
  RgbImage img(nx, ny);
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y) img.Set(x, ny - 1 - y, HeatMapColour(map.At(x, y), lo, hi));
  return img;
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
    Workspace ws;
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, o->tiles);
    CreateNoiseAnalysisClick(ws, ctx.Host);
    if (!o->png.empty()) WritePng(o->png, SignalToNoiseImage(SignalToNoiseMap(ws)));
    std::vector<std::string> written;
    for (const auto& t : ws.FPAtiles) written.push_back(ChangeExtension(t.FPAfileName, "noi"));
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
