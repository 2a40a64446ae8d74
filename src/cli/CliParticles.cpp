#include "cli/CliParticles.h"
#include "cli/CliJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/CliGroundTruth.h"
#include "core/FileCommit.h"
#include "core/PngWriter.h"
#include "core/TextFile.h"
#include "particles/MPmapImage.h"
#include "particles/MapCells.h"
#include "particles/ParticleFile.h"
#include "particles/ParticleReport.h"

namespace pelora {

namespace {

// The shortest text that reads back as the same Single.
std::string Number(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <typename T>
std::string Ints(const std::vector<T>& v) {
  std::string s = "[";
  for (std::size_t k = 0; k < v.size(); ++k) s += (k ? "," : "") + std::to_string(v[k]);
  return s + "]";
}

}  // namespace

std::string ParticlesJson(const Workspace& ws, const std::string& extra) {
  std::string s = "{\"FPAresolution\": " + Number(ws.FPAresolution) +
                  ", \"MosaicMaxM\": " + std::to_string(ws.MosaicMaxM) +
                  ", \"MosaicMaxN\": " + std::to_string(ws.MosaicMaxN) +
                  ", \"MPcount\": " + std::to_string(ws.MPcount) + ", \"MPlist\": [";
  for (std::size_t j = 0; j < ws.MPlist.size(); ++j) {
    const aMPtype& mp = ws.MPlist[j];
    const bool known = mp.rsC < ws.RefSpec.size();
    s += j ? ",\n  {" : "\n  {";
    s += "\"rsC\": " + std::to_string(mp.rsC) + ", \"rsG\": " + std::to_string(mp.rsG) +
         ", \"MP\": " + (mp.MP ? "true" : "false") + ", \"maxP\": " + Number(mp.maxP) +
         ", \"maxrsC\": " + std::to_string(mp.maxrsC) + ", \"maxX\": " + std::to_string(mp.maxX) +
         ", \"maxY\": " + std::to_string(mp.maxY) + ", \"nPixel\": " + std::to_string(mp.nPixel) +
         ", \"x\": " + Ints(mp.x) + ", \"y\": " + Ints(mp.y) +
         ", \"xMean\": " + std::to_string(mp.xMean) + ", \"yMean\": " + std::to_string(mp.yMean) +
         ", \"MajorDim\": " + Number(mp.MajorDim) + ", \"MinorDim\": " + Number(mp.MinorDim) +
         ", \"FeretMin\": " + Number(mp.FeretMin) + ", \"Volume\": " + Number(mp.Volume) +
         ", \"Mass\": " + Number(mp.Mass) + ", \"Pno\": " + std::to_string(mp.Pno) +
         ", \"MPno\": " + std::to_string(mp.MPno) +
         ", \"Heading\": " + JsonString(known ? ws.RefSpec[mp.rsC].Heading : "") +
         ", \"Group\": " + JsonString(known ? ws.RefSpec[mp.rsC].Group : "") + "}";
  }
  s += ws.MPlist.empty() ? "]" : "\n]";
  if (!extra.empty()) s += ",\n" + extra;
  return s + "}\n";
}

void AddParticleOutputOptions(CLI::App& cmd, ParticleOutputs& out, const std::string& pmpOption,
                              const std::string& pmpHelp) {
  cmd.add_option("--csv", out.Csv, "particle report to write (.csv)");
  cmd.add_flag("--all-particles", out.AllParticles,
               "natural particles too in the report and the image");
  cmd.add_option("--pixels", out.Pixels, "pixel export to write (.csv)");
  cmd.add_option(pmpOption, out.Pmp, pmpHelp);
  cmd.add_option("--png", out.Png, "MP map image to write (.png)");
  cmd.add_flag("--json", out.Json, "print the particle list as JSON");
  cmd.add_option("--truth", out.Truth,
                 "ground truth of a demo sample (GroundTruth.csv): print how many of its "
                 "particles were found")
      ->check(CLI::ExistingFile);
}

void WriteParticleOutputs(const Workspace& ws, const ParticleOutputs& out) {
  // The outputs are one result: all are complete under temporary names before the
  // first takes its place, so a kill never leaves this run's report beside an
  // earlier run's image.
  std::vector<std::string> written;
  for (const std::string* f : {&out.Csv, &out.Pixels, &out.Pmp, &out.Png})
    if (!f->empty()) written.push_back(*f);
  if (!written.empty()) {
    FileCommit commit(written.back());
    if (!out.Csv.empty())
      commit.Write(out.Csv, Utf8ToCp1252(ParticleReportText(ws, out.AllParticles)));
    if (!out.Pixels.empty()) commit.Write(out.Pixels, Utf8ToCp1252(ParticlePixelsText(ws)));
    if (!out.Pmp.empty()) {
      const std::size_t n = std::min<std::size_t>(ws.MPcount, ws.MPlist.size());
      commit.Write(out.Pmp, EncodeParticles(std::vector<aMPtype>(
                                ws.MPlist.begin(), ws.MPlist.begin() + static_cast<long>(n))));
    }
    if (!out.Png.empty())
      commit.Write(out.Png,
                   EncodePng(RenderMPmap(
                       ws, ParticleMapCells(ws, out.AllParticles ? ParticleChoice::AllParticles
                                                                 : ParticleChoice::OnlyMP))));
    commit.Commit();
  }
  std::string truthJson, truthText;
  if (!out.Truth.empty()) {
    const TruthFigures f = CompareWithTruth(ws, ReadGroundTruth(out.Truth));
    truthJson = "\"GroundTruth\": " + TruthJson(f);
    truthText = TruthText(f);
  }
  if (out.Json) {
    std::fputs(ParticlesJson(ws, truthJson).c_str(), stdout);
    return;
  }
  // The comparison is what a demo run is for: printed even when quiet.
  std::fputs(truthText.c_str(), stdout);
  if (out.Quiet) return;
  int plastic = 0;
  for (const aMPtype& mp : ws.MPlist) plastic += mp.MP ? 1 : 0;
  std::printf("particles: %u (%d plastic, %u natural)\n", ws.MPcount, plastic,
              ws.MPcount - static_cast<unsigned>(plastic));
  for (const std::string& f : written) std::printf("written: %s\n", f.c_str());
}

}  // namespace pelora
