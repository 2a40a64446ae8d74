// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli report --project P.ini [--sample S.json] [--blank B.ini ...] [--recovery R.json]
// [--truth T] --out DIR [--no-figures]: the sample's
// report for publication: the summary by polymer, size class and shape as CSV and JSON, the
// particles with their Feret diameters, their outlines as GeoJSON, the probability maps as
// one ENVI image, the map and the charts as PNG and SVG, and the page that shows it all; with
// known particles, the validation's page beside it.
// --no-figures writes all but the figures, without the figures module (which a build
// without Qt, as the Windows one, lacks): the same bytes as a full report's, the page aside.
#include <cstdio>
#include <memory>

#include "PeloraVersion.h"
#include "cli/CliReports.h"
#include "cli/FiguresModule.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "reports/QualitySections.h"
#include "reports/TidyTables.h"

namespace pelora {
namespace {

struct ReportArgs {
  std::string Project, Pmp, Sample, BlankPmp, Recovery, Truth, Out;
  std::vector<std::string> Blanks;  // the first is subtracted; all give the detection limits
  ReportCliOptions Options;
  bool NoFigures = false;
};

// The module, or an error naming it and the way round it.
const FiguresModule& FiguresOrWayRound() {
  try {
    return FiguresModule::Load();
  } catch (const Error& e) {
    std::string why = e.what();
    if (!why.empty() && why.back() == '.') why.pop_back();  // the loader's own sentence
    throw IoError(why + "; pass --no-figures to write the report without its figures");
  }
}

void RunReport(CliContext& ctx, const ReportArgs& a) {
  const FiguresModule* fig = a.NoFigures ? nullptr : &FiguresOrWayRound();
  Workspace ws, blankWs;
  LoadProjectWithParticles(ws, ctx, a.Project, a.Pmp, a.Options);
  const ReportOptions options = a.Options.Resolved(ws.User.Report);
  SampleReport report =
      ReportOfProject(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, ws.Project, ctx,
                      a.Sample, a.Blanks.empty() ? std::string() : a.Blanks.front(), a.BlankPmp,
                      a.Options, options, blankWs, a.Blanks, a.Recovery, a.Truth);
  report.ParticleFile = a.Pmp;
  const std::vector<std::string> written =
      fig != nullptr
          ? fig->WriteReportWithFigures(ws.User.Settings, ws.Mosaic, ws.Library, ws.Analysis,
                                        ws.Particles, ws.Project, report, a.Out, PELORA_VERSION)
          : WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project, report,
                              a.Out, PELORA_VERSION);
  if (ctx.Json) {
    Json rows = Json::array();
    for (const SummaryRow& r : report.Rows) rows.push_back(SummaryRowJson(r));
    Json j = JsonResult();
    j["project"] = a.Project;
    j["sample"] = report.Sample.SampleName;
    j["blank_project"] =
        report.BlankProjectFile.empty() ? Json(nullptr) : Json(report.BlankProjectFile);
    j["particles"] = report.Particles.size();
    j["limit_blanks"] = report.LimitBlankFiles;
    j["recovery_file"] = report.RecoveryFile.empty() ? Json(nullptr) : Json(report.RecoveryFile);
    j["truth_file"] = report.TruthFile.empty() ? Json(nullptr) : Json(report.TruthFile);
    Json review = Json::array();
    for (const ReportParticle* p : ParticlesForReview(report.Particles)) {
      nlohmann::ordered_json o = {{"id", p->Id}, {"polymer", p->Polymer}};
      AddConfidenceJson(o, p->Confidence);
      review.push_back(o);
    }
    j["review"] = review;
    j["rows"] = rows;
    j["page"] = written.back();
    j["written"] = written;
    PrintJson(j);
    return;
  }
  if (ctx.Quiet) return;
  std::printf("report of '%s': %zu particles in %zu summary rows%s\n",
              report.Sample.SampleName.c_str(), report.Particles.size(), report.Rows.size(),
              report.Blank ? ", blank subtracted" : "");
  for (const std::string& f : written) std::printf("written: %s\n", f.c_str());
  std::printf("page: %s\n", written.back().c_str());
}

void AddReportCommand(CLI::App& app, CliContext& ctx) {
  auto a = std::make_shared<ReportArgs>();
  auto* cmd = app.add_subcommand(
      "report", "write a sample's summary by polymer, size class and shape, and its report page");
  cmd->add_option("--project", a->Project, "analysed project (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--pmp", a->Pmp,
                  "particle data file to report (.pmp); without it the particles are found anew")
      ->check(ExistingFile);
  cmd->add_option("--sample", a->Sample,
                  "sample metadata (.json; default: <project>.sample.json when it exists)")
      ->check(ExistingFile);
  cmd->add_option("--blank", a->Blanks,
                  "procedural blank's analysed project (.ini; default: the metadata's "
                  "blank_project); repeated, the first is subtracted and all give the "
                  "detection limits")
      ->check(ExistingFile);
  cmd->add_option("--recovery", a->Recovery,
                  "spiked samples' recovery (.json): adds recovery-corrected columns")
      ->check(ExistingFile);
  cmd->add_option("--truth", a->Truth,
                  "known particles (CSV or GeoJSON, as validate reads them; default: the "
                  "metadata's truth): the validation's page beside the report, linked from it")
      ->check(ExistingFile);
  cmd->add_option("--blank-pmp", a->BlankPmp, "the blank's particle data file (.pmp)")
      ->check(ExistingFile);
  cmd->add_option("--out", a->Out, "folder the report is written to")->required();
  cmd->add_flag("--no-figures", a->NoFigures,
                "write every file but the figures (PNG, SVG), without the figures module");
  AddReportOptions(*cmd, a->Options);
  AddJsonFlag(*cmd, ctx);
  cmd->callback([a, &ctx] { RunReport(ctx, *a); });
}

const CommandRegistration reg(AddReportCommand);

}  // namespace
}  // namespace pelora
