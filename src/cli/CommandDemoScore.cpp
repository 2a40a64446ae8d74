// pelora-cli demo-score: compares an identification of the demo sample with its ground truth.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "import/DemoScore.h"
#include "particles/ParticleFile.h"
#include "project/ProjectLoad.h"

namespace pelora {
namespace {

struct DemoScoreArgs {
  std::string Truth, Project, Pmp;
  int MinPixels = 3;
};

void AddDemoScoreCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<DemoScoreArgs>();
  auto* cmd = app.add_subcommand(
      "demo-score", "compare the particles found in the demo sample with its ground truth");
  cmd->add_option("TRUTH", args->Truth, "GroundTruth.csv of the demo sample")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--project", args->Project, "the analysed project (.ini)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--pmp", args->Pmp, "particle data file written by detect (.pmp)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--min-pixels", args->MinPixels,
                  "smallest ground-truth particle counted (default 3)");
  cmd->callback([args, &ctx] {
    Workspace ws;
    ctx.Prepare(ws);
    if (!LoadProject(ws, ctx.Host, args->Project).Loaded)
      throw IoError("'" + args->Project + "': the project could not be loaded");
    const auto bytes = ReadWholeFile(args->Pmp);
    const auto particles = DecodeParticles(bytes.data(), bytes.size(), args->Pmp);
    std::vector<std::string> groups;
    for (const auto& p : particles)
      groups.push_back(p.rsC < ws.RefSpec.size() ? ws.RefSpec[p.rsC].Group : std::string());
    const auto truth = ReadDemoGroundTruth(args->Truth);
    const DemoScore s = ScoreDemoDetection(truth, particles, groups, args->MinPixels);
    auto pct = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
    std::printf(
        "ground-truth particles of at least %d pixels: %d, found with the right material group: %d "
        "(%.1f %%)\n",
        args->MinPixels, s.TruthCounted, s.TruthFound, pct(s.TruthFound, s.TruthCounted));
    std::printf("reported particles: %d, matching no ground-truth particle: %d (%.1f %%)\n",
                s.Reported, s.ReportedFalse, pct(s.ReportedFalse, s.Reported));
  });
}

const CommandRegistration reg(AddDemoScoreCommand);

}  // namespace
}  // namespace pelora
