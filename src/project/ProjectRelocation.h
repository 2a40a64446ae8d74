// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Repair of moved paths while a project loads: tiles and the library that are no
// longer where the project says are looked for where the user points.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// `folder` joined with `name` by exactly one path delimiter.
std::string JoinPath(const std::string& folder, const std::string& name);

// Checks every tile file and the library file. Sets ProjectPathsChanged (cleared
// first) and MissingTileIndex, and returns what the relocation window shows.
PathRepairQuestion FindMovedProjectFiles(MosaicState& mosaic, const ReferenceLibrary& library,
                                         ProjectState& project);

// "Select a new location for the .spe files": every tile, missing or not, moves to
// `folder` (an existing folder, or the folder of an existing file chosen in it).
void SetNewTileDirectory(MosaicState& mosaic, const std::string& folderOrFile);
// "Select a new location for the reference spectra file" with an existing file.
void SetNewRefSpecFile(ReferenceLibrary& library, ProjectState& project, const std::string& file);

// Steps of the load: finds moved files and, when there are any, asks the host for
// the new places and applies them. A choice not made leaves the paths as they are.
void RepairProjectPaths(MosaicState& mosaic, ReferenceLibrary& library, ProjectState& project,
                        Host& host);

}  // namespace pelora
