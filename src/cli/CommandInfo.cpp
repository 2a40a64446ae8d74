// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli info [--json] TILE.spe...: what a mosaic load finds out about a mosaic.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "core/NumberFormat.h"

namespace pelora {

namespace {

// Name/value pairs in the order they are printed.
struct Field {
  std::string name;
  std::string text;  // for the plain listing (this run's decimal separator)
  Json json;
};

// What the converter recorded as measured: a small image in its tiles, or a part of every tile;
// the distances in micrometres, so that a map's true size can be read.
std::string MeasuredText(char decimalSeparator, const MosaicState& mosaic) {
  const MeasuredPixels& m = mosaic.Measured;
  const char sep = decimalSeparator;
  auto um = [&](int pixels) {
    return FormatGeneral(ShortestDouble(pixels * mosaic.FPAresolution), sep);
  };
  if (m.ImageI > 0 && m.ImageJ > 0)
    return std::to_string(m.ImageI) + " x " + std::to_string(m.ImageJ) + " (" + um(m.ImageI) +
           " x " + um(m.ImageJ) + " um)";
  if (m.TileI > 0 && m.TileJ > 0)
    return std::to_string(m.TileI) + " x " + std::to_string(m.TileJ) + " of every tile";
  return "whole tiles";
}

std::vector<Field> MosaicFields(char decimalSeparator, const MosaicState& mosaic) {
  const char sep = decimalSeparator;
  auto str = [](const char* n, const std::string& v) { return Field{n, v, Json(v)}; };
  auto num = [sep](const char* n, double v) { return Field{n, FormatGeneral(v, sep), Json(v)}; };
  auto count = [sep](const char* n, long long v) {
    return Field{n, FormatGeneral(static_cast<double>(v), sep), Json(v)};
  };
  const double first = mosaic.WaveNo.empty() ? 0.0 : ShortestDouble(mosaic.WaveNo.front());
  const double last = mosaic.nWaveNo == 0 || mosaic.WaveNo.size() < mosaic.nWaveNo
                          ? 0.0
                          : ShortestDouble(mosaic.WaveNo[mosaic.nWaveNo - 1u]);
  return {str("MachineType", mosaic.MachineType),
          count("FPAsize", mosaic.FPAsize),
          num("FPAresolution", ShortestDouble(mosaic.FPAresolution)),
          str("SpecFPArawMode", mosaic.SpecFPArawMode),
          str("SpecFPAConvMode", mosaic.SpecFPAConvMode),
          count("MaxNtiles", mosaic.MaxNtiles),
          count("nTilesToLoad", static_cast<long long>(mosaic.FPAtiles.size())),
          count("mTileMin", mosaic.mTileMin),
          count("mTileMax", mosaic.mTileMax),
          count("nTileMin", mosaic.nTileMin),
          count("nTileMax", mosaic.nTileMax),
          count("TileSpan", mosaic.TileSpan),
          count("MosaicMaxM", mosaic.MosaicMaxM),
          count("MosaicMaxN", mosaic.MosaicMaxN),
          str("MeasuredPixels", MeasuredText(sep, mosaic)),
          count("nWaveNo", mosaic.nWaveNo),
          num("WaveNoFirst", first),
          num("WaveNoLast", last)};
}

void PrintInfo(char decimalSeparator, const MosaicState& mosaic, bool json) {
  const auto fields = MosaicFields(decimalSeparator, mosaic);
  if (!json) {
    for (const auto& f : fields) std::printf("%s: %s\n", f.name.c_str(), f.text.c_str());
    std::printf("tiles:\n");
    for (const auto& t : mosaic.FPAtiles)
      std::printf("  %s mTile=%u nTile=%u iZero=%u jZero=%u\n", t.FPAfileName.c_str(), t.mTile,
                  t.nTile, t.iZero, t.jZero);
    return;
  }
  Json out = JsonResult();
  for (const auto& f : fields) out[f.name] = f.json;
  Json tiles = Json::array();
  for (const auto& t : mosaic.FPAtiles)
    tiles.push_back({{"FPAfileName", t.FPAfileName},
                     {"mTile", t.mTile},
                     {"nTile", t.nTile},
                     {"iZero", t.iZero},
                     {"jZero", t.jZero}});
  out["tiles"] = tiles;
  PrintJson(out);
}

void AddInfoCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("info", "load a converted mosaic and print its description");
  auto files = std::make_shared<std::vector<std::string>>();
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("tiles", *files, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, files] {
    Workspace ws;
    ctx.Prepare(ws.User, false);  // a description changes nothing, settings included
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, *files,
                     MosaicLoadNeeds::OverviewOnly);
    PrintInfo(ws.User.Format.DecimalSeparator, ws.Mosaic, ctx.Json);
  });
}

}  // namespace

static const CommandRegistration reg(AddInfoCommand);

}  // namespace pelora
