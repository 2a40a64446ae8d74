// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchManifest.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {

std::vector<BatchManifestEntry> ReadBatchManifest(const std::string& path) {
  const auto lines = ReadTextLines(path);
  std::vector<BatchManifestEntry> entries;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (Trim(lines[k]).empty()) continue;
    BatchManifestEntry e;
    std::size_t a = 0;
    for (bool first = true;; first = false) {
      const std::size_t b = lines[k].find('\t', a);
      std::string cell = lines[k].substr(a, b == std::string::npos ? std::string::npos : b - a);
      if (first)
        e.Project = std::move(cell);
      else if (!cell.empty())
        e.Tiles.push_back(std::move(cell));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    if (e.Project.empty() || e.Tiles.empty())
      throw IoError(FileMessage(path, "line " + std::to_string(k + 1) +
                                          ": expected the project file, a tab and the tile files "
                                          "separated by tabs"));
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace pelora
