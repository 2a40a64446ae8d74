// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliGroundTruth.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "demo/DemoScore.h"

namespace pelora {

std::vector<DemoParticle> ReadGroundTruth(const std::string& path) {
  const std::vector<std::string> lines = ReadTextLines(path);
  if (lines.empty() || lines[0].rfind("particle,material,group", 0) != 0)
    throw IoError(
        FileMessage(path, "is no ground truth file (first line 'particle,material,group,...')"));
  return ReadDemoGroundTruth(path);
}

TruthFigures CompareWithTruth(const ReferenceLibrary& library, const ParticleState& particles,
                              const std::vector<DemoParticle>& truth) {
  std::vector<std::string> groups;
  for (const aMPtype& mp : particles.MPlist)
    groups.push_back(mp.RefIndex < library.RefSpec.size()
                         ? ToLower(Trim(library.RefSpec[mp.RefIndex].Group))
                         : std::string());
  const DemoScore s = ScoreDemoDetection(truth, particles.MPlist, groups, 3);
  TruthFigures f;
  f.Placed = s.TruthCounted;
  f.Found = s.TruthFound;
  f.Reported = s.Reported;
  f.Unmatched = s.ReportedFalse;
  return f;
}

namespace {
double Percent(int a, int b) {
  return b > 0 ? 100.0 * a / b : 0.0;
}
}  // namespace

std::string TruthText(const TruthFigures& f) {
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      "ground truth: %d of %d particles of at least 3 pixels found with the right material (%.1f "
      "%%)\n"
      "ground truth: %d of %d reported particles match no ground-truth particle (%.1f %%)\n",
      f.Found, f.Placed, Percent(f.Found, f.Placed), f.Unmatched, f.Reported,
      Percent(f.Unmatched, f.Reported));
  return buf;
}

Json TruthJson(const TruthFigures& f) {
  return {{"Placed", f.Placed},
          {"Found", f.Found},
          {"FoundPercent", Rounded(Percent(f.Found, f.Placed), 1)},
          {"Reported", f.Reported},
          {"Unmatched", f.Unmatched},
          {"UnmatchedPercent", Rounded(Percent(f.Unmatched, f.Reported), 1)}};
}

}  // namespace pelora
