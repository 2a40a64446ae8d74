// pelora-cli derive TILE.spe...: "Create sp1 and sp2 from spe files" for a mosaic.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "core/Paths.h"
#include "tiles/Derivatives.h"

namespace pelora {

namespace {

void AddDeriveCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("derive", "write the .sp1 (and .sp2) derivative files of every tile");
  auto files = std::make_shared<std::vector<std::string>>();
  cmd->add_option("tiles", *files, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, files] {
    Workspace ws;
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, *files);
    ctx.Host.SetState("Create sp1 and sp2 from spe files");
    TradeSpaceForTime1Click(ws, ctx.Host);
    for (const auto& t : ws.FPAtiles) {
      std::printf("%s\n", ChangeExtension(t.FPAfileName, "sp1").c_str());
      if (ws.Settings.Include2ndDerivative)
        std::printf("%s\n", ChangeExtension(t.FPAfileName, "sp2").c_str());
    }
  });
}

}  // namespace

static const CommandRegistration reg(AddDeriveCommand);

}  // namespace pelora
