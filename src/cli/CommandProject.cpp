// pelora-cli project: loads a project (repairing moved paths) and prints what it holds.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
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

bool Checked(const Workspace& ws, std::size_t i) {
  return i < ws.Library.RefSpecChecked.size() && ws.Library.RefSpecChecked[i];
}
std::string Heading(const Workspace& ws, std::size_t i) {
  return i < ws.Library.RefSpec.size() ? ws.Library.RefSpec[i].Heading : std::string();
}
std::string ProbFile(const Workspace& ws, std::size_t i) {
  return i < ws.Analysis.ProbFiles.size() ? ws.Analysis.ProbFiles[i] : std::string();
}

// Singles as the shortest decimal that reads back as the same Single.
Json Pair(const std::array<float, 2>& v) {
  return Json::array({ShortestDouble(v[0]), ShortestDouble(v[1])});
}

void PrintProjectJson(const Workspace& ws, const ProjectLoadResult& r) {
  const AnalysisSettings& s = ws.User.Settings;
  Json j = JsonResult();
  j["project"] = ws.Project.ProjectFileName;
  j["pathsRepaired"] = r.PathsRepaired;
  j["machineType"] = ws.Mosaic.MachineType;
  j["fpaSize"] = ws.Mosaic.FPAsize;
  j["pixelSize"] = ShortestDouble(ws.Mosaic.FPAresolution);
  j["modes"] = {{"mapRaw", ws.Mosaic.SpecFPArawMode},
                {"mapConverted", ws.Mosaic.SpecFPAConvMode},
                {"referenceRaw", ws.Library.SpecRefRawMode},
                {"referenceConverted", ws.Library.SpecRefConvMode}};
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
  j["mosaic"] = {{"MosaicMaxM", ws.Mosaic.MosaicMaxM}, {"MosaicMaxN", ws.Mosaic.MosaicMaxN}};
  Json tiles = Json::array();
  for (const TileType& t : ws.Mosaic.FPAtiles)
    tiles.push_back({{"file", t.FPAfileName},
                     {"iZero", t.iZero},
                     {"jZero", t.jZero},
                     {"mTile", t.mTile},
                     {"nTile", t.nTile}});
  j["tiles"] = tiles;
  j["library"] = ws.Library.RefSpecFile;
  j["useAllSpectraRange"] = ws.Library.UseAllSpectraRange;
  Json probWeights = Json::array();
  for (std::size_t m = 0; m < 2; ++m)
    probWeights.push_back(Json::array({ShortestDouble(ws.Library.ProbWeights[m][0]),
                                       ShortestDouble(ws.Library.ProbWeights[m][1]),
                                       ShortestDouble(ws.Library.ProbWeights[m][2])}));
  j["probWeights"] = probWeights;
  Json references = Json::array();
  for (std::size_t i = 0; i < ws.Library.RefSpectraCount; ++i) {
    const std::string prob = ProbFile(ws, i);
    references.push_back({{"index", i},
                          {"heading", Heading(ws, i)},
                          {"checked", Checked(ws, i)},
                          {"probFile", prob},
                          {"probFileExists", FileExists(prob)}});
  }
  j["references"] = references;
  PrintJson(j);
}

void PrintText(const Workspace& ws, const ProjectLoadResult& r) {
  const char sep = ws.User.Format.DecimalSeparator;
  const AnalysisSettings& s = ws.User.Settings;
  std::printf("project: %s%s\n", ws.Project.ProjectFileName.c_str(),
              r.PathsRepaired ? " (moved paths repaired and saved)" : "");
  std::printf("machine type: %s\n", ws.Mosaic.MachineType.c_str());
  std::printf("FPA size: %d, pixel size: %s\n", ws.Mosaic.FPAsize,
              FormatFixed(ws.Mosaic.FPAresolution, 2, sep).c_str());
  std::printf("modes: map %s -> %s, references %s -> %s\n", ws.Mosaic.SpecFPArawMode.c_str(),
              ws.Mosaic.SpecFPAConvMode.c_str(), ws.Library.SpecRefRawMode.c_str(),
              ws.Library.SpecRefConvMode.c_str());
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
  std::printf("  ranges: %s\n", ws.Library.UseAllSpectraRange ? "whole spectral range"
                                                              : "the references' own ranges");
  std::printf("  ignore small MPs %d, join in groups %s, fill boundaries %s, heat map %s to %s\n",
              s.IgnoreSmallMPs, TextBool(s.JoinParticlesInGroups),
              TextBool(s.FillParticleBoundaries),
              FormatGeneral(s.HeatMapBoundaryMinScore, sep).c_str(),
              FormatGeneral(s.HeatMapBoundaryMaxScore, sep).c_str());
  std::printf("tiles: %zu (map %d x %d)\n", ws.Mosaic.FPAtiles.size(), ws.Mosaic.MosaicMaxM,
              ws.Mosaic.MosaicMaxN);
  for (const TileType& t : ws.Mosaic.FPAtiles)
    std::printf("  %s\tat %d,%d\ttile %d,%d\n", t.FPAfileName.c_str(), t.iZero, t.jZero, t.mTile,
                t.nTile);
  std::printf("library: %s (%zu references)\n", ws.Library.RefSpecFile.c_str(),
              ws.Library.RefSpec.size());
  std::printf("checked references:\n");
  for (std::size_t i = 0; i < ws.Library.RefSpectraCount; ++i)
    if (Checked(ws, i)) std::printf("  %zu\t%s\n", i, Heading(ws, i).c_str());
  std::printf("probability files:\n");
  for (std::size_t i = 0; i < ws.Library.RefSpectraCount; ++i) {
    const std::string prob = ProbFile(ws, i);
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
      ->check(CLI::ExistingFile);
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("--tile-dir", opt->TileDir, "new folder of the tiles when they were moved")
      ->check(CLI::ExistingDirectory);
  cmd->add_option("--library", opt->Library, "new reference spectra file when it was moved")
      ->check(CLI::ExistingFile);
  cmd->callback([opt, &ctx] {
    Workspace ws;
    ctx.Prepare(ws);
    if (!opt->TileDir.empty()) ctx.Host.FolderAnswer = opt->TileDir;
    if (!opt->Library.empty()) ctx.Host.OpenAnswer = {opt->Library};
    ProjectLoadResult r = LoadProject(ws, ctx.Host, opt->Project);
    for (const UnmatchedReference& u : r.Unmatched)
      if (u.Index < ws.Library.RefSpecChecked.size() && ws.Library.RefSpecChecked[u.Index])
        ctx.Host.Message(UnmatchedMessage(ws.Library, u));
    if (ctx.Json)
      PrintProjectJson(ws, r);
    else
      PrintText(ws, r);
  });
}

}  // namespace

static const CommandRegistration reg(AddProjectCommand);

}  // namespace pelora
