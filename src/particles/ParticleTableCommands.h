// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particle table's file buttons: their save dialogs and questions, then the
// report writers. Each returns the file written, nullopt when the user cancelled.
#include <optional>
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"
#include "particles/ParticleChoice.h"

namespace pelora {

// Both dialogs start in the project's folder with "<project>-particles.csv" and
// "<project>-particle-pixels.csv".
// "Create a csv file": the chosen name takes the extension ".csv" (an existing one is
// replaced) and is overwritten; natural particles are included with "Show all particles".
std::optional<std::string> SaveParticleTableCsv(const UserSettings& user, const MosaicState& mosaic,
                                                const ReferenceLibrary& library,
                                                const ParticleState& particles,
                                                const ProjectState& project, Host& host,
                                                ParticleChoice choice);

// "Export particle-xy": ".csv" is appended to a name without extension; an existing
// file is only overwritten after "Overwrite the existing file?".
std::optional<std::string> ExportParticleCoordinates(const UserSettings& user,
                                                     const MosaicState& mosaic,
                                                     const ReferenceLibrary& library,
                                                     const ParticleState& particles,
                                                     const ProjectState& project, Host& host);

}  // namespace pelora
