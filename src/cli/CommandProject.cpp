// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli project: loads a project (repairing moved paths) and prints what it holds.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/BinaryIO.h"
#include "core/NumberFormat.h"
#include "project/ProjectLoad.h"

namespace pelora {

namespace {

struct ProjectOptions {
  std::string Project;
  std::string TileDir;
  std::string Library;
};

const char* TextBool(bool v) {
  return v ? "true" : "false";
}

bool Checked(const ReferenceLibrary& library, std::size_t i) {
  return i < library.RefSpecChecked.size() && library.RefSpecChecked[i];
}
std::string Heading(const ReferenceLibrary& library, std::size_t i) {
  return i < library.RefSpec.size() ? library.RefSpec[i].Heading : std::string();
}
std::string ProbFile(const AnalysisResults& analysis, std::size_t i) {
  return i < analysis.ProbFiles.size() ? analysis.ProbFiles[i] : std::string();
}

// Singles as the shortest decimal that reads back as the same Single.
Json Pair(const std::array<float, 2>& v) {
  return Json::array({ShortestDouble(v[0]), ShortestDouble(v[1])});
}

void PrintProjectJson(const AnalysisSettings& analysisSettings, const MosaicState& mosaic,
                      const ReferenceLibrary& library, const AnalysisResults& analysis,
                      const ProjectState& project, const ProjectLoadResult& r) {
  const AnalysisSettings& s = analysisSettings;
  Json j = JsonResult();
  j["project"] = project.ProjectFileName;
  j["pathsRepaired"] = r.PathsRepaired;
  j["machineType"] = mosaic.MachineType;
  j["fpaSize"] = mosaic.FPAsize;
  j["pixelSize"] = ShortestDouble(mosaic.FPAresolution);
  j["modes"] = {{"mapRaw", mosaic.SpecFPArawMode},
                {"mapConverted", mosaic.SpecFPAConvMode},
                {"referenceRaw", library.SpecRefRawMode},
                {"referenceConverted", library.SpecRefConvMode}};
  Json weights = Json::array(), thresholds = Json::array();
  for (std::size_t d = 0; d < 3; ++d)
    weights.push_back({s.PearsonsCorrelationWeights[d][0], s.PearsonsCorrelationWeights[d][1]});
  for (std::size_t k = 0; k < 6; ++k)
    thresholds.push_back(Json::array({ShortestDouble(s.CorrelationThresholds[k][0]),
                                      ShortestDouble(s.CorrelationThresholds[k][1])}));
  Json settings = Json::object();
  settings["WidthOfArrayToCreateDerivatives"] = s.WidthOfArrayToCreateDerivatives;
  settings["PearsonsCorrelationWeights"] = weights;
  settings["CorrelationTresholds"] = thresholds;
  settings["CO2boundaries"] = Pair(s.CO2boundaries);
  settings["NoiseBoundaries"] = Pair(s.NoiseBoundaries);
  settings["MaxSignalRange"] = Pair(s.MaxSignalRange);
  settings["NoiceToMaxSignal"] = ShortestDouble(s.NoiseToMaxSignal);
  settings["Include2ndDerivative"] = s.Include2ndDerivative;
  settings["SuppressNegativeCorrelation"] = s.SuppressNegativeCorrelation;
  settings["ExcludeCO2"] = s.ExcludeCO2;
  settings["JoinParticlesInGroups"] = s.JoinParticlesInGroups;
  settings["FillParticleBoundaries"] = s.FillParticleBoundaries;
  settings["MakeSP1whileConvert"] = s.MakeSP1whileConvert;
  settings["MakeSP2whileConvert"] = s.MakeSP2whileConvert;
  settings["IgnoreSmallMPs"] = s.IgnoreSmallMPs;
  settings["HeatMapBoundaryMinScore"] = ShortestDouble(s.HeatMapBoundaryMinScore);
  settings["HeatMapBoundaryMaxScore"] = ShortestDouble(s.HeatMapBoundaryMaxScore);
  j["settings"] = settings;
  j["mosaic"] = {{"MosaicMaxM", mosaic.MosaicMaxM}, {"MosaicMaxN", mosaic.MosaicMaxN}};
  Json tiles = Json::array();
  for (const TileType& t : mosaic.FPAtiles)
    tiles.push_back({{"file", t.FPAfileName},
                     {"iZero", t.iZero},
                     {"jZero", t.jZero},
                     {"mTile", t.mTile},
                     {"nTile", t.nTile}});
  j["tiles"] = tiles;
  j["library"] = library.RefSpecFile;
  j["useAllSpectraRange"] = library.UseAllSpectraRange;
  Json probWeights = Json::array();
  for (std::size_t m = 0; m < 2; ++m)
    probWeights.push_back(Json::array({ShortestDouble(library.ProbWeights[m][0]),
                                       ShortestDouble(library.ProbWeights[m][1]),
                                       ShortestDouble(library.ProbWeights[m][2])}));
  j["probWeights"] = probWeights;
  Json references = Json::array();
  for (std::size_t i = 0; i < library.RefSpectraCount; ++i) {
    const std::string prob = ProbFile(analysis, i);
    references.push_back({{"index", i},
                          {"heading", Heading(library, i)},
                          {"checked", Checked(library, i)},
                          {"probFile", prob},
                          {"probFileExists", FileExists(prob)}});
  }
  j["references"] = references;
  PrintJson(j);
}

void PrintText(const UserSettings& user, const MosaicState& mosaic, const ReferenceLibrary& library,
               const AnalysisResults& analysis, const ProjectState& project,
               const ProjectLoadResult& r) {
  const char sep = user.Format.DecimalSeparator;
  const AnalysisSettings& s = user.Settings;
  std::printf("project: %s%s\n", project.ProjectFileName.c_str(),
              r.PathsRepaired ? " (moved paths repaired and saved)" : "");
  std::printf("machine type: %s\n", mosaic.MachineType.c_str());
  std::printf("FPA size: %d, pixel size: %s\n", mosaic.FPAsize,
              FormatFixed(mosaic.FPAresolution, 2, sep).c_str());
  std::printf("modes: map %s -> %s, references %s -> %s\n", mosaic.SpecFPArawMode.c_str(),
              mosaic.SpecFPAConvMode.c_str(), library.SpecRefRawMode.c_str(),
              library.SpecRefConvMode.c_str());
  std::printf("settings:\n");
  std::printf(
      "  derivative width %d, 2nd derivative %s, suppress negative %s, exclude CO2 %s (%s to %s)\n",
      s.WidthOfArrayToCreateDerivatives, TextBool(s.Include2ndDerivative),
      TextBool(s.SuppressNegativeCorrelation), TextBool(s.ExcludeCO2),
      FormatGeneral(s.CO2boundaries[0], sep).c_str(),
      FormatGeneral(s.CO2boundaries[1], sep).c_str());
  std::printf("  weights (raw, 1st, 2nd): range 1 %d %d %d, range 2 %d %d %d\n",
              s.PearsonsCorrelationWeights[0][0], s.PearsonsCorrelationWeights[1][0],
              s.PearsonsCorrelationWeights[2][0], s.PearsonsCorrelationWeights[0][1],
              s.PearsonsCorrelationWeights[1][1], s.PearsonsCorrelationWeights[2][1]);
  std::printf("  ranges: %s\n",
              library.UseAllSpectraRange ? "whole spectral range" : "the references' own ranges");
  std::printf("  ignore small MPs %d, join in groups %s, fill boundaries %s, heat map %s to %s\n",
              s.IgnoreSmallMPs, TextBool(s.JoinParticlesInGroups),
              TextBool(s.FillParticleBoundaries),
              FormatGeneral(s.HeatMapBoundaryMinScore, sep).c_str(),
              FormatGeneral(s.HeatMapBoundaryMaxScore, sep).c_str());
  std::printf("tiles: %zu (map %d x %d)\n", mosaic.FPAtiles.size(), mosaic.MosaicMaxM,
              mosaic.MosaicMaxN);
  for (const TileType& t : mosaic.FPAtiles)
    std::printf("  %s\tat %d,%d\ttile %d,%d\n", t.FPAfileName.c_str(), t.iZero, t.jZero, t.mTile,
                t.nTile);
  std::printf("library: %s (%zu references)\n", library.RefSpecFile.c_str(),
              library.RefSpec.size());
  std::printf("checked references:\n");
  for (std::size_t i = 0; i < library.RefSpectraCount; ++i)
    if (Checked(library, i)) std::printf("  %zu\t%s\n", i, Heading(library, i).c_str());
  std::printf("probability files:\n");
  for (std::size_t i = 0; i < library.RefSpectraCount; ++i) {
    const std::string prob = ProbFile(analysis, i);
    std::printf("  %zu\t%s%s\n", i, prob.c_str(), FileExists(prob) ? "" : "\t(missing)");
  }
}

void AddProjectCommand(CLI::App& app, CliContext& ctx) {
  auto opt = std::make_shared<ProjectOptions>();
  auto* cmd =
      app.add_subcommand("project",
                         "Load a project (repairing moved paths) and print its settings, tiles, "
                         "checked references and probability files");
  cmd->add_option("--project", opt->Project, "project file (.ini)")
      ->required()
      ->check(ExistingFile);
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("--tile-dir", opt->TileDir, "new folder of the tiles when they were moved")
      ->check(ExistingDirectory);
  cmd->add_option("--library", opt->Library, "new reference spectra file when it was moved")
      ->check(ExistingFile);
  cmd->callback([opt, &ctx] {
    Workspace ws;
    ctx.Prepare(ws.User);
    if (!opt->TileDir.empty()) ctx.Host.FolderAnswer = opt->TileDir;
    if (!opt->Library.empty()) ctx.Host.OpenAnswer = {opt->Library};
    ProjectLoadResult r = LoadProject(ws, ctx.Host, opt->Project);
    for (const UnmatchedReference& u : r.Unmatched)
      if (u.Index < ws.Library.RefSpecChecked.size() && ws.Library.RefSpecChecked[u.Index])
        ctx.Host.Message(UnmatchedMessage(ws.Library, u));
    if (ctx.Json)
      PrintProjectJson(ws.User.Settings, ws.Mosaic, ws.Library, ws.Analysis, ws.Project, r);
    else
      PrintText(ws.User, ws.Mosaic, ws.Library, ws.Analysis, ws.Project, r);
  });
}

}  // namespace

static const CommandRegistration reg(AddProjectCommand);

}  // namespace pelora
