// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli derive TILE.spe...: "Create sp1 and sp2 from spe files" for a mosaic.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/Paths.h"
#include "tiles/Derivatives.h"

namespace pelora {

namespace {

void AddDeriveCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("derive", "write the .sp1 (and .sp2) derivative files of every tile");
  auto files = std::make_shared<std::vector<std::string>>();
  cmd->add_option("tiles", *files, "the converted tiles (.spe) of the mosaic")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, files] {
    Workspace ws;
    ctx.Prepare(ws.User);
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, *files,
                     MosaicLoadNeeds::OverviewOnly);
    ctx.Host.SetState("Create sp1 and sp2 from spe files");
    WriteDerivativeFiles(ws.User.Settings, ws.Mosaic, ws.Tile, ctx.Host);
    std::vector<std::string> written;
    for (const auto& t : ws.Mosaic.FPAtiles) {
      written.push_back(ChangeExtension(t.FPAfileName, "sp1"));
      if (ws.User.Settings.Include2ndDerivative)
        written.push_back(ChangeExtension(t.FPAfileName, "sp2"));
    }
    if (ctx.Json) {
      Json j = JsonResult();
      j["Include2ndDerivative"] = ws.User.Settings.Include2ndDerivative;
      j["written"] = written;
      PrintJson(j);
      return;
    }
    for (const auto& f : written) std::printf("%s\n", f.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddDeriveCommand);

}  // namespace pelora
