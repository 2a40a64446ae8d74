// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch manifest: one entry a line, the project file, a tab, then the tile files
// separated by tabs; blank lines are skipped.
#include <string>
#include <vector>

namespace pelora {

struct BatchManifestEntry {
  std::string Project;
  std::vector<std::string> Tiles;
};

// IoError naming the file and line for a line without a project or without tiles.
std::vector<BatchManifestEntry> ReadBatchManifest(const std::string& path);

}  // namespace pelora
