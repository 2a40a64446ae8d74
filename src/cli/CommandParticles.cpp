// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli particles --project P.ini --pmp IN.pmp [outputs]: a saved particle file
// read over its analysed project, re-measured, and written out again.
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliParticles.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "particles/ParticleFile.h"
#include "project/ProjectLoad.h"

namespace pelora {
namespace {

struct ParticlesArgs {
  std::string Project, In;
  ParticleOutputs Out;
};

void AddParticlesCommand(CLI::App& app, CliContext& ctx) {
  auto a = std::make_shared<ParticlesArgs>();
  auto* cmd =
      app.add_subcommand("particles", "load a particle data file over its project and report it");
  cmd->add_option("--project", a->Project, "analysed project (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--pmp", a->In, "particle data file to read (.pmp)")
      ->required()
      ->check(ExistingFile);
  AddParticleOutputOptions(*cmd, a->Out, "--out-pmp", "particle data file to write again (.pmp)");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([a, &ctx] {
    OpenFiguresForOutputs(a->Out);
    Workspace ws;
    ctx.Prepare(ws.User);
    if (!LoadProject(ws, ctx.Host, a->Project).Loaded)
      throw IoError("'" + a->Project + "': the project could not be loaded");
    bool mapShown = false;  // the command draws no MP map
    std::int32_t shownChoice = 0;
    LoadParticleFile(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, a->In,
                     a->Out.AllParticles ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP,
                     mapShown, shownChoice);
    a->Out.Quiet = ctx.Quiet;
    a->Out.Json = ctx.Json;
    WriteParticleOutputs(ws.User, ws.Mosaic, ws.Library, ws.Particles, a->Out);
  });
}

const CommandRegistration reg(AddParticlesCommand);

}  // namespace
}  // namespace pelora
