// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli convert-mode --from M --to M --out DIR TILE.spe...: converted tiles rewritten
// in another spectroscopy mode into a new directory, with its machine data file.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/Paths.h"
#include "import/ModeConversion.h"

namespace pelora {

namespace {

void AddConvertModeCommand(CLI::App& app, CliContext& ctx) {
  struct Options {
    std::string from, to, out;
    std::vector<std::string> tiles;
  };
  auto o = std::make_shared<Options>();
  auto* cmd = app.add_subcommand(
      "convert-mode", "convert tiles between absorbance and transmittance into a new directory");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("--from", o->from, "mode of the loaded tiles: A, T or %T")
      ->required()
      ->check(modes);
  cmd->add_option("--to", o->to, "mode to convert into: A, T or %T")->required()->check(modes);
  cmd->add_option("--out", o->out, "the new directory (created with its parents)")->required();
  cmd->add_option("tiles", o->tiles, "the converted tiles (.spe)")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    Workspace ws;
    ctx.Prepare(ws.User);
    std::vector<std::string> tiles;
    for (const auto& t : o->tiles) tiles.push_back(ExpandFileName(t));
    CheckTileFilesForCli(tiles);
    // What the window shows on opening: the machine data beside the first tile.
    ReadModeConversionSelection(ws.Mosaic, tiles.front());
    const auto written =
        ConvertFPAdataOK(ws, ctx.Host, tiles, o->from, o->to, ExpandFileName(o->out));
    if (ctx.Json) {
      Json j = JsonResult();
      j["from"] = o->from;
      j["to"] = o->to;
      j["written"] = written;
      PrintJson(j);
      return;
    }
    for (const auto& f : written) std::printf("%s\n", f.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddConvertModeCommand);

}  // namespace pelora
