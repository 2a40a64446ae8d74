// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli demo-data DIR: writes the synthetic demo sample.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "core/NumberFormat.h"
#include "demo/DemoSample.h"

namespace pelora {
namespace {

struct DemoDataArgs {
  std::string Folder;
  std::string Tiles = "2x2";
  int Fpa = 64;
  int Bands = 400;
  std::uint32_t Seed = 1;
};

void AddDemoDataCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<DemoDataArgs>();
  auto* cmd = app.add_subcommand("demo-data",
                                 "write a synthetic filter sample: converted tiles, machine data, "
                                 "reference library, ground truth, known particles");
  cmd->add_option("DIR", args->Folder, "folder to write the sample into")->required();
  cmd->add_option("--tiles", args->Tiles, "tiles on each axis, MxN (default 2x2)");
  cmd->add_option("--fpa", args->Fpa, "FPA size: 16, 32, 64 or 128 (default 64)")
      ->check(CLI::IsMember({16, 32, 64, 128}));
  cmd->add_option("--bands", args->Bands, "bands per spectrum (default 400)")
      ->check(CLI::Range(2, 65535));
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("--seed", args->Seed,
                  "random seed; the same seed gives the same sample (default 1)");
  cmd->callback([args, &ctx] {
    DemoSampleOptions o;
    const auto x = args->Tiles.find_first_of("xX");
    if (x == std::string::npos) throw CLI::ValidationError("--tiles", "expected MxN, e.g. 2x2");
    // Each count whole: "2x2x" or "2x2.5" is a typo, not two tiles.
    const auto m = TryParseInt(args->Tiles.substr(0, x));
    const auto n = TryParseInt(args->Tiles.substr(x + 1));
    if (!m || !n || *m < 1 || *n < 1 || *m > 1000 || *n > 1000)
      throw CLI::ValidationError(
          "--tiles", "expected MxN of 1 to 1000 each, e.g. 2x2, not '" + args->Tiles + "'");
    o.TilesM = static_cast<int>(*m);
    o.TilesN = static_cast<int>(*n);
    o.FpaSize = args->Fpa;
    o.Bands = args->Bands;
    o.Seed = args->Seed;
    const DemoSample s = WriteDemoSample(args->Folder, o);
    int mp = 0;
    for (const auto& p : s.Particles) mp += p.MP ? 1 : 0;
    if (ctx.Json) {
      Json j = JsonResult();
      j["tiles_m"] = o.TilesM;
      j["tiles_n"] = o.TilesN;
      j["FPAsize"] = o.FpaSize;
      j["nWaveNo"] = o.Bands;
      j["tile_files"] = s.TileFiles;
      j["machine_data_file"] = s.MachineDataFile;
      j["library_file"] = s.LibraryFile;
      j["ground_truth_file"] = s.GroundTruthFile;
      j["truth_file"] = s.TruthFile;
      j["particles"] = s.Particles.size();
      j["plastic_particles"] = mp;
      std::vector<std::string> written = s.TileFiles;
      written.insert(written.end(),
                     {s.MachineDataFile, s.LibraryFile, s.GroundTruthFile, s.TruthFile});
      j["written"] = written;
      PrintJson(j);
      return;
    }
    if (ctx.Quiet) return;
    std::printf("tiles: %zu (%dx%d of %dx%d pixels, %d bands)\n", s.TileFiles.size(), o.TilesM,
                o.TilesN, o.FpaSize, o.FpaSize, o.Bands);
    std::printf("machine data: %s\n", s.MachineDataFile.c_str());
    std::printf("reference library: %s\n", s.LibraryFile.c_str());
    std::printf("ground truth: %s (%zu particles, %d plastic)\n", s.GroundTruthFile.c_str(),
                s.Particles.size(), mp);
    std::printf("known particles for validate: %s\n", s.TruthFile.c_str());
  });
}

const CommandRegistration reg(AddDemoDataCommand);

}  // namespace
}  // namespace pelora
