// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli best-spectra --out BEST.txt [--threshold T] TILE.spe...: the raw spectrum
// of the pixel with the best signal to noise in every absorbing area of the overview,
// after `noise` has written the mosaic's .noi files.
#include <cstdio>
#include <memory>

#include "analysis/BestSpectraExport.h"
#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"

namespace pelora {

namespace {

void AddBestSpectraCommand(CLI::App& app, CliContext& ctx) {
  struct Options {
    std::string out;
    double threshold = 0.02;
    std::vector<std::string> tiles;
  };
  auto o = std::make_shared<Options>();
  auto* cmd = app.add_subcommand(
      "best-spectra",
      "write the best signal-to-noise spectrum of every absorbing area (needs `noise` first)");
  cmd->add_option("--out", o->out, "the tab-separated file to write")->required();
  cmd->add_option("--threshold", o->threshold,
                  "overview values above this are absorbing (default 0.02)");
  cmd->add_option("tiles", o->tiles, "the converted tiles (.spe) of the mosaic")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    Workspace ws;
    ctx.Prepare(ws.User);
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o->tiles);
    // The noise analysis, and so the signal to noise, exists for FPA size 128 only: advising
    // `noise` for another size would send the analyst to a second error.
    if (ws.Mosaic.FPAsize != NoiseRecord::kEdge)
      throw RangeError("'" + o->tiles.front() +
                       "': the best spectra need the noise analysis, which is defined for FPA "
                       "size 128 only; this mosaic has FPA size " +
                       std::to_string(ws.Mosaic.FPAsize));
    for (const auto& t : ws.Mosaic.FPAtiles)
      if (!FileExists(ChangeExtension(t.FPAfileName, "noi")))
        throw IoError("'" + ChangeExtension(t.FPAfileName, "noi") +
                      "' is missing: run `pelora-cli noise` over the mosaic first");
    ws.Tile.NoiseAvailable = true;
    const int areas = WriteBestSpectra(ws.User, ws.Mosaic, ws.Tile, ctx.Host, o->threshold, o->out);
    if (ctx.Json) {
      Json j = JsonResult();
      j["threshold"] = o->threshold;
      j["areas"] = areas;
      j["written"] = {o->out};
      PrintJson(j);
      return;
    }
    std::printf("%s\t%d areas\n", o->out.c_str(), areas);
  });
}

}  // namespace

static const CommandRegistration reg(AddBestSpectraCommand);

}  // namespace pelora
