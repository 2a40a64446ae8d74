// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting a read project into the workspace, in the two halves the load needs:
// before the library is loaded (settings, modes, mosaic description) and after it
// (check flags for the library's references, probability files, weights).
#include "core/Workspace.h"
#include "project/ProjectFileReader.h"

namespace pelora {

// Machine data, FPA size with its flags, modes, settings (SpectraOrderToShow stays),
// the tile list and the library path.
void ApplyProjectHead(AnalysisSettings& settings, MosaicState& mosaic, ReferenceLibrary& library,
                      const ProjectData& d);

// After the library load set RefSpectraCount to the library's count: as many check
// flags, then the tile extents, RefSpectraCount from the file, the weights, the
// probability files (a missing one redirected to NewTileDirectory) and the range choice.
// RangeError when the project names more references than the library holds.
void ApplyProjectReferences(MosaicState& mosaic, ReferenceLibrary& library,
                            AnalysisResults& analysis, const ProjectData& d,
                            const std::string& projectFile);

}  // namespace pelora
