// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/TruthFile.h"

#include <set>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {

std::vector<TruthParticle> ReadTruthFile(const std::string& path) {
  const std::vector<std::string> lines = ReadTextLines(path);
  if (lines.empty() || Trim(lines[0]) != kTruthHeader)
    throw ConvertError(FileMessage(path, "is no truth file of known particles (first line '" +
                                             std::string(kTruthHeader) + "')"));
  std::vector<TruthParticle> out;
  std::set<std::string> ids;
  std::set<std::pair<int, int>> taken;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string line = Trim(lines[k]);
    if (line.empty()) continue;
    const std::string where = "'" + path + "' line " + std::to_string(k + 1);
    const std::size_t c1 = line.find(',');
    const std::size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    if (c2 == std::string::npos || line.find(',', c2 + 1) != std::string::npos)
      throw ConvertError(where + ": expected 3 cells (particle_id,polymer,pixels)");
    TruthParticle p;
    p.Id = Trim(line.substr(0, c1));
    p.Polymer = Trim(line.substr(c1 + 1, c2 - c1 - 1));
    if (p.Id.empty()) throw ConvertError(where + ": the particle id is empty");
    if (p.Polymer.empty()) throw ConvertError(where + ": the polymer is empty");
    if (!ids.insert(p.Id).second)
      throw ConvertError(where + ": particle id '" + p.Id + "' is used before");
    std::string cell;
    const std::string pixels = line.substr(c2 + 1) + " ";
    for (char ch : pixels) {
      if (ch != ' ' && ch != '\t') {
        cell += ch;
        continue;
      }
      if (cell.empty()) continue;
      const std::size_t colon = cell.find(':');
      if (colon == std::string::npos)
        throw ConvertError(where + ": pixel '" + cell + "' is not x:y");
      const std::pair<int, int> xy{
          static_cast<int>(ParseInt(cell.substr(0, colon), 0, 1 << 20, where)),
          static_cast<int>(ParseInt(cell.substr(colon + 1), 0, 1 << 20, where))};
      if (!taken.insert(xy).second)
        throw ConvertError(where + ": pixel " + cell + " belongs to another particle too");
      p.Pixels.push_back(xy);
      cell.clear();
    }
    if (p.Pixels.empty()) throw ConvertError(where + ": particle '" + p.Id + "' has no pixels");
    out.push_back(std::move(p));
  }
  return out;
}

namespace {

TextWriter TruthWriter(const std::vector<TruthParticle>& particles) {
  TextWriter w;
  w.Line(kTruthHeader);
  for (const TruthParticle& p : particles) {
    std::string line = p.Id + "," + p.Polymer + ",";
    for (std::size_t k = 0; k < p.Pixels.size(); ++k)
      line += (k ? " " : "") + std::to_string(p.Pixels[k].first) + ":" +
              std::to_string(p.Pixels[k].second);
    w.Line(line);
  }
  return w;
}

}  // namespace

std::string TruthFileText(const std::vector<TruthParticle>& particles) {
  return TruthWriter(particles).Text();
}

void WriteTruthFile(const std::string& path, const std::vector<TruthParticle>& particles) {
  TruthWriter(particles).Save(path);
}

}  // namespace pelora
