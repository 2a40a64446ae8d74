// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli validate --project P.ini [--pmp F.pmp] --truth T: the particles found against
// particles whose identity is known: precision, recall and F1 per polymer and size class, the
// confusion of polymers, the missed and extra particles, and with --sweep each reference's
// threshold stepped over its particles' scores.
#include <cstdio>
#include <memory>

#include "PeloraVersion.h"
#include "cli/CliReports.h"
#include "cli/PathChecks.h"
#include "core/BinaryIO.h"
#include "core/ReportSettings.h"
#include "particles/TruthFile.h"
#include "reports/TruthGeoJson.h"
#include "reports/Validation.h"
#include "reports/ValidationReport.h"

namespace pelora {
namespace {

struct ValidateArgs {
  std::string Project, Pmp, Truth, Html;
  std::string SizeEdges;
  std::string Pipeline = "vex";
  bool PlasticOnly = false;
  bool Sweep = false;
  double Step = 0.05;
  double Target = 0.95;
  int MinPixels = 1;
};

void RunValidate(CliContext& ctx, const ValidateArgs& a) {
  // A CSV truth file is read first, so that a bad one stops the run before the project is
  // loaded; outlines need the map's pixel size.
  const bool outlines = IsGeoJsonTruthFile(a.Truth);
  std::vector<TruthParticle> given;
  if (!outlines) given = ReadTruthFile(a.Truth);
  Workspace ws;
  ReportCliOptions load;
  load.Pipeline = a.Pipeline;
  load.AllParticles = !a.PlasticOnly;
  LoadProjectWithParticles(ws, ctx, a.Project, a.Pmp, load);
  if (outlines) given = ReadTruthGeoJson(a.Truth, ws.Mosaic.FPAresolution);
  // Known particles smaller than the run can find are set aside, counted, not missed.
  std::vector<TruthParticle> known;
  int smaller = 0;
  for (TruthParticle& p : given) {
    if (static_cast<int>(p.Pixels.size()) < a.MinPixels)
      ++smaller;
    else
      known.push_back(std::move(p));
  }
  ValidationOptions o;
  o.SizeEdges = a.SizeEdges.empty() ? ws.User.Report.sizeClassEdgesUm
                                    : ParseSizeClassEdges(a.SizeEdges, "--size-edges");
  o.PixelSideUm = ws.Mosaic.FPAresolution;
  o.Sweep = a.Sweep;
  o.SweepStep = a.Step;
  o.Target = a.Target;
  const ValidationResult v = ValidateParticles(
      known, FoundParticlesOf(ws.Library, ws.Particles, !a.PlasticOnly), ws.Library, o);
  const ValidationSources sources{a.Project, a.Truth, a.Pmp, PELORA_VERSION};
  if (!a.Html.empty()) {
    const std::string page = ValidationHtmlPage(v, sources);
    WriteFileAtomic(a.Html, page);
  }
  if (ctx.Json) {
    Json j = JsonResult();
    const Json figures = ValidationJson(v, sources);
    for (const auto& [key, value] : figures.items()) {
      j[key] = value;
      if (key == "match_rule") j["known_below_min_pixels"] = smaller;
    }
    j["written"] = a.Html.empty() ? Json::array() : Json::array({a.Html});
    PrintJson(j);
    return;
  }
  if (ctx.Quiet) return;
  if (smaller > 0)
    std::printf("%d known particles of fewer than %d pixels set aside\n", smaller, a.MinPixels);
  std::printf("%s", ValidationText(v).c_str());
  if (!a.Html.empty()) std::printf("page: %s\n", a.Html.c_str());
}

void AddValidateCommand(CLI::App& app, CliContext& ctx) {
  auto a = std::make_shared<ValidateArgs>();
  auto* cmd =
      app.add_subcommand("validate",
                         "compare the particles found with known particles: precision, recall, F1, "
                         "confusion of polymers, missed and extra particles");
  cmd->add_option("--project", a->Project, "analysed project (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--pmp", a->Pmp,
                  "particle data file (.pmp); without it the particles are found anew")
      ->check(ExistingFile);
  cmd->add_option("--truth", a->Truth,
                  "known particles: CSV (particle_id,polymer,pixels; demo-data writes "
                  "KnownParticles.csv) or GeoJSON outlines in micrometres (.geojson, .json)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--size-edges", a->SizeEdges,
                  "size class edges in micrometres or a preset (california, standard; default: "
                  "the options window's)");
  cmd->add_option("--min-pixels", a->MinPixels,
                  "set aside known particles of fewer pixels than this, too small for the run to "
                  "find (default 1: none)")
      ->check(CLI::Range(1, 1 << 20));
  cmd->add_option("--pipeline", a->Pipeline, "vex (default) or kol, when the particles are found")
      ->check(CLI::IsMember({"vex", "kol"}));
  cmd->add_flag("--plastic-only", a->PlasticOnly,
                "compare only the plastic particles found (default: natural ones too)");
  cmd->add_flag("--sweep", a->Sweep,
                "step each reference's threshold over its particles' scores and report "
                "precision and recall at each step");
  cmd->add_option("--step", a->Step, "threshold step of the sweep (default 0.05)")
      ->check(CLI::Range(0.001, 0.5));
  cmd->add_option("--target", a->Target,
                  "precision the sweep looks for the lowest threshold of (default 0.95)")
      ->check(CLI::Range(0.0, 1.0));
  cmd->add_option("--html", a->Html, "write the validation page (.html) here");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([a, &ctx] { RunValidate(ctx, *a); });
}

const CommandRegistration reg(AddValidateCommand);

}  // namespace
}  // namespace pelora
