// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of a file that belongs to the open project: it says what it writes,
// starts in the project's folder and proposes "<project>-<kind>.<ext>", so that the files
// of one sample sit together under names that tell them apart.
#include <string>

#include "core/Host.h"
#include "core/state/JobState.h"
#include "core/state/MosaicState.h"

namespace pelora {

FileDialog DialogForProjectFile(const ProjectState& project, std::string title,
                                const std::string& kind, const std::string& ext);

// The save dialog of a project not saved yet (no "<project>" to name it after): it starts
// beside the tiles it analyses and proposes the name of their folder, which is usually the
// sample's. Without a mosaic the host's own start (the folder last used for projects) holds.
FileDialog DialogForNewProject(const MosaicState& mosaic, std::string title);

}  // namespace pelora
