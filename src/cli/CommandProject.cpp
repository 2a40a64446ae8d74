// pelora-cli project: loads a project (repairing moved paths) and prints what it holds.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliJson.h"
#include "core/BinaryIO.h"
#include "core/NumberFormat.h"
#include "project/ProjectLoad.h"

namespace pelora {

namespace {

struct ProjectOptions {
  std::string Project;
  bool Json = false;
  std::string TileDir;
  std::string Library;
};

std::string JsonNumber(double v) {
  return FormatGeneral(v, '.');
}
const char* JsonBool(bool v) {
  return v ? "true" : "false";
}

bool Checked(const Workspace& ws, std::size_t i) {
  return i < ws.RefSpecChecked.size() && ws.RefSpecChecked[i];
}
std::string Heading(const Workspace& ws, std::size_t i) {
  return i < ws.RefSpec.size() ? ws.RefSpec[i].Heading : std::string();
}
std::string ProbFile(const Workspace& ws, std::size_t i) {
  return i < ws.ProbFiles.size() ? ws.ProbFiles[i] : std::string();
}

void PrintJson(const Workspace& ws, const ProjectLoadResult& r) {
  const AnalysisSettings& s = ws.Settings;
  std::printf("{\n");
  std::printf("  \"project\": %s,\n", JsonString(ws.ProjectFileName).c_str());
  std::printf("  \"pathsRepaired\": %s,\n", JsonBool(r.PathsRepaired));
  std::printf("  \"machineType\": %s,\n", JsonString(ws.MachineType).c_str());
  std::printf("  \"fpaSize\": %d,\n", ws.FPAsize);
  std::printf("  \"pixelSize\": %s,\n", JsonNumber(ws.FPAresolution).c_str());
  std::printf(
      "  \"modes\": {\"mapRaw\": %s, \"mapConverted\": %s, \"referenceRaw\": %s, "
      "\"referenceConverted\": %s},\n",
      JsonString(ws.SpecFPArawMode).c_str(), JsonString(ws.SpecFPAConvMode).c_str(),
      JsonString(ws.SpecRefRawMode).c_str(), JsonString(ws.SpecRefConvMode).c_str());
  std::printf("  \"settings\": {\n");
  std::printf("    \"WidthOfArrayToCreateDerivatives\": %d,\n", s.WidthOfArrayToCreateDerivatives);
  std::printf("    \"PearsonsCorrelationWeights\": [");
  for (std::size_t d = 0; d < 3; ++d)
    std::printf("%s[%d, %d]", d ? ", " : "", s.PearsonsCorrelationWeights[d][0],
                s.PearsonsCorrelationWeights[d][1]);
  std::printf("],\n    \"CorrelationTresholds\": [");
  for (std::size_t r6 = 0; r6 < 6; ++r6)
    std::printf("%s[%s, %s]", r6 ? ", " : "", JsonNumber(s.CorrelationTresholds[r6][0]).c_str(),
                JsonNumber(s.CorrelationTresholds[r6][1]).c_str());
  std::printf("],\n");
  auto pair = [](const char* name, const std::array<float, 2>& v) {
    std::printf("    \"%s\": [%s, %s],\n", name, JsonNumber(v[0]).c_str(),
                JsonNumber(v[1]).c_str());
  };
  pair("CO2boundaries", s.CO2boundaries);
  pair("NoiseBoundaries", s.NoiseBoundaries);
  pair("MaxSignalRange", s.MaxSignalRange);
  std::printf("    \"NoiceToMaxSignal\": %s,\n", JsonNumber(s.NoiceToMaxSignal).c_str());
  std::printf("    \"Include2ndDerivative\": %s,\n", JsonBool(s.Include2ndDerivative));
  std::printf("    \"SuppressNegativeCorrelation\": %s,\n",
              JsonBool(s.SuppressNegativeCorrelation));
  std::printf("    \"ExcludeCO2\": %s,\n", JsonBool(s.ExcludeCO2));
  std::printf("    \"JoinParticlesInGroups\": %s,\n", JsonBool(s.JoinParticlesInGroups));
  std::printf("    \"FillParticleBoundaries\": %s,\n", JsonBool(s.FillParticleBoundaries));
  std::printf("    \"MakeSP1whileConvert\": %s,\n", JsonBool(s.MakeSP1whileConvert));
  std::printf("    \"MakeSP2whileConvert\": %s,\n", JsonBool(s.MakeSP2whileConvert));
  std::printf("    \"IgnoreSmallMPs\": %d,\n", s.IgnoreSmallMPs);
  std::printf("    \"HeatMapBoundaryMinScore\": %s,\n",
              JsonNumber(s.HeatMapBoundaryMinScore).c_str());
  std::printf("    \"HeatMapBoundaryMaxScore\": %s\n",
              JsonNumber(s.HeatMapBoundaryMaxScore).c_str());
  std::printf("  },\n");
  std::printf("  \"mosaic\": {\"MosaicMaxM\": %d, \"MosaicMaxN\": %d},\n", ws.MosaicMaxM,
              ws.MosaicMaxN);
  std::printf("  \"tiles\": [");
  for (std::size_t k = 0; k < ws.FPAtiles.size(); ++k) {
    const TileType& t = ws.FPAtiles[k];
    std::printf(
        "%s\n    {\"file\": %s, \"iZero\": %d, \"jZero\": %d, \"mTile\": %d, \"nTile\": %d}",
        k ? "," : "", JsonString(t.FPAfileName).c_str(), t.iZero, t.jZero, t.mTile, t.nTile);
  }
  std::printf("\n  ],\n");
  std::printf("  \"library\": %s,\n", JsonString(ws.RefSpecFile).c_str());
  std::printf("  \"useAllSpectraRange\": %s,\n", JsonBool(ws.UseAllSpectraRange));
  std::printf("  \"probWeights\": [");
  for (std::size_t m = 0; m < 2; ++m)
    std::printf("%s[%s, %s, %s]", m ? ", " : "", JsonNumber(ws.ProbWeights[m][0]).c_str(),
                JsonNumber(ws.ProbWeights[m][1]).c_str(), JsonNumber(ws.ProbWeights[m][2]).c_str());
  std::printf("],\n  \"references\": [");
  for (std::size_t i = 0; i < ws.RefSpectraCount; ++i) {
    const std::string prob = ProbFile(ws, i);
    std::printf(
        "%s\n    {\"index\": %zu, \"heading\": %s, \"checked\": %s, \"probFile\": %s, "
        "\"probFileExists\": %s}",
        i ? "," : "", i, JsonString(Heading(ws, i)).c_str(), JsonBool(Checked(ws, i)),
        JsonString(prob).c_str(), JsonBool(FileExists(prob)));
  }
  std::printf("\n  ]\n}\n");
}

void PrintText(const Workspace& ws, const ProjectLoadResult& r) {
  const char sep = ws.Format.DecimalSeparator;
  const AnalysisSettings& s = ws.Settings;
  std::printf("project: %s%s\n", ws.ProjectFileName.c_str(),
              r.PathsRepaired ? " (moved paths repaired and saved)" : "");
  std::printf("machine type: %s\n", ws.MachineType.c_str());
  std::printf("FPA size: %d, pixel size: %s\n", ws.FPAsize,
              FormatFixed(ws.FPAresolution, 2, sep).c_str());
  std::printf("modes: map %s -> %s, references %s -> %s\n", ws.SpecFPArawMode.c_str(),
              ws.SpecFPAConvMode.c_str(), ws.SpecRefRawMode.c_str(), ws.SpecRefConvMode.c_str());
  std::printf("settings:\n");
  std::printf(
      "  derivative width %d, 2nd derivative %s, suppress negative %s, exclude CO2 %s (%s to %s)\n",
      s.WidthOfArrayToCreateDerivatives, JsonBool(s.Include2ndDerivative),
      JsonBool(s.SuppressNegativeCorrelation), JsonBool(s.ExcludeCO2),
      FormatGeneral(s.CO2boundaries[0], sep).c_str(),
      FormatGeneral(s.CO2boundaries[1], sep).c_str());
  std::printf("  weights (raw, 1st, 2nd): range 1 %d %d %d, range 2 %d %d %d\n",
              s.PearsonsCorrelationWeights[0][0], s.PearsonsCorrelationWeights[1][0],
              s.PearsonsCorrelationWeights[2][0], s.PearsonsCorrelationWeights[0][1],
              s.PearsonsCorrelationWeights[1][1], s.PearsonsCorrelationWeights[2][1]);
  std::printf("  ranges: %s\n",
              ws.UseAllSpectraRange ? "whole spectral range" : "the references' own ranges");
  std::printf("  ignore small MPs %d, join in groups %s, fill boundaries %s, heat map %s to %s\n",
              s.IgnoreSmallMPs, JsonBool(s.JoinParticlesInGroups),
              JsonBool(s.FillParticleBoundaries),
              FormatGeneral(s.HeatMapBoundaryMinScore, sep).c_str(),
              FormatGeneral(s.HeatMapBoundaryMaxScore, sep).c_str());
  std::printf("tiles: %zu (map %d x %d)\n", ws.FPAtiles.size(), ws.MosaicMaxM, ws.MosaicMaxN);
  for (const TileType& t : ws.FPAtiles)
    std::printf("  %s\tat %d,%d\ttile %d,%d\n", t.FPAfileName.c_str(), t.iZero, t.jZero, t.mTile,
                t.nTile);
  std::printf("library: %s (%zu references)\n", ws.RefSpecFile.c_str(), ws.RefSpec.size());
  std::printf("checked references:\n");
  for (std::size_t i = 0; i < ws.RefSpectraCount; ++i)
    if (Checked(ws, i)) std::printf("  %zu\t%s\n", i, Heading(ws, i).c_str());
  std::printf("probability files:\n");
  for (std::size_t i = 0; i < ws.RefSpectraCount; ++i) {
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
  cmd->add_flag("--json", opt->Json, "print JSON instead of text");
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
      if (u.Index < ws.RefSpecChecked.size() && ws.RefSpecChecked[u.Index])
        ctx.Host.Message(UnmatchedMessage(ws, u));
    if (opt->Json)
      PrintJson(ws, r);
    else
      PrintText(ws, r);
  });
}

}  // namespace

static const CommandRegistration reg(AddProjectCommand);

}  // namespace pelora
