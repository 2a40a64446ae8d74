// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli pipeline-export --project P.ini OUT.csv: the per-pixel input of the
// external recognition pipeline, from a saved project's probability files.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "project/PipelineExport.h"
#include "project/ProjectLoad.h"

namespace pelora {
namespace {

struct PipelineExportArgs {
  std::string Project, Out;
};

void AddPipelineExportCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<PipelineExportArgs>();
  auto* cmd = app.add_subcommand(
      "pipeline-export", "write the per-pixel best references for the recognition pipeline");
  cmd->add_option("--project", args->Project, "analysed project (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("OUT", args->Out, "export file to write (.csv)")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([args, &ctx] {
    Workspace ws;
    ctx.Prepare(ws.User);
    if (!LoadProject(ws, ctx.Host, args->Project).Loaded)
      throw IoError("'" + args->Project + "': the project could not be loaded");
    if (!WritePipelineExport(ws.Mosaic, ws.Library, ws.Analysis, ws.Process, ctx.Host, args->Out))
      throw Error("the export was stopped");
    if (ctx.Json) {
      Json j = JsonResult();
      j["project"] = ws.Project.ProjectFileName;
      j["MosaicMaxM"] = ws.Mosaic.MosaicMaxM;
      j["MosaicMaxN"] = ws.Mosaic.MosaicMaxN;
      j["written"] = {args->Out};
      PrintJson(j);
    } else if (!ctx.Quiet)
      std::printf("%s: %d x %d pixels\n", args->Out.c_str(), ws.Mosaic.MosaicMaxM,
                  ws.Mosaic.MosaicMaxN);
  });
}

const CommandRegistration reg(AddPipelineExportCommand);

}  // namespace
}  // namespace pelora
