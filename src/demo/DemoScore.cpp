// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoScore.h"

#include <map>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace

std::vector<DemoParticle> ReadDemoGroundTruth(const std::string& path) {
  const auto lines = ReadTextLines(path);
  std::vector<DemoParticle> out;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (Trim(lines[k]).empty()) continue;
    const std::string where = "'" + path + "' line " + std::to_string(k + 1);
    const auto cells = Split(lines[k], ',');
    if (cells.size() != 8)
      throw ConvertError(where + ": expected 8 cells, found " + std::to_string(cells.size()));
    DemoParticle p;
    p.Id = static_cast<int>(ParseInt(cells[0], 1, 1 << 30, where));
    p.Material = cells[1];
    p.Group = ToLower(Trim(cells[2]));
    p.MP = cells[3] == "MP";
    for (const auto& xy : Split(cells[7], ' ')) {
      const auto parts = Split(xy, ':');
      if (parts.size() != 2) throw ConvertError(where + ": pixel '" + xy + "' is not x:y");
      p.Pixels.emplace_back(static_cast<int>(ParseInt(parts[0], 0, 1 << 20, where)),
                            static_cast<int>(ParseInt(parts[1], 0, 1 << 20, where)));
    }
    out.push_back(std::move(p));
  }
  return out;
}

DemoScore ScoreDemoDetection(const std::vector<DemoParticle>& truth,
                             const std::vector<aMPtype>& reported,
                             const std::vector<std::string>& reportedGroups, int minPixels) {
  std::map<std::pair<int, int>, std::size_t> truthAt;
  for (std::size_t t = 0; t < truth.size(); ++t)
    for (const auto& px : truth[t].Pixels) truthAt[px] = t;
  std::vector<bool> found(truth.size(), false);
  DemoScore s;
  s.Reported = static_cast<int>(reported.size());
  for (std::size_t r = 0; r < reported.size(); ++r) {
    bool matched = false;
    const auto& mp = reported[r];
    for (std::size_t q = 0; q < mp.x.size() && q < mp.y.size(); ++q) {
      const auto it = truthAt.find({mp.x[q], mp.y[q]});
      if (it != truthAt.end() && r < reportedGroups.size() &&
          truth[it->second].Group == reportedGroups[r]) {
        found[it->second] = true;
        matched = true;
      }
    }
    if (!matched) ++s.ReportedFalse;
  }
  for (std::size_t t = 0; t < truth.size(); ++t) {
    if (static_cast<int>(truth[t].Pixels.size()) < minPixels) continue;
    ++s.TruthCounted;
    if (found[t]) ++s.TruthFound;
  }
  return s;
}

}  // namespace pelora
