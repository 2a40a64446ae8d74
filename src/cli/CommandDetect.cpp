// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli detect --project P.ini [--pipeline vex|kol] [--field X0,Y0,...,X3,Y3] [outputs]:
// particle identification over an analysed project, with its report, pixel export,
// particle file and MP map image.
#include <array>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliParticles.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "particles/CalculateParticles.h"
#include "particles/FieldLimit.h"
#include "project/ProjectLoad.h"

namespace pelora {
namespace {

struct DetectArgs {
  std::string Project, Pipeline = "vex", Field;
  ParticleOutputs Out;
};

// "X0,Y0,X1,Y1,X2,Y2,X3,Y3" in µm (always with a point: the commas separate).
std::array<double, 8> ParseCorners(const std::string& text) {
  std::array<double, 8> v{};
  std::size_t start = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    const std::size_t comma = text.find(',', start);
    if ((k < 7) != (comma != std::string::npos))
      throw CLI::ValidationError(
          "--field", "expected eight numbers X0,Y0,X1,Y1,X2,Y2,X3,Y3, not '" + text + "'");
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto n = TryParseFloat(part);
    if (!n) throw CLI::ValidationError("--field", "'" + part + "' is not a number");
    v[k] = *n;
    start = comma + 1;
  }
  return v;
}

void AddDetectCommand(CLI::App& app, CliContext& ctx) {
  auto a = std::make_shared<DetectArgs>();
  auto* cmd =
      app.add_subcommand("detect", "find, measure and report the particles of an analysed project");
  cmd->add_option("--project", a->Project, "analysed project (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--pipeline", a->Pipeline, "vex (default) or kol")
      ->check(CLI::IsMember({"vex", "kol"}));
  cmd->add_option("--field", a->Field,
                  "limit the field: corners in micrometres X0,Y0,X1,Y1,X2,Y2,X3,Y3 "
                  "(lower left, lower right, upper left, upper right)");
  AddParticleOutputOptions(*cmd, a->Out, "--pmp", "particle data file to write (.pmp)");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([a, &ctx] {
    OpenFiguresForOutputs(a->Out);
    const std::array<double, 8> corners =
        a->Field.empty() ? std::array<double, 8>{} : ParseCorners(a->Field);
    Workspace ws;
    ctx.Prepare(ws.User);
    if (!LoadProject(ws, ctx.Host, a->Project, MosaicLoadNeeds::OverviewOnly).Loaded)
      throw IoError("'" + a->Project + "': the project could not be loaded");
    if (!a->Field.empty()) SetFieldCorners(ws.Mosaic, ws.Particles, corners);
    const std::string failed = "'" + a->Project + "': no particle detection was possible";
    try {
      if (!CalculateParticles(ws, ctx.Host, a->Pipeline == "kol" ? Pipeline::KOL : Pipeline::VEX,
                              CalculateOrigin::Batch))
        throw Error(failed);
    } catch (const RefusedError& e) {
      throw RefusedError(failed + ": " + e.what());
    }
    a->Out.Quiet = ctx.Quiet;
    a->Out.Json = ctx.Json;
    WriteParticleOutputs(ws.User, ws.Mosaic, ws.Library, ws.Particles, a->Out);
  });
}

const CommandRegistration reg(AddDetectCommand);

}  // namespace
}  // namespace pelora
