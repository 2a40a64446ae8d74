// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the mosaic named on a command line: the same load as the desktop's
// "Load converted Mosaic", but anything the desktop would only show in a message
// box and go on from is an error here, so a script never works on half a mosaic.
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "core/Workspace.h"
#include "tiles/Mosaic.h"

namespace pelora {

// Every .spe and its .wno must exist, then the machine data file beside the first tile.
void CheckTileFilesForCli(const std::vector<std::string>& files);
void LoadMosaicForCli(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                      AnalysisResults& analysis, ProcessControl& process, CliContext& ctx,
                      const std::vector<std::string>& files,
                      MosaicLoadNeeds needs = MosaicLoadNeeds::LastTile);

}  // namespace pelora
