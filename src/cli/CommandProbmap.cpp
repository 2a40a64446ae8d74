// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli probmap --project P.ini --ref I [--csv OUT.csv] [--png OUT.png]: the
// probability map (meanProb) of one reference of an analysed project.
#include <memory>

#include "analysis/HeatMapCells.h"
#include "analysis/ProbabilityFile.h"
#include "cli/CliContext.h"
#include "cli/FiguresModule.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "cli/StdoutFile.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "project/ProjectLoad.h"

namespace pelora {

namespace {

struct ProbmapOptions {
  std::string Project;
  int Ref = 0;
  std::string Csv, Png;
};

// The box of the active tiles, in map pixels (half-open), as the heat map shows it.
struct MapBox {
  int X0, X1, Y0, Y1;
};

MapBox ActiveBox(const MosaicState& mosaic) {
  const int f = mosaic.FPAsize;
  return {mosaic.ActiveMmin * f, (mosaic.ActiveMmax + 1) * f, mosaic.ActiveNmin * f,
          (mosaic.ActiveNmax + 1) * f};
}

void WriteCsv(char decimalSeparator, const AnalysisResults& analysis, const MapBox& box,
              const std::string& path) {
  const char sep = decimalSeparator;
  const std::string field(1, CsvSeparator(sep));
  TextWriter out;
  out.Line("x" + field + "y" + field + "meanProb");
  for (int x = box.X0; x < box.X1; ++x)
    for (int y = box.Y0; y < box.Y1; ++y)
      out.Line(std::to_string(x) + field + std::to_string(y) + field +
               FormatFixed(analysis.ProbMap(x, y).meanProb, 6, sep));
  SaveTextOrPrint(out, path);
}

// As the heat map window shows the reference: over the active tiles, coloured from 0 to
// the highest score.
void WritePngMap(const FiguresModule& fig, const Workspace& ws, const std::string& path) {
  figures::HeatMapFigure f{ProbMapCells(ws.Mosaic, ws.Analysis),
                           ProbMapTitle(ws.Library, ws.Analysis), "Score"};
  const figures::ValueRange range = fig.ShownRange(f.Grid, true);
  f.Min = range.Min;
  f.Max = range.Max;
  fig.WriteHeatMap(path, f, figures::FigureFormat::Png);
}

void RunProbmap(CliContext& ctx, const ProbmapOptions& o) {
  // Before the CSV is written: a map that cannot be drawn leaves neither file.
  const FiguresModule* fig = o.Png.empty() ? nullptr : &FiguresModule::Load();
  Workspace ws;
  ctx.Prepare(ws.User);
  if (!LoadProject(ws, ctx.Host, o.Project).Loaded)
    throw IoError(FileMessage(o.Project, "was not loaded"));
  const auto ref = static_cast<std::uint32_t>(o.Ref);
  if (ref >= ws.Library.RefSpec.size())
    throw RangeError(FileMessage(o.Project, "has no reference " + std::to_string(ref) +
                                                " (the library holds " +
                                                std::to_string(ws.Library.RefSpec.size()) + ")"));
  if (ref >= ws.Library.RefSpecChecked.size() || !ws.Library.RefSpecChecked[ref])
    throw RangeError(FileMessage(o.Project, "reference " + std::to_string(ref) + " '" +
                                                ws.Library.RefSpec[ref].Heading +
                                                "' was not checked in the project's analysis"));
  if (ws.Analysis.ProbMap.SizeX() != ws.Mosaic.MosaicMaxM ||
      ws.Analysis.ProbMap.SizeY() != ws.Mosaic.MosaicMaxN)
    ws.Analysis.ProbMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
  LoadProbFile(ws.Mosaic, ws.Analysis, ref);
  const MapBox box = ActiveBox(ws.Mosaic);
  if (box.X1 > ws.Analysis.ProbMap.SizeX() || box.Y1 > ws.Analysis.ProbMap.SizeY())
    throw RangeError(FileMessage(o.Project, "its active tiles reach beyond the mosaic"));
  if (!o.Csv.empty()) WriteCsv(ws.User.Format.DecimalSeparator, ws.Analysis, box, o.Csv);
  ws.Analysis.ProbMapRefSpec = ref;
  if (fig) WritePngMap(*fig, ws, o.Png);
  if (!ctx.Json) return;
  Json written = Json::array();
  for (const std::string* f : {&o.Csv, &o.Png})
    if (!f->empty()) written.push_back(*f);
  Json j = JsonResult();
  j["project"] = ws.Project.ProjectFileName;
  j["reference"] = ref;
  j["Heading"] = ws.Library.RefSpec[ref].Heading;
  j["map_box"] = {{"x0", box.X0}, {"x1", box.X1}, {"y0", box.Y0}, {"y1", box.Y1}};
  j["written"] = written;
  PrintJson(j);
}

void AddProbmapCommand(CLI::App& app, CliContext& ctx) {
  auto o = std::make_shared<ProbmapOptions>();
  auto* cmd =
      app.add_subcommand("probmap", "write the probability map of one reference of a project");
  cmd->add_option("--project", o->Project, "project file (.ini)")->required()->check(ExistingFile);
  AddProjectRepairOptions(*cmd, ctx);
  cmd->add_option("--ref", o->Ref, "library index of the reference, from 0")
      ->required()
      ->check(CLI::NonNegativeNumber);
  cmd->add_option("--csv", o->Csv, "CSV file of x, y, meanProb ('-': standard output)");
  cmd->add_option("--png", o->Png, "PNG heat map");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    if (o->Csv.empty() && o->Png.empty())
      throw CLI::ValidationError("probmap", "give --csv, --png or both");
    if (IsStdoutName(o->Csv) && ctx.Json)
      throw CLI::ValidationError("--csv", "'-' and --json would both write to standard output");
    RunProbmap(ctx, *o);
  });
}

}  // namespace

static const CommandRegistration reg(AddProbmapCommand);

}  // namespace pelora
