// pelora-cli info [--json] TILE.spe...: what a mosaic load finds out about a mosaic.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliJson.h"
#include "cli/CliMosaic.h"
#include "core/NumberFormat.h"

namespace pelora {

namespace {

std::string JsonNumber(double v) {
  std::string s = FormatGeneral(v, '.');
  return (s == "NAN" || s == "INF" || s == "-INF") ? "null" : s;
}

// A Single shown with the fewest digits that read back as the same Single (5.6,
// not 5.59999990463257).
double ShortestOf(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// Name/value pairs in the order they are printed; strings are marked so JSON quotes them.
struct Field {
  std::string name;
  std::string text;  // for the plain listing (this run's decimal separator)
  std::string json;
};

std::vector<Field> MosaicFields(const Workspace& ws) {
  const char sep = ws.Format.DecimalSeparator;
  auto str = [](const char* n, const std::string& v) { return Field{n, v, JsonString(v)}; };
  auto num = [sep](const char* n, double v) {
    return Field{n, FormatGeneral(v, sep), JsonNumber(v)};
  };
  const double first = ws.WaveNo.empty() ? 0.0 : ShortestOf(ws.WaveNo.front());
  const double last = ws.nWaveNo == 0 || ws.WaveNo.size() < ws.nWaveNo
                          ? 0.0
                          : ShortestOf(ws.WaveNo[ws.nWaveNo - 1u]);
  return {str("MachineType", ws.MachineType),
          num("FPAsize", ws.FPAsize),
          num("FPAresolution", ShortestOf(ws.FPAresolution)),
          str("SpecFPArawMode", ws.SpecFPArawMode),
          str("SpecFPAConvMode", ws.SpecFPAConvMode),
          num("MaxNtiles", ws.MaxNtiles),
          num("nTilesToLoad", static_cast<double>(ws.FPAtiles.size())),
          num("mTileMin", ws.mTileMin),
          num("mTileMax", ws.mTileMax),
          num("nTileMin", ws.nTileMin),
          num("nTileMax", ws.nTileMax),
          num("TileSpan", ws.TileSpan),
          num("MosaicMaxM", ws.MosaicMaxM),
          num("MosaicMaxN", ws.MosaicMaxN),
          num("nWaveNo", ws.nWaveNo),
          num("WaveNoFirst", first),
          num("WaveNoLast", last)};
}

void PrintInfo(const Workspace& ws, bool json) {
  const auto fields = MosaicFields(ws);
  if (!json) {
    for (const auto& f : fields) std::printf("%s: %s\n", f.name.c_str(), f.text.c_str());
    std::printf("tiles:\n");
    for (const auto& t : ws.FPAtiles)
      std::printf("  %s mTile=%u nTile=%u iZero=%u jZero=%u\n", t.FPAfileName.c_str(), t.mTile,
                  t.nTile, t.iZero, t.jZero);
    return;
  }
  std::string out = "{";
  for (const auto& f : fields) out += JsonString(f.name) + ": " + f.json + ", ";
  out += "\"tiles\": [";
  for (std::size_t k = 0; k < ws.FPAtiles.size(); ++k) {
    const auto& t = ws.FPAtiles[k];
    out += std::string(k ? ", " : "") + "{\"FPAfileName\": " + JsonString(t.FPAfileName) +
           ", \"mTile\": " + std::to_string(t.mTile) + ", \"nTile\": " + std::to_string(t.nTile) +
           ", \"iZero\": " + std::to_string(t.iZero) + ", \"jZero\": " + std::to_string(t.jZero) +
           "}";
  }
  out += "]}";
  std::printf("%s\n", out.c_str());
}

void AddInfoCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("info", "load a converted mosaic and print its description");
  auto json = std::make_shared<bool>(false);
  auto files = std::make_shared<std::vector<std::string>>();
  cmd->add_flag("--json", *json, "print one JSON object whose keys are the workspace member names");
  cmd->add_option("tiles", *files, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, json, files] {
    Workspace ws;
    ctx.Prepare(ws);
    LoadMosaicForCli(ws, ctx, *files);
    PrintInfo(ws, *json);
  });
}

}  // namespace

static const CommandRegistration reg(AddInfoCommand);

}  // namespace pelora
