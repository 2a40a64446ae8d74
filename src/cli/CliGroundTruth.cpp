#include "cli/CliGroundTruth.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {

std::vector<TruthParticle> ReadGroundTruth(const std::string& path) {
  const std::vector<std::string> lines = ReadTextLines(path);
  if (lines.empty() || lines[0].rfind("particle,material,group", 0) != 0)
    throw IoError(
        FileMessage(path, "is no ground truth file (first line 'particle,material,group,...')"));
  std::vector<TruthParticle> truth;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (Trim(lines[n]).empty()) continue;
    std::vector<std::string> f;
    std::stringstream ss(lines[n]);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() < 8)
      throw IoError(FileMessage(path, "line " + std::to_string(n + 1) + " has " +
                                          std::to_string(f.size()) + " fields where 8 are needed"));
    TruthParticle t;
    t.Group = ToLower(Trim(f[2]));
    std::stringstream px(f[7]);
    for (std::string p; px >> p;) {
      const auto colon = p.find(':');
      const auto x = colon == std::string::npos ? std::nullopt : TryParseInt(p.substr(0, colon));
      const auto y = colon == std::string::npos ? std::nullopt : TryParseInt(p.substr(colon + 1));
      if (!x || !y)
        throw ConvertError(
            FileMessage(path, "line " + std::to_string(n + 1) + ": '" + p + "' is no pixel x:y"));
      t.Pixels.emplace_back(static_cast<int>(*x), static_cast<int>(*y));
    }
    truth.push_back(std::move(t));
  }
  return truth;
}

TruthFigures CompareWithTruth(const Workspace& ws, const std::vector<TruthParticle>& truth) {
  TruthFigures f;
  std::map<std::pair<int, int>, std::vector<std::size_t>> placedAt;
  for (std::size_t t = 0; t < truth.size(); ++t)
    for (const auto& p : truth[t].Pixels) placedAt[p].push_back(t);
  std::vector<bool> found(truth.size(), false);
  f.Reported = static_cast<int>(ws.MPlist.size());
  for (const aMPtype& mp : ws.MPlist) {
    const std::string group =
        mp.rsC < ws.RefSpec.size() ? ToLower(Trim(ws.RefSpec[mp.rsC].Group)) : std::string();
    bool matched = false;
    for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k) {
      const auto it = placedAt.find({mp.x[k], mp.y[k]});
      if (it == placedAt.end()) continue;
      for (std::size_t t : it->second)
        if (truth[t].Group == group) {
          matched = true;
          found[t] = true;
        }
    }
    if (!matched) ++f.Unmatched;
  }
  for (std::size_t t = 0; t < truth.size(); ++t) {
    if (truth[t].Pixels.size() < 3) continue;
    ++f.Placed;
    if (found[t]) ++f.Found;
  }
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

std::string TruthJson(const TruthFigures& f) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "{\"Placed\": %d, \"Found\": %d, \"FoundPercent\": %.1f, \"Reported\": %d, "
                "\"Unmatched\": %d, "
                "\"UnmatchedPercent\": %.1f}",
                f.Placed, f.Found, Percent(f.Found, f.Placed), f.Reported, f.Unmatched,
                Percent(f.Unmatched, f.Reported));
  return buf;
}

}  // namespace pelora
