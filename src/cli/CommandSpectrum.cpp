// pelora-cli spectrum --pixel X,Y [--out FILE.csv] TILE.spe...: the single spectrum export of one
// map pixel.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "tiles/Mosaic.h"
#include "tiles/SpectrumExport.h"

namespace pelora {

namespace {

void AddSpectrumCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("spectrum", "export the spectrum and derivatives of one map pixel as CSV");
  struct Options {
    std::string pixel, out;
    std::vector<std::string> files;
  };
  auto o = std::make_shared<Options>();
  cmd->add_option("--pixel", o->pixel, "map pixel X,Y")->required();
  cmd->add_option("--out", o->out, "the CSV file to write (default: standard output)");
  cmd->add_option("tiles", o->files, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, o] {
    auto [x, y] = ParsePair(o->pixel, "--pixel");
    Workspace ws;
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, o->files);
    ws.MapX = x;
    ws.MapY = y;
    if (!FindTheTile(ws, ctx.Host))
      throw RangeError("map pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") lies in no tile of the mosaic of " + std::to_string(ws.MosaicMaxM) +
                       " x " + std::to_string(ws.MosaicMaxN));
    const std::string csv = SingleSpectrumCsv(ws);
    if (o->out.empty())
      std::fwrite(csv.data(), 1, csv.size(), stdout);
    else
      WriteFileAtomic(o->out, csv);
  });
}

}  // namespace

static const CommandRegistration reg(AddSpectrumCommand);

}  // namespace pelora
