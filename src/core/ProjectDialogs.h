// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of a file that belongs to the open project: it says what it writes,
// starts in the project's folder and proposes "<project>-<kind>.<ext>", so that the files
// of one sample sit together under names that tell them apart.
#include <string>

#include "core/Host.h"
#include "core/state/JobState.h"

namespace pelora {

FileDialog DialogForProjectFile(const ProjectState& project, std::string title,
                                const std::string& kind, const std::string& ext);

}  // namespace pelora
