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
std::string MeasuredText(const Workspace& ws) {
  const MeasuredPixels& m = ws.Mosaic.Measured;
  const char sep = ws.User.Format.DecimalSeparator;
  auto um = [&](int pixels) {
    return FormatGeneral(ShortestDouble(pixels * ws.Mosaic.FPAresolution), sep);
  };
  if (m.ImageI > 0 && m.ImageJ > 0)
    return std::to_string(m.ImageI) + " x " + std::to_string(m.ImageJ) + " (" + um(m.ImageI) +
           " x " + um(m.ImageJ) + " um)";
  if (m.TileI > 0 && m.TileJ > 0)
    return std::to_string(m.TileI) + " x " + std::to_string(m.TileJ) + " of every tile";
  return "whole tiles";
}

std::vector<Field> MosaicFields(const Workspace& ws) {
  const char sep = ws.User.Format.DecimalSeparator;
  auto str = [](const char* n, const std::string& v) { return Field{n, v, Json(v)}; };
  auto num = [sep](const char* n, double v) { return Field{n, FormatGeneral(v, sep), Json(v)}; };
  auto count = [sep](const char* n, long long v) {
    return Field{n, FormatGeneral(static_cast<double>(v), sep), Json(v)};
  };
  const double first = ws.Mosaic.WaveNo.empty() ? 0.0 : ShortestDouble(ws.Mosaic.WaveNo.front());
  const double last = ws.Mosaic.nWaveNo == 0 || ws.Mosaic.WaveNo.size() < ws.Mosaic.nWaveNo
                          ? 0.0
                          : ShortestDouble(ws.Mosaic.WaveNo[ws.Mosaic.nWaveNo - 1u]);
  return {str("MachineType", ws.Mosaic.MachineType),
          count("FPAsize", ws.Mosaic.FPAsize),
          num("FPAresolution", ShortestDouble(ws.Mosaic.FPAresolution)),
          str("SpecFPArawMode", ws.Mosaic.SpecFPArawMode),
          str("SpecFPAConvMode", ws.Mosaic.SpecFPAConvMode),
          count("MaxNtiles", ws.Mosaic.MaxNtiles),
          count("nTilesToLoad", static_cast<long long>(ws.Mosaic.FPAtiles.size())),
          count("mTileMin", ws.Mosaic.mTileMin),
          count("mTileMax", ws.Mosaic.mTileMax),
          count("nTileMin", ws.Mosaic.nTileMin),
          count("nTileMax", ws.Mosaic.nTileMax),
          count("TileSpan", ws.Mosaic.TileSpan),
          count("MosaicMaxM", ws.Mosaic.MosaicMaxM),
          count("MosaicMaxN", ws.Mosaic.MosaicMaxN),
          str("MeasuredPixels", MeasuredText(ws)),
          count("nWaveNo", ws.Mosaic.nWaveNo),
          num("WaveNoFirst", first),
          num("WaveNoLast", last)};
}

void PrintInfo(const Workspace& ws, bool json) {
  const auto fields = MosaicFields(ws);
  if (!json) {
    for (const auto& f : fields) std::printf("%s: %s\n", f.name.c_str(), f.text.c_str());
    std::printf("tiles:\n");
    for (const auto& t : ws.Mosaic.FPAtiles)
      std::printf("  %s mTile=%u nTile=%u iZero=%u jZero=%u\n", t.FPAfileName.c_str(), t.mTile,
                  t.nTile, t.iZero, t.jZero);
    return;
  }
  Json out = JsonResult();
  for (const auto& f : fields) out[f.name] = f.json;
  Json tiles = Json::array();
  for (const auto& t : ws.Mosaic.FPAtiles)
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
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, *files, MosaicLoadNeeds::OverviewOnly);
    PrintInfo(ws, ctx.Json);
  });
}

}  // namespace

static const CommandRegistration reg(AddInfoCommand);

}  // namespace pelora
