// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli spectrum --pixel X,Y [--out FILE.csv] TILE.spe...: the single spectrum export of one
// map pixel.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "tiles/Mosaic.h"
#include "tiles/SpectrumExport.h"

namespace pelora {

namespace {

// The columns of the CSV export as arrays, after the export itself has checked them.
Json SpectrumJson(const AnalysisSettings& settings, const MosaicState& mosaic,
                  const LoadedTile& tile, int mapX, int mapY, const std::string& out) {
  const bool second = settings.Include2ndDerivative;
  Json wave = Json::array(), raw = Json::array(), d1 = Json::array(), d2 = Json::array();
  for (int b = 0; b < mosaic.nWaveNo; ++b) {
    wave.push_back(ShortestDouble(mosaic.WaveNo[static_cast<std::size_t>(b)]));
    raw.push_back(ShortestDouble(tile.CubeSPE.At(b, tile.TileI, tile.TileJ)));
    d1.push_back(ShortestDouble(tile.CubeSP1.At(b, tile.TileI, tile.TileJ)));
    if (second) d2.push_back(ShortestDouble(tile.CubeSP2.At(b, tile.TileI, tile.TileJ)));
  }
  Json j = JsonResult();
  j["MapX"] = mapX;
  j["MapY"] = mapY;
  j["FPAfileName"] = mosaic.FPAtiles.at(mosaic.nFPAtile).FPAfileName;
  j["TileI"] = tile.TileI;
  j["TileJ"] = tile.TileJ;
  j["WaveNo"] = wave;
  j["raw"] = raw;
  j["first_derivative"] = d1;
  j["second_derivative"] = second ? d2 : Json(nullptr);
  j["written"] = out.empty() ? Json::array() : Json::array({out});
  return j;
}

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
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    auto [x, y] = ParsePair(o->pixel, "--pixel");
    Workspace ws;
    ctx.Prepare(ws.User);
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o->files);
    if (!FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, ctx.Host, x, y))
      throw RangeError("map pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") lies in no tile of the mosaic of " +
                       std::to_string(ws.Mosaic.MosaicMaxM) + " x " +
                       std::to_string(ws.Mosaic.MosaicMaxN));
    const std::string csv = SingleSpectrumCsv(ws.User, ws.Mosaic, ws.Tile);
    if (ctx.Json) {
      if (!o->out.empty()) WriteFileAtomic(o->out, csv);
      PrintJson(SpectrumJson(ws.User.Settings, ws.Mosaic, ws.Tile, x, y, o->out));
      return;
    }
    if (o->out.empty())
      std::fwrite(csv.data(), 1, csv.size(), stdout);
    else
      WriteFileAtomic(o->out, csv);
  });
}

}  // namespace

static const CommandRegistration reg(AddSpectrumCommand);

}  // namespace pelora
