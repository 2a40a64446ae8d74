// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli summary P1.ini P2.ini ... --out FILE.csv: the tidy summary rows of many samples
// under one header, for R or pandas; each project with its own sidecar and blank.
#include <cstdio>
#include <memory>

#include "cli/CliReports.h"
#include "cli/PathChecks.h"
#include "core/BinaryIO.h"
#include "reports/TidyTables.h"

namespace pelora {
namespace {

struct SummaryArgs {
  std::vector<std::string> Projects;
  std::string Out;
  ReportCliOptions Options;
};

void RunSummary(CliContext& ctx, const SummaryArgs& a) {
  std::string rows;
  std::size_t count = 0;
  for (const std::string& project : a.Projects) {
    Workspace ws, blankWs;
    LoadProjectWithParticles(ws, ctx, project, "", a.Options);
    const ReportOptions options = a.Options.Resolved(ws.User.Report);
    const SampleReport report =
        ReportOfProject(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, ws.Project, ctx, "",
                        "", "", a.Options, options, blankWs);
    rows += TidyCsvRows(report.Rows);
    count += report.Rows.size();
  }
  WriteFileAtomic(a.Out, TidyCsvHeader() + rows);
  if (ctx.Json) {
    Json j = JsonResult();
    j["projects"] = a.Projects;
    j["rows"] = count;
    j["written"] = Json::array({a.Out});
    PrintJson(j);
    return;
  }
  if (ctx.Quiet) return;
  std::printf("summary: %zu rows of %zu samples\nwritten: %s\n", count, a.Projects.size(),
              a.Out.c_str());
}

void AddSummaryCommand(CLI::App& app, CliContext& ctx) {
  auto a = std::make_shared<SummaryArgs>();
  auto* cmd = app.add_subcommand(
      "summary", "join the summary rows of many samples' projects into one CSV file");
  cmd->add_option("projects", a->Projects, "analysed projects (.ini)")
      ->required()
      ->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--out", a->Out, "CSV file to write")->required();
  AddReportOptions(*cmd, a->Options);
  AddJsonFlag(*cmd, ctx);
  cmd->callback([a, &ctx] { RunSummary(ctx, *a); });
}

const CommandRegistration reg(AddSummaryCommand);

}  // namespace
}  // namespace pelora
