// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli analyze --library LIB.txt [options] TILE.spe...: the correlation analysis
// of a mosaic against a reference library; the probability files stay beside the
// first tile as Prob<b>.prp, or with --project take the project's name when it is saved.
#include <cstdio>
#include <memory>

#include "analysis/AnalysisMask.h"
#include "analysis/AnalysisWarnings.h"
#include "analysis/CorrelationAnalysis.h"
#include "cli/CliAnalysis.h"
#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "library/RefSpecLoader.h"
#include "project/ProjectFile.h"
#include "tiles/Mosaic.h"
#include "tiles/TileReadAhead.h"

namespace pelora {

namespace {

struct AnalyzeOptions {
  std::string Library;
  std::string RawMode, ConvMode = "A";
  std::string Check = "all";
  bool WholeRange = false;
  std::string Ranges, Weights;
  std::string Project;
  int OverviewBand = -1;  // -1: the band the mosaic load chose
  std::vector<std::string> Tiles;
};

void RunAnalyze(CliContext& ctx, const AnalyzeOptions& o) {
  Workspace ws;
  ctx.Prepare(ws.User);
  // Option texts are checked before any file is read or written.
  const RangeCells ranges = o.Ranges.empty() ? RangeCells{} : ParseRangeCells(o.Ranges, "--ranges");
  LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o.Tiles,
                   MosaicLoadNeeds::OverviewOnly);
  if (o.OverviewBand >= 0) {
    if (static_cast<std::size_t>(o.OverviewBand) >= ws.Mosaic.WaveNo.size())
      throw RangeError("--overview-band: band " + std::to_string(o.OverviewBand) +
                       " does not exist; the tiles hold " +
                       std::to_string(ws.Mosaic.WaveNo.size()) + " bands (0 to " +
                       std::to_string(ws.Mosaic.WaveNo.size() - 1) + ")");
    ReloadAllTiles(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Process, ctx.Host, o.OverviewBand);
  }
  // The first tile is read while the library is loaded; the analysis takes it.
  if (!ws.Mosaic.FPAtiles.empty())
    ReadTileAhead(ws.Mosaic.FPAtiles.front().FPAfileName, ws.Mosaic.FPAsize);

  ReferenceModesChoice modes;
  modes.RawMode = o.RawMode.empty() ? ReadRefSpecFileMode(o.Library) : o.RawMode;
  if (modes.RawMode.empty())
    throw ConvertError(
        FileMessage(o.Library, "names no spectroscopy mode; give it with --ref-raw-mode"));
  modes.ConvMode = o.ConvMode;
  ctx.Host.ReferenceModesAnswer = modes;
  ws.Library.UseAllSpectraRange = o.WholeRange;
  if (!LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, ctx.Host, o.Library,
                      RefSpecLoadOrigin::MainWindow))
    throw Error(FileMessage(o.Library, "was not loaded"));
  if (!o.Ranges.empty()) ApplyWaveRanges(ws.Library, ranges);

  AnalysisRequest request;
  request.Origin = AnalysisOrigin::Given;  // no project: the files stay as Prob<b>.prp
  // With a project the analysis saves it at its end, as the automatic save does.
  request.GivenProjectName = o.Project;
  request.SaveProject = [](Workspace& w, Host& h) { SaveActiveProject(w, h); };
  request.Checked = ParseCheckList(o.Check, ws.Library.RefSpec.size(), "--check");
  request.Weights = o.Weights.empty() ? DefaultWeightCells(ws.User.Settings)
                                      : ParseWeightCells(o.Weights, "--weights");
  request.UseWholeRange = o.WholeRange;
  request.SelectedRef = 0;
  request.LoadTile = LoadAnalysisTile;
  const AnalysisResult result = AnalyzeTiles(ws, ctx.Host, request);
  if (!result.Completed) {
    ctx.ExitCode = 1;
    return;
  }
  if (!result.Unmatched.empty()) ctx.ExitCode = 1;  // part of the asked work was left out
  const AnalysisMaskCount mask = CountAnalysisMask(ws.Mosaic);
  // The count goes to stderr: stdout keeps one line per reference for scripts.
  if (!ctx.Quiet)
    std::fprintf(stderr, "pelora-cli: %s\n", AnalysisMaskText(ws.Mosaic, mask).c_str());
  if (auto warning = AnalysisMaskWarning(ws.Mosaic, mask))
    std::fprintf(stderr, "pelora-cli: warning: %s; choose another band with --overview-band\n",
                 warning->c_str());
  const std::vector<std::string> warnings =
      AnalysisWarnings(ws.User.Settings, ws.Mosaic, ws.Library, result);
  for (const std::string& w : warnings)
    std::fprintf(stderr, "pelora-cli: warning: %s\n", w.c_str());
  if (ctx.Json) {
    Json refs = Json::array(), written = Json::array(), unmatched = Json::array();
    for (std::uint32_t b = 0; b < ws.Library.RefSpec.size(); ++b)
      if (ws.Library.RefSpecChecked[b]) {
        refs.push_back({{"index", b},
                        {"Heading", ws.Library.RefSpec[b].Heading},
                        {"prob_file", ws.Analysis.ProbFiles[b]}});
        written.push_back(ws.Analysis.ProbFiles[b]);
      }
    for (const UnmatchedReference& u : result.Unmatched)
      unmatched.push_back({{"index", u.Index}, {"reason", u.Reason}});
    if (!o.Project.empty()) written.push_back(ws.Project.ProjectFileName);
    Json j = JsonResult();
    j["project"] = o.Project.empty() ? Json(nullptr) : Json(ws.Project.ProjectFileName);
    j["tiles_done"] = result.TilesDone;
    j["overview_band"] = ws.Mosaic.OverviewBand;
    // The band as a spectroscopist names it, so that a count from 0 or 1 cannot mislead.
    const auto band = static_cast<std::size_t>(ws.Mosaic.OverviewBand);
    j["overview_wavenumber"] =
        band < ws.Mosaic.WaveNo.size() ? Json(ws.Mosaic.WaveNo[band]) : Json(nullptr);
    j["covered_pixels"] = mask.Covered;
    j["analysed_pixels"] = mask.Analysed();
    j["masked_pixels"] = mask.Skipped;
    j["warnings"] = warnings;
    j["references"] = refs;
    j["unmatched"] = unmatched;
    j["written"] = written;
    PrintJson(j);
    return;
  }
  for (std::uint32_t b = 0; b < ws.Library.RefSpec.size(); ++b)
    if (ws.Library.RefSpecChecked[b])
      std::printf("%u\t%s\t%s\n", b, ws.Library.RefSpec[b].Heading.c_str(),
                  ws.Analysis.ProbFiles[b].c_str());
}

void AddAnalyzeCommand(CLI::App& app, CliContext& ctx) {
  auto o = std::make_shared<AnalyzeOptions>();
  auto* cmd = app.add_subcommand("analyze",
                                 "correlate every pixel of a mosaic with the checked references");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("--library", o->Library, "reference spectra file (.txt)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--ref-raw-mode", o->RawMode,
                  "mode of the library's values (default: the file's own)")
      ->check(modes);
  cmd->add_option("--ref-conv-mode", o->ConvMode, "mode the library is converted to (default A)")
      ->check(modes);
  cmd->add_option("--check", o->Check,
                  "references to analyse: all, or indices from 0 as I,J,... (default all)");
  cmd->add_flag("--whole-range", o->WholeRange, "fit over the whole range each reference covers");
  cmd->add_option("--ranges", o->Ranges,
                  "override the two fitting ranges of every reference: H1,L1,H2,L2");
  cmd->add_option("--weights", o->Weights,
                  "weights R1raw,R1d1,R1d2,R2raw,R2d1,R2d2 (default: the user defaults)");
  cmd->add_option("--project", o->Project,
                  "save the project to this file; the probability files take its name");
  cmd->add_option("--overview-band", o->OverviewBand,
                  "the band whose values above 0 mark the pixels analysed, counted from 0 "
                  "(default: band 200, or the last band of shorter spectra)")
      ->check(CLI::NonNegativeNumber);
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("tiles", o->Tiles, "the converted tiles (.spe) of the mosaic")->required();
  cmd->callback([&ctx, o] { RunAnalyze(ctx, *o); });
}

}  // namespace

static const CommandRegistration reg(AddAnalyzeCommand);

}  // namespace pelora
