// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliParticles.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/CliGroundTruth.h"
#include "cli/FiguresModule.h"
#include "cli/PathChecks.h"
#include "core/FileCommit.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "particles/MPmapView.h"
#include "particles/MapCells.h"
#include "particles/ParticleFile.h"
#include "particles/ParticleReport.h"

namespace pelora {

Json ParticlesJson(const MosaicState& mosaic, const ReferenceLibrary& library,
                   const ParticleState& particles) {
  Json list = Json::array();
  for (const aMPtype& mp : particles.MPlist) {
    const bool known = mp.RefIndex < library.RefSpec.size();
    list.push_back({{"rsC", mp.RefIndex},
                    {"rsG", mp.GroupIndex},
                    {"MP", mp.MP},
                    {"maxP", ShortestDouble(mp.maxP)},
                    {"maxrsC", mp.BestRefIndex},
                    {"maxX", mp.maxX},
                    {"maxY", mp.maxY},
                    {"nPixel", static_cast<std::int32_t>(mp.x.size()) - 1},
                    {"x", mp.x},
                    {"y", mp.y},
                    {"xMean", mp.xMean},
                    {"yMean", mp.yMean},
                    {"MajorDim", ShortestDouble(mp.MajorDim)},
                    {"MinorDim", ShortestDouble(mp.MinorDim)},
                    {"FeretMin", ShortestDouble(mp.FeretMin)},
                    {"Volume", ShortestDouble(mp.Volume)},
                    {"Mass", ShortestDouble(mp.Mass)},
                    {"Pno", mp.ParticleNumber},
                    {"MPno", mp.MPnumber},
                    {"Heading", known ? library.RefSpec[mp.RefIndex].Heading : ""},
                    {"Group", known ? library.RefSpec[mp.RefIndex].Group : ""}});
  }
  Json j = JsonResult();
  j["FPAresolution"] = ShortestDouble(mosaic.FPAresolution);
  j["MosaicMaxM"] = mosaic.MosaicMaxM;
  j["MosaicMaxN"] = mosaic.MosaicMaxN;
  j["MPcount"] = static_cast<std::uint32_t>(particles.MPlist.size());
  j["MPlist"] = list;
  return j;
}

void AddParticleOutputOptions(CLI::App& cmd, ParticleOutputs& out, const std::string& pmpOption,
                              const std::string& pmpHelp) {
  cmd.add_option("--csv", out.Csv, "particle report to write (.csv)");
  cmd.add_flag("--all-particles", out.AllParticles,
               "natural particles too in the report and the image");
  cmd.add_option("--pixels", out.Pixels, "pixel export to write (.csv)");
  cmd.add_option(pmpOption, out.Pmp, pmpHelp);
  cmd.add_option("--png", out.Png, "MP map image to write (.png)");
  cmd.add_option("--truth", out.Truth,
                 "ground truth of a demo sample (GroundTruth.csv): print how many of its "
                 "particles were found")
      ->check(ExistingFile);
}

void OpenFiguresForOutputs(const ParticleOutputs& out) {
  if (!out.Png.empty()) FiguresModule::Load();
}

void WriteParticleOutputs(const UserSettings& user, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const ParticleState& particles,
                          const ParticleOutputs& out) {
  // The outputs are one result: all are complete under temporary names before the
  // first takes its place, so a kill never leaves this run's report beside an
  // earlier run's image.
  std::vector<std::string> written;
  for (const std::string* f : {&out.Csv, &out.Pixels, &out.Pmp, &out.Png})
    if (!f->empty()) written.push_back(*f);
  if (!written.empty()) {
    // Each output lies where the command line put it.
    std::vector<std::string> folders;
    for (const std::string& f : written) folders.push_back(FolderOf(f));
    FileCommit commit(written.back(), folders);
    if (!out.Csv.empty())
      commit.Write(out.Csv, Utf8ToCp1252(ParticleReportText(user, mosaic, library, particles,
                                                            out.AllParticles)));
    if (!out.Pixels.empty())
      commit.Write(out.Pixels, Utf8ToCp1252(ParticlePixelsText(user, mosaic, library, particles)));
    if (!out.Pmp.empty()) {
      const std::size_t n = particles.MPlist.size();
      commit.Write(out.Pmp,
                   EncodeParticles(std::vector<aMPtype>(
                       particles.MPlist.begin(), particles.MPlist.begin() + static_cast<long>(n))));
    }
    if (!out.Png.empty()) {
      const FiguresModule& fig = FiguresModule::Load();
      const ParticleChoice choice =
          out.AllParticles ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP;
      // Titled and with a legend as the desktop exports the same map: what it shows.
      figures::MPmapFigure map =
          fig.MPmapFigureOf(user.Settings, mosaic, library,
                            ParticleMapCells(user.Settings, mosaic, particles, choice));
      map.Title = MPmapTitle(particles, choice, false);
      map.LegendOfShownOnly = true;
      commit.Write(out.Png, fig.EncodeMPmap(map, figures::FigureFormat::Png, {}, out.Png));
    }
    commit.Commit();
  }
  std::optional<TruthFigures> truth;
  if (!out.Truth.empty()) truth = CompareWithTruth(library, particles, ReadGroundTruth(out.Truth));
  int plastic = 0;
  for (const aMPtype& mp : particles.MPlist) plastic += mp.MP ? 1 : 0;
  if (out.Json) {
    Json j = ParticlesJson(mosaic, library, particles);
    if (truth) j["GroundTruth"] = TruthJson(*truth);
    j["plastic_count"] = plastic;
    j["natural_count"] = static_cast<int>(particles.MPlist.size()) - plastic;
    j["written"] = written;
    PrintJson(j);
    return;
  }
  const std::string truthText = truth ? TruthText(*truth) : std::string();
  // The comparison is what a demo run is for: printed even when quiet.
  std::fputs(truthText.c_str(), stdout);
  if (out.Quiet) return;
  const auto count = static_cast<unsigned>(particles.MPlist.size());
  std::printf("particles: %u (%d plastic, %u natural)\n", count, plastic,
              count - static_cast<unsigned>(plastic));
  for (const std::string& f : written) std::printf("written: %s\n", f.c_str());
}

}  // namespace pelora
