// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli pipeline-grade RESULTS.txt --grades FILE --out GRADED.txt: grades the
// rows of a pipeline results file from slider positions, as the review window does.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "project/PipelineResults.h"

namespace pelora {
namespace {

struct GradeArgs {
  std::string Results, Grades, Out;
};

void AddPipelineGradeCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<GradeArgs>();
  auto* cmd = app.add_subcommand("pipeline-grade", "grade the rows of a pipeline results file");
  cmd->add_option("RESULTS", args->Results, "pipeline results file (.txt)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--grades", args->Grades, "one slider position (0 best to 99 worst) per row")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--out", args->Out, "graded file to write")->required();
  AddJsonFlag(*cmd, ctx);
  cmd->callback([args, &ctx] {
    Workspace ws;
    ctx.Prepare(ws.User);
    PipelineReview review;
    LoadPipelineResults(ws.Particles, review, args->Results);
    const std::vector<int> positions =
        ReadPipelineGrades(args->Grades, review.Entries.size(), args->Results);
    for (std::size_t k = 0; k < positions.size(); ++k) {
      review.Selected = static_cast<int>(k);
      review.Position = positions[k];
      EvaluatePipelineRow(ws.User.Format, ws.Particles, review);
    }
    WriteGradedPipelineFile(ws.Particles, args->Out);
    if (ctx.Json) {
      Json j = JsonResult();
      j["results"] = args->Results;
      j["graded_rows"] = positions.size();
      j["written"] = {args->Out};
      PrintJson(j);
    } else if (!ctx.Quiet)
      std::printf("graded %zu rows into %s\n", positions.size(), args->Out.c_str());
  });
}

const CommandRegistration reg(AddPipelineGradeCommand);

}  // namespace
}  // namespace pelora
