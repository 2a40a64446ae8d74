// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Load project from file": the project's settings, mosaic, library, checked
// references and probability files come back without a new analysis.
#include <string>
#include <vector>

#include "analysis/MatchSpectra.h"
#include "core/Host.h"
#include "core/Workspace.h"
#include "tiles/Mosaic.h"

namespace pelora {

struct ProjectLoadResult {
  bool Loaded = false;
  bool PathsRepaired = false;                 // the project was saved back with its new paths
  std::vector<UnmatchedReference> Unmatched;  // references that do not reach the map grid
};

// Reads and checks the whole file first: a missing section or a bad value throws
// before anything of the workspace changes. Moved tiles or library are asked for
// through the host (RepairProjectPaths) and the repaired paths are saved back.
// `needs` says whether the last tile's spectra stay in memory (the desktop's view).
ProjectLoadResult LoadProject(Workspace& ws, Host& host, const std::string& projectFile,
                              MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);

// The command with its open dialog; nothing happens when it is cancelled or the
// chosen file does not exist.
ProjectLoadResult ChooseAndLoadProject(Workspace& ws, Host& host);

}  // namespace pelora
