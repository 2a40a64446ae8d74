// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli reweight --project P.ini --weights R1raw,R1d1,R1d2,R2raw,R2d1,R2d2: new
// weights for an analysed project; the scores of its probability files are
// rewritten from the stored r^2 values and the project is updated in place.
#include <memory>

#include "analysis/WeightsUpdate.h"
#include "cli/CliAnalysis.h"
#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoad.h"

namespace pelora {

namespace {

struct ReweightOptions {
  std::string Project;
  std::string Weights;
};

void RunReweight(CliContext& ctx, const ReweightOptions& o) {
  const WeightsGrid grid = ParseWeightCells(o.Weights, "--weights");
  Workspace ws;
  ctx.Prepare(ws.User);
  if (!LoadProject(ws, ctx.Host, o.Project).Loaded)
    throw IoError(FileMessage(o.Project, "was not loaded"));
  ws.Project.SaveProjectMode = SaveUpdate;
  UpdateWeights(ws, ctx.Host, grid, [](Workspace& w, Host& h) {
    SaveActiveProject(w, h);
    return true;  // an update in place asks nothing, so it cannot be cancelled
  });
  if (!ctx.Json) return;
  Json weights = Json::array(), written = Json::array();
  for (const auto& row : ws.Library.ProbWeights)
    weights.push_back(
        Json::array({ShortestDouble(row[0]), ShortestDouble(row[1]), ShortestDouble(row[2])}));
  for (std::size_t b = 0; b < ws.Library.RefSpecChecked.size() && b < ws.Analysis.ProbFiles.size();
       ++b)
    if (ws.Library.RefSpecChecked[b]) written.push_back(ws.Analysis.ProbFiles[b]);
  written.push_back(ws.Project.ProjectFileName);
  Json j = JsonResult();
  j["project"] = ws.Project.ProjectFileName;
  j["ProbWeights"] = weights;
  j["written"] = written;
  PrintJson(j);
}

void AddReweightCommand(CLI::App& app, CliContext& ctx) {
  auto o = std::make_shared<ReweightOptions>();
  auto* cmd =
      app.add_subcommand("reweight", "apply new weights to the probability files of a project");
  cmd->add_option("--project", o->Project, "project file (.ini)")->required()->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--weights", o->Weights, "weights R1raw,R1d1,R1d2,R2raw,R2d1,R2d2")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] { RunReweight(ctx, *o); });
}

}  // namespace

static const CommandRegistration reg(AddReweightCommand);

}  // namespace pelora
