// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli export-tile TILE.spe: "Export one tile to *.csv" for one converted tile.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "tiles/SpectrumExport.h"

namespace pelora {

namespace {

void AddExportTileCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("export-tile",
                                 "write all spectra of one converted tile to a CSV file beside it");
  auto file = std::make_shared<std::string>();
  cmd->add_option("tile", *file, "the converted tile (.spe)")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, file] {
    Workspace ws;
    ctx.Prepare(ws.User);
    CheckTileFilesForCli({*file});
    const std::string written =
        ExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, ctx.Host, *file);
    if (ctx.Json) {
      Json j = JsonResult();
      j["written"] = {written};
      PrintJson(j);
      return;
    }
    std::printf("%s\n", written.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddExportTileCommand);

}  // namespace pelora
